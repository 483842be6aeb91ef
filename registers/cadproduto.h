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
class QToolButton;
class TfrmFotoProduto;
class TfrmTabelaPrecoProduto;
class TFrmTabela;
class TProdutoTributacao;
namespace ui {
class DBLookupCombo;
class Form;
} // namespace ui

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
  // The same save, with its checks, keeping the product open in edit mode
  // (the automatic size grid writes through it); true when written.
  bool GravarSemFechar();
  // Leave ("ESC | Sair").
  void cxSairClick();
  // "Embalagem": the packaging screen for this product's code and company (0 for either when empty).
  void btnEmbalagemClick();
  // How the packaging screen opens (it lives with the program's windows, which set this).
  static std::function<void(int produto, int empresa)> &AbrirEmbalagem();

  // Labels and made-up codes (cadprodutoetiquetas.cpp).
  // "Etiquetas" of the bottom bar: label rows of this product, then a label screen.
  void incluir_etiquetas();
  // "Etiquetas" below the variant grid: a label per grid row, or per unit of each row.
  void btnEtiquetasGradeClick();
  // "Gerar Auto": the scale code of the product.
  void btnGerarPrefixoClick();
  // A weighed product without a scale code gets one (when a scale is configured).
  void GerarCodigoBalancaSeVazio();
  // Leaving a bar-code field: blank codes get the internal bar code.
  void CodigoBarrasDeixado(const QString &campo);
  // Opens a label screen (true: the standard one); tests replace it.
  static std::function<void(bool padrao, QWidget *parent)> &AbrirTelaEtiquetas();

  // Kit components, written with the product when it is saved.
  bool IncluirComponente(int idProduto, double quantidade);
  bool AlterarQuantidadeComponente(int linha, double quantidade);
  void ExcluirComponente(int linha);
  const QList<TComponenteKitTela> &Componentes() const { return componentes_; }
  // Sum of the components' current costs, each counted once.
  double TotalCustoKit() const;

  // The lookup buttons: open the small register, then copy the code of its
  // current row into the product being edited.
  void btnGrupoClick();
  void btnMarcaClick();
  void btnUnidadeClick();
  void btnPrincipioClick();
  // Registers a new supplier in the people register, then reloads the list.
  void btnNovoFornecedorClick();
  // The tax-code reference window, made on first use and kept, not blocking.
  void AbrirInformacoesICMS();
  TFrmTabela *InformacoesICMS() const;
  // How the registers opened from here are shown (modally; tests answer them).
  static std::function<void(ui::Form &)> &MostrarRegistro();

  TfrmFotoProduto *Foto() const { return foto_; }
  TfrmTabelaPrecoProduto *TabelaPreco() const { return tabPreco_; }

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
  bool Gravar(bool fechar);
  void AbrirRegistro(QToolButton *botao, ui::Form &registro, db::Query &escolhida, const QString &campo,
                     QWidget *foco);
  void MostrarTabelaPreco(bool abrir);
  // Reads a lookup list again from the database (after its register changed it).
  void RecarregarLista(ui::DBLookupCombo *lista, db::Query &linhas);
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
  void LigarEtiquetas();

  std::unique_ptr<Ui::FrmCadProduto> ui_;
  db::Connection &conexao_;
  std::unique_ptr<db::Query> qryProdutos_;
  std::unique_ptr<db::Query> qryUltPrecos_;
  std::unique_ptr<db::Query> qryGrade_;
  std::unique_ptr<db::Query> qryLote_;
  std::unique_ptr<db::Query> qryReferencias_;
  std::unique_ptr<db::Query> qryPrincipioAtivo_;
  std::unique_ptr<db::Query> qryGrupo_;
  std::unique_ptr<db::Query> qryMarca_;
  std::unique_ptr<db::Query> qryUnidade_;
  std::unique_ptr<db::Query> qryFornecedor_;
  TfrmFotoProduto *foto_ = nullptr;
  TfrmTabelaPrecoProduto *tabPreco_ = nullptr;
  TFrmTabela *frmTabela_ = nullptr;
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
