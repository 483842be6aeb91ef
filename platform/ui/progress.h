#pragma once
// Long work: a progress window that keeps the screen responsive while the work
// runs on a pool thread, and the hand-over of results to the user-interface
// thread.
#include <QDialog>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

// Runs fn later on the thread of context (the user-interface thread for
// widgets); dropped when context is destroyed before it runs. Any thread may
// call it while context is alive.
void runOnUiThread(QObject *context, std::function<void()> fn);

// Runs work on a pool thread; done gets its result, or failed the message of
// what it threw, on the user-interface thread. Nothing runs once context (an
// object of that thread) is gone.
void runInBackground(QObject *context, std::function<void()> work, std::function<void()> done,
                     std::function<void(const QString &message)> failed);

template <class T>
void runInBackground(QObject *context, std::function<T()> work, std::function<void(T)> done,
                     std::function<void(const QString &message)> failed) {
  auto result = std::make_shared<std::optional<T>>();
  runInBackground(
      context, [work, result] { *result = work(); }, [done, result] { done(std::move(**result)); }, std::move(failed));
}

// The message of an exception as people read it.
QString exceptionMessage(std::exception_ptr e);

// What the work sees of its progress window; any thread may call it.
class Progress {
public:
  virtual ~Progress() = default;
  virtual void setMessage(const QString &text) = 0;
  virtual void setMaximum(int maximum) = 0;
  virtual void setValue(int value) = 0;
  // True once the person pressed "Cancelar"; the work stops when it sees it.
  virtual bool cancelled() const = 0;
};

class ProgressWindow : public QDialog {
  Q_OBJECT
public:
  explicit ProgressWindow(QWidget *parent = nullptr, const QString &title = QStringLiteral("Aguarde..."));
  void setMessage(const QString &text);
  void setMaximum(int maximum);
  void setValue(int value);
  QString message() const;
  int value() const;
  int maximum() const;
  void setCancellable(bool on);
  bool cancelled() const { return cancelled_; }

private:
  QLabel *label_;
  QProgressBar *bar_;
  QPushButton *cancel_;
  std::atomic<bool> cancelled_{false};
};

// Shows a progress window over parent, runs work on a pool thread and waits,
// with the screen still painting and answering, until it ends. What the work
// throws is thrown again here, on the user-interface thread.
void runWithProgress(QWidget *parent, const QString &title, const std::function<void(Progress &)> &work,
                     bool cancellable = false);

template <class T>
T runWithProgress(QWidget *parent, const QString &title, const std::function<T(Progress &)> &work,
                  bool cancellable = false) {
  std::optional<T> result;
  runWithProgress(
      parent, title, [&](Progress &p) { result = work(p); }, cancellable);
  return std::move(*result);
}

} // namespace ui
