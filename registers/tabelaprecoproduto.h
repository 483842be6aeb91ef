#pragma once
// The product's prices in the named price tables (TABELA_PRECO_PROD_DETALHE):
// a page of the product register with its own buttons. Every write and delete
// is committed at once, apart from the product's own save.
#include <QGroupBox>
#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db
namespace ui {
class DataSource;
}
namespace Ui {
class frmTabelaPrecoProduto;
}

class TfrmTabelaPrecoProduto : public QGroupBox {
  Q_OBJECT
public:
  explicit TfrmTabelaPrecoProduto(db::Connection &conexao, QWidget *parent = nullptr);
  ~TfrmTabelaPrecoProduto() override;

  // Reloads the tables and this product's rows (0: none).
  void AbrirProduto(int produto);
  db::Query &qryTabPrecoProd() { return *qryTabPrecoProd_; }

  void btnNovoClick();
  void btnEditarClick();
  void btnGravarClick();
  void btnDeleteClick();
  void btnCancelarClick();
  // Buttons follow the state of the product's rows.
  void AtualizaBotoes();
  // Puts the focus in the grid.
  void FocarGrade();

  std::unique_ptr<Ui::frmTabelaPrecoProduto> ui;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FocoValor();
  void Comitar();

  db::Connection &conexao_;
  int produto_ = 0;
  std::unique_ptr<db::Query> qryTabelas_;
  std::unique_ptr<db::Query> qryTabPrecoProd_;
  ui::DataSource *dtsTabPrecoProd_ = nullptr;
};
