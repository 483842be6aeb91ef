#pragma once
// The fiscal stock of the current company: entries and exits per product (purchases, adjustments, receipts, NF-e), as
// totals or document by document.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParEstoqueFI;
}
class TSeletorProduto;

class TfrmParEstoqueFI : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParEstoqueFI(QWidget *parent = nullptr);
  ~TfrmParEstoqueFI() override;

  void btnImpClick();
  QString Parametro() const;

  TSeletorProduto &Seletor() { return *seletor_; }

private:
  std::unique_ptr<Ui::frmParEstoqueFI> ui_;
  std::unique_ptr<db::Query> qry_;
  TSeletorProduto *seletor_ = nullptr;
};
