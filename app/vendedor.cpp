#include "vendedor.h"

#include "exiberelatorio.h"

#include "core/dados.h"
#include "core/supervisor.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"

#include "ui_vendedor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

enum Pagina { PaginaLista = 0, PaginaCadastro = 1 };

struct Coluna {
  const char *campo;
  const char *titulo;
  int largura;
};
const Coluna kColunas[] = {
    {"CODIGO", "Código", 80}, {"NOME", "Nome", 360}, {"ATIVO", "Ativo", 60},
    {"CMA", "Comisão AV", 100}, {"CMP", "Comisão AP", 100},
};
constexpr int kNumColunas = 5;

int empresaAtual() {
  db::Query &e = *Dados->qryEmpresa;
  return e.Active() && !e.IsEmpty() ? e.FieldByName(u"CODIGO"_s).AsInteger() : Dados->idEmpresa;
}

} // namespace

std::function<void()> &TfrmVendedor::AutorizarSupervisor() {
  static std::function<void()> autorizar = [] {
    TFrmSupervisor tela;
    tela.showModal();
  };
  return autorizar;
}

TfrmVendedor::TfrmVendedor(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmVendedor>()),
      qryVendedor_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  qryVendedor_->SetUpdateTable(u"VENDEDORES"_s);
  dsVendedor_ = new ui::DataSource(qryVendedor_.get(), this);
  dsVendedor_->autoEdit = false;
  ui::bindControls(this, dsVendedor_);
  ui_->DBGrid1->setReadOnly(true);
  ui_->DBGrid1->setRowColor([](const ui::GridRow &linha) {
    // Record numbers start at 1: the first row is an odd one.
    return linha.position() % 2 == 0 ? QColor(231, 236, 241) : QColor(245, 248, 250);
  });
  ui_->DBGrid1->view()->setStyleSheet(
      u"QTableView::item:selected { background: rgb(192, 192, 192); color: black; font-weight: bold; }"_s);

  Dados->aMenu = u"MnVendedores"_s;
  Dados->Habilitacoes(Dados->aMenu, objectName());
  podeIncluir_ = ui::hasRight(u"INCLUIR"_s);
  podeEditar_ = ui::hasRight(u"EDITAR"_s);
  setActions({{u"cxNovo"_s, {}, [this] { cxNovoClick(); }, u"INCLUIR"_s},
              {u"cxAlterar"_s, {}, [this] { cxAlterarClick(); }, u"EDITAR"_s},
              {u"cxImprimir"_s, {}, [this] { cxImprimirClick(); }, {}},
              {u"cxGravar"_s, {}, [this] { cxGravarClick(); }, {}},
              {u"cxSair"_s, {}, [this] { cxSairClick(); }, {}}});

  connect(ui_->DBGrid1->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &TfrmVendedor::DBGrid1TitleClick);
  connect(ui_->DBGrid1->view(), &QTableView::doubleClicked, this, [this] { cxAlterarClick(); });
  connect(ui_->edtLoc, &QLineEdit::textChanged, this, [this] { Consulta(); });
  mostraPagina(PaginaLista);
}

TfrmVendedor::~TfrmVendedor() {
  try {
    if (qryVendedor_->State() == db::DatasetState::Edit || qryVendedor_->State() == db::DatasetState::Insert)
      qryVendedor_->Cancel();
  } catch (const std::exception &) {
  }
  ui_->DBGrid1->setDataSource(nullptr);
  dsVendedor_->setDataSet(nullptr);
}

void TfrmVendedor::mostraPagina(int pagina) {
  ui_->pgc->setCurrentIndex(pagina);
  const bool naLista = pagina == PaginaLista;
  ui_->cxNovo->setVisible(naLista && podeIncluir_);
  ui_->cxAlterar->setVisible(naLista && podeEditar_);
  ui_->cxImprimir->setVisible(naLista);
  ui_->cxGravar->setVisible(!naLista);
  ui_->cxSair->setVisible(!naLista);
  ui_->Panel1->setEnabled(!naLista);
}

void TfrmVendedor::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  mostraPagina(PaginaLista);
  DBGrid1TitleClick(idx);
  ui_->edtLoc->setFocus();
}

void TfrmVendedor::DBGrid1TitleClick(int coluna) {
  if (coluna < 0 || coluna >= kNumColunas) return;
  vOrdem = (coluna == idx && vOrdem == u" ASC"_s) ? u" DESC"_s : u" ASC"_s;
  idx = coluna;
  QList<ui::GridColumn> colunas;
  for (int i = 0; i < kNumColunas; ++i) {
    ui::GridColumn c;
    c.field = QString::fromLatin1(kColunas[i].campo);
    c.title = (i == idx ? u">>"_s : QString()) + QString::fromUtf8(kColunas[i].titulo);
    c.width = kColunas[i].largura;
    colunas << c;
  }
  ui_->DBGrid1->setColumns(colunas);
  QFont normal = ui_->DBGrid1->view()->horizontalHeader()->font();
  normal.setBold(false);
  ui_->DBGrid1->view()->horizontalHeader()->setFont(normal);
  ui_->GroupBox1->setTitle(u"F6 | Localizar <<"_s + QString::fromUtf8(kColunas[idx].titulo) + u">>"_s);
  // The code column takes digits only.
  ui_->edtLoc->setValidator(idx == 0 ? new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), ui_->edtLoc)
                                     : nullptr);
  const QSignalBlocker bloqueio(ui_->edtLoc);
  ui_->edtLoc->clear();
  ui_->edtLoc->setFocus();
  Consulta();
}

void TfrmVendedor::Consulta() {
  db::Query &q = *qryVendedor_;
  const QString texto = ui_->edtLoc->text().trimmed();
  QString filtro;
  if (!texto.isEmpty()) {
    if (idx == 0)
      filtro = u" AND CODIGO = :LOC"_s;
    else if (idx == 1)
      filtro = u" AND NOME LIKE :LOC"_s;
  }
  QString ordem;
  if (idx == 0)
    ordem = u" ORDER BY CODIGO"_s + vOrdem;
  else if (idx == 1)
    ordem = u" ORDER BY NOME"_s + vOrdem;
  q.Close();
  q.SetSQL(u"SELECT * FROM VENDEDORES WHERE EMPRESA = :ID /*where*/"_s);
  // Only fixed column names reach the statement; the typed text is a bound value.
  q.SetMacro(u"where"_s, filtro + ordem);
  q.ParamByName(u"ID"_s).SetAsInteger(empresaAtual());
  if (!filtro.isEmpty()) {
    if (idx == 0)
      q.ParamByName(u"LOC"_s).SetAsInt64(texto.toLongLong());
    else
      q.ParamByName(u"LOC"_s).SetAsString(texto + u"%"_s);
  }
  q.Open();
}

void TfrmVendedor::cxNovoClick() {
  if (!ui_->cxNovo->isVisible()) return;
  db::Query &q = *qryVendedor_;
  if (!q.Active()) Consulta();
  mostraPagina(PaginaCadastro);
  q.Append();
  q.FieldByName(u"CODIGO"_s).SetAsInteger(Dados->Numerador(u"VENDEDORES"_s, u"CODIGO"_s, u"N"_s, QString(), QString()));
  q.FieldByName(u"ATIVO"_s).SetAsString(u"S"_s);
  q.FieldByName(u"CMA"_s).SetAsCurrency(Currency(0));
  q.FieldByName(u"CMP"_s).SetAsCurrency(Currency(0));
  q.FieldByName(u"EMPRESA"_s).SetAsInteger(empresaAtual());
  ui_->NOME->setFocus();
}

void TfrmVendedor::cxAlterarClick() {
  if (!ui_->cxAlterar->isVisible()) return;
  db::Query &q = *qryVendedor_;
  if (!q.Active() || q.IsEmpty()) return;
  mostraPagina(PaginaCadastro);
  q.Edit();
  ui_->NOME->setFocus();
}

void TfrmVendedor::cxGravarClick() {
  db::Query &q = *qryVendedor_;
  if (q.State() != db::DatasetState::Edit && q.State() != db::DatasetState::Insert) return;
  // Leaving the field being typed hands its text to the row.
  ui_->CODIGO->setFocus();
  dsVendedor_->updateRecord();
  if (q.FieldByName(u"NOME"_s).AsString().trimmed().isEmpty()) {
    ui::warning(u"Digite o Nome!"_s);
    ui_->NOME->setFocus();
    return;
  }
  const int codigo = q.FieldByName(u"CODIGO"_s).AsInteger();
  q.Post();
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  mostraPagina(PaginaLista);
  q.Locate(u"CODIGO"_s, qint64(codigo));
  ui_->edtLoc->setFocus();
}

void TfrmVendedor::cxSairClick() {
  db::Query &q = *qryVendedor_;
  if (q.State() == db::DatasetState::Edit || q.State() == db::DatasetState::Insert) q.Cancel();
  mostraPagina(PaginaLista);
  ui_->edtLoc->setFocus();
}

void TfrmVendedor::cxImprimirClick() {
  ui_->cxImprimir->setEnabled(false);
  struct Reabilita {
    QPushButton *b;
    ~Reabilita() { b->setEnabled(true); }
  } reabilita{ui_->cxImprimir};
  db::Query &q = *qryVendedor_;
  if (!q.Active() || q.IsEmpty()) {
    ui::information(u"Informações não encontradas!"_s);
    return;
  }
  report::Report rel = report::Report::load(u"RelVendedores"_s);
  report::QueryDataSource vendedores(q);
  report::QueryDataSource empresa(*Dados->qryEmpresa);
  rel.setDataSource(u"frxDBVendedor"_s, &vendedores);
  db::Query &e = *Dados->qryEmpresa;
  const bool temEmpresa = e.Active() && !e.IsEmpty();
  rel.setVariable(u"EMPRESA_RAZAO"_s, temEmpresa ? e.FieldByName(u"RAZAO"_s).AsString() : QString());
  rel.setVariable(u"EMPRESA_FANTASIA"_s, temEmpresa ? e.FieldByName(u"FANTASIA"_s).AsString() : QString());
  const int codigo = q.FieldByName(u"CODIGO"_s).AsInteger();
  const report::Document doc = rel.prepare();
  q.Locate(u"CODIGO"_s, qint64(codigo));
  ExibirRelatorio()(doc);
}

void TfrmVendedor::Excluir() {
  db::Query &q = *qryVendedor_;
  if (!q.Active() || q.IsEmpty()) return;
  if (!ui::confirmation(u"Tem certeza que deseja excluir esse registro?"_s, u"Exclusão de Registro?"_s)) return;
  Dados->vAutorizar = false;
  AutorizarSupervisor()();
  if (!Dados->vAutorizar) return;
  try {
    q.Delete();
    if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  } catch (const std::exception &e) {
    if (Dados->Conexao->InTransaction()) Dados->Conexao->Rollback();
    Consulta();
    ui::errorWithDetails(u"Não foi possível excluir o vendedor!\n"_s, QString::fromUtf8(e.what()));
  }
}

bool TfrmVendedor::previewKey(QObject *receiver, QKeyEvent *event) {
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool naLista = ui_->pgc->currentIndex() == PaginaLista;
  if (mods == Qt::NoModifier && naLista) {
    switch (event->key()) {
    case Qt::Key_F6:
      ui_->edtLoc->setFocus();
      return true;
    case Qt::Key_Delete:
      Excluir();
      return true;
    case Qt::Key_Escape:
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (receiver == ui_->edtLoc && qryVendedor_->Active()) {
        if (event->key() == Qt::Key_Up)
          qryVendedor_->Prior();
        else
          qryVendedor_->Next();
        return true;
      }
      break;
    default:
      break;
    }
  }
  if (!naLista && mods == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      receiver != ui_->cxGravar && receiver != ui_->cxSair) {
    focusNextChild();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}
