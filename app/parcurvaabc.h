#pragma once
// The ABC curve of the products sold in a period: each product's cumulative
// share of the sales value puts it in class A (the first 80 %), B (up to 95 %)
// or C. Every computation writes its own rows of the work table CURVA_ABC under
// a number of its own, so workstations computing at once never mix results.
#include "platform/ui/form.h"

#include <QDate>
#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db
namespace Ui {
class frmParCurvaABC;
}

// Class of a product whose cumulative share (percent, two decimals) is
// percentual; the product that opens the curve is always 'A'.
QChar ClasseCurvaABC(double percentual, bool primeiro);

// Computes the curve of the sales of empresa (0: every company) between the
// dates into CURVA_ABC, in one transaction, and answers the computation's
// number (ID_CALCULO). Earlier computations of the same workstation are removed.
qint64 CalculaCurvaABC(db::Connection &conexao, const QString &estacao, int empresa, const QDate &inicio,
                       const QDate &fim);

class TfrmParCurvaABC : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParCurvaABC(QWidget *parent = nullptr);
  ~TfrmParCurvaABC() override;

  void btnImpClick();
  QString Parametro() const;

private:
  std::unique_ptr<Ui::frmParCurvaABC> ui_;
  std::unique_ptr<db::Query> qryCurva_;
};
