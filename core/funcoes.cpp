#include "funcoes.h"

#include <QTime>
#include <cmath>

namespace {

// The value as fifteen significant digits and back: what a person would read.
double semRuidoBinario(double v) { return QString::number(v, 'g', 15).toDouble(); }

} // namespace

double Truncar(double Valor, int casas) {
  if (casas != 1 && casas != 3 && casas != 4) casas = 2;
  const double escala = std::pow(10.0, casas);
  const double escalado = semRuidoBinario(Valor * escala);
  if (!std::isfinite(escalado)) return 0;
  return std::trunc(escalado) / escala;
}

double TBRound(double Value, int Decimals) {
  const double escala = std::pow(10.0, Decimals);
  const double escalado = semRuidoBinario(Value * escala);
  double inteiro = std::trunc(escalado);
  const double fracao = escalado - inteiro;
  if (fracao >= 0.5)
    inteiro += 1;
  else if (fracao <= -0.5)
    inteiro -= 1;
  return inteiro / escala;
}

bool EhNumero(const QString &S) {
  for (const QChar c : S)
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool EhSoNumero(const QString &fField) { return EhNumero(fField); }

bool EhLetra(const QString &S) {
  const QString u = S.toUpper();
  if (u.isEmpty()) return false;
  for (const QChar c : u)
    if (c < u'A' || c > u'Z') return false;
  return true;
}

QString LimpaString(const QString &str) {
  QString out;
  out.reserve(str.size());
  for (const QChar c : str)
    if (c != u',' && c != u'-' && c != u'.' && c != u'/') out += c;
  return out;
}

QString FormataCPFCNPJ(const QString &Valor) {
  if (Valor.trimmed().isEmpty()) return {};
  if (Valor.size() == 14)
    return Valor.mid(0, 2) + u'.' + Valor.mid(2, 3) + u'.' + Valor.mid(5, 3) + u'/' + Valor.mid(8, 4) + u'-' +
           Valor.mid(12, 2);
  if (Valor.size() == 11)
    return Valor.mid(0, 3) + u'.' + Valor.mid(3, 3) + u'.' + Valor.mid(6, 3) + u'-' + Valor.mid(9, 2);
  return {};
}

QString Spaces(int C) { return C > 0 ? QString(C, u' ') : QString(); }

QString Alinha(const QString &Texto, int Total, bool Lado) {
  const int falta = Total - static_cast<int>(Texto.size());
  if (falta <= 0) return Texto;
  return Lado ? Spaces(falta) + Texto : Texto + Spaces(falta);
}

QVariant IfThenVariant(bool AValue, const QVariant &ATrue, const QVariant &AFalse) { return AValue ? ATrue : AFalse; }

bool VerificarDiferencaTempo(const QTime &Inicio, const QTime &Fim, int tempo) {
  const int minutos = std::abs(Inicio.secsTo(Fim)) / 60;
  return minutos >= tempo - 2;
}
