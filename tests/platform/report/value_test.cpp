#include "platform/report/expression.h"
#include "platform/report/reporterror.h"
#include "platform/report/value.h"

#include <gtest/gtest.h>

using report::Value;

TEST(ReportValue, FormatsWithPictures) {
  struct Case {
    Value value;
    QString picture;
    QString expected;
  };
  const Case cases[] = {
      {Currency::fromScaled(123450, 2), QStringLiteral("#,##0.00"), QStringLiteral("1.234,50")},
      {Currency::fromScaled(-1234565, 3), QStringLiteral("#,##0.00"), QStringLiteral("-1.234,57")},
      {Currency::fromScaled(1234565, 3), QStringLiteral("0.00"), QStringLiteral("1234,57")},
      {Currency::fromScaled(1234567, 0), QStringLiteral("R$ #,##0.00"), QStringLiteral("R$ 1.234.567,00")},
      {Value(2.5), QStringLiteral("0"), QStringLiteral("3")},
      {Value(-2.5), QStringLiteral("0"), QStringLiteral("-3")},
      {Value(1234.125), QStringLiteral("#,##0.000"), QStringLiteral("1.234,125")},
      {Value(7), QStringLiteral("000"), QStringLiteral("007")},
      {Value(-7), QStringLiteral("000"), QStringLiteral("-007")},
      {Value(qint64(42)), QStringLiteral("0.00"), QStringLiteral("42,00")},
      {Value(QStringLiteral("10,5")), QStringLiteral("#,##0.00"), QStringLiteral("10,50")},
      {Value(QDate(2026, 3, 9)), QStringLiteral("dd/MM/yyyy"), QStringLiteral("09/03/2026")},
      {Value(QDateTime(QDate(2026, 3, 9), QTime(14, 5))), QStringLiteral("dd/MM/yy hh:mm"),
       QStringLiteral("09/03/26 14:05")},
      {Value(), QStringLiteral("#,##0.00"), QString()},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.value.format(c.picture), c.expected) << c.picture.toStdString() << " -> " << c.expected.toStdString();
}

TEST(ReportValue, PlainTextFollowsTheProgramsConventions) {
  EXPECT_EQ(Value(Currency::fromScaled(123456, 2)).toString(), QStringLiteral("1.234,56"));
  EXPECT_EQ(Value(QDate(2026, 12, 1)).toString(), QStringLiteral("01/12/2026"));
  EXPECT_EQ(Value(0.25).toString(), QStringLiteral("0,25"));
  EXPECT_EQ(Value(true).toString(), QStringLiteral("S"));
  EXPECT_EQ(Value().toString(), QString());
}

namespace {

class FixedContext : public report::ExpressionContext {
public:
  Value lookup(const QString &name) const override {
    if (name == u"NOME")
      return QStringLiteral("Maria");
    if (name == u"VALOR")
      return Currency::fromScaled(995, 2);
    throw report::EReportError(QStringLiteral("desconhecido: ") + name);
  }
  Value sum(const QString &) const override { return Currency(30); }
  qint64 count() const override { return 3; }
  int page() const override { return 2; }
};

} // namespace

TEST(ReportExpression, ReplacesPlaceholders) {
  const FixedContext ctx;
  struct Case {
    QString text, expected;
  };
  const Case cases[] = {
      {QStringLiteral("Cliente: [NOME]"), QStringLiteral("Cliente: Maria")},
      {QStringLiteral("[VALOR:#,##0.000] / [SUM(VALOR):0.00] em [COUNT()] itens"),
       QStringLiteral("9,950 / 30,00 em 3 itens")},
      {QStringLiteral("Página [Page] de [Pages]"), QStringLiteral("Página 2 de ") + report::PagesMark},
      {QStringLiteral("[[literal] [NOME]"), QStringLiteral("[literal] Maria")},
      {QStringLiteral("sem campos"), QStringLiteral("sem campos")},
  };
  for (const Case &c : cases)
    EXPECT_EQ(report::CompiledText(c.text).evaluate(ctx), c.expected) << c.text.toStdString();
}

TEST(ReportExpression, RejectsMalformedTextAndUnknownNames) {
  const FixedContext ctx;
  for (const QString &bad : {QStringLiteral("Total [SUM(VALOR)"), QStringLiteral("[MEDIA(VALOR)]"), QStringLiteral("[ ]")})
    EXPECT_THROW(report::CompiledText{bad}, report::EReportError) << bad.toStdString();
  EXPECT_THROW(report::CompiledText(QStringLiteral("[NOMEE]")).evaluate(ctx), report::EReportError);
}
