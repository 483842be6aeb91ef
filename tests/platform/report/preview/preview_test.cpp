#include "../reporttestsupport.h"

#include "platform/report/datasource.h"
#include "platform/report/preview/reportpreview.h"
#include "platform/report/preview/reportprinter.h"
#include "platform/report/reporterror.h"
#include "platform/report/templatereader.h"

#include <QPrinter>
#include <gtest/gtest.h>

using namespace report;

namespace {

Document threePages() {
  ListDataSource rows({QStringLiteral("N")});
  for (int i = 1; i <= 3; ++i)
    rows.AppendRow({i});
  Report rel(parseTemplate("page size=A5 margins=10,10,10,10\n"
                           "band detail source=l height=150\ntext x=0 y=0 w=50 h=5 \"Linha [N] de [Pages]\"\n"));
  rel.setDataSource(QStringLiteral("l"), &rows);
  return rel.prepare();
}

} // namespace

class Preview : public ReportTest {};

TEST_F(Preview, WalksPagesAndZooms) {
  ReportPreview preview(threePages());
  EXPECT_EQ(preview.pageCaption(), QStringLiteral("Página 1 de 3"));
  const QSize at100 = preview.pageImageSize();
  EXPECT_NEAR(at100.width(), 148 / 25.4 * 96, 2); // A5 at the screen's real size
  preview.setZoom(200);
  EXPECT_NEAR(preview.pageImageSize().width(), 2 * at100.width(), 2);
  preview.zoomOut();
  EXPECT_EQ(preview.zoom(), 150);
  preview.setZoom(1000);
  EXPECT_EQ(preview.zoom(), 400);
  preview.setPage(2);
  EXPECT_EQ(preview.pageCaption(), QStringLiteral("Página 3 de 3"));
  preview.setPage(7);
  EXPECT_EQ(preview.currentPage(), 2);
  preview.setPage(-1);
  EXPECT_EQ(preview.currentPage(), 0);
}

TEST_F(Preview, SavesThePdfItShows) {
  ReportPreview preview(threePages());
  const QString pdf = path(QStringLiteral("salvo.pdf"));
  preview.saveAs(pdf);
  const QStringList pages = pdfPages(pdf);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages.at(1).simplified(), QStringLiteral("Linha 2 de 3"));
  EXPECT_THROW(preview.saveAs(path(QStringLiteral("sem/pasta/salvo.pdf"))), EReportError);
}

TEST_F(Preview, PrintsCopiesAndRangesThroughAPrinter) {
  const Document doc = threePages();
  struct Case {
    int copies, from, to;
    QStringList lines;
  };
  const Case cases[] = {
      {1, 0, 0, {QStringLiteral("Linha 1 de 3"), QStringLiteral("Linha 2 de 3"), QStringLiteral("Linha 3 de 3")}},
      {2, 2, 3, {QStringLiteral("Linha 2 de 3"), QStringLiteral("Linha 3 de 3"), QStringLiteral("Linha 2 de 3"), QStringLiteral("Linha 3 de 3")}},
  };
  int n = 0;
  for (const Case &c : cases) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = path(QStringLiteral("impresso%1.pdf").arg(n++));
    printer.setOutputFileName(pdf);
    printer.setCopyCount(c.copies);
    if (c.from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(c.from, c.to);
    }
    printDocument(doc, printer);
    QStringList lines;
    for (const QString &p : pdfPages(pdf))
      lines << p.simplified();
    EXPECT_EQ(lines, c.lines) << c.copies << " copies";
    EXPECT_NEAR(pdfPageSizeMm(pdf).width(), 148, 0.5);
  }
}

TEST(ReportPrinter, UnknownPrinterIsAnError) {
  try {
    printDocument(threePages(), QStringLiteral("Impressora Que Nao Existe 123"), 1);
    ADD_FAILURE() << "printed";
  } catch (const EReportError &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Impressora não encontrada: Impressora Que Nao Existe 123"));
  }
}
