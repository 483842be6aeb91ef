#include "value.h"

#include "platform/rtl/exception.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Groups the integer digits with points: "1234567" -> "1.234.567".
QString groupThousands(const QString &digits) {
  QString out;
  const int n = digits.size();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0)
      out += QLatin1Char('.');
    out += digits.at(i);
  }
  return out;
}

// Number picture "#,##0.00": decimals after the point, grouping when a comma
// appears before it. Any text around the digits stays as written ("R$ #,##0.00").
struct NumberPicture {
  QString prefix, suffix;
  int decimals = 0;
  int minDigits = 1; // zeros before the point: "000" pads 7 to "007"
  bool grouping = false;
  bool valid = false;
};

NumberPicture parseNumberPicture(const QString &picture) {
  NumberPicture p;
  const auto isPic = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
  int start = -1, end = -1;
  for (int i = 0; i < picture.size(); ++i) {
    if (picture.at(i) == u'#' || picture.at(i) == u'0') {
      start = i;
      break;
    }
  }
  if (start < 0)
    return p;
  end = start;
  while (end < picture.size() && isPic(picture.at(end)))
    ++end;
  const QString core = picture.mid(start, end - start);
  p.prefix = picture.left(start);
  p.suffix = picture.mid(end);
  const int dot = core.indexOf(u'.');
  p.grouping = core.left(dot < 0 ? core.size() : dot).contains(u',');
  p.decimals = dot < 0 ? 0 : int(core.size() - dot - 1);
  p.minDigits = std::max(1, int(core.left(dot < 0 ? core.size() : dot).count(u'0')));
  p.valid = true;
  return p;
}

// Half away from zero at the cut, then Brazilian separators.
QString formatFloat(double v, int decimals, bool grouping) {
  const double f = std::pow(10.0, decimals);
  double r = std::round(std::abs(v) * f) / f;
  QString text = QString::number(r, 'f', decimals);
  QString intPart = text.section(u'.', 0, 0);
  QString frac = decimals > 0 ? text.section(u'.', 1, 1) : QString();
  if (grouping)
    intPart = groupThousands(intPart);
  QString out = (v < 0 && r != 0 ? QStringLiteral("-") : QString()) + intPart;
  if (decimals > 0)
    out += QLatin1Char(',') + frac;
  return out;
}

QString formatCurrency(Currency c, int decimals, bool grouping) {
  return grouping ? c.format(decimals) : c.toFixed(decimals, QLatin1Char(','));
}

} // namespace

QString Value::toString() const {
  return std::visit(
      [](const auto &v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return {};
        else if constexpr (std::is_same_v<T, QString>)
          return v;
        else if constexpr (std::is_same_v<T, qint64>)
          return QString::number(v);
        else if constexpr (std::is_same_v<T, double>)
          return QString::number(v, 'g', 15).replace(u'.', u',');
        else if constexpr (std::is_same_v<T, Currency>)
          return v.format(2);
        else if constexpr (std::is_same_v<T, QDate>)
          return v.toString(QStringLiteral("dd/MM/yyyy"));
        else if constexpr (std::is_same_v<T, QDateTime>)
          return v.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        else if constexpr (std::is_same_v<T, bool>)
          return v ? QStringLiteral("S") : QStringLiteral("N");
        else
          return {};
      },
      v_);
}

QString Value::format(const QString &picture) const {
  if (picture.isEmpty() || isNull())
    return toString();
  if (isDate())
    return std::get<QDate>(v_).toString(picture);
  if (isDateTime())
    return std::get<QDateTime>(v_).toString(picture);
  if (isNumber() || isText()) {
    const NumberPicture p = parseNumberPicture(picture);
    if (!p.valid)
      return toString();
    QString body;
    if (isCurrency() || isInteger())
      body = formatCurrency(toCurrency(), p.decimals, p.grouping);
    else if (isFloat())
      body = formatFloat(std::get<double>(v_), p.decimals, p.grouping);
    else {
      const Currency c = Currency::fromString(std::get<QString>(v_), Currency());
      body = formatCurrency(c, p.decimals, p.grouping);
    }
    if (!p.grouping && p.minDigits > 1) {
      const bool negative = body.startsWith(u'-');
      QString digits = negative ? body.mid(1) : body;
      const qsizetype intLen = p.decimals > 0 ? digits.indexOf(u',') : digits.size();
      if (intLen < p.minDigits)
        digits.prepend(QString(p.minDigits - intLen, u'0'));
      body = (negative ? QStringLiteral("-") : QString()) + digits;
    }
    return p.prefix + body + p.suffix;
  }
  return toString();
}

Currency Value::toCurrency() const {
  if (isCurrency())
    return std::get<Currency>(v_);
  if (isInteger())
    return Currency(static_cast<long long>(std::get<qint64>(v_)));
  if (isFloat())
    return Currency::fromDouble(std::get<double>(v_));
  if (isText())
    return Currency::fromString(std::get<QString>(v_), Currency());
  return {};
}

double Value::toDouble() const {
  if (isFloat())
    return std::get<double>(v_);
  return toCurrency().toDouble();
}

QByteArray Value::toBytes() const {
  if (isBytes())
    return std::get<QByteArray>(v_);
  return toString().toUtf8();
}

} // namespace report
