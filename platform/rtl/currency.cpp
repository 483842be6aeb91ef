#include "currency.h"

#include "exception.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

// a / b rounded to nearest, ties to even, on 128-bit integers.
std::int64_t divRoundEven(__int128 a, __int128 b) {
  if (b < 0) { a = -a; b = -b; }
  __int128 q = a / b;
  __int128 r = a % b;
  if (r < 0) { r = -r; }
  const __int128 twice = 2 * r;
  if (twice > b || (twice == b && (q % 2 != 0))) {
    q += (a < 0) ? -1 : 1;
  }
  if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
    throw Exception(QStringLiteral("Estouro de valor monetário"));
  return std::int64_t(q);
}

std::int64_t pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

} // namespace

Currency Currency::fromDouble(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 922337203685477.0)
    throw EConvertError(QStringLiteral("Valor fora da faixa monetária: %1").arg(value));
  return fromRaw(std::int64_t(std::nearbyint(value * Scale)));
}

Currency Currency::fromScaled(std::int64_t value, int scale) {
  if (scale < 0 || scale > 4)
    throw EConvertError(QStringLiteral("Escala inválida: %1").arg(scale));
  return fromRaw(value * pow10(4 - scale));
}

Currency Currency::fromString(const QString &input) {
  QString t = input.trimmed();
  const auto fail = [&] {
    return EConvertError(QStringLiteral("'%1' não é um valor válido").arg(input));
  };
  // The currency sign only leads the number, before or after its sign: "R$ -1", "-R$ 1".
  const auto dropSymbol = [&t] {
    if (!t.startsWith(QLatin1String("R$"))) return false;
    t = t.mid(2).trimmed();
    return true;
  };
  const bool symbolFirst = dropSymbol();
  bool negative = false;
  if (t.startsWith(QLatin1Char('-'))) { negative = true; t = t.mid(1).trimmed(); }
  else if (t.startsWith(QLatin1Char('+'))) { t = t.mid(1).trimmed(); }
  if (!symbolFirst) dropSymbol();
  if (t.isEmpty())
    throw fail();
  // The decimal separator is the last of ',' or '.'; the other one groups thousands.
  const int lastComma = t.lastIndexOf(QLatin1Char(','));
  const int lastPoint = t.lastIndexOf(QLatin1Char('.'));
  QChar decimal;
  if (lastComma >= 0 && lastPoint >= 0)
    decimal = lastComma > lastPoint ? QLatin1Char(',') : QLatin1Char('.');
  else if (lastComma >= 0)
    decimal = QLatin1Char(',');
  else if (lastPoint >= 0) {
    // "1.234.567" with several points is grouping; a single point is decimal.
    decimal = t.count(QLatin1Char('.')) == 1 ? QLatin1Char('.') : QChar();
  }
  const QChar group = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
  QString intPart = t, fracPart;
  if (!decimal.isNull()) {
    const int pos = t.lastIndexOf(decimal);
    intPart = t.left(pos);
    fracPart = t.mid(pos + 1);
  }
  intPart.remove(decimal.isNull() ? QLatin1Char('.') : group);
  if (intPart.isEmpty() && fracPart.isEmpty())
    throw fail();
  const auto ascii = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  for (QChar c : intPart) if (!ascii(c)) throw fail();
  for (QChar c : fracPart) if (!ascii(c)) throw fail();
  const auto outOfRange = [&] {
    return EConvertError(QStringLiteral("Valor fora da faixa monetária: %1").arg(input.trimmed()));
  };
  // Accumulated in 128 bits and checked against the 64-bit range before it is kept.
  constexpr __int128 kMaxMagnitude = __int128(std::numeric_limits<std::int64_t>::max()) + 1;
  __int128 raw = 0;
  for (QChar c : intPart) {
    raw = raw * 10 + (c.unicode() - '0');
    if (raw * Scale > kMaxMagnitude) throw outOfRange();
  }
  raw *= Scale;
  // Digits past the fourth decimal round to nearest, ties to even.
  const QString frac4 = fracPart.left(4).leftJustified(4, QLatin1Char('0'));
  raw += frac4.toLongLong();
  if (fracPart.size() > 4) {
    const QString rest = fracPart.mid(4);
    const int first = rest[0].unicode() - '0';
    const bool beyond = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (first > 5 || (first == 5 && (beyond || (raw % 2) != 0)))
      raw += 1;
  }
  if (negative) raw = -raw;
  if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
    throw outOfRange();
  return fromRaw(std::int64_t(raw));
}

Currency Currency::fromString(const QString &text, Currency fallback) {
  try {
    return fromString(text);
  } catch (const EConvertError &) {
    return fallback;
  }
}

std::int64_t Currency::scaled(int scale) const {
  if (scale < 0 || scale > 4)
    throw EConvertError(QStringLiteral("Escala inválida: %1").arg(scale));
  // In 128 bits: the magnitude of the smallest value and the rounding carry
  // of the largest do not fit in 64.
  const __int128 div = pow10(4 - scale);
  const __int128 absRaw = raw_ < 0 ? -__int128(raw_) : __int128(raw_);
  const __int128 q = (absRaw + div / 2) / div;
  return std::int64_t(raw_ < 0 ? -q : q);
}

namespace {

// Magnitude of a scaled value, defined for the smallest 64-bit value too.
std::uint64_t magnitude(std::int64_t v) { return v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v); }

} // namespace

QString Currency::toFixed(int decimals, QChar decimalPoint) const {
  const std::int64_t v = scaled(decimals);
  const std::uint64_t a = magnitude(v);
  const std::uint64_t p = std::uint64_t(pow10(decimals));
  QString s = QString::number(a / p);
  if (decimals > 0)
    s += decimalPoint + QString::number(a % p).rightJustified(decimals, QLatin1Char('0'));
  if (v < 0)
    s.prepend(QLatin1Char('-'));
  return s;
}

QString Currency::toString() const {
  QString s = toFixed(4);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  return s;
}

QString Currency::format(int decimals) const {
  const std::int64_t v = scaled(decimals);
  const std::uint64_t a = magnitude(v);
  const std::uint64_t p = std::uint64_t(pow10(decimals));
  QString digits = QString::number(a / p);
  QString grouped;
  for (int i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QLatin1Char('.');
    grouped += digits[i];
  }
  if (decimals > 0)
    grouped += QLatin1Char(',') + QString::number(a % p).rightJustified(decimals, QLatin1Char('0'));
  if (v < 0) grouped.prepend(QLatin1Char('-'));
  return grouped;
}

Currency Currency::operator*(Currency o) const {
  return fromRaw(divRoundEven(__int128(raw_) * o.raw_, Scale));
}

Currency Currency::operator/(Currency o) const {
  if (o.raw_ == 0)
    throw Exception(QStringLiteral("Divisão por zero"));
  return fromRaw(divRoundEven(__int128(raw_) * Scale, o.raw_));
}
