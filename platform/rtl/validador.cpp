#include "validador.h"

#include <QHash>
#include <functional>
#include <initializer_list>

namespace validador {

namespace {

bool soDigitos(const QString &s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

bool todosIguais(const QString &s) {
  for (QChar c : s)
    if (c != s.front()) return false;
  return true;
}

int digito(const QString &s, qsizetype i) { return s.at(i).unicode() - '0'; }

// Sum of the first weights.size() digits of s, starting at offset, each times its weight.
int soma(const QString &s, std::initializer_list<int> pesos, qsizetype inicio = 0) {
  int total = 0;
  qsizetype i = inicio;
  for (int p : pesos)
    total += digito(s, i++) * p;
  return total;
}

// The usual modulo-11 digit: remainders 0 and 1 give 0, any other r gives 11 - r.
int modulo11(int total) {
  const int r = total % 11;
  return r < 2 ? 0 : 11 - r;
}

// Modulo 11 where 10 and 11 wrap to 0 and 1 (Pernambuco's older form, Rondônia).
int modulo11Menos10(int total) {
  const int d = 11 - total % 11;
  return d >= 10 ? d - 10 : d;
}

// Alagoas and Rio Grande do Norte: (total * 10) mod 11, 10 giving 0.
int produtoModulo11(int total) {
  const int d = total * 10 % 11;
  return d == 10 ? 0 : d;
}

bool confere(const QString &s, qsizetype pos, int esperado) { return digito(s, pos) == esperado; }

// Nine digits, weights 9..2 over the first eight, modulo 11 (CE, ES, MA, PA, PB, PI, SC, SE).
bool noveDigitosModulo11(const QString &ie) {
  return ie.size() == 9 && confere(ie, 8, modulo11(soma(ie, {9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ieAC(const QString &ie) {
  return ie.size() == 13 && ie.startsWith(QLatin1String("01")) &&
         confere(ie, 11, modulo11(soma(ie, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))) &&
         confere(ie, 12, modulo11(soma(ie, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ieAL(const QString &ie) {
  return ie.size() == 9 && ie.startsWith(QLatin1String("24")) &&
         confere(ie, 8, produtoModulo11(soma(ie, {9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ieAP(const QString &ie) {
  if (ie.size() != 9 || !ie.startsWith(QLatin1String("03"))) return false;
  // The range of the number decides two constants of the rule.
  const int numero = ie.left(8).toInt();
  int p = 0, d = 0;
  if (numero <= 3017000) {
    p = 5;
  } else if (numero <= 3019022) {
    p = 9;
    d = 1;
  }
  int dv = 11 - (p + soma(ie, {9, 8, 7, 6, 5, 4, 3, 2})) % 11;
  if (dv == 10)
    dv = 0;
  else if (dv == 11)
    dv = d;
  return confere(ie, 8, dv);
}

bool ieAM(const QString &ie) {
  if (ie.size() != 9) return false;
  const int total = soma(ie, {9, 8, 7, 6, 5, 4, 3, 2});
  return confere(ie, 8, total < 11 ? 11 - total : modulo11(total));
}

bool ieBA(const QString &ie) {
  if (ie.size() != 8 && ie.size() != 9) return false;
  const bool nove = ie.size() == 9;
  // The first digit of the number (the second of a nine-digit one) chooses modulo 10 or 11.
  const int seletor = digito(ie, nove ? 1 : 0);
  const bool mod10 = !(seletor == 6 || seletor == 7 || seletor == 9);
  auto dv = [mod10](int total) {
    if (mod10) {
      const int r = total % 10;
      return r == 0 ? 0 : 10 - r;
    }
    return modulo11(total);
  };
  // The last digit is computed first; the one before it then counts it too.
  const qsizetype n = ie.size() - 2;
  int total = 0;
  for (qsizetype i = 0; i < n; ++i)
    total += digito(ie, i) * int(n + 1 - i);
  const int segundo = dv(total);
  if (!confere(ie, n + 1, segundo)) return false;
  total = segundo * 2;
  for (qsizetype i = 0; i < n; ++i)
    total += digito(ie, i) * int(n + 2 - i);
  return confere(ie, n, dv(total));
}

bool ieDF(const QString &ie) {
  return ie.size() == 13 && ie.startsWith(QLatin1String("07")) &&
         confere(ie, 11, modulo11(soma(ie, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))) &&
         confere(ie, 12, modulo11(soma(ie, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ieGO(const QString &ie) {
  if (ie.size() != 9) return false;
  const int prefixo = ie.left(2).toInt();
  if (prefixo != 10 && prefixo != 11 && prefixo != 15 && (prefixo < 20 || prefixo > 29)) return false;
  const int numero = ie.left(8).toInt();
  const int r = soma(ie, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  // This one number was issued with either digit.
  if (numero == 11094402) return digito(ie, 8) == 0 || digito(ie, 8) == 1;
  int dv = 11 - r;
  if (r == 0)
    dv = 0;
  else if (r == 1)
    dv = (numero >= 10103105 && numero <= 10119997) ? 1 : 0;
  return confere(ie, 8, dv);
}

bool ieMA(const QString &ie) { return ie.startsWith(QLatin1String("12")) && noveDigitosModulo11(ie); }

bool ieMT(QString ie) {
  if (ie.size() > 11) return false;
  ie = ie.rightJustified(11, QLatin1Char('0'));
  return confere(ie, 10, modulo11(soma(ie, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ieMS(const QString &ie) {
  return (ie.startsWith(QLatin1String("28")) || ie.startsWith(QLatin1String("50"))) && noveDigitosModulo11(ie);
}

bool ieMG(const QString &ie) {
  if (ie.size() != 13) return false;
  // First digit: a zero goes in after the municipality code, then the digits
  // are weighted 1, 2, 1, 2, ... and the digits of the products added up.
  const QString base = ie.left(3) + QLatin1Char('0') + ie.mid(3, 8);
  int total = 0;
  for (qsizetype i = 0; i < base.size(); ++i) {
    const int produto = digito(base, i) * (i % 2 == 0 ? 1 : 2);
    total += produto / 10 + produto % 10;
  }
  const int primeiro = (10 - total % 10) % 10;
  return confere(ie, 11, primeiro) && confere(ie, 12, modulo11(soma(ie, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool iePA(const QString &ie) {
  const int prefixo = ie.left(2).toInt();
  return (prefixo == 15 || (prefixo >= 75 && prefixo <= 79)) && noveDigitosModulo11(ie);
}

bool iePR(const QString &ie) {
  return ie.size() == 10 && confere(ie, 8, modulo11(soma(ie, {3, 2, 7, 6, 5, 4, 3, 2}))) &&
         confere(ie, 9, modulo11(soma(ie, {4, 3, 2, 7, 6, 5, 4, 3, 2})));
}

bool iePE(const QString &ie) {
  if (ie.size() == 9)
    return confere(ie, 7, modulo11(soma(ie, {8, 7, 6, 5, 4, 3, 2}))) &&
           confere(ie, 8, modulo11(soma(ie, {9, 8, 7, 6, 5, 4, 3, 2})));
  // The older fourteen-digit registration.
  return ie.size() == 14 && confere(ie, 13, modulo11Menos10(soma(ie, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ieRJ(const QString &ie) { return ie.size() == 8 && confere(ie, 7, modulo11(soma(ie, {2, 7, 6, 5, 4, 3, 2}))); }

bool ieRN(const QString &ie) {
  if (!ie.startsWith(QLatin1String("20"))) return false;
  if (ie.size() == 9) return confere(ie, 8, produtoModulo11(soma(ie, {9, 8, 7, 6, 5, 4, 3, 2})));
  return ie.size() == 10 && confere(ie, 9, produtoModulo11(soma(ie, {10, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ieRS(const QString &ie) {
  return ie.size() == 10 && confere(ie, 9, modulo11(soma(ie, {2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

bool ieRO(const QString &ie) {
  if (ie.size() == 14) return confere(ie, 13, modulo11Menos10(soma(ie, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
  // The older nine-digit form: the first three digits (the municipality) do not count.
  return ie.size() == 9 && confere(ie, 8, modulo11Menos10(soma(ie, {6, 5, 4, 3, 2}, 3)));
}

bool ieRR(const QString &ie) {
  return ie.size() == 9 && ie.startsWith(QLatin1String("24")) && confere(ie, 8, soma(ie, {1, 2, 3, 4, 5, 6, 7, 8}) % 9);
}

// São Paulo's digits are the last digit of the remainder modulo 11.
bool ieSP(const QString &ie) {
  if (ie.size() != 12) return false;
  return confere(ie, 8, soma(ie, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10) &&
         confere(ie, 11, soma(ie, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10);
}

// A rural producer of São Paulo: "P", eight digits, the check digit, three digits.
bool ieSPProdutorRural(const QString &ie) {
  if (ie.size() != 13 || ie.front() != QLatin1Char('P') || !soDigitos(ie.mid(1))) return false;
  return confere(ie, 9, soma(ie, {1, 3, 4, 5, 6, 7, 8, 10}, 1) % 11 % 10);
}

bool ieTO(const QString &ie) {
  QString base;
  if (ie.size() == 11) {
    // The third and fourth digits give the kind of company and stay out of the sum.
    const QString tipo = ie.mid(2, 2);
    if (tipo != QLatin1String("01") && tipo != QLatin1String("02") && tipo != QLatin1String("03") &&
        tipo != QLatin1String("99"))
      return false;
    base = ie.left(2) + ie.mid(4);
  } else if (ie.size() == 9) {
    base = ie;
  } else {
    return false;
  }
  return confere(base, 8, modulo11(soma(base, {9, 8, 7, 6, 5, 4, 3, 2})));
}

const QHash<QString, std::function<bool(const QString &)>> &regras() {
  static const QHash<QString, std::function<bool(const QString &)>> r{
      {QStringLiteral("AC"), ieAC},
      {QStringLiteral("AL"), ieAL},
      {QStringLiteral("AP"), ieAP},
      {QStringLiteral("AM"), ieAM},
      {QStringLiteral("BA"), ieBA},
      {QStringLiteral("CE"), noveDigitosModulo11},
      {QStringLiteral("DF"), ieDF},
      {QStringLiteral("ES"), noveDigitosModulo11},
      {QStringLiteral("GO"), ieGO},
      {QStringLiteral("MA"), ieMA},
      {QStringLiteral("MT"), ieMT},
      {QStringLiteral("MS"), ieMS},
      {QStringLiteral("MG"), ieMG},
      {QStringLiteral("PA"), iePA},
      {QStringLiteral("PB"), noveDigitosModulo11},
      {QStringLiteral("PR"), iePR},
      {QStringLiteral("PE"), iePE},
      {QStringLiteral("PI"), noveDigitosModulo11},
      {QStringLiteral("RJ"), ieRJ},
      {QStringLiteral("RN"), ieRN},
      {QStringLiteral("RS"), ieRS},
      {QStringLiteral("RO"), ieRO},
      {QStringLiteral("RR"), ieRR},
      {QStringLiteral("SC"), noveDigitosModulo11},
      {QStringLiteral("SP"), ieSP},
      {QStringLiteral("SE"), noveDigitosModulo11},
      {QStringLiteral("TO"), ieTO},
  };
  return r;
}

int valorCNPJ(QChar c) { return c.unicode() - 48; }

bool caractereBaseCNPJ(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

int digitoCNPJ(int total) {
  const int d = 11 - total % 11;
  return d > 9 ? 0 : d;
}

} // namespace

QString maiusculasAscii(const QString &text) {
  QString out = text;
  for (QChar &c : out)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return out;
}

QString semMascara(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/') ||
        c == QLatin1Char(',') || c == QLatin1Char('(') || c == QLatin1Char(')'))
      continue;
    out += c;
  }
  return maiusculasAscii(out);
}

QString digitosCNPJ(const QString &base) {
  if (base.size() != 12) return {};
  for (QChar c : base)
    if (!caractereBaseCNPJ(c)) return {};
  static const int pesos1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static const int pesos2[12] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
  int total1 = 0, total2 = 0;
  for (int i = 0; i < 12; ++i) {
    total1 += valorCNPJ(base.at(i)) * pesos1[i];
    total2 += valorCNPJ(base.at(i)) * pesos2[i];
  }
  const int d1 = digitoCNPJ(total1);
  const int d2 = digitoCNPJ(total2 + 2 * d1);
  return QString::number(d1) + QString::number(d2);
}

QString validarCNPJ(const QString &cnpj) {
  const QString v = semMascara(cnpj);
  if (v.isEmpty()) return QStringLiteral("CNPJ não informado.");
  if (v.size() != 14) return QStringLiteral("CNPJ deve ter 14 caracteres.");
  for (qsizetype i = 0; i < 12; ++i)
    if (!caractereBaseCNPJ(v.at(i))) return QStringLiteral("CNPJ contém caracteres inválidos.");
  if (!soDigitos(v.right(2))) return QStringLiteral("CNPJ contém caracteres inválidos.");
  if (soDigitos(v) && todosIguais(v)) return QStringLiteral("CNPJ inválido.");
  if (digitosCNPJ(v.left(12)) != v.right(2)) return QStringLiteral("CNPJ inválido.");
  return {};
}

QString digitosCPF(const QString &base) {
  if (base.size() != 9 || !soDigitos(base)) return {};
  int total = 0;
  for (int i = 0; i < 9; ++i)
    total += digito(base, i) * (10 - i);
  const int d1 = modulo11(total);
  total = 0;
  for (int i = 0; i < 9; ++i)
    total += digito(base, i) * (11 - i);
  const int d2 = modulo11(total + d1 * 2);
  return QString::number(d1) + QString::number(d2);
}

QString validarCPF(const QString &cpf) {
  const QString v = semMascara(cpf);
  if (v.isEmpty()) return QStringLiteral("CPF não informado.");
  if (!soDigitos(v)) return QStringLiteral("CPF contém caracteres inválidos.");
  if (v.size() != 11) return QStringLiteral("CPF deve ter 11 dígitos.");
  if (todosIguais(v) || digitosCPF(v.left(9)) != v.right(2)) return QStringLiteral("CPF inválido.");
  return {};
}

bool ufValida(const QString &uf) { return regras().contains(uf.trimmed().toUpper()); }

QString validarIE(const QString &ie, const QString &uf) {
  const QString estado = uf.trimmed().toUpper();
  const auto regra = regras().constFind(estado);
  if (regra == regras().constEnd()) return QStringLiteral("UF inválida: \"%1\".").arg(uf.trimmed());
  const QString v = semMascara(ie);
  if (v.isEmpty()) return QStringLiteral("Inscrição Estadual não informada.");
  if (v == QLatin1String("ISENTO")) return {};
  const QString invalida = QStringLiteral("Inscrição Estadual inválida para %1.").arg(estado);
  if (estado == QLatin1String("SP") && v.front() == QLatin1Char('P'))
    return ieSPProdutorRural(v) ? QString() : invalida;
  if (!soDigitos(v)) return QStringLiteral("Inscrição Estadual contém caracteres inválidos.");
  return (*regra)(v) ? QString() : invalida;
}

QString validarCEP(const QString &cep) {
  const QString v = semMascara(cep);
  if (v.isEmpty()) return QStringLiteral("CEP não informado.");
  if (!soDigitos(v) || v.size() != 8) return QStringLiteral("CEP deve ter 8 dígitos.");
  if (v == QLatin1String("00000000")) return QStringLiteral("CEP inválido.");
  return {};
}

namespace {

// Message for a GTIN that is not 8, 12, 13 or 14 digits; empty when it is.
QString formaGTIN(const QString &v) {
  if (v.isEmpty()) return QStringLiteral("GTIN não informado.");
  if (!soDigitos(v)) return QStringLiteral("GTIN contém caracteres inválidos.");
  if (v.size() != 8 && v.size() != 12 && v.size() != 13 && v.size() != 14)
    return QStringLiteral("GTIN deve ter 8, 12, 13 ou 14 dígitos.");
  return {};
}

} // namespace

QString validarGTIN(const QString &gtin) {
  const QString v = semMascara(gtin);
  if (const QString erro = formaGTIN(v); !erro.isEmpty()) return erro;
  // Weights 3 and 1 alternate from the digit next to the check digit leftwards.
  int total = 0;
  for (qsizetype i = v.size() - 2, peso = 3; i >= 0; --i, peso = 4 - peso)
    total += digito(v, i) * int(peso);
  if (!confere(v, v.size() - 1, (10 - total % 10) % 10)) return QStringLiteral("Dígito verificador do GTIN inválido.");
  return {};
}

QString validarPrefixoGTIN(const QString &gtin) {
  const QString v = semMascara(gtin);
  if (const QString erro = formaGTIN(v); !erro.isEmpty()) return erro;
  const QString restrita = QStringLiteral("GTIN de circulação restrita (prefixo %1) não identifica produto comercial.");
  // GTIN-8 numbers starting with 0 or 2 are restricted-circulation numbers.
  if (v.size() == 8 && (v.front() == QLatin1Char('0') || v.front() == QLatin1Char('2'))) return restrita.arg(v.front());
  // A GTIN-12 reads as a GTIN-13 with a leading zero; a GTIN-14 carries its
  // GTIN-13 after the packaging indicator.
  const QString prefixo = v.size() == 12 ? QLatin1Char('0') + v.left(2) : v.size() == 14 ? v.mid(1, 3) : v.left(3);
  const int p = prefixo.toInt();
  if ((p >= 20 && p <= 29) || (p >= 40 && p <= 49) || (p >= 200 && p <= 299)) return restrita.arg(prefixo);
  if ((p >= 50 && p <= 59) || p >= 980)
    return QStringLiteral("Prefixo %1 do GTIN é reservado a cupons e recibos.").arg(prefixo);
  if (p >= 140 && p <= 199) return QStringLiteral("Prefixo %1 do GTIN não foi atribuído pela GS1.").arg(prefixo);
  return {};
}

} // namespace validador
