#pragma once
// Paper through the system's print queue.
#include <QString>

class QPrinter;

namespace report {

class Document;

// Prints on the printer of that name (empty: the system's default), `copies`
// times. Throws EReportError when the printer does not exist.
void printDocument(const Document &doc, const QString &printerName, int copies = 1);
// Prints on a printer already set up (by the print dialog, or as a PDF file).
void printDocument(const Document &doc, QPrinter &printer);

} // namespace report
