#pragma once
// A small window that tells what the program is doing: a message with moving
// dots, or a progress bar.
#include <QDialog>

#include <memory>

class QLabel;
namespace Ui {
class frmStatus;
}
class QProgressBar;
class QTimer;

class TfrmStatus : public QDialog {
  Q_OBJECT
public:
  explicit TfrmStatus(QWidget *parent = nullptr);
  ~TfrmStatus() override;

  // With AMaxProgress > 0 the bar shows and the dots do not move.
  void ShowStatus(const QString &AMessage, int AMaxProgress = 0, bool IsModal = false);
  void UpdateMessage(const QString &AMessage, bool Animate);
  void UpdateProgress(int AProgress);
  void CloseStatus();
  // One tick of the dots (every second while animating).
  void tmrLoadingTimer();

  QLabel *lblStatus;
  QProgressBar *ProgressBarStatus;
  QTimer *tmrLoading;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void refreshLabel();
  std::unique_ptr<Ui::frmStatus> ui_;
  QString base_;
  int dots_ = 0;
  bool animate_ = false;
  bool modal_ = false;
};
