#pragma once
// The receivables report: instalments by company, client, period (issue,
// due or receipt date) and situation, with their totals, days overdue and
// overdue interest.
#include "platform/ui/form.h"

#include <QDate>
#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParReceber;
}

class TfrmParReceber : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParReceber(QWidget *parent = nullptr);
  ~TfrmParReceber() override;

  db::Query &qryCR() { return *qryCR_; }
  void btnImpClick();
  // The one-line description of the chosen parameters under the title.
  QString Parametro() const;

private:
  std::unique_ptr<Ui::frmParReceber> ui_;
  std::unique_ptr<db::Query> qryCR_;
  QDate DTIni, DTFim;
};
