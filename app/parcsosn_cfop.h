#pragma once
// The current company's consumer-receipt and NF-e sales of a period per CFOP, CSOSN and CST.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParCSOSN_CFOP;
}

class TfrmParCSOSN_CFOP : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParCSOSN_CFOP(QWidget *parent = nullptr);
  ~TfrmParCSOSN_CFOP() override;

  void btnImpClick();
  QString Parametro() const;

private:
  std::unique_ptr<Ui::frmParCSOSN_CFOP> ui_;
  std::unique_ptr<db::Query> qry_;
};
