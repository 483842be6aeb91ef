#pragma once
// The product register: one product at a time, created or edited, with its
// prices, price history and kit components, saved with its checks.
#include "platform/ui/form.h"

#include <QList>
#include <functional>
#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db
namespace ui {
class DataSource;
}
namespace Ui {
class FrmCadProduto;
}
class QTableWidget;
class TProdutoTributacao;

// One component of the kit as the screen holds it until the kit is saved.
struct TComponenteKitTela {
  int ID_PRODUTO = 0;
  QString descricao;
  double QUANTIDADE = 0;
  double custo = 0; // the component's current cost
  double PRECO = 0;
  double TOTAL = 0;
};

class TFrmCadProduto : public ui::Form {
  Q_OBJECT
public:
  explicit TFrmCadProduto(db::Connection &conexao, QWidget *parent = nullptr);
  ~TFrmCadProduto() override;

  db::Query &qryProdutos() { return *qryProdutos_; }
  db::Query &qryUltPrecos() { return *qryUltPrecos_; }
  db::Query &qryGrade() { return *qryGrade_; }
  db::Query &qryLote() { return *qryLote_; }
  db::Query &qryReferencias() { return *qryReferencias_; }
  // The "Tributação" page with its status line.
  TProdutoTributacao &Tributacao() { return *tributacao_; }
  // "Referências Iguais": the active products with this product's reference.
  void CarregarReferencias();
  // Opening contract: the product of this code in edit, or a new one (-1).
  void AbrirProduto(int id);

  // Save ("F5 | Salvar"); true when the product was written.
  bool cxGravarClick();
  // Leave ("ESC | Sair").
  void cxSairClick();
  // "Embalagem": the packaging screen for this product's code and company (0 for either when empty).
  void btnEmbalagemClick();
  // How the packaging screen opens (it lives with the program's windows, which set this).
  static std::function<void(int produto, int empresa)> &AbrirEmbalagem();

  // Kit components, written with the product when it is saved.
  bool IncluirComponente(int idProduto, double quantidade);
  bool AlterarQuantidadeComponente(int linha, double quantidade);
  void ExcluirComponente(int linha);
  const QList<TComponenteKitTela> &Componentes() const { return componentes_; }
  // Sum of the components' current costs, each counted once.
  double TotalCustoKit() const;

  // Variant grid and batches.
  void AtualizaAbasEstoque(QWidget *abrir = nullptr);
  void btnGerarAutomaticoClick();
  // The "Excluir" cell of a grid row: asks, then deletes it.
  void ExcluirItemGrade(int linha);

  // The code of the product saved, 0 when the screen closed still editing.
  int vCodProduto = 0;
  int idEmpresa = 0;
  QString usuario;
  double rUltimoPreco = 0;
  bool FInsertOperation = false;

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool previewKey(QObject *receiver, QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void PrepararTela();
  void PreencherInformacoes();
  void AtualizarPrecos(const QString &campoDeixado);
  void CarregarComposicao();
  void MostrarComposicao();
  void RecalcularKit();
  void GravarComposicao();
  bool ProdutoEmBranco();
  bool Editando() const;
  void btnIncluirComponenteClick();
  void grdComposicaoCellChanged(int row, int column);
  void Fechar();
  void DESCRICAOExit();
  void SERVICOClick(bool marcado);
  void btnLimpaPromocaoClick();
  void btnValidadeIndefinidaClick();
  void AbrirGrade();
  void AbrirLotes();
  void AtualizaTotalGrade();

  std::unique_ptr<Ui::FrmCadProduto> ui_;
  db::Connection &conexao_;
  std::unique_ptr<db::Query> qryProdutos_;
  std::unique_ptr<db::Query> qryUltPrecos_;
  std::unique_ptr<db::Query> qryGrade_;
  std::unique_ptr<db::Query> qryLote_;
  std::unique_ptr<db::Query> qryReferencias_;
  std::unique_ptr<db::Query> qryPrincipioAtivo_;
  ui::DataSource *dtsReferencias_ = nullptr;
  TProdutoTributacao *tributacao_ = nullptr;
  ui::DataSource *dtsGrade_ = nullptr;
  ui::DataSource *dtsLote_ = nullptr;
  bool loteDisponivel_ = true;
  ui::DataSource *dtsProdutos_ = nullptr;
  ui::DataSource *dtsUltPrecos_ = nullptr;
  QList<TComponenteKitTela> componentes_;
  bool preparada_ = false;
  bool fechando_ = false;
  bool preenchendoGrade_ = false;
};
