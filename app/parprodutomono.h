#pragma once
// Sales of products taxed in the single-phase regime, through consumer receipts and NF-e of the current company.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParProdutoMono;
}
class TSeletorProduto;

class TfrmParProdutoMono : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParProdutoMono(QWidget *parent = nullptr);
  ~TfrmParProdutoMono() override;

  void btnImpClick();
  QString Parametro() const;
  TSeletorProduto &Seletor() { return *seletor_; }

private:
  std::unique_ptr<Ui::frmParProdutoMono> ui_;
  std::unique_ptr<db::Query> qry_;
  TSeletorProduto *seletor_ = nullptr;
};
