#pragma once
// The product list: twelve search criteria over the company's products, the
// situation tabs, a grid whose first columns are actions (manual stock
// movement, stock card, ...), the touch-menu position edited in place, and the
// page of serial numbers searched by product description.
#include "platform/ui/form.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
class Query;
class Transaction;
} // namespace db
namespace report {
class Document;
}
namespace ui {
class DataSource;
class DBGrid;
} // namespace ui
namespace Ui {
class frmProdutos;
}
class QComboBox;
class TDesenhoProdutos;
class TFrmCadProduto;
class QModelIndex;

// Criterion tabs, in order.
enum TCriterioProduto {
  cpCodigo = 0, cpCodBarra, cpReferencia, cpDescricao, cpMarca, cpGrupo, cpPrecoVenda, cpEstoqueAtual,
  cpEstoqueFiscal, cpLocalizacao, cpDescricaoCodigo, cpDataCadastro
};
enum TSituacaoProduto { spAtivos = 0, spInativos = 1, spTodos = 2 };

// The columns every product search reads, from PRODUTO with its group and brand.
QString SqlBaseProdutos();

// Sets q's statement and parameters to the product search of the company by
// the criterion and the typed text (bound as a value of its kind, matched as
// plain text); blank text lists the first 500 rows. parte: the text may occur
// anywhere (PESQUISA_POR_PARTE) for reference, description and location.
// A text that does not convert for its criterion raises EConvertError.
void MontaPesquisaProduto(db::Query &q, int empresa, int criterio, const QString &texto, bool parte, int situacao,
                          const QString &vOrdem);
// The stock listing of the same search: the listing's columns (totals at cost
// and at sale price, group, last supplier) with the search's conditions and
// order; without a search, every product of the company.
void MontaListagemEstoque(db::Query &q, int empresa, bool pesquisou, int criterio, const QString &texto, bool parte,
                          int situacao, const QString &vOrdem);
// The serial numbers with their product's description, searched by it.
void MontaPesquisaSerial(db::Query &q, const QString &texto, bool parte, const QString &vOrdem);

// Icon of the promotion column: 3 (check mark) with a wholesale quantity or a
// promotion ending after today, 4 (flag) with none or one ended, -1 (none) when
// it ends today.
int IconePromocao(double qtdAtacado, const QDate &fimPromocao, const QDate &hoje);

// Positions offered for the touch sale menu: empty, A..V, X, Y, Z, 1..100.
QStringList PosicoesTouch();

class TfrmProdutos : public ui::Form {
  Q_OBJECT
public:
  TfrmProdutos(db::Connection &conexao, int empresa, QWidget *parent = nullptr);
  ~TfrmProdutos() override;

  void LocalizaProduto();
  void LocalizaSerial();
  void Localizar();
  void AplicarPermissoes();
  void cxpesquisaClick();
  void cxlimparClick();
  void cxtodosClick();
  // Tabs as the user moves them (the criterion search runs before the move).
  void SetCriterio(int tab);
  void SetSituacao(int tab);
  int Criterio() const { return fCriterio; }
  int Situacao() const { return fSituacao; }
  void TituloProdutoClick(int coluna);
  void TituloSerialClick(int coluna);
  // A click on a cell of the product grid (the action columns).
  void CelulaClick(const QModelIndex &indice);
  // Stores a touch position on the current product and commits.
  void GravaOrdemTouch(const QString &valor);

  // Record actions.
  void cxNovoClick();
  void cxEditarClick();
  // Duplicates product `codigo` in the register; true when the register was shown.
  bool DuplicarProduto(int codigo);
  // First press: the company page to choose the target; then the clone of
  // this company's products to the chosen company.
  void cxClonarGeralClick();
  void cxExcluirProdutos();
  void Atualiza_saldo_pro();
  void cxcomparaClick();
  // Outputs: label rows of the current product, the label screens, the
  // e-commerce export panel and its export.
  void incluir_etiquetas();
  void cxetiquetaClick();
  // "F4 | Imprimir": the stock listing of the last search.
  void cxImprimirClick();
  // The listing's PARAMETRO: situation, typed filter and order.
  QString ParametroListagem() const;
  void cxMagentoClick();
  void SpeedButton3Click();
  // The company chosen on the company page (0 when none).
  int EmpresaEscolhida() const;

  // The actions other screens build: set by whoever provides them.
  std::function<void(int produto)> AbrirMovimentacao; // default: the manual stock movement
  std::function<void(int produto)> AbrirHistorico;    // default: the stock card
  std::function<void(const QString &descricao)> AbrirBuscaWeb; // default: the web price search
  // Shows the register modally; answers its result (tests replace it).
  std::function<int(TFrmCadProduto &)> MostrarCadastro;
  // The supervisor's authorisation for a user who is not one (tests replace it).
  std::function<bool()> AutorizarSupervisor;
  // Shows the laid-out stock listing (default: the preview); tests replace it.
  std::function<void(const report::Document &)> MostrarListagem;
  // Opens a label screen (true: the standard one); tests replace it.
  std::function<void(bool padrao)> AbrirEtiquetas;
  // The moment of an export (tests fix it).
  std::function<QDateTime()> Agora;

  db::Query &qryProdutos() const { return *fProdutos; }
  db::Query &qrySeriais() const { return *fSeriais; }
  ui::DBGrid *DBGrid1() const { return fGrid1; }
  ui::DBGrid *DBGrid2() const { return fGrid2; }
  QComboBox *PickList() const;

  QString vOrdem = QStringLiteral(" ASC");
  int idx = 0;
  QString parte;
  std::unique_ptr<Ui::frmProdutos> ui;

protected:
  void showEvent(QShowEvent *event) override;
  bool previewKey(QObject *receiver, QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The company's search settings, read with its row when the screen opens.
  void leEmpresa();
  bool autorizado();
  void aposCadastro(int codigo);

  db::Connection &fConexao;
  int fEmpresa;
  int fCriterio = cpDescricao;
  int fSituacao = spAtivos;
  bool fCarregando = true;
  bool fPesquisaPorParte = false;
  bool fExibeEstoqueFiscal = false;
  // The last product search, repeated by the stock listing.
  bool fPesquisou = false;
  QString fTextoPesquisado;
  int fCriterioPesquisado = cpDescricao, fSituacaoPesquisada = spAtivos;
  QString fOrdemPesquisada;
  // The lists read through a read-only, read-committed transaction kept open:
  // each search sees what was committed last and holds back no garbage collection.
  std::unique_ptr<db::Transaction> fLeitura;
  std::unique_ptr<db::Query> fProdutos;
  std::unique_ptr<db::Query> fSeriais;
  std::unique_ptr<db::Query> fEmpresas;
  ui::DataSource *fFonte1 = nullptr, *fFonte2 = nullptr, *fFonte3 = nullptr;
  ui::DBGrid *fGrid1 = nullptr, *fGrid2 = nullptr, *fGrid3 = nullptr;
  TDesenhoProdutos *fDesenho = nullptr;
  QElapsedTimer FLastHoverTick;
};
