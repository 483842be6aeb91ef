#pragma once
// The payables report: instalments by company, supplier, period (issue,
// due or payment date) and situation, with their totals, days overdue and
// overdue interest.
#include "platform/ui/form.h"

#include <QDate>
#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParPagar;
}

class TfrmParPagar : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParPagar(QWidget *parent = nullptr);
  ~TfrmParPagar() override;

  db::Query &qryCP() { return *qryCP_; }
  void btnImpClick();
  // The one-line description of the chosen parameters under the title.
  QString Parametro() const;

private:
  std::unique_ptr<Ui::frmParPagar> ui_;
  std::unique_ptr<db::Query> qryCP_;
  QDate DTIni, DTFim;
};
