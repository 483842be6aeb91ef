#pragma once
// Entries and exits of a period per CST and CSOSN, from consumer receipts, NF-e and purchases of every company.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParCSOSNCST;
}

class TfrmParCSOSNCST : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParCSOSNCST(QWidget *parent = nullptr);
  ~TfrmParCSOSNCST() override;

  void btnImpClick();
  QString Parametro() const;

private:
  std::unique_ptr<Ui::frmParCSOSNCST> ui_;
  std::unique_ptr<db::Query> qry_;
};
