#pragma once
// Fixed-point money: a 64-bit integer of ten-thousandths, exact for sums and
// products, as the stored NUMERIC(18,4) columns are.
#include <QString>
#include <cstdint>
#include <compare>

class Currency {
public:
  static constexpr std::int64_t Scale = 10000;

  constexpr Currency() = default;
  constexpr Currency(int units) : raw_(std::int64_t(units) * Scale) {}
  constexpr Currency(long long units) : raw_(units * Scale) {}

  static constexpr Currency fromRaw(std::int64_t raw) {
    Currency c;
    c.raw_ = raw;
    return c;
  }
  // Nearest ten-thousandth; a tie goes to the even neighbour, as the
  // processor's default rounding does in the original.
  static Currency fromDouble(double value);
  // Accepts "1234.5", "1234,5", "1.234,56", "-0,01", "R$ 10,00" (the sign R$ only
  // in front); throws EConvertError, also for a value beyond the 64-bit range.
  static Currency fromString(const QString &text);
  // Like fromString, but gives fallback instead of throwing.
  static Currency fromString(const QString &text, Currency fallback);
  // Value with scale decimals (0..4), e.g. fromScaled(1234, 2) == 12.34.
  static Currency fromScaled(std::int64_t value, int scale);

  constexpr std::int64_t raw() const { return raw_; }
  double toDouble() const { return double(raw_) / Scale; }
  // Plain text with point decimal and no grouping, without trailing zeros
  // beyond the integer: 12.5 -> "12.5", 3 -> "3".
  QString toString() const;
  // Fixed decimals, point or comma: toFixed(2) -> "12.50"; toFixed(2, ',') -> "12,50".
  QString toFixed(int decimals, QChar decimalPoint = QLatin1Char('.')) const;
  // Display format "#,##0.00": "1.234,56", "-0,50" (half away from zero at the cut).
  QString format(int decimals = 2) const;
  // Integer value in hundredths or other scale, rounded half away from zero.
  std::int64_t scaled(int scale) const;

  constexpr bool isZero() const { return raw_ == 0; }

  constexpr Currency operator-() const { return fromRaw(-raw_); }
  constexpr Currency operator+(Currency o) const { return fromRaw(raw_ + o.raw_); }
  constexpr Currency operator-(Currency o) const { return fromRaw(raw_ - o.raw_); }
  Currency operator*(Currency o) const;
  Currency operator/(Currency o) const; // throws Exception on division by zero
  Currency operator*(int n) const { return fromRaw(raw_ * n); }
  Currency &operator+=(Currency o) { raw_ += o.raw_; return *this; }
  Currency &operator-=(Currency o) { raw_ -= o.raw_; return *this; }
  Currency &operator*=(Currency o) { return *this = *this * o; }
  constexpr auto operator<=>(const Currency &) const = default;

private:
  std::int64_t raw_ = 0;
};
