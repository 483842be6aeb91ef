#pragma once
// The product rankings: best and worst sellers by quantity or value, most and
// least profitable products, and the profitability of every product; the
// menu gives the mode in the screen's "Tag" and the window caption.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Query;
}
namespace Ui {
class frmParProduto;
}

class TfrmParProduto : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmParProduto(QWidget *parent = nullptr);
  ~TfrmParProduto() override;

  void btnImpClick();
  QString Parametro() const;
  QString Titulo() const;
  // 1 best sellers, 2 worst sellers, 3 most profitable, 4 least profitable, 5 profitability.
  int Modo() const;

protected:
  void showEvent(QShowEvent *event) override;

private:
  std::unique_ptr<Ui::frmParProduto> ui_;
  std::unique_ptr<db::Query> qryVendas_;
  std::unique_ptr<db::Query> qrySomaLucro_;
};
