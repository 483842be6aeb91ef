#include "tabelaprecoproduto.h"

#include "ui_tabelaprecoproduto.h"

#include "core/numerador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errors.h"
#include "platform/ui/messages.h"

#include <QKeyEvent>
#include <QTableView>

namespace {
enum Coluna { ColTabela, ColValor, ColFator };
}

TfrmTabelaPrecoProduto::TfrmTabelaPrecoProduto(db::Connection &conexao, QWidget *parent)
    : QGroupBox(parent), ui(std::make_unique<Ui::frmTabelaPrecoProduto>()), conexao_(conexao) {
  ui->setupUi(this);
  qryTabelas_ = std::make_unique<db::Query>(conexao_);
  qryTabelas_->SetSQL(QStringLiteral("SELECT CODIGO, DESCRICAO FROM TABELA_PRECO_PROD_MASTER ORDER BY CODIGO"));
  qryTabPrecoProd_ = std::make_unique<db::Query>(conexao_);
  qryTabPrecoProd_->SetSQL(QStringLiteral(
      "SELECT D.CODIGO, D.FK_TAB_PRECO, D.FK_PRODUTO, D.VALOR, D.FATOR, M.DESCRICAO AS TABELA "
      "FROM TABELA_PRECO_PROD_DETALHE D LEFT JOIN TABELA_PRECO_PROD_MASTER M ON M.CODIGO = D.FK_TAB_PRECO "
      "WHERE D.FK_PRODUTO = :PRODUTO ORDER BY D.CODIGO"));
  qryTabPrecoProd_->SetUpdateTable(QStringLiteral("TABELA_PRECO_PROD_DETALHE"));
  qryTabPrecoProd_->SetKeyFields(QStringLiteral("CODIGO"));
  qryTabPrecoProd_->OnNewRecord = [this](db::Query &q) {
    q.FieldByName(QStringLiteral("CODIGO"))
        .SetAsInteger(Numerador(conexao_, QStringLiteral("TABELA_PRECO_PROD_DETALHE"), QStringLiteral("CODIGO"),
                                QStringLiteral("N"), {}, {}));
    q.FieldByName(QStringLiteral("FK_PRODUTO")).SetAsInteger(produto_);
    q.FieldByName(QStringLiteral("VALOR")).SetAsFloat(0);
    q.FieldByName(QStringLiteral("FATOR")).SetAsFloat(0);
  };
  dtsTabPrecoProd_ = new ui::DataSource(qryTabPrecoProd_.get(), this);
  ui->grdTabPreco->setDataSource(dtsTabPrecoProd_);
  ui->grdTabPreco->setColumns({{"TABELA", "Tabela Preço", 260, {}, {}, true, ui::FooterKind::None, {}},
                               {"VALOR", "Valor", 110, "#,##0.00", {}, false, ui::FooterKind::None, {}},
                               {"FATOR", "Fator", 110, "#,##0.00", {}, false, ui::FooterKind::None, {}}});
  ui->grdTabPreco->view()->installEventFilter(this);

  connect(ui->btnNovo, &QPushButton::clicked, this, &TfrmTabelaPrecoProduto::btnNovoClick);
  connect(ui->btnEditar, &QPushButton::clicked, this, &TfrmTabelaPrecoProduto::btnEditarClick);
  connect(ui->btnGravar, &QPushButton::clicked, this, &TfrmTabelaPrecoProduto::btnGravarClick);
  connect(ui->btnDelete, &QPushButton::clicked, this, &TfrmTabelaPrecoProduto::btnDeleteClick);
  connect(ui->btnCancelar, &QPushButton::clicked, this, &TfrmTabelaPrecoProduto::btnCancelarClick);
  connect(dtsTabPrecoProd_, &ui::DataSource::datasetStateChanged, this, &TfrmTabelaPrecoProduto::AtualizaBotoes);
  connect(ui->grdTabPreco->view(), &QTableView::doubleClicked, this, &TfrmTabelaPrecoProduto::AtualizaBotoes);
  AtualizaBotoes();
}

TfrmTabelaPrecoProduto::~TfrmTabelaPrecoProduto() { dtsTabPrecoProd_->setDataSet(nullptr); }

void TfrmTabelaPrecoProduto::AbrirProduto(int produto) {
  produto_ = produto;
  ui->cbTabela->clear();
  ui->cbTabela->addItem(QString(), 0);
  qryTabelas_->Close();
  qryTabelas_->Open();
  for (; !qryTabelas_->Eof(); qryTabelas_->Next())
    ui->cbTabela->addItem(qryTabelas_->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                          qryTabelas_->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  qryTabelas_->Close();
  qryTabPrecoProd_->Close();
  qryTabPrecoProd_->ParamByName(QStringLiteral("PRODUTO")).SetAsInteger(produto);
  qryTabPrecoProd_->Open();
  if (conexao_.InTransaction() && !conexao_.DefaultTransaction().Explicit()) conexao_.Commit();
  AtualizaBotoes();
}

void TfrmTabelaPrecoProduto::AtualizaBotoes() {
  const db::Query &q = *qryTabPrecoProd_;
  const bool aberta = q.Active();
  const bool editando = aberta && (q.State() == db::DatasetState::Edit || q.State() == db::DatasetState::Insert);
  ui->btnNovo->setEnabled(aberta && !editando);
  ui->btnEditar->setEnabled(aberta && !editando);
  ui->btnDelete->setEnabled(aberta && !editando);
  ui->btnGravar->setEnabled(editando);
  ui->btnCancelar->setEnabled(editando);
  if (editando && q.State() == db::DatasetState::Edit) {
    const int i = ui->cbTabela->findData(qryTabPrecoProd_->FieldByName(QStringLiteral("FK_TAB_PRECO")).AsInteger());
    ui->cbTabela->setCurrentIndex(i < 0 ? 0 : i);
  }
}

void TfrmTabelaPrecoProduto::FocoValor() {
  QTableView *v = ui->grdTabPreco->view();
  const int linha = qMax(0, v->currentIndex().row());
  if (v->model()) v->setCurrentIndex(v->model()->index(linha, ColValor));
  v->setFocus();
}

void TfrmTabelaPrecoProduto::FocarGrade() { ui->grdTabPreco->view()->setFocus(); }

void TfrmTabelaPrecoProduto::Comitar() {
  if (conexao_.InTransaction()) conexao_.Commit();
}

void TfrmTabelaPrecoProduto::btnNovoClick() {
  if (!qryTabPrecoProd_->Active()) return;
  qryTabPrecoProd_->Cancel();
  try {
    qryTabPrecoProd_->Append();
  } catch (const std::exception &e) {
    ui::showFieldError(e);
    return;
  }
  ui->cbTabela->setCurrentIndex(0);
  FocoValor();
}

void TfrmTabelaPrecoProduto::btnEditarClick() {
  if (!qryTabPrecoProd_->Active() || qryTabPrecoProd_->IsEmpty()) return;
  qryTabPrecoProd_->Cancel();
  qryTabPrecoProd_->Edit();
  FocoValor();
}

void TfrmTabelaPrecoProduto::btnGravarClick() {
  db::Query &q = *qryTabPrecoProd_;
  if (q.State() != db::DatasetState::Edit && q.State() != db::DatasetState::Insert) return;
  const int tabela = ui->cbTabela->currentData().toInt();
  if (q.State() == db::DatasetState::Insert && tabela == 0) {
    ui::warning(QStringLiteral("Selecione uma tabela de preço."));
    return;
  }
  try {
    dtsTabPrecoProd_->updateRecord();
    if (tabela != 0) q.FieldByName(QStringLiteral("FK_TAB_PRECO")).SetAsInteger(tabela);
    q.Post();
    Comitar();
  } catch (const std::exception &e) {
    if (conexao_.InTransaction()) conexao_.Rollback();
    ui::reportException(e);
    return;
  }
  // The description of the table shown comes from the database.
  const int codigo = q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
  q.Close();
  q.Open();
  q.Locate(QStringLiteral("CODIGO"), qint64(codigo));
  AtualizaBotoes();
}

void TfrmTabelaPrecoProduto::btnDeleteClick() {
  db::Query &q = *qryTabPrecoProd_;
  if (!q.Active() || q.IsEmpty() || q.State() != db::DatasetState::Browse) return;
  try {
    q.Delete();
    Comitar();
  } catch (const std::exception &e) {
    if (conexao_.InTransaction()) conexao_.Rollback();
    ui::reportException(e);
  }
  AtualizaBotoes();
}

void TfrmTabelaPrecoProduto::btnCancelarClick() {
  if (qryTabPrecoProd_->Active()) qryTabPrecoProd_->Cancel();
  AtualizaBotoes();
}

bool TfrmTabelaPrecoProduto::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->grdTabPreco->view() && event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      QTableView *v = ui->grdTabPreco->view();
      const QModelIndex i = v->currentIndex();
      if (i.isValid() && i.column() < ColFator)
        v->setCurrentIndex(v->model()->index(i.row(), i.column() + 1));
      else
        ui->btnGravar->setFocus();
      return true;
    }
  }
  return QGroupBox::eventFilter(watched, event);
}
