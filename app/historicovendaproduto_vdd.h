#pragma once
// Sales history by product per seller: one row per item sold, or per seller, client and product.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmHistoricoVendaProduto_VDD;
}
class TSeletorProduto;
struct TFiltrosHistorico;

class TfrmHistoricoVendaProduto_VDD : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmHistoricoVendaProduto_VDD(QWidget *parent = nullptr);
  ~TfrmHistoricoVendaProduto_VDD() override;

  void btnImpClick();
  QString Parametro() const;
  TSeletorProduto &Seletor() { return *seletor_; }

private:
  TFiltrosHistorico filtros() const;
  std::unique_ptr<Ui::frmHistoricoVendaProduto_VDD> ui_;
  std::unique_ptr<db::Query> qry_;
  TSeletorProduto *seletor_ = nullptr;
};
