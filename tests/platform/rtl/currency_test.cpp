#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesTextInBothNotations) {
  struct Case { const char *text; std::int64_t raw; };
  const Case cases[] = {
      {"0", 0},          {"12", 120000},       {"12.5", 125000},       {"12,5", 125000},
      {"1.234,56", 12345600}, {"1,234.56", 12345600}, {"-0,01", -100},  {"R$ 10,00", 100000},
      {"1.234.567", 12345670000}, {"0,00005", 0}, {"0,00015", 2}, {"0,000051", 1},
      {"+3,1416", 31416}, {",5", 5000},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Currency::fromString(QString::fromUtf8(c.text)).raw(), c.raw) << c.text;
}

TEST(Currency, RefusesBadText) {
  for (const char *bad : {"", "abc", "1,2,3a", "12 34", "-", "1e5", "99999999999999999"})
    EXPECT_THROW(Currency::fromString(QString::fromUtf8(bad)), EConvertError) << bad;
  EXPECT_EQ(Currency::fromString(QStringLiteral("x"), Currency(7)), Currency(7));
}

TEST(Currency, ArithmeticIsExact) {
  // 0.1 + 0.2 is exactly 0.3, unlike double.
  EXPECT_EQ(Currency::fromString("0.1") + Currency::fromString("0.2"), Currency::fromString("0.3"));
  // 3 x 33.3333 = 99.9999
  EXPECT_EQ((Currency(3) * Currency::fromString("33.3333")).raw(), 999999);
  // 1.2345 x 1.5 = 1.85175 -> ties to even at the fourth decimal: 1.8518 (odd 7 goes up)
  EXPECT_EQ((Currency::fromString("1.2345") * Currency::fromString("1.5")).raw(), 18518);
  // 1.2335 x 0.5 = 0.61675 -> tie, 7 odd -> 0.6168; 1.2325 x 0.5 = 0.61625 -> tie, 2 even -> 0.6162
  EXPECT_EQ((Currency::fromString("1.2335") * Currency::fromString("0.5")).raw(), 6168);
  EXPECT_EQ((Currency::fromString("1.2325") * Currency::fromString("0.5")).raw(), 6162);
  EXPECT_EQ((Currency(10) / Currency(3)).raw(), 33333);
  EXPECT_THROW(Currency(1) / Currency(), Exception);
  EXPECT_LT(Currency(-1), Currency());
}

TEST(Currency, FormatsAndConverts) {
  struct Case { const char *value; const char *display; const char *fixed2; const char *plain; };
  const Case cases[] = {
      {"1234.56", "1.234,56", "1234.56", "1234.56"},
      {"0.005", "0,01", "0.01", "0.005"},      // half away from zero at the cut
      {"-0.005", "-0,01", "-0.01", "-0.005"},
      {"1000000", "1.000.000,00", "1000000.00", "1000000"},
      {"-1234567.891", "-1.234.567,89", "-1234567.89", "-1234567.891"},
      {"0", "0,00", "0.00", "0"},
  };
  for (const auto &c : cases) {
    const Currency v = Currency::fromString(QString::fromUtf8(c.value));
    EXPECT_EQ(v.format(), QString::fromUtf8(c.display)) << c.value;
    EXPECT_EQ(v.toFixed(2), QString::fromUtf8(c.fixed2)) << c.value;
    EXPECT_EQ(v.toString(), QString::fromUtf8(c.plain)) << c.value;
  }
  EXPECT_EQ(Currency::fromString("12.5").toFixed(2, QLatin1Char(',')), QStringLiteral("12,50"));
  EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).raw(), 3000);
  EXPECT_EQ(Currency::fromDouble(-2.71828).raw(), -27183);
  EXPECT_DOUBLE_EQ(Currency::fromString("12.3456").toDouble(), 12.3456);
  EXPECT_EQ(Currency::fromScaled(1234, 2), Currency::fromString("12.34"));
  EXPECT_EQ(Currency::fromString("12.345").scaled(2), 1235);
  EXPECT_THROW(Currency::fromDouble(1e300), EConvertError);
}
