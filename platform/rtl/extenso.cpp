#include "platform/rtl/extenso.h"

#include <QStringList>

#include <cmath>

namespace {

const char *const kUnidades[] = {"zero",  "um",    "dois",     "três",      "quatro",   "cinco",   "seis",
                                 "sete",  "oito",  "nove",     "dez",       "onze",     "doze",    "treze",
                                 "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char *const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
                                "noventa"};
const char *const kCentenas[] = {"",           "cento",      "duzentos",   "trezentos", "quatrocentos",
                                 "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

QString u(const char *s) { return QString::fromUtf8(s); }

// 1..999
QString trio(int n) {
  if (n == 100)
    return QStringLiteral("cem");
  QStringList partes;
  if (n >= 100)
    partes << u(kCentenas[n / 100]);
  const int resto = n % 100;
  if (resto >= 20) {
    partes << u(kDezenas[resto / 10]);
    if (resto % 10)
      partes << u(kUnidades[resto % 10]);
  } else if (resto > 0)
    partes << u(kUnidades[resto]);
  return partes.join(QStringLiteral(" e "));
}

} // namespace

QString NumeroPorExtenso(qint64 n) {
  if (n == 0)
    return QStringLiteral("zero");
  struct Escala {
    qint64 valor;
    const char *singular, *plural;
  } escalas[] = {{1000000000000LL, "trilhão", "trilhões"},
                 {1000000000LL, "bilhão", "bilhões"},
                 {1000000LL, "milhão", "milhões"},
                 {1000LL, "mil", "mil"},
                 {1LL, "", ""}};
  QStringList grupos;
  QList<int> valores;
  for (const Escala &e : escalas) {
    const int g = int((n / e.valor) % 1000);
    if (g == 0)
      continue;
    QString t;
    if (e.valor == 1000 && g == 1)
      t = QStringLiteral("mil");
    else {
      t = trio(g);
      if (e.valor > 1)
        t += QLatin1Char(' ') + u(g == 1 ? e.singular : e.plural);
    }
    grupos << t;
    valores << g;
  }
  // The last group joins with "e" when it is below a hundred or a round hundred.
  QString r = grupos.first();
  for (qsizetype i = 1; i < grupos.size(); ++i) {
    const bool ultimo = i == grupos.size() - 1;
    const int g = valores[i];
    r += (ultimo && (g < 100 || g % 100 == 0)) ? QStringLiteral(" e ") : QStringLiteral(" ");
    r += grupos[i];
  }
  return r;
}

QString ValorPorExtenso(double valor) {
  const qint64 centavosTotal = qint64(std::llround(std::fabs(valor) * 100.0));
  const qint64 inteiro = centavosTotal / 100;
  const int centavos = int(centavosTotal % 100);
  QString r;
  if (inteiro > 0) {
    r = NumeroPorExtenso(inteiro);
    // "um milhão de reais", "dois mil reais"
    if (inteiro % 1000000 == 0)
      r += QStringLiteral(" de");
    r += inteiro == 1 ? QStringLiteral(" real") : QStringLiteral(" reais");
  }
  if (centavos > 0) {
    if (!r.isEmpty())
      r += QStringLiteral(" e ");
    r += NumeroPorExtenso(centavos) + (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
  }
  return r.isEmpty() ? QStringLiteral("zero real") : r;
}
