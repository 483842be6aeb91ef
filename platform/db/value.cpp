#include "value.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "valueconv.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace db {

namespace {

qint64 pow10(int n) {
  qint64 r = 1;
  while (n-- > 0)
    r *= 10;
  return r;
}

template <class... Ts> struct overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> overloaded(Ts...) -> overloaded<Ts...>;

} // namespace

bool scaleInto(qint64 value, int scale, qint64 &out) { return !__builtin_mul_overflow(value, pow10(scale), &out); }

namespace {

[[noreturn]] void badConversion(const ParamValue &v, const char *what) {
  throw EConvertError(QStringLiteral("'%1' não é um valor %2 válido").arg(v.ToString(), QString::fromUtf8(what)));
}

// Exact decimal text to an integer of the given scale; accepts a comma or a
// point as the decimal mark and the other one as grouping.
bool parseScaled(QString text, int scale, qint64 &out) {
  text = text.trimmed();
  if (text.isEmpty()) return false;
  const int lastComma = text.lastIndexOf(QLatin1Char(','));
  const int lastPoint = text.lastIndexOf(QLatin1Char('.'));
  QChar decimal = QLatin1Char(',');
  if (lastPoint > lastComma && (lastComma >= 0 || text.count(QLatin1Char('.')) == 1)) decimal = QLatin1Char('.');
  bool negative = false;
  int i = 0;
  if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
    negative = text[0] == QLatin1Char('-');
    i = 1;
  }
  qint64 intPart = 0;
  qint64 frac = 0;
  int fracDigits = 0;
  bool roundUp = false;
  bool inFrac = false;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit()) {
      anyDigit = true;
      const int digit = c.digitValue();
      if (!inFrac) {
        if (intPart > (std::numeric_limits<qint64>::max() - digit) / 10) return false;
        intPart = intPart * 10 + digit;
      } else if (fracDigits < scale) {
        frac = frac * 10 + digit;
        ++fracDigits;
      } else if (fracDigits == scale) {
        roundUp = digit >= 5;
        ++fracDigits;
      }
    } else if (c == decimal && !inFrac) {
      inFrac = true;
    } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !inFrac) {
      continue; // grouping
    } else {
      return false;
    }
  }
  if (!anyDigit) return false;
  while (fracDigits < scale) {
    frac *= 10;
    ++fracDigits;
  }
  qint64 result = 0;
  if (!scaleInto(intPart, scale, result) || __builtin_add_overflow(result, frac + (roundUp ? 1 : 0), &result))
    return false; // beyond 64 bits: never a wrapped number
  out = negative ? -result : result;
  return true;
}

bool parseDouble(const QString &text, double &out) {
  QString t = text.trimmed();
  bool ok = false;
  out = t.toDouble(&ok);
  if (ok) return true;
  qint64 scaled = 0;
  if (!parseScaled(t, 9, scaled)) return false;
  out = double(scaled) / 1e9;
  return true;
}

QDateTime parseDateTime(const QString &text) {
  static const char *formats[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm",    "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss.zzz",
                                  "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"};
  const QString t = text.trimmed();
  for (const char *f : formats) {
    const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
    if (dt.isValid()) return dt;
  }
  return {};
}

} // namespace

QString formatDouble(double d) {
  QString s = QString::number(d, 'g', 15);
  s.replace(QLatin1Char('.'), QLatin1Char(','));
  return s;
}

QString formatScaled(qint64 value, int scale) {
  if (scale <= 0) return QString::number(value);
  const bool negative = value < 0;
  const quint64 abs = negative ? quint64(0) - quint64(value) : quint64(value);
  const quint64 p = quint64(pow10(scale));
  QString frac = QString::number(abs % p).rightJustified(scale, QLatin1Char('0'));
  while (frac.endsWith(QLatin1Char('0')))
    frac.chop(1);
  QString s = QString::number(abs / p);
  if (!frac.isEmpty()) s += QLatin1Char(',') + frac;
  return negative ? QLatin1Char('-') + s : s;
}

QString formatDateTime(const QDateTime &dt) {
  if (!dt.isValid()) return {};
  if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
  return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString ParamValue::ToString() const {
  return std::visit(overloaded{[](std::monostate) { return QString(); }, [](const QString &s) { return s; },
                               [](qint64 i) { return QString::number(i); }, [](double d) { return formatDouble(d); },
                               [](Currency c) { return formatScaled(c.raw(), 4); },
                               [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); },
                               [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); },
                               [](const QTime &t) { return t.toString(QStringLiteral("HH:mm:ss")); },
                               [](const QDateTime &dt) { return formatDateTime(dt); },
                               [](const BlobValue &b) { return QString::fromUtf8(b.bytes); }},
                    v);
}

qint64 valueToScaled(const ParamValue &value, int scale) {
  return std::visit(overloaded{[](std::monostate) -> qint64 { return 0; },
                               [&](const QString &s) -> qint64 {
                                 qint64 out = 0;
                                 if (!parseScaled(s, scale, out)) badConversion(value, "numérico");
                                 return out;
                               },
                               [&](qint64 i) -> qint64 {
                                 qint64 out = 0;
                                 if (!scaleInto(i, scale, out)) badConversion(value, "numérico");
                                 return out;
                               },
                               [&](double d) -> qint64 {
                                 if (!std::isfinite(d)) badConversion(value, "numérico");
                                 if (scale <= 4) return Currency::fromDouble(d).scaled(scale);
                                 return std::llround(d * double(pow10(scale)));
                               },
                               [&](Currency c) -> qint64 {
                                 qint64 out = 0;
                                 if (scale >= 4 && !scaleInto(c.raw(), scale - 4, out))
                                   badConversion(value, "numérico");
                                 if (scale >= 4) return out;
                                 return c.scaled(scale);
                               },
                               [&](bool b) -> qint64 { return b ? pow10(scale) : 0; },
                               [&](const QDate &) -> qint64 { badConversion(value, "numérico"); },
                               [&](const QTime &) -> qint64 { badConversion(value, "numérico"); },
                               [&](const QDateTime &) -> qint64 { badConversion(value, "numérico"); },
                               [&](const BlobValue &b) -> qint64 {
                                 qint64 out = 0;
                                 if (!parseScaled(QString::fromUtf8(b.bytes), scale, out))
                                   badConversion(value, "numérico");
                                 return out;
                               }},
                    value.v);
}

qint64 valueToInt64(const ParamValue &v) {
  if (const qint64 *i = std::get_if<qint64>(&v.v)) return *i;
  return valueToScaled(v, 0);
}

double valueToDouble(const ParamValue &value) {
  return std::visit(overloaded{[](std::monostate) { return 0.0; },
                               [&](const QString &s) {
                                 double d = 0;
                                 if (!parseDouble(s, d)) badConversion(value, "numérico");
                                 return d;
                               },
                               [](qint64 i) { return double(i); }, [](double d) { return d; },
                               [](Currency c) { return c.toDouble(); }, [](bool b) { return b ? 1.0 : 0.0; },
                               [](const QDate &d) { return toDelphiDate(d); },
                               [](const QTime &t) { return t.msecsSinceStartOfDay() / 86400000.0; },
                               [](const QDateTime &dt) { return toDelphiDateTime(dt); },
                               [&](const BlobValue &b) {
                                 double d = 0;
                                 if (!parseDouble(QString::fromUtf8(b.bytes), d)) badConversion(value, "numérico");
                                 return d;
                               }},
                    value.v);
}

Currency valueToCurrency(const ParamValue &v) {
  if (const Currency *c = std::get_if<Currency>(&v.v)) return *c;
  return Currency::fromRaw(valueToScaled(v, 4));
}

bool valueToBool(const ParamValue &value) {
  return std::visit(overloaded{[](std::monostate) { return false; },
                               [&](const QString &s) {
                                 // As the original's string fields: T/Y true, F/N false.
                                 const QString t = s.trimmed().toUpper();
                                 if (t.startsWith(QLatin1Char('T')) || t.startsWith(QLatin1Char('Y'))) return true;
                                 if (t.startsWith(QLatin1Char('F')) || t.startsWith(QLatin1Char('N'))) return false;
                                 badConversion(value, "lógico");
                               },
                               [](qint64 i) { return i != 0; }, [](double d) { return d != 0; },
                               [](Currency c) { return !c.isZero(); }, [](bool b) { return b; },
                               [&](const QDate &) -> bool { badConversion(value, "lógico"); },
                               [&](const QTime &) -> bool { badConversion(value, "lógico"); },
                               [&](const QDateTime &) -> bool { badConversion(value, "lógico"); },
                               [&](const BlobValue &) -> bool { badConversion(value, "lógico"); }},
                    value.v);
}

QDateTime valueToDateTime(const ParamValue &value) {
  return std::visit(overloaded{[](std::monostate) { return QDateTime(); },
                               [&](const QString &s) {
                                 if (s.trimmed().isEmpty()) return QDateTime();
                                 QDateTime dt = parseDateTime(s);
                                 if (!dt.isValid())
                                   throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(s));
                                 return dt;
                               },
                               [](qint64 i) { return fromDelphiDateTime(double(i)); },
                               [](double d) { return fromDelphiDateTime(d); },
                               [](Currency c) { return fromDelphiDateTime(c.toDouble()); },
                               [&](bool) -> QDateTime { badConversion(value, "de data"); },
                               [](const QDate &d) { return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime(); },
                               [](const QTime &t) { return QDateTime(QDate(1899, 12, 30), t); },
                               [](const QDateTime &dt) { return dt; },
                               [&](const BlobValue &) -> QDateTime { badConversion(value, "de data"); }},
                    value.v);
}

QDate valueToDate(const ParamValue &v) {
  if (const QDate *d = std::get_if<QDate>(&v.v)) return *d;
  return valueToDateTime(v).date();
}

QTime valueToTime(const ParamValue &v) {
  if (const QTime *t = std::get_if<QTime>(&v.v)) return *t;
  if (const QString *s = std::get_if<QString>(&v.v)) {
    for (const char *f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
      const QTime t = QTime::fromString(s->trimmed(), QString::fromLatin1(f));
      if (t.isValid()) return t;
    }
  }
  return valueToDateTime(v).time();
}

QByteArray valueToBytes(const ParamValue &v) {
  if (const BlobValue *b = std::get_if<BlobValue>(&v.v)) return b->bytes;
  if (v.IsNull()) return {};
  return v.ToString().toUtf8();
}

QString applyDisplayFormat(const ParamValue &v, const QString &format) {
  if (v.IsNull()) return {};
  if (format.isEmpty()) return v.ToString();
  const bool isDate = std::holds_alternative<QDate>(v.v) || std::holds_alternative<QDateTime>(v.v) ||
                      std::holds_alternative<QTime>(v.v);
  if (isDate) {
    // Delphi letters to Qt's: n is the minute, and so is m right after an hour.
    QString qt;
    QChar previous;
    for (int i = 0; i < format.size();) {
      const QChar l = format[i].toLower();
      int run = 1;
      while (i + run < format.size() && format[i + run].toLower() == l)
        ++run;
      if (l == QLatin1Char('m'))
        qt += QString(run, previous == QLatin1Char('h') ? QLatin1Char('m') : QLatin1Char('M'));
      else if (l == QLatin1Char('n'))
        qt += QStringLiteral("mm");
      else if (l == QLatin1Char('h'))
        qt += QString(run, QLatin1Char('H'));
      else if (l == QLatin1Char('d') || l == QLatin1Char('y') || l == QLatin1Char('s') || l == QLatin1Char('z'))
        qt += QString(run, l);
      else
        qt += format.mid(i, run);
      if (l.isLetter()) previous = l;
      i += run;
    }
    return valueToDateTime(v).toString(qt);
  }
  const int first = format.indexOf(QRegularExpression(QStringLiteral("[#0]")));
  if (first < 0) return v.ToString();
  int lastPos = first;
  for (int i = first; i < format.size(); ++i)
    if (QStringLiteral("#0.,").contains(format[i])) lastPos = i;
  const QString pattern = format.mid(first, lastPos - first + 1);
  const int dot = pattern.indexOf(QLatin1Char('.'));
  const int decimals = dot < 0 ? 0 : int(pattern.mid(dot + 1).count(QLatin1Char('0')));
  const Currency c =
      std::holds_alternative<double>(v.v) ? Currency::fromDouble(std::get<double>(v.v)) : valueToCurrency(v);
  const QString number =
      pattern.contains(QLatin1Char(',')) ? c.format(decimals) : c.toFixed(decimals, QLatin1Char(','));
  return format.left(first) + number + format.mid(lastPos + 1);
}

} // namespace db
