#pragma once
// Picks one product by code, barcode or description; optionally checks the
// link between a supplier's product code and the chosen product. The choice
// goes back through Dados (vCodProduto, vCodGrupo, vPrecoProduto) and the
// fields of the same names here.
#include "platform/ui/form.h"

#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db
namespace ui {
class DataSource;
class DBGrid;
} // namespace ui
namespace Ui {
class frmPesquisaProduto;
}

class TfrmPesquisaProduto : public ui::Form {
  Q_OBJECT
public:
  explicit TfrmPesquisaProduto(db::Connection &conexao, QWidget *parent = nullptr);
  ~TfrmPesquisaProduto() override;

  // Set by the caller before showing.
  int idx = 0; // 0 code, 1 barcode, 2 description
  QString TextoPesquisa;
  int FFornecedor = 0;
  QString FProduto;
  void SetVincularHabilitado(bool on);

  // The choice: 0 when none.
  int vCodProduto = 0;
  int vCodGrupo = 0;
  double vPrecoProduto = 0;

  // The column the search runs on: sets the titles and searches again.
  void ColunaDePesquisa(int coluna);
  void FiltrarProdutos();
  void Vincular();
  void Sair();

  db::Query &Consulta() const { return *qryProduto; }
  ui::DBGrid *Grade() const { return grid; }
  std::unique_ptr<Ui::frmPesquisaProduto> ui;

protected:
  void showEvent(QShowEvent *event) override;
  bool previewKey(QObject *receiver, QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void devolve(int codigo, int grupo, double preco);

  db::Connection &fConexao;
  std::unique_ptr<db::Query> qryProduto;
  ui::DataSource *dsProduto = nullptr;
  ui::DBGrid *grid = nullptr;
};
