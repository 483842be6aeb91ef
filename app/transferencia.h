#pragma once
// "Transferência entre contas": moves an amount from one cash or bank account
// to another as two linked cash-book entries, refusing more than the origin's
// balance at the chosen date.
#include "platform/ui/form.h"

#include <QVariant>
#include <memory>

namespace Ui {
class frmTransferencia;
}
class QPushButton;

class TfrmTransferencia : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmTransferencia(QWidget *parent = nullptr);
  ~TfrmTransferencia() override;

  void FormShow();
  void btnTransferirClick();
  void btnSairClick();

  std::unique_ptr<Ui::frmTransferencia> ui;
  QPushButton *btnTransferir = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CarregaDestino();
  bool mostrado_ = false;
  // The destination lookup's key value: kept while its list is queried again.
  QVariant chaveDestino_{0};
};
