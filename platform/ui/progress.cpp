#include "progress.h"

#include "platform/rtl/exception.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

namespace ui {

void runOnUiThread(QObject *context, std::function<void()> fn) {
  QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

QString exceptionMessage(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const Exception &ex) {
    return ex.message();
  } catch (const std::exception &ex) {
    return QString::fromUtf8(ex.what());
  } catch (...) {
    return QStringLiteral("Erro desconhecido");
  }
}

void runInBackground(QObject *context, std::function<void()> work, std::function<void()> done,
                     std::function<void(const QString &message)> failed) {
  QPointer<QObject> guard(context);
  QThreadPool::globalInstance()->start(
      [guard, work = std::move(work), done = std::move(done), failed = std::move(failed)] {
        std::exception_ptr error;
        try {
          work();
        } catch (...) {
          error = std::current_exception();
        }
        // The guard is read on the user-interface thread, where the context dies,
        // so a context destroyed meanwhile is seen and nothing runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, failed, error] {
              if (!guard) return;
              if (!error) {
                if (done) done();
              } else if (failed) {
                failed(exceptionMessage(error));
              }
            },
            Qt::QueuedConnection);
      });
}

ProgressWindow::ProgressWindow(QWidget *parent, const QString &title) : QDialog(parent) {
  setObjectName(QStringLiteral("frmProgresso"));
  setWindowTitle(title);
  setModal(true);
  auto *l = new QVBoxLayout(this);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("lblMensagem"));
  label_->setMinimumWidth(320);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 0);
  cancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
  cancel_->setVisible(false);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancelled_ = true;
    cancel_->setEnabled(false);
  });
  l->addWidget(label_);
  l->addWidget(bar_);
  l->addWidget(cancel_, 0, Qt::AlignRight);
}

void ProgressWindow::setMessage(const QString &text) { label_->setText(text); }
void ProgressWindow::setMaximum(int maximum) { bar_->setRange(0, maximum); }
void ProgressWindow::setValue(int value) { bar_->setValue(value); }
QString ProgressWindow::message() const { return label_->text(); }
int ProgressWindow::value() const { return bar_->value(); }
int ProgressWindow::maximum() const { return bar_->maximum(); }
void ProgressWindow::setCancellable(bool on) { cancel_->setVisible(on); }

namespace {

class WindowProgress : public Progress {
public:
  explicit WindowProgress(ProgressWindow *w) : w_(w) {}
  void setMessage(const QString &text) override {
    runOnUiThread(w_, [w = w_, text] { w->setMessage(text); });
  }
  void setMaximum(int maximum) override {
    runOnUiThread(w_, [w = w_, maximum] { w->setMaximum(maximum); });
  }
  void setValue(int value) override {
    runOnUiThread(w_, [w = w_, value] { w->setValue(value); });
  }
  bool cancelled() const override { return w_->cancelled(); }

private:
  ProgressWindow *w_;
};

} // namespace

void runWithProgress(QWidget *parent, const QString &title, const std::function<void(Progress &)> &work,
                     bool cancellable) {
  ProgressWindow window(parent, title);
  window.setCancellable(cancellable);
  WindowProgress progress(&window);
  QEventLoop loop;
  std::exception_ptr error;
  bool finished = false;
  QThreadPool::globalInstance()->start([&] {
    try {
      work(progress);
    } catch (...) {
      error = std::current_exception();
    }
    // Queued after every progress update the work posted, so they all land
    // while the window still exists.
    runOnUiThread(&window, [&] {
      finished = true;
      loop.quit();
    });
  });
  window.show();
  if (!finished) loop.exec();
  window.hide();
  if (error) std::rethrow_exception(error);
}

} // namespace ui
