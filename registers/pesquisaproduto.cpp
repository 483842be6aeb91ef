#include "pesquisaproduto.h"

#include "ui_pesquisaproduto.h"

#include "core/dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace {

const char *const kTitulos[] = {"Código", "Código Barras", "Descrição"};
const char *const kColunas[] = {"CODIGO", "CODBARRA", "DESCRICAO"};

} // namespace

TfrmPesquisaProduto::TfrmPesquisaProduto(db::Connection &conexao, QWidget *parent)
    : ui::Form(parent), ui(std::make_unique<Ui::frmPesquisaProduto>()), fConexao(conexao) {
  setObjectName(QStringLiteral("frmPesquisaProduto"));
  setWindowTitle(QStringLiteral("Pesquisa de Produtos"));
  auto *corpo = new QWidget(body());
  ui->setupUi(corpo);
  bodyLayout()->addWidget(corpo);

  qryProduto = std::make_unique<db::Query>(fConexao);
  qryProduto->SetSQL(QStringLiteral("select codigo, codbarra, descricao, grupo, pr_venda from produto /*where*/"));
  dsProduto = new ui::DataSource(qryProduto.get(), this);
  grid = new ui::DBGrid(dsProduto, ui->gridHost);
  grid->setObjectName(QStringLiteral("grdProdutos"));
  ui->gridHost->layout()->addWidget(grid);
  grid->setReadOnly(true);

  setActions({
      {QStringLiteral("btnSair"), QStringLiteral("Esc | Sair"), [this] { Sair(); }, {}},
      {QStringLiteral("btnVincular"), QStringLiteral("F2 | Vincular"), [this] { Vincular(); }, {}},
  });

  // A click on a title chooses the search column instead of sorting.
  QHeaderView *titulos = grid->view()->horizontalHeader();
  disconnect(titulos, &QHeaderView::sectionClicked, grid, nullptr);
  connect(titulos, &QHeaderView::sectionClicked, this, [this](int coluna) { ColunaDePesquisa(coluna); });
  connect(grid->view(), &QTableView::doubleClicked, this, [this] { Vincular(); });
  connect(ui->edtLocalizar, &QLineEdit::textChanged, this, [this] { FiltrarProdutos(); });
  ui->edtLocalizar->installEventFilter(this);
}

TfrmPesquisaProduto::~TfrmPesquisaProduto() {
  // The grid and its source watch the dataset: they go before it does.
  delete grid;
  grid = nullptr;
  delete dsProduto;
  dsProduto = nullptr;
}

void TfrmPesquisaProduto::SetVincularHabilitado(bool on) {
  actionButton(QStringLiteral("btnVincular"))->setEnabled(on);
}

void TfrmPesquisaProduto::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  {
    const QSignalBlocker calado(ui->edtLocalizar);
    ui->edtLocalizar->setText(TextoPesquisa);
  }
  ColunaDePesquisa(idx);
}

void TfrmPesquisaProduto::ColunaDePesquisa(int coluna) {
  idx = (coluna >= 0 && coluna <= 2) ? coluna : 0;
  QList<ui::GridColumn> colunas;
  for (int i = 0; i < 3; ++i) {
    ui::GridColumn c;
    c.field = QLatin1String(kColunas[i]);
    c.title = (i == idx ? QStringLiteral(">>") : QString()) + QString::fromUtf8(kTitulos[i]);
    c.width = i == 2 ? 420 : 120;
    colunas << c;
  }
  grid->setColumns(colunas);
  ui->gbLocalizar->setTitle(QStringLiteral("F5 | Localizar <<%1>>").arg(QString::fromUtf8(kTitulos[idx])));
  ui->edtLocalizar->setFocus();
  FiltrarProdutos();
}

void TfrmPesquisaProduto::FiltrarProdutos() {
  const QString texto = ui->edtLocalizar->text();
  // Only fixed fragments become statement text; what was typed is a parameter,
  // compared as plain text (a quote or a percent sign is just a character).
  QString condicao;
  if (!texto.trimmed().isEmpty()) {
    if (idx == 0)
      condicao = QStringLiteral("where cast(codigo as varchar(11)) starting with :texto ");
    else if (idx == 1)
      condicao = QStringLiteral("where codbarra starting with :texto ");
    else
      // Anywhere in the description, as the typed text stands (no wildcards).
      condicao = QStringLiteral("where position(:texto in descricao) > 0 ");
  }
  // One refresh of the grid for the whole search.
  qryProduto->DisableControls();
  qryProduto->Close();
  qryProduto->SetMacro(QStringLiteral("where"),
                       condicao + QStringLiteral("order by ") + QString::fromLatin1(kColunas[idx]).toLower());
  if (db::Param *p = qryProduto->FindParam(QStringLiteral("texto"))) p->SetAsString(idx == 0 ? texto.left(10) : texto);
  try {
    qryProduto->Open();
  } catch (...) {
    qryProduto->EnableControls();
    throw;
  }
  qryProduto->EnableControls();
}

void TfrmPesquisaProduto::devolve(int codigo, int grupo, double preco) {
  vCodProduto = codigo;
  vCodGrupo = grupo;
  vPrecoProduto = preco;
  if (Dados) {
    Dados->vCodProduto = codigo;
    Dados->vCodGrupo = grupo;
    Dados->vPrecoProduto = preco;
  }
}

void TfrmPesquisaProduto::Vincular() {
  QPushButton *b = actionButton(QStringLiteral("btnVincular"));
  if ((b && !b->isEnabled()) || !qryProduto->Active() || qryProduto->IsEmpty()) return;
  const int codigo = qryProduto->FieldByName(QStringLiteral("CODIGO")).AsInteger();

  db::Query links(fConexao);
  links.SetSQL(QStringLiteral("select id_fornecedor, id_produto_forn, id_produto_local from xmlproduto where "
                              "id_fornecedor = :forn and id_produto_forn <> :prod and id_produto_local = :local"));
  links.ParamByName(QStringLiteral("forn")).SetAsInteger(FFornecedor);
  links.ParamByName(QStringLiteral("prod")).SetAsString(FProduto);
  links.ParamByName(QStringLiteral("local")).SetAsInteger(codigo);
  links.Open();
  if (!links.IsEmpty()) {
    if (!ui::confirmation(QStringLiteral("Produto já está vinculado! Deseja Fazer Novo Vínculo?"),
                          QStringLiteral("Confirmação")))
      return;
    db::Query apaga(fConexao);
    apaga.SetSQL(QStringLiteral("delete from xmlproduto where id_fornecedor = :forn and id_produto_forn = :prod and "
                                "id_produto_local = :local"));
    apaga.ParamByName(QStringLiteral("forn")).SetValue(links.FieldByName(QStringLiteral("ID_FORNECEDOR")).Value());
    apaga.ParamByName(QStringLiteral("prod")).SetValue(links.FieldByName(QStringLiteral("ID_PRODUTO_FORN")).Value());
    apaga.ParamByName(QStringLiteral("local")).SetValue(links.FieldByName(QStringLiteral("ID_PRODUTO_LOCAL")).Value());
    links.Close();
    apaga.ExecSQL();
    if (fConexao.InTransaction()) fConexao.Commit();
  }
  devolve(codigo, qryProduto->FieldByName(QStringLiteral("GRUPO")).AsInteger(),
          qryProduto->FieldByName(QStringLiteral("PR_VENDA")).AsFloat());
  accept();
}

void TfrmPesquisaProduto::Sair() {
  devolve(0, vCodGrupo, vPrecoProduto);
  if (Dados) Dados->vCodProduto = 0;
  vCodProduto = 0;
  reject();
}

bool TfrmPesquisaProduto::previewKey(QObject *receiver, QKeyEvent *event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    Vincular();
    return true;
  }
  if (key == Qt::Key_F5) {
    ui->edtLocalizar->setFocus();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}

bool TfrmPesquisaProduto::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->edtLocalizar && event->type() == QEvent::KeyPress && qryProduto->Active()) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Up) {
      qryProduto->Prior();
      return true;
    }
    if (key == Qt::Key_Down) {
      qryProduto->Next();
      return true;
    }
  }
  return ui::Form::eventFilter(watched, event);
}
