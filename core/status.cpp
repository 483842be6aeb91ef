#include "status.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "ui_status.h"

TfrmStatus::TfrmStatus(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui_(std::make_unique<Ui::frmStatus>()) {
  ui_->setupUi(this);
  lblStatus = ui_->lblStatus;
  ProgressBarStatus = ui_->ProgressBarStatus;
  tmrLoading = new QTimer(this);
  tmrLoading->setInterval(1000);
  connect(tmrLoading, &QTimer::timeout, this, &TfrmStatus::tmrLoadingTimer);
}

TfrmStatus::~TfrmStatus() = default;

void TfrmStatus::ShowStatus(const QString &AMessage, int AMaxProgress, bool IsModal) {
  modal_ = IsModal;
  dots_ = 0;
  ProgressBarStatus->setVisible(AMaxProgress > 0);
  if (AMaxProgress > 0) {
    ProgressBarStatus->setMaximum(AMaxProgress);
    ProgressBarStatus->setValue(0);
  }
  UpdateMessage(AMessage, AMaxProgress == 0);
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  if (IsModal)
    exec();
  else
    show();
  QApplication::processEvents();
}

void TfrmStatus::UpdateMessage(const QString &AMessage, bool Animate) {
  QString base = AMessage.trimmed();
  if (base.isEmpty()) base = QStringLiteral("Aguarde");
  while (base.endsWith(QLatin1Char('.'))) base.chop(1);
  base_ = base;
  animate_ = Animate;
  if (Animate)
    tmrLoading->start();
  else
    tmrLoading->stop();
  refreshLabel();
}

void TfrmStatus::UpdateProgress(int AProgress) {
  if (!ProgressBarStatus->isVisibleTo(this)) return;
  ProgressBarStatus->setValue(AProgress);
  ProgressBarStatus->repaint();
}

void TfrmStatus::CloseStatus() {
  tmrLoading->stop();
  animate_ = false;
  if (modal_)
    done(QDialog::Accepted);
  else
    close();
}

void TfrmStatus::tmrLoadingTimer() {
  if (animate_) dots_ = (dots_ + 1) % 4;
  refreshLabel();
}

void TfrmStatus::refreshLabel() {
  lblStatus->setText(animate_ ? base_ + QString(dots_, QLatin1Char('.')) : base_);
  lblStatus->repaint();
}

void TfrmStatus::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  QApplication::processEvents();
}
