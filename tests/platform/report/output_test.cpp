#include "reporttestsupport.h"

#include "platform/report/datasource.h"
#include "platform/report/pdfpages.h"
#include "platform/report/reporterror.h"
#include "platform/report/templatereader.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

using namespace report;

namespace {

QByteArray pngOf(const QColor &colour) {
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(colour);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// A sample of every kind of element, as a quote or a receipt would use them.
const char *const SampleTemplate = R"T(report name="RelAmostra"
page size=A4 orientation=%ORIENTATION% margins=10,10,10,10
band title height=32
  box x=0 y=0 w=190 h=30 pen=0.3
  image x=2 y=2 w=40 h=20 "[LOGO]"
  image x=45 y=2 w=20 h=20 "selo.png"
  text x=70 y=2 w=118 h=8 size=16 bold align=center "Orçamento nº [NUMERO:000000]"
  text x=70 y=12 w=60 h=5 shrink "[OBS]"
  qrcode x=165 y=8 w=20 h=20 "[URL]"
band columnheader height=6
  box x=0 y=0 w=190 h=6 pen=0 fill=#dddddd
  text x=1 y=0.5 w=30 h=5 bold "Código"
  text x=32 y=0.5 w=120 h=5 bold "Descrição"
  text x=150 y=0.5 w=39 h=5 bold align=right "Total"
band detail source=itens height=6
  text x=1 y=0.5 w=30 h=5 "[CODIGO]"
  text x=32 y=0.5 w=110 h=5 grow "[DESCRICAO]"
  text x=150 y=0.5 w=39 h=5 align=right "[TOTAL:#,##0.00]"
  line x=0 y=6 w=190 h=0 pen=0.1 color=#999999
band summary height=30
  text x=100 y=2 w=89 h=6 size=11 bold align=right border "Total: [SUM(TOTAL):R$ #,##0.00]"
  barcode x=0 y=12 w=120 h=13 type=itf "[LINHA]"
band pagefooter height=6
  text x=0 y=0 w=190 h=5 size=7 align=right "Página [Page] de [Pages]"
)T";

} // namespace

class Output : public ReportTest {
protected:
  Document sample(const char *orientation) {
    QByteArray text(SampleTemplate);
    text.replace("%ORIENTATION%", orientation);
    writeFile(QStringLiteral("Relatorio/selo.png"), pngOf(Qt::blue));
    writeFile(QStringLiteral("Relatorio/RelAmostra.trep"), text);
    itens_ = std::make_unique<ListDataSource>(QStringList{QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("TOTAL")});
    itens_->AppendRow({QStringLiteral("000123"), QStringLiteral("Parafuso sextavado 3/8 x 2 polegadas, zincado"), Currency::fromScaled(4590, 2)});
    itens_->AppendRow({QStringLiteral("000456"),
                       QStringLiteral("Cimento CP II 50 kg, entrega na obra com descarga manual no local indicado pelo cliente, "
                                      "sujeito à disponibilidade do caminhão"),
                       Currency::fromScaled(123450, 2)});
    itens_->AppendRow({QStringLiteral("000789"), QStringLiteral("Areia média lavada (m³)"), Currency(180)});
    Report rel = Report::fromFile(path(QStringLiteral("Relatorio/RelAmostra.trep")));
    rel.setDataSource(QStringLiteral("itens"), itens_.get());
    rel.setVariable(QStringLiteral("NUMERO"), 42);
    rel.setVariable(QStringLiteral("LOGO"), pngOf(Qt::red));
    rel.setVariable(QStringLiteral("OBS"), QStringLiteral("Validade da proposta: quinze dias corridos a partir da emissão"));
    rel.setVariable(QStringLiteral("URL"), QStringLiteral("https://tarvendo.example/orcamento/42"));
    rel.setVariable(QStringLiteral("LINHA"), QStringLiteral("23793381286000782713695000063305975520000370000"));
    return rel.prepare();
  }
  std::unique_ptr<ListDataSource> itens_;
};

TEST_F(Output, SamplePageAsPdfAndPng) {
  const Document doc = sample("portrait");
  const QString pdf = writePdf(doc);
  const QStringList lines = pdfLines(pdf);
  EXPECT_TRUE(lines.contains(QStringLiteral("Total: R$ 1.460,40"))) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Orçamento nº 000042")));
  EXPECT_TRUE(pdfPages(pdf).first().contains(QStringLiteral("sujeito à disponibilidade do caminhão")));

  const QStringList pngs = pdfToPng(pdf, path(QStringLiteral("pagina")), 100);
  ASSERT_EQ(pngs.size(), 1);
  const QImage page(pngs.first());
  EXPECT_NEAR(page.width(), 210 / 25.4 * 100, 1.5);
  EXPECT_NEAR(page.height(), 297 / 25.4 * 100, 1.5);
  // The logo held in a variable and the file beside the template, where the template puts them.
  const auto at = [&](double xMm, double yMm) { return page.pixelColor(int(xMm / 25.4 * 100), int(yMm / 25.4 * 100)); };
  // The PDF's colour conversion may move a channel by a step or two.
  const auto near = [](const QColor &a, const QColor &b) {
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
  };
  EXPECT_TRUE(near(at(10 + 22, 10 + 12), Qt::red));
  EXPECT_TRUE(near(at(10 + 55, 10 + 12), Qt::blue));
  EXPECT_TRUE(near(at(10 + 22, 10 + 40), Qt::white));
  // Kept for people to look at.
  QFile::remove(testBuildDir() + QStringLiteral("/report-sample-page.png"));
  EXPECT_TRUE(QFile::copy(pngs.first(), testBuildDir() + QStringLiteral("/report-sample-page.png")));

  QStringList decoded = decodeSymbols(pdf, 300);
  decoded.sort();
  EXPECT_EQ(decoded, (QStringList{QStringLiteral("I2/5:023793381286000782713695000063305975520000370000"),
                                  QStringLiteral("QR-Code:https://tarvendo.example/orcamento/42")}));
}

TEST_F(Output, LandscapeTurnsThePaper) {
  const QString pdf = writePdf(sample("landscape"));
  const QSizeF size = pdfPageSizeMm(pdf);
  EXPECT_NEAR(size.width(), 297, 0.5);
  EXPECT_NEAR(size.height(), 210, 0.5);
}

TEST_F(Output, PngHelperOrdersManyPagesAndReportsFailures) {
  ListDataSource rows({QStringLiteral("N")});
  for (int i = 1; i <= 11; ++i)
    rows.AppendRow({i});
  Report rel(parseTemplate("page size=A5\nband detail source=l height=180\ntext x=0 y=0 w=50 h=10 size=20 \"[N]\"\n"));
  rel.setDataSource(QStringLiteral("l"), &rows);
  const QString pdf = writePdf(rel.prepare());
  const QStringList pngs = pdfToPng(pdf, path(QStringLiteral("p")), 20);
  ASSERT_EQ(pngs.size(), 11);
  EXPECT_TRUE(pngs.at(1).endsWith(QStringLiteral("p-02.png"))) << pngs.at(1).toStdString();
  EXPECT_TRUE(pngs.at(10).endsWith(QStringLiteral("p-11.png")));
  EXPECT_THROW(pdfToPng(path(QStringLiteral("nao-existe.pdf")), path(QStringLiteral("x"))), EReportError);
  writeFile(QStringLiteral("ruim.pdf"), "isto não é um PDF");
  EXPECT_THROW(pdfToPng(path(QStringLiteral("ruim.pdf")), path(QStringLiteral("y"))), EReportError);
}

TEST_F(Output, UnwritablePdfIsAnError) {
  const Document doc = sample("portrait");
  EXPECT_THROW(doc.savePdf(path(QStringLiteral("sem/pasta/x.pdf"))), EReportError);
}

TEST(TextFit, ShrinkingTextTakesTheLargestSizeThatFits) {
  Element e;
  e.fontSize = 10;
  e.shrink = true;
  struct Case {
    QString text;
    double width;
    bool reduced;
  };
  const Case cases[] = {
      {QStringLiteral("curto"), 40, false},
      {QStringLiteral("Validade da proposta: quinze dias corridos a partir da emissão"), 60, true},
      {QString(400, u'M'), 20, true},
  };
  for (const Case &c : cases) {
    const double size = fittingFontSize(e, c.text, QSizeF(c.width, 5));
    EXPECT_EQ(size < 10, c.reduced) << c.text.toStdString();
    if (size > 3) {
      Element at = e;
      at.fontSize = size;
      // One line at the size found, and the next half point up would not fit.
      EXPECT_LE(textHeightMm(at, c.text, 1000), 5) << c.text.toStdString();
      const QFontMetricsF fm(elementFont(at, size));
      EXPECT_LE(fm.horizontalAdvance(c.text) * 25.4 / 1200, c.width + 0.05) << c.text.toStdString();
      if (c.reduced) {
        const QFontMetricsF bigger(elementFont(at, size + 0.5));
        EXPECT_GT(bigger.horizontalAdvance(c.text) * 25.4 / 1200, c.width - 0.05) << c.text.toStdString();
      }
    } else {
      EXPECT_EQ(size, 3); // the floor, for a text that can never fit
    }
  }
  e.shrink = false;
  EXPECT_EQ(fittingFontSize(e, QString(400, u'M'), QSizeF(20, 5)), 10);
}
