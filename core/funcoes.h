#pragma once
// Text and number helpers that screens of every kind share.
#include <QString>
#include <QVariant>

class QTime;

// Valor truncated toward zero to 1, 3 or 4 decimals when casas is 1, 3 or 4,
// otherwise to 2; 0 when it cannot be computed (not a finite number).
double Truncar(double Valor, int casas);
// Half away from zero to Decimals places, reading the scaled value through its
// decimal text so that binary noise (2.675 * 100 = 267.4999...) does not count.
double TBRound(double Value, int Decimals);

// True when every character is a digit 0-9 (also for an empty text).
bool EhNumero(const QString &S);
bool EhSoNumero(const QString &fField);
// True when the text, upper-cased, is not empty and only letters A-Z.
bool EhLetra(const QString &S);
// The text without the characters , - . /
QString LimpaString(const QString &str);
// 14 characters in the CNPJ layout, 11 in the CPF layout, anything else empty.
QString FormataCPFCNPJ(const QString &Valor);
// C blanks (none when C <= 0).
QString Spaces(int C);
// Texto padded with blanks to Total characters: on the left when Lado, on the
// right otherwise; a longer text comes back unchanged.
QString Alinha(const QString &Texto, int Total, bool Lado);
QVariant IfThenVariant(bool AValue, const QVariant &ATrue, const QVariant &AFalse);

// True when the whole minutes between Inicio and Fim are at least tempo - 2.
bool VerificarDiferencaTempo(const QTime &Inicio, const QTime &Fim, int tempo);
