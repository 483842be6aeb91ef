#include "reporttestsupport.h"

#include "platform/report/datasource.h"
#include "platform/report/reporterror.h"
#include "platform/report/templatereader.h"

#include <gtest/gtest.h>

using namespace report;

class Symbols : public ReportTest {};

TEST_F(Symbols, PrintedCodesDecodeToTheirValues) {
  ListDataSource codes({QStringLiteral("TIPO"), QStringLiteral("VALOR")});
  struct Case {
    const char *type, *value, *decoded;
  };
  const Case cases[] = {
      {"code128", "35260312345678000190550010000001231000001234", "CODE-128:35260312345678000190550010000001231000001234"},
      {"code128", "Pedido-42/b", "CODE-128:Pedido-42/b"},
      {"itf", "23793381286000782713695000063305975520000370000", nullptr},
      {"itf", "2379338128600078271369500006330597552000037000", "I2/5:2379338128600078271369500006330597552000037000"},
      {"ean13", "4006381333931", "EAN-13:4006381333931"},
      {"ean13", "789100031550", nullptr},
      {"code39", "ABC-123", "CODE-39:ABC-123"},
  };
  // One symbol per row; rows whose expected text is null only check the encoder takes them.
  QStringList expected;
  for (const Case &c : cases) {
    codes.AppendRow({QString::fromLatin1(c.type), QString::fromLatin1(c.value)});
    if (c.decoded)
      expected << QString::fromLatin1(c.decoded);
  }
  ListDataSource qr({QStringLiteral("URL")});
  const QString url = QStringLiteral("https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=43260312345678000190650010000000011000000019|2|1|1|AB12CD");
  qr.AppendRow({url});
  expected << QStringLiteral("QR-Code:") + url;
  // The type of each row is its own band: a template names its symbology.
  QByteArray text = "page size=A4 margins=10,10,10,10\n";
  for (const char *type : {"code128", "itf", "ean13", "code39"})
    text += QByteArray("band detail source=c_") + type + " height=22\n  barcode x=10 y=2 w=150 h=15 type=" + type +
            " \"[VALOR]\"\n";
  text += "band detail source=qr height=60\n  qrcode x=10 y=2 w=50 h=50 \"[URL]\"\n";
  Report rel(parseTemplate(text));
  std::vector<std::unique_ptr<ListDataSource>> perType;
  for (const char *type : {"code128", "itf", "ean13", "code39"}) {
    auto src = std::make_unique<ListDataSource>(QStringList{QStringLiteral("VALOR")});
    for (const Case &c : cases)
      if (qstrcmp(c.type, type) == 0)
        src->AppendRow({QString::fromLatin1(c.value)});
    rel.setDataSource(QStringLiteral("c_") + type, src.get());
    perType.push_back(std::move(src));
  }
  rel.setDataSource(QStringLiteral("qr"), &qr);
  const QString pdf = writePdf(rel.prepare());
  QStringList decoded = decodeSymbols(pdf, 300);
  // The 47-digit line has an odd length: zint pads it with a leading zero.
  EXPECT_TRUE(decoded.removeOne(QStringLiteral("I2/5:023793381286000782713695000063305975520000370000")));
  // 12 digits get their check digit.
  EXPECT_TRUE(decoded.removeOne(QStringLiteral("EAN-13:7891000315507"))) << decoded.join(u' ').toStdString();
  decoded.sort();
  expected.sort();
  EXPECT_EQ(decoded, expected);
}

TEST(SymbolEncoding, RefusesValuesTheSymbologyCannotCarry) {
  struct Case {
    BarcodeType type;
    QString value;
  };
  const Case cases[] = {
      {BarcodeType::Ean13, QStringLiteral("4006381333932")}, // wrong check digit
      {BarcodeType::Ean13, QStringLiteral("40063813")},      // EAN-8 length
      {BarcodeType::Ean13, QStringLiteral("40063813339AB")},
      {BarcodeType::Interleaved2of5, QStringLiteral("12AB34")},
      {BarcodeType::Code39, QStringLiteral("abc~")},
      {BarcodeType::Code128, QString()},
  };
  for (const Case &c : cases)
    EXPECT_THROW(encodeBarcode(c.type, c.value), EReportError) << c.value.toStdString();
  EXPECT_THROW(encodeQRCode(QString(), QRLevel::M), EReportError);
  EXPECT_THROW(encodeQRCode(QString(8000, u'9'), QRLevel::H), EReportError);
}

TEST(SymbolEncoding, QRCodeIsSquareWithQuietModulesLeftToThePage) {
  const Symbol s = encodeQRCode(QStringLiteral("123"), QRLevel::L);
  EXPECT_EQ(s.width, 21); // version 1
  EXPECT_EQ(s.height, 21);
  // The finder pattern's top row: seven dark modules from the corner.
  ASSERT_FALSE(s.dark.empty());
  EXPECT_EQ(s.dark.front(), QRectF(0, 0, 7, 1));
}
