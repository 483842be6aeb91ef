#include "reportpreview.h"

#include "reportprinter.h"

#include "platform/report/reporterror.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {

constexpr int ZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
constexpr double ScreenDpi = 96;

} // namespace

ReportPreview::ReportPreview(Document doc, QWidget *parent) : QWidget(parent), doc_(std::move(doc)) {
  setWindowTitle(QStringLiteral("Visualização - %1").arg(doc_.model().name));
  auto *bar = new QHBoxLayout;
  const auto button = [&](const QString &caption, auto slot) {
    auto *b = new QToolButton(this);
    b->setText(caption);
    connect(b, &QToolButton::clicked, this, slot);
    bar->addWidget(b);
    return b;
  };
  button(QStringLiteral("|<"), [this] { setPage(0); });
  button(QStringLiteral("<"), [this] { setPage(page_ - 1); });
  caption_ = new QLabel(this);
  bar->addWidget(caption_);
  button(QStringLiteral(">"), [this] { setPage(page_ + 1); });
  button(QStringLiteral(">|"), [this] { setPage(doc_.pageCount() - 1); });
  bar->addSpacing(16);
  button(QStringLiteral("-"), [this] { zoomOut(); });
  zoomLabel_ = new QLabel(this);
  bar->addWidget(zoomLabel_);
  button(QStringLiteral("+"), [this] { zoomIn(); });
  bar->addSpacing(16);
  button(QStringLiteral("Imprimir"), [this] { print(); });
  button(QStringLiteral("Salvar PDF"), [this] { save(); });
  bar->addStretch();
  button(QStringLiteral("Fechar"), [this] { close(); });

  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  image_ = new QLabel;
  scroll_->setWidget(image_);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll_, 1);

  new QShortcut(QKeySequence(Qt::Key_PageDown), this, [this] { setPage(page_ + 1); });
  new QShortcut(QKeySequence(Qt::Key_PageUp), this, [this] { setPage(page_ - 1); });
  new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
  resize(900, 1000);
  refresh();
}

QString ReportPreview::pageCaption() const {
  return QStringLiteral("Página %1 de %2").arg(doc_.pageCount() ? page_ + 1 : 0).arg(doc_.pageCount());
}

QSize ReportPreview::pageImageSize() const { return image_->pixmap().size(); }

void ReportPreview::setPage(int index) {
  if (doc_.pageCount() == 0)
    return;
  index = std::clamp(index, 0, doc_.pageCount() - 1);
  if (index == page_ && !image_->pixmap().isNull())
    return;
  page_ = index;
  refresh();
}

void ReportPreview::setZoom(int percent) {
  zoom_ = std::clamp(percent, ZoomSteps[0], ZoomSteps[std::size(ZoomSteps) - 1]);
  refresh();
}

void ReportPreview::zoomIn() {
  for (int z : ZoomSteps)
    if (z > zoom_) {
      setZoom(z);
      return;
    }
}

void ReportPreview::zoomOut() {
  for (auto it = std::rbegin(ZoomSteps); it != std::rend(ZoomSteps); ++it)
    if (*it < zoom_) {
      setZoom(*it);
      return;
    }
}

void ReportPreview::refresh() {
  caption_->setText(pageCaption());
  zoomLabel_->setText(QStringLiteral("%1%").arg(zoom_));
  if (doc_.pageCount() == 0) {
    image_->clear();
    return;
  }
  image_->setPixmap(QPixmap::fromImage(doc_.pageImage(page_, ScreenDpi * zoom_ / 100.0)));
  image_->adjustSize();
}

void ReportPreview::save() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"), doc_.model().name + QStringLiteral(".pdf"),
                                                    QStringLiteral("PDF (*.pdf)"));
  if (path.isEmpty())
    return;
  try {
    saveAs(path);
  } catch (const Exception &e) {
    fail(e.message());
  }
}

void ReportPreview::fail(const QString &message) {
  if (ShowError)
    ShowError(message);
  else
    QMessageBox::warning(this, windowTitle(), message);
}

void ReportPreview::saveAs(const QString &path) { doc_.savePdf(path); }

void ReportPreview::print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(doc_.model().name);
  printer.setFromTo(1, doc_.pageCount());
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, doc_.pageCount());
  if (dialog.exec() != QDialog::Accepted)
    return;
  try {
    printDocument(doc_, printer);
  } catch (const Exception &e) {
    fail(e.message());
  }
}

void execPreviewDialog(const Document &doc, const QString &title, const QSize &size, QWidget *parent,
                       std::function<void(const QString &)> showError) {
  QDialog janela(parent);
  janela.setWindowTitle(title);
  auto *layout = new QVBoxLayout(&janela);
  auto *previa = new ReportPreview(doc, &janela);
  if (showError) previa->ShowError = std::move(showError);
  layout->addWidget(previa);
  janela.resize(size);
  janela.exec();
}

} // namespace report
