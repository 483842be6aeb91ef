#pragma once
// The cash movement report: the movements of the cash and bank accounts in a
// period, by account, chart account and company, with the balance before the
// period carried into the balance at its end.
#include "platform/ui/form.h"

#include "platform/rtl/currency.h"

#include <QDate>
#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParCaixa;
}

class TfrmParCaixa : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParCaixa(QWidget *parent = nullptr);
  ~TfrmParCaixa() override;

  db::Query &qryCaixa() { return *qryCaixa_; }
  void btnImpClick();
  QString Parametro() const;
  Currency vSaldoMes;

protected:
  void showEvent(QShowEvent *event) override;

private:
  std::unique_ptr<Ui::frmParCaixa> ui_;
  std::unique_ptr<db::Query> qryCaixa_;
  std::unique_ptr<db::Query> qrySaldo_;
};
