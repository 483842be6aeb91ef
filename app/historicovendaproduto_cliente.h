#pragma once
// Sales history by product per client: one row per item sold, or per client and product.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmHistoricoVendaProduto_Cliente;
}
class TSeletorProduto;

class TfrmHistoricoVendaProduto_Cliente : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmHistoricoVendaProduto_Cliente(QWidget *parent = nullptr);
  ~TfrmHistoricoVendaProduto_Cliente() override;

  void btnImpClick();
  QString Parametro() const;
  TSeletorProduto &Seletor() { return *seletor_; }

private:
  std::unique_ptr<Ui::frmHistoricoVendaProduto_Cliente> ui_;
  std::unique_ptr<db::Query> qry_;
  TSeletorProduto *seletor_ = nullptr;
};

// The history statements: per seller or per client, summary or detail.
QString SqlHistoricoVendaProduto(bool vendedor, bool resumido);
