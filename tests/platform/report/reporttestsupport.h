#pragma once
// Runs a template to PDF and reads the result back with the poppler and zbar
// command-line tools, as a person checking the printout would.
#include "platform/report/report.h"
#include "support/tempdir.h"

#include <QStringList>

class ReportTest : public TempDirTest {
protected:
  // Writes the PDF of a prepared document and returns its path.
  QString writePdf(const report::Document &doc, const QString &name = QStringLiteral("out.pdf"));
  // Text of every page (pdftotext -layout), one entry per page.
  QStringList pdfPages(const QString &pdf);
  // Non-empty lines of the pages, trimmed and with runs of spaces squeezed.
  QStringList pdfLines(const QString &pdf, int page = -1);
  // "CODE-128:123" lines decoded by zbarimg from a page rendered at dpi.
  QStringList decodeSymbols(const QString &pdf, int dpi = 300);
  // pdfinfo's "Page size" of the first page in millimetres.
  QSizeF pdfPageSizeMm(const QString &pdf);
};

QString runTool(const QString &program, const QStringList &args, int *exitCode = nullptr);
