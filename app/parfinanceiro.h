#pragma once
// The financial summary per account on one date: the balance of every cash
// and bank account up to it, and the open receivables and payables due by it.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParFinanceiro;
}

class TfrmParFinanceiro : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParFinanceiro(QWidget *parent = nullptr);
  ~TfrmParFinanceiro() override;

  db::Query &qryFinanceiro() { return *qryFinanceiro_; }
  void btnImpClick();
  QString Parametro() const;

private:
  std::unique_ptr<Ui::frmParFinanceiro> ui_;
  std::unique_ptr<db::Query> qryFinanceiro_;
};
