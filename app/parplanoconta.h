#pragma once
// The movement per chart account: totals per account of the chart, or the
// cash-book rows themselves, by company, chart account and period.
#include "platform/ui/form.h"

#include <QDate>
#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParPlanoConta;
}

class TfrmParPlanoConta : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParPlanoConta(QWidget *parent = nullptr);
  ~TfrmParPlanoConta() override;

  db::Query &qryPlano() { return *qryPlano_; }
  void btnImpClick();
  QString Parametro() const;
  QDate DTIni, DTFim;

protected:
  void showEvent(QShowEvent *event) override;

private:
  std::unique_ptr<Ui::frmParPlanoConta> ui_;
  std::unique_ptr<db::Query> qryPlano_;
};
