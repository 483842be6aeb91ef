#pragma once
// Sellers' commission on finished sales and issued NF-e of a period, per
// seller or item by item, at the seller's cash rate (else the credit rate).
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParComissao;
}

class TfrmParComissao : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParComissao(QWidget *parent = nullptr);
  ~TfrmParComissao() override;

  void btnImpClick();
  QString Parametro() const;

private:
  std::unique_ptr<Ui::frmParComissao> ui_;
  std::unique_ptr<db::Query> qryComissao_;
  QString vSqlResumido, vSqlDetalhado;
};
