#pragma once
// The preview window: one page at a time, zoom, print and save as PDF.
#include "platform/report/document.h"

#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;

namespace report {

class ReportPreview : public QWidget {
  Q_OBJECT
public:
  explicit ReportPreview(Document doc, QWidget *parent = nullptr);

  const Document &document() const { return doc_; }
  int currentPage() const { return page_; } // 0-based
  int zoom() const { return zoom_; }        // percent of the real size
  QString pageCaption() const;
  QSize pageImageSize() const;

  void setPage(int index);
  void setZoom(int percent);
  void zoomIn();
  void zoomOut();
  // Asks for a file and writes the PDF; saveAs writes without asking.
  void save();
  void saveAs(const QString &path);
  // Asks for the printer, copies and pages, then prints.
  void print();

  // Shows a failed save or print; screens route it to the program's message
  // service (this layer links no screen code). Unset: a plain warning box.
  std::function<void(const QString &)> ShowError;

private:
  void refresh();
  void fail(const QString &message);

  Document doc_;
  int page_ = 0;
  int zoom_ = 100;
  QScrollArea *scroll_ = nullptr;
  QLabel *image_ = nullptr;
  QLabel *caption_ = nullptr;
  QLabel *zoomLabel_ = nullptr;
};

// A modal window of that title and size holding the preview; returns when the
// person closes it. showError as the preview's ShowError.
void execPreviewDialog(const Document &doc, const QString &title, const QSize &size, QWidget *parent,
                       std::function<void(const QString &)> showError = {});

} // namespace report
