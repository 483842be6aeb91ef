#include "document.h"

#include "expression.h"
#include "reporterror.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace report {

namespace {

// Painting happens in dots of 1/1200 inch so that fonts, whose size is set in
// these dots, scale with the painter on every device.
constexpr double DotsPerInch = 1200;
constexpr double DotsPerMm = DotsPerInch / 25.4;

QRectF toDots(const QRectF &mm) {
  return QRectF(mm.x() * DotsPerMm, mm.y() * DotsPerMm, mm.width() * DotsPerMm, mm.height() * DotsPerMm);
}

int alignmentFlags(const Element &e) {
  int f = 0;
  f |= e.align == HAlign::Left ? Qt::AlignLeft : e.align == HAlign::Right ? Qt::AlignRight : Qt::AlignHCenter;
  f |= e.valign == VAlign::Top ? Qt::AlignTop : e.valign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
  if (e.wrap)
    f |= Qt::TextWordWrap;
  return f;
}

} // namespace

QFont elementFont(const Element &e, double pointSize) {
  QFont f(e.fontFamily);
  f.setPixelSize(std::max(1, int(std::lround(pointSize * DotsPerInch / 72.0))));
  f.setBold(e.bold);
  f.setItalic(e.italic);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

double textHeightMm(const Element &e, const QString &text, double widthMm) {
  const QFontMetricsF fm(elementFont(e, e.fontSize));
  const QRectF r = fm.boundingRect(QRectF(0, 0, widthMm * DotsPerMm, 1e9), alignmentFlags(e), text);
  return r.height() / DotsPerMm;
}

double fittingFontSize(const Element &e, const QString &text, const QSizeF &boxMm) {
  double size = e.fontSize;
  if (!e.shrink)
    return size;
  const QRectF box(0, 0, boxMm.width() * DotsPerMm, boxMm.height() * DotsPerMm);
  for (; size > 3; size -= 0.5) {
    const QRectF need =
        QFontMetricsF(elementFont(e, size)).boundingRect(QRectF(0, 0, box.width(), 1e9), alignmentFlags(e), text);
    if (need.width() <= box.width() + 0.5 && need.height() <= box.height() + 0.5)
      break;
  }
  return size;
}

Document::Document(std::shared_ptr<const ReportModel> model, std::vector<DocumentPage> pages)
    : model_(std::move(model)), pages_(std::move(pages)) {}

QString Document::resolve(const QString &text) const {
  if (!text.contains(PagesMark))
    return text;
  return QString(text).replace(PagesMark, QString::number(pages_.size()));
}

QString Document::pageText(int index) const {
  QString out;
  for (const PlacedItem &it : page(index).items)
    if (it.element->kind == ElementKind::Text)
      out += resolve(it.text) + QLatin1Char('\n');
  return out;
}

void Document::paintPage(QPainter &painter, int index) const {
  const DocumentPage &pg = page(index);
  QPaintDevice *dev = painter.device();
  painter.save();
  painter.scale(dev->logicalDpiX() / DotsPerInch, dev->logicalDpiY() / DotsPerInch);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const PlacedItem &it : pg.items) {
    const Element &e = *it.element;
    const QRectF r = toDots(it.rect);
    switch (e.kind) {
    case ElementKind::Text: {
      if (e.fill.isValid())
        painter.fillRect(r, e.fill);
      if (e.border) {
        painter.setPen(QPen(e.color, e.penWidth * DotsPerMm));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
      }
      const QString text = resolve(it.text);
      if (text.isEmpty())
        break;
      const int flags = alignmentFlags(e);
      const QFont font = elementFont(e, fittingFontSize(e, text, it.rect.size()));
      painter.setFont(font);
      painter.setPen(e.color);
      painter.drawText(r, flags, text);
      break;
    }
    case ElementKind::Line:
      painter.setPen(QPen(e.color, e.penWidth * DotsPerMm));
      painter.drawLine(r.topLeft(), r.bottomRight());
      break;
    case ElementKind::Box:
      painter.setPen(e.penWidth > 0 ? QPen(e.color, e.penWidth * DotsPerMm) : QPen(Qt::NoPen));
      painter.setBrush(e.fill.isValid() ? QBrush(e.fill) : QBrush(Qt::NoBrush));
      painter.drawRect(r);
      break;
    case ElementKind::Image: {
      if (it.image.isNull())
        break;
      QRectF target = r;
      if (e.keepAspect) {
        const QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        target = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(),
                        s.height());
      }
      painter.drawImage(target, it.image);
      break;
    }
    case ElementKind::Barcode:
    case ElementKind::QRCode:
      if (it.symbol) {
        // Crisp module edges: a scanner reads them better than blended ones.
        painter.setRenderHint(QPainter::Antialiasing, false);
        it.symbol->paint(painter, r, e.kind == ElementKind::QRCode);
        painter.setRenderHint(QPainter::Antialiasing, true);
      }
      break;
    }
  }
  painter.restore();
}

void Document::paint(QPagedPaintDevice &device, int from, int to, int copies) const {
  if (pages_.empty())
    throw EReportError(QStringLiteral("Relatório sem páginas"));
  if (to < 0 || to >= pageCount())
    to = pageCount() - 1;
  from = std::clamp(from, 0, to);
  const auto layoutFor = [this](int i) {
    const QSizeF s = page(i).size;
    return QPageLayout(QPageSize(s, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  };
  device.setPageLayout(layoutFor(from));
  QPainter painter;
  if (!painter.begin(&device))
    throw EReportError(QStringLiteral("Não foi possível iniciar a impressão do relatório"));
  bool first = true;
  for (int copy = 0; copy < std::max(1, copies); ++copy)
    for (int i = from; i <= to; ++i) {
      if (!first) {
        device.setPageLayout(layoutFor(i));
        device.newPage();
      }
      first = false;
      paintPage(painter, i);
    }
  if (!painter.end())
    throw EReportError(QStringLiteral("Falha ao concluir a impressão do relatório"));
}

void Document::savePdf(const QString &path) const {
  const QString tmp = path + QStringLiteral(".tmp");
  {
    QPdfWriter writer(tmp);
    writer.setResolution(int(DotsPerInch));
    writer.setCreator(QStringLiteral("Tarvendo"));
    writer.setTitle(model_->name);
    paint(writer, 0, -1);
  }
  // Written beside and renamed, so that a reader never sees half a PDF.
  QFile::remove(path);
  if (QFileInfo(tmp).size() == 0 || !QFile::rename(tmp, path)) {
    QFile::remove(tmp);
    throw EReportError(QStringLiteral("Não foi possível gravar o PDF: %1").arg(path));
  }
}

QImage Document::pageImage(int index, double dpi) const {
  const QSizeF s = page(index).size;
  QImage img(int(std::ceil(s.width() / 25.4 * dpi)), int(std::ceil(s.height() / 25.4 * dpi)), QImage::Format_RGB32);
  img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
  img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
  img.fill(Qt::white);
  QPainter painter(&img);
  paintPage(painter, index);
  return img;
}

} // namespace report
