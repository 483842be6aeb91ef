#pragma once
// The financial balance of a period: the balance of every cash and bank
// account at its end, and the open receivables and payables due within it.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParBalanco;
}

class TfrmParBalanco : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParBalanco(QWidget *parent = nullptr);
  ~TfrmParBalanco() override;

  db::Query &qryBalanco() { return *qryBalanco_; }
  void btnImpClick();
  QString Parametro() const;

private:
  std::unique_ptr<Ui::frmParBalanco> ui_;
  std::unique_ptr<db::Query> qryBalanco_;
};
