#include "reportprinter.h"

#include "platform/report/document.h"
#include "platform/report/reporterror.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace report {

void printDocument(const Document &doc, const QString &printerName, int copies) {
  QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) {
    if (printerName.isEmpty())
      throw EReportError(QStringLiteral("Nenhuma impressora instalada"));
    throw EReportError(QStringLiteral("Impressora não encontrada: %1").arg(printerName));
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(doc.model().name);
  printer.setCopyCount(std::max(1, copies));
  printDocument(doc, printer);
}

void printDocument(const Document &doc, QPrinter &printer) {
  printer.setFullPage(true);
  const int copies = printer.copyCount();
  // When the queue cannot make the copies itself, the job carries them.
  int own = 1;
  if (copies > 1 && !printer.supportsMultipleCopies()) {
    own = copies;
    printer.setCopyCount(1);
  }
  int from = 0, to = -1;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = printer.fromPage() - 1;
    to = printer.toPage() > 0 ? printer.toPage() - 1 : -1;
  }
  doc.paint(printer, from, to, own);
}

} // namespace report
