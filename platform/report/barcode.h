#pragma once
// Bar and QR code symbols as dark rectangles, drawn to any size.
#include "model.h"

#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace report {

struct Symbol {
  double width = 0, height = 0; // in modules
  std::vector<QRectF> dark;     // in modules
  // Scales the symbol into the target: a bar code fills it, a QR code stays square and centred.
  void paint(QPainter &painter, const QRectF &target, bool square) const;
};

// Linear codes through libzint, without printed text. Throws EReportError
// "Código de barras inválido" with the reason (bad digits, wrong EAN check digit, ...).
Symbol encodeBarcode(BarcodeType type, const QString &value);
// QR code through libqrencode (UTF-8 text); throws EReportError when it does not fit.
Symbol encodeQRCode(const QString &value, QRLevel level);

} // namespace report
