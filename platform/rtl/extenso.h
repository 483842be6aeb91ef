#pragma once
// Amounts in Portuguese words, as written on a cheque:
// 1234.5 -> "mil duzentos e trinta e quatro reais e cinquenta centavos".
#include <QString>

QString ValorPorExtenso(double valor);
// A whole number in words ("duzentos e trinta e quatro"); "zero" for 0.
QString NumeroPorExtenso(qint64 n);
