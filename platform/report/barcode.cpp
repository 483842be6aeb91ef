#include "barcode.h"

#include "reporterror.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>
#include <zint.h>

namespace report {

void Symbol::paint(QPainter &painter, const QRectF &target, bool square) const {
  if (width <= 0 || height <= 0)
    return;
  double sx = target.width() / width;
  double sy = target.height() / height;
  QPointF origin = target.topLeft();
  if (square) {
    sx = sy = std::min(sx, sy);
    origin += QPointF((target.width() - width * sx) / 2, (target.height() - height * sy) / 2);
  }
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (const QRectF &r : dark)
    painter.drawRect(QRectF(origin.x() + r.x() * sx, origin.y() + r.y() * sy, r.width() * sx, r.height() * sy));
  painter.restore();
}

Symbol encodeBarcode(BarcodeType type, const QString &value) {
  std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> sym(ZBarcode_Create(), &ZBarcode_Delete);
  if (!sym)
    throw EReportError(QStringLiteral("Sem memória para o código de barras"));
  switch (type) {
  case BarcodeType::Code128:
    sym->symbology = BARCODE_CODE128;
    break;
  case BarcodeType::Interleaved2of5:
    sym->symbology = BARCODE_C25INTER;
    break;
  case BarcodeType::Ean13:
    sym->symbology = BARCODE_EANX;
    break;
  case BarcodeType::Code39:
    sym->symbology = BARCODE_CODE39;
    break;
  }
  sym->show_hrt = 0;
  sym->output_options |= BARCODE_NO_QUIET_ZONES;
  if (type == BarcodeType::Ean13) {
    // Only the 13-digit form (12 digits plus check digit); zint would accept shorter EAN-8 and EAN-5 too.
    const qsizetype n = value.size();
    if (n != 12 && n != 13)
      throw EReportError(QStringLiteral("Código de barras inválido: EAN-13 pede 12 ou 13 dígitos (%1)").arg(value));
  }
  const QByteArray data = value.toUtf8();
  if (data.isEmpty())
    throw EReportError(QStringLiteral("Código de barras inválido: valor vazio"));
  int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
  if (rc >= ZINT_ERROR)
    throw EReportError(QStringLiteral("Código de barras inválido (%1): %2").arg(value, QString::fromLatin1(sym->errtxt)));
  rc = ZBarcode_Buffer_Vector(sym.get(), 0);
  if (rc >= ZINT_ERROR || !sym->vector)
    throw EReportError(QStringLiteral("Código de barras inválido (%1): %2").arg(value, QString::fromLatin1(sym->errtxt)));
  Symbol out;
  out.width = sym->vector->width;
  out.height = sym->vector->height;
  for (const zint_vector_rect *r = sym->vector->rectangles; r; r = r->next)
    if (r->colour <= 0 || r->colour == 7) // foreground or black
      out.dark.emplace_back(r->x, r->y, r->width, r->height);
  return out;
}

Symbol encodeQRCode(const QString &value, QRLevel level) {
  const QByteArray data = value.toUtf8();
  if (data.isEmpty())
    throw EReportError(QStringLiteral("QR Code inválido: valor vazio"));
  QRecLevel l = QR_ECLEVEL_M;
  switch (level) {
  case QRLevel::L:
    l = QR_ECLEVEL_L;
    break;
  case QRLevel::M:
    l = QR_ECLEVEL_M;
    break;
  case QRLevel::Q:
    l = QR_ECLEVEL_Q;
    break;
  case QRLevel::H:
    l = QR_ECLEVEL_H;
    break;
  }
  // Encoded as bytes so that a NUL or any UTF-8 text goes through unchanged.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
      QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char *>(data.constData()), 0, l),
      &QRcode_free);
  if (!qr)
    throw EReportError(QStringLiteral("QR Code inválido: o texto não cabe (%1 bytes)").arg(data.size()));
  Symbol out;
  out.width = out.height = qr->width;
  for (int y = 0; y < qr->width; ++y) {
    // Runs of dark modules on a row become one rectangle: fewer shapes in the PDF.
    int x = 0;
    while (x < qr->width) {
      if (!(qr->data[y * qr->width + x] & 1)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < qr->width && (qr->data[y * qr->width + end] & 1))
        ++end;
      out.dark.emplace_back(x, y, end - x, 1);
      x = end;
    }
  }
  return out;
}

} // namespace report
