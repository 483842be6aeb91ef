#include "cfop.h"

#include "ui_cfop.h"

#include "core/dados.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errors.h"
#include "platform/ui/messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace {
const QString kTitulos[] = {QStringLiteral("Código"), QStringLiteral("Descrição")};
const QString kCampos[] = {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")};
} // namespace

TfrmCFOP::TfrmCFOP(db::Connection &conexao, int empresa, QWidget *parent)
    : ui::Form(parent), ui(std::make_unique<Ui::frmCFOP>()), conexao_(conexao) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("frmCFOP"));
  qryCFOP_ = std::make_unique<db::Query>(conexao_);
  qryCFOP_->SetSQL(QStringLiteral("SELECT * FROM CFOP WHERE CODIGO > 0 /*where*/"));
  dtsCFOP_ = new ui::DataSource(qryCFOP_.get(), this);
  dtsCFOP_->autoEdit = false;
  ui->TIPO->setItems({QStringLiteral("ENTRADA"), QStringLiteral("SAÍDA")}, {QStringLiteral("E"), QStringLiteral("S")});
  ui->OPERACAO->setItems({QStringLiteral("DENTRO DO ESTADO"), QStringLiteral("FORA DO ESTADO")},
                         {QStringLiteral("I"), QStringLiteral("E")});
  ui::bindControls(this, dtsCFOP_);
  ui->DBGrid1->setReadOnly(true);
  ui->DBGrid1->setAlternateRows(false);
  ui->DBGrid1->setRowColor([](const ui::GridRow &linha) {
    return linha.position() % 2 == 0 ? QColor(0xF5, 0xF8, 0xFC) : QColor(0xE7, 0xEC, 0xF1);
  });
  ui->DBGrid1->view()->setStyleSheet(
      QStringLiteral("QTableView::item:selected { background: #808080; color: white; }"));

  setActions({{QStringLiteral("cxAlterar"), QStringLiteral("F3 | Alterar"), [this] { cxAlterarClick(); },
               QStringLiteral("EDITAR")},
              {QStringLiteral("cxGravar"), QStringLiteral("F5 | Salvar"), [this] { cxGravarClick(); }, {}},
              {QStringLiteral("cxSair"), QStringLiteral("ESC | Sair"), [this] { cxSairClick(); }, {}}});
  if (Dados) Dados->Habilitacoes(Dados->aMenu, objectName());
  {
    db::Query e(conexao_);
    e.SetSQL(QStringLiteral("SELECT PESQUISA_POR_PARTE FROM EMPRESA WHERE CODIGO = :E"));
    e.ParamByName(QStringLiteral("E")).SetAsInteger(empresa);
    e.Open();
    pesquisaPorParte_ = !e.IsEmpty() && e.FieldByName(QStringLiteral("PESQUISA_POR_PARTE")).AsString() == QLatin1String("S");
    e.Close();
    if (conexao_.InTransaction() && !conexao_.DefaultTransaction().Explicit()) conexao_.Commit();
  }

  QHeaderView *titulos = ui->DBGrid1->view()->horizontalHeader();
  disconnect(titulos, &QHeaderView::sectionClicked, ui->DBGrid1, nullptr);
  connect(titulos, &QHeaderView::sectionClicked, this, &TfrmCFOP::DBGrid1TitleClick);
  connect(ui->DBGrid1->view(), &QTableView::doubleClicked, this, [this] { cxAlterarClick(); });
  connect(ui->edtLoc, &QLineEdit::textChanged, this, [this] { edtLocChange(); });
  connect(ui->tabAtivos, &QTabWidget::currentChanged, this, [this] { edtLocChange(); });
  ui->edtLoc->installEventFilter(this);
  ui->DBGrid1->view()->installEventFilter(this);
  MostraPagina(false);
}

TfrmCFOP::~TfrmCFOP() {
  // The source is a child, destroyed after the query it observes.
  dtsCFOP_->setDataSet(nullptr);
}

bool TfrmCFOP::Editando() const {
  return qryCFOP_->State() == db::DatasetState::Edit || qryCFOP_->State() == db::DatasetState::Insert;
}

void TfrmCFOP::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  MostraPagina(false);
  idx = 0;
  Colunas();
  edtLocChange();
  ui->edtLoc->setFocus();
}

void TfrmCFOP::MostraPagina(bool edicao) {
  ui->pgcCFOP->setCurrentWidget(edicao ? ui->tsCadastro : ui->tsLista);
  // A function key acts only while its button shows.
  actionButton(QStringLiteral("cxAlterar"))->setVisible(!edicao && ui::hasRight(QStringLiteral("EDITAR")));
  actionButton(QStringLiteral("cxGravar"))->setVisible(edicao);
  actionButton(QStringLiteral("cxSair"))->setVisible(edicao);
}

void TfrmCFOP::Colunas() {
  QList<ui::GridColumn> colunas;
  for (int i = 0; i < 2; ++i) {
    ui::GridColumn c;
    c.field = kCampos[i];
    c.title = (i == idx ? QStringLiteral(">>") : QString()) + kTitulos[i];
    c.width = i == 0 ? 90 : 560;
    colunas << c;
  }
  ui->DBGrid1->setColumns(colunas);
  QFont negrito = ui->DBGrid1->view()->horizontalHeader()->font();
  negrito.setBold(true);
  if (auto *m = ui->DBGrid1->view()->model()) m->setHeaderData(idx, Qt::Horizontal, negrito, Qt::FontRole);
  ui->gbLocalizar->setTitle(QStringLiteral("F6 | Localizar <<") + kTitulos[idx] + QStringLiteral(">>"));
}

void TfrmCFOP::edtLocChange() {
  const QString texto = ui->edtLoc->text().trimmed();
  QStringList condicoes;
  if (!texto.isEmpty())
    condicoes << (idx == 0 ? QStringLiteral("CODIGO = :NUMERO") : QStringLiteral("DESCRICAO LIKE :TEXTO"));
  if (ui->tabAtivos->currentWidget() == ui->tsAtivos) condicoes << QStringLiteral("ATIVO = 'S'");
  if (ui->tabAtivos->currentWidget() == ui->tsInativos) condicoes << QStringLiteral("ATIVO = 'N'");
  QString sql;
  for (const QString &c : condicoes) sql += QStringLiteral(" AND ") + c;
  sql += QStringLiteral(" ORDER BY ") + kCampos[idx] + (vAscendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
  qryCFOP_->Close();
  qryCFOP_->SetMacro(QStringLiteral("where"), sql);
  if (auto *p = qryCFOP_->FindParam(QStringLiteral("NUMERO"))) {
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    p->SetAsInt64(ok ? n : -1);
  }
  if (auto *p = qryCFOP_->FindParam(QStringLiteral("TEXTO")))
    p->SetAsString((pesquisaPorParte_ ? QStringLiteral("%") : QString()) + texto.toUpper() + QStringLiteral("%"));
  qryCFOP_->Open();
}

void TfrmCFOP::DBGrid1TitleClick(int coluna) {
  if (coluna < 0 || coluna > 1) return;
  vAscendente = !(coluna == idx && vAscendente);
  idx = coluna;
  Colunas();
  {
    const QSignalBlocker calado(ui->edtLoc);
    ui->edtLoc->clear();
  }
  ui->edtLoc->setFocus();
  edtLocChange();
}

void TfrmCFOP::cxAlterarClick() {
  QPushButton *b = actionButton(QStringLiteral("cxAlterar"));
  if (b->isHidden()) return;
  if (!qryCFOP_->Active() || qryCFOP_->IsEmpty()) return;
  MostraPagina(true);
  qryCFOP_->Edit();
  ui->DESCRICAO->setFocus();
}

void TfrmCFOP::cxGravarClick() {
  if (Editando()) {
    try {
      dtsCFOP_->updateRecord();
    } catch (const std::exception &e) {
      ui::showFieldError(e);
      return;
    }
    if (qryCFOP_->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty()) {
      ui::warning(QStringLiteral("Digite o Descrição!"));
      ui->DESCRICAO->setFocus();
      return;
    }
    try {
      qryCFOP_->Post();
      if (conexao_.InTransaction()) conexao_.Commit();
    } catch (const std::exception &e) {
      if (conexao_.InTransaction()) conexao_.Rollback();
      ui::reportException(e);
      return;
    }
  }
  MostraPagina(false);
  ui->edtLoc->setFocus();
}

void TfrmCFOP::cxSairClick() {
  if (Editando()) qryCFOP_->Cancel();
  MostraPagina(false);
  ui->edtLoc->setFocus();
}

bool TfrmCFOP::previewKey(QObject *receiver, QKeyEvent *event) {
  if (event->type() != QEvent::KeyPress) return ui::Form::previewKey(receiver, event);
  const bool edicao = ui->pgcCFOP->currentWidget() == ui->tsCadastro;
  switch (event->key()) {
  case Qt::Key_F3:
    if (!edicao) cxAlterarClick();
    return true;
  case Qt::Key_F6:
    if (!edicao) ui->edtLoc->setFocus();
    return true;
  case Qt::Key_F5:
    if (edicao) cxGravarClick();
    return true;
  case Qt::Key_Escape:
    // On the list the window closes only by its close button.
    if (edicao && ui::confirmation(QStringLiteral("Deseja sair da edição?"), QStringLiteral("Confirmação")))
      cxSairClick();
    return true;
  default:
    return ui::Form::previewKey(receiver, event);
  }
}

bool TfrmCFOP::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->edtLoc && event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    if (qryCFOP_->Active() && k->key() == Qt::Key_Up) {
      qryCFOP_->Prior();
      return true;
    }
    if (qryCFOP_->Active() && k->key() == Qt::Key_Down) {
      qryCFOP_->Next();
      return true;
    }
    // Searching by code takes digits only.
    if (idx == 0 && !k->text().isEmpty() && k->text().at(0).isPrint() && !k->text().at(0).isDigit()) return true;
  }
  return ui::Form::eventFilter(watched, event);
}
