#pragma once
// Turns a PDF into PNG pages with pdftoppm (poppler-utils), so that tests and
// people can look at a produced document.
#include <QString>
#include <QStringList>

namespace report {

// Writes <outPrefix>-<n>.png for every page and returns their paths in page
// order; throws EReportError when pdftoppm is missing or fails.
QStringList pdfToPng(const QString &pdfPath, const QString &outPrefix, int dpi = 100);

} // namespace report
