#pragma once
// A prepared report: its pages with every element placed and every text
// resolved, ready to paint on a PDF, a printer or the screen.
#include "barcode.h"
#include "model.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QFont;
class QPainter;
class QPagedPaintDevice;

namespace report {

struct PlacedItem {
  const Element *element = nullptr; // style, owned by the document's model
  QRectF rect;                      // millimetres from the top-left corner of the paper
  QString text;
  QImage image;
  std::shared_ptr<const Symbol> symbol;
};

struct DocumentPage {
  QSizeF size; // millimetres
  std::vector<PlacedItem> items;
};

// Shared with the layout, so that what it measures is what gets painted.
QFont elementFont(const Element &e, double pointSize);
double textHeightMm(const Element &e, const QString &text, double widthMm);
// The element's size, or for a shrinking text the largest size (in half points,
// down to 3 pt) at which the text fits the box.
double fittingFontSize(const Element &e, const QString &text, const QSizeF &boxMm);

class Document {
public:
  Document() = default;
  Document(std::shared_ptr<const ReportModel> model, std::vector<DocumentPage> pages);

  int pageCount() const { return int(pages_.size()); }
  const DocumentPage &page(int index) const { return pages_.at(size_t(index)); }
  const ReportModel &model() const { return *model_; }
  // Texts as printed on the page, [Pages] included.
  QString pageText(int index) const;

  // Paints one page; the painter's device decides the scale (its logical DPI),
  // with the paper's top-left corner at the origin.
  void paintPage(QPainter &painter, int index) const;
  // Paints pages [from, to] (0-based; -1 is the last) on a paged device, setting
  // each page's paper size, `copies` times over; QPdfWriter and QPrinter both take this path.
  void paint(QPagedPaintDevice &device, int from = 0, int to = -1, int copies = 1) const;
  // Throws EReportError when the file cannot be written.
  void savePdf(const QString &path) const;
  QImage pageImage(int index, double dpi) const;

private:
  QString resolve(const QString &text) const;
  std::shared_ptr<const ReportModel> model_;
  std::vector<DocumentPage> pages_;
};

} // namespace report
