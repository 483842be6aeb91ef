#include "dfe/core/voruutil.h"

#include "platform/rtl/validador.h"

#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace dfe {

QString TiraAcentos(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      out += c;
      continue;
    }
    // Canonical decomposition keeps the base letter and drops the marks.
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    bool kept = false;
    for (const QChar p : d) {
      if (p.category() != QChar::Mark_NonSpacing) {
        out += p;
        kept = true;
      }
    }
    if (!kept) out += c;
  }
  return out;
}

QString OnlyNumber(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
  return out;
}

QString OnlyAlphaNum(const QString &text) {
  QString out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) out += c;
  }
  return out;
}

QString RemoverEspacosDuplos(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text)
    if (!(c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))) out += c;
  return out;
}

QString ChangeLineBreak(const QString &text, const QString &replacement) {
  QString out = text;
  out.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  out.replace(QLatin1Char('\n'), replacement);
  return out;
}

QString LinhasCRLF(const QString &text) {
  QString s = ChangeLineBreak(text, QStringLiteral("\n"));
  if (s.endsWith(QLatin1Char('\n'))) s.chop(1);
  s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return s + QStringLiteral("\r\n");
}

// The shapes are strict here (no punctuation, upper-case letters): these check
// document fields as they stand in the XML.
bool ValidarCPF(const QString &cpf) { return cpf.size() == 11 && OnlyNumber(cpf) == cpf && validador::cpfValido(cpf); }

bool ValidarCNPJ(const QString &cnpj) {
  return cnpj.size() == 14 && validador::semMascara(cnpj) == cnpj && validador::cnpjValido(cnpj);
}

QDateTime DataHoraDasPartes(int y, int m, int d, int h, int n, int s, const QString &t) {
  const QDate date(y, m, d);
  const QTime time(h, n, s);
  if (!date.isValid() || !time.isValid())
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(t));
  return QDateTime(date, time);
}

QString EscaparXml(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
    case '&':
      out += QLatin1String("&amp;");
      break;
    case '<':
      out += QLatin1String("&lt;");
      break;
    case '>':
      out += QLatin1String("&gt;");
      break;
    case '"':
      out += QLatin1String("&quot;");
      break;
    case '\'':
      out += QLatin1String("&#39;");
      break;
    default:
      out += c;
    }
  }
  return out;
}

QString ParseText(const QString &text) {
  static const QHash<QString, char32_t> named = {
      {QStringLiteral("amp"), '&'},     {QStringLiteral("lt"), '<'},      {QStringLiteral("gt"), '>'},
      {QStringLiteral("quot"), '"'},    {QStringLiteral("apos"), '\''},   {QStringLiteral("nbsp"), 0xA0},
      {QStringLiteral("aacute"), 0xE1}, {QStringLiteral("Aacute"), 0xC1}, {QStringLiteral("eacute"), 0xE9},
      {QStringLiteral("Eacute"), 0xC9}, {QStringLiteral("iacute"), 0xED}, {QStringLiteral("Iacute"), 0xCD},
      {QStringLiteral("oacute"), 0xF3}, {QStringLiteral("Oacute"), 0xD3}, {QStringLiteral("uacute"), 0xFA},
      {QStringLiteral("Uacute"), 0xDA}, {QStringLiteral("atilde"), 0xE3}, {QStringLiteral("Atilde"), 0xC3},
      {QStringLiteral("otilde"), 0xF5}, {QStringLiteral("Otilde"), 0xD5}, {QStringLiteral("acirc"), 0xE2},
      {QStringLiteral("Acirc"), 0xC2},  {QStringLiteral("ecirc"), 0xEA},  {QStringLiteral("Ecirc"), 0xCA},
      {QStringLiteral("ocirc"), 0xF4},  {QStringLiteral("Ocirc"), 0xD4},  {QStringLiteral("agrave"), 0xE0},
      {QStringLiteral("Agrave"), 0xC0}, {QStringLiteral("ccedil"), 0xE7}, {QStringLiteral("Ccedil"), 0xC7},
      {QStringLiteral("uuml"), 0xFC},   {QStringLiteral("Uuml"), 0xDC},   {QStringLiteral("ordm"), 0xBA},
      {QStringLiteral("ordf"), 0xAA},   {QStringLiteral("deg"), 0xB0}};
  QString out;
  out.reserve(text.size());
  int i = 0;
  while (i < text.size()) {
    const int semi = text[i] == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
    if (semi > i + 1 && semi - i <= 12) {
      const QString name = text.mid(i + 1, semi - i - 1);
      char32_t code = 0;
      bool ok = false;
      if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
        code = name.mid(2).toUInt(&ok, 16);
      else if (name.startsWith(QLatin1Char('#')))
        code = name.mid(1).toUInt(&ok, 10);
      else if (named.contains(name)) {
        code = named.value(name);
        ok = true;
      }
      if (ok && code > 0 && code <= 0x10FFFF) {
        out += QString::fromUcs4(&code, 1);
        i = semi + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

QString FormatarDecimal(double value, int decimals, QChar decimalChar) {
  if (!std::isfinite(value)) value = 0;
  if (decimals < 0) decimals = 0;
  // Fifteen significant digits give the decimal the value was written as,
  // so 0.125 and 1.005 round up as people expect. Done on a character
  // buffer: the writers format every amount of a document through here.
  // Forty digits, then rounded to fifteen with ties going up, as the
  // shortest-digits routines of Qt do (to_chars would send ties to even).
  // Most amounts are a whole number of ten-thousandths (a Currency): when
  // that decimal reads back as the value it is the value's fifteen-digit
  // decimal (see below), and is rounded here in integers.
  if (std::fabs(value) < 1e11) {
    const long long r = std::llround(value * 10000.0);
    if (double(r) / 10000.0 == value) {
      unsigned long long m = static_cast<unsigned long long>(r < 0 ? -r : r);
      int fracao = 4;
      if (decimals < 4) {
        unsigned long long passo = 1;
        for (int k = decimals; k < 4; ++k)
          passo *= 10;
        m = (m + passo / 2) / passo;
        fracao = decimals;
      }
      // m holds the amount in units of 10^-fracao.
      char digitos[32];
      int nd = 0;
      do {
        digitos[nd++] = char('0' + m % 10);
        m /= 10;
      } while (m);
      while (nd <= fracao)
        digitos[nd++] = '0';
      bool nulo = true;
      for (int k = 0; k < nd && nulo; ++k)
        nulo = digitos[k] == '0';
      const bool negativo = r < 0 && !nulo;
      const int inteiros = nd - fracao;
      QString out(qsizetype(negativo) + inteiros + (decimals > 0 ? 1 + decimals : 0), Qt::Uninitialized);
      QChar *o = out.data();
      if (negativo) *o++ = QLatin1Char('-');
      for (int k = nd - 1; k >= fracao; --k)
        *o++ = QLatin1Char(digitos[k]);
      if (decimals > 0) {
        *o++ = decimalChar;
        for (int k = fracao - 1; k >= 0; --k)
          *o++ = QLatin1Char(digitos[k]);
        for (int k = fracao; k < decimals; ++k)
          *o++ = QLatin1Char('0');
      }
      return out;
    }
  }
  // The digits on the stack, with room before them for the leading zeros of
  // a small value (down to 1e-324) and after them for a large one's.
  constexpr int kAntes = 330;
  QVarLengthArray<char, 800> buffer(kAntes + 64 + 330 + decimals + 2);
  char *digits = buffer.data() + kAntes;
  int n = 0;
  int exponent = 0;
  const auto lerDigitos = [&](const char *e, const char *fim) {
    const char *ePos = std::find(e, fim, 'e');
    std::from_chars(ePos + 1 + (ePos[1] == '+' ? 1 : 0), fim, exponent);
    n = 0;
    for (const char *p = e; p < ePos; ++p)
      if (*p != '.') digits[n++] = *p;
  };
  char e[64];
  // Any decimal of no more than fifteen significant digits that reads back
  // as the value is the value's fifteen-digit decimal: a double's spacing is
  // under a tenth of the fifteenth digit, so the exact value lies within
  // that of it. The shortest such digits are tried first.
  auto r = std::to_chars(e, e + sizeof e, std::fabs(value), std::chars_format::scientific);
  lerDigitos(e, r.ptr);
  bool sobe = false;
  if (n <= 15) {
    while (n < 15)
      digits[n++] = '0';
  } else {
    r = std::to_chars(e, e + sizeof e, std::fabs(value), std::chars_format::scientific, 40);
    lerDigitos(e, r.ptr);
    sobe = digits[15] >= '5';
    n = 15;
  }
  if (sobe) {
    int k = 14;
    for (; k >= 0 && digits[k] == '9'; --k)
      digits[k] = '0';
    if (k >= 0) {
      ++digits[k];
    } else {
      *--digits = '1';
      ++exponent;
    }
  }
  // digits holds d.dddd...; place the point after exponent+1 digits.
  int intLen = exponent + 1;
  if (intLen <= 0) {
    for (int z = 0; z < -intLen + 1; ++z)
      *--digits = '0';
    n += -intLen + 1;
    intLen = 1;
  }
  while (n < intLen + decimals + 1)
    digits[n++] = '0';
  // kept: the first intLen + decimals digits, rounded half up on the next;
  // a carry out of the first digit adds a '1' in front.
  char *kept = digits;
  int keptLen = intLen + decimals;
  if (digits[keptLen] >= '5') {
    int k = keptLen - 1;
    for (; k >= 0; --k) {
      if (kept[k] == '9') {
        kept[k] = '0';
      } else {
        ++kept[k];
        break;
      }
    }
    if (k < 0) {
      *--kept = '1';
      ++keptLen;
      ++intLen;
    }
  }
  int inicio = 0;
  while (inicio < intLen - 1 && kept[inicio] == '0')
    ++inicio;
  bool zero = true;
  for (int k = 0; k < keptLen && zero; ++k)
    zero = kept[k] == '0';
  // Sign, whole part, separator and decimals in one string.
  const bool negativo = value < 0 && !zero;
  const qsizetype inteiros = qsizetype(intLen) - qsizetype(inicio);
  QString out(qsizetype(negativo) + inteiros + (decimals > 0 ? 1 + decimals : 0), Qt::Uninitialized);
  QChar *o = out.data();
  if (negativo) *o++ = QLatin1Char('-');
  for (qsizetype k = 0; k < inteiros; ++k)
    *o++ = QLatin1Char(kept[inicio + k]);
  if (decimals > 0) {
    *o++ = decimalChar;
    for (int k = 0; k < decimals; ++k)
      *o++ = QLatin1Char(kept[intLen + k]);
  }
  return out;
}

QDateTime DataZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QDateTime VariantToDateTime(const QVariant &value) {
  switch (value.typeId()) {
  case QMetaType::QDateTime:
    return value.toDateTime();
  case QMetaType::QDate:
    return QDateTime(value.toDate(), QTime(0, 0));
  case QMetaType::QTime:
    return QDateTime(DataZero().date(), value.toTime());
  case QMetaType::Double:
  case QMetaType::Int:
  case QMetaType::LongLong: {
    const double days = value.toDouble();
    const double whole = std::floor(days);
    const qint64 ms = qint64(std::llround((days - whole) * 86400000.0));
    return QDateTime(DataZero().date().addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
  }
  case QMetaType::QString: {
    const QDateTime dt = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (dt.isValid()) return dt;
    break;
  }
  default:
    break;
  }
  throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (Date)")
                          .arg(QString::fromLatin1(value.typeName() ? value.typeName() : "Null")));
}

} // namespace dfe
