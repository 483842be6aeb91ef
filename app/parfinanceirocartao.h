#pragma once
// The card receipts report: card entries of the cash book, or card
// instalments of the receivables, of a company in a period.
#include "platform/ui/form.h"

#include <QDate>
#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParFinanceiroCartao;
}

class TfrmParFinanceiroCartao : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParFinanceiroCartao(QWidget *parent = nullptr);
  ~TfrmParFinanceiroCartao() override;

  db::Query &qryCartao() { return *qryCartao_; }
  void btnImpClick();
  QString Parametro() const;
  QString vSql;
  QDate DTIni, DTFim;

protected:
  void showEvent(QShowEvent *event) override;

private:
  std::unique_ptr<Ui::frmParFinanceiroCartao> ui_;
  std::unique_ptr<db::Query> qryCartao_;
};
