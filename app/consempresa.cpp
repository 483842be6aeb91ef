#include "consempresa.h"

#include "empresa.h"

#include "core/dados.h"
#include "core/numerador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include "ui_consempresa.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct Coluna {
  const char *campo;
  const char *titulo;
  double largura; // share of the screen's width
  bool porParte;  // the search may find the text anywhere in it
};
const Coluna kColunas[] = {
    {"CODIGO", "Código", 0.06, false}, {"FANTASIA", "Fantasia", 0.27, true}, {"RAZAO", "Razão", 0.27, true},
    {"CIDADE", "Cidade", 0.18, true},  {"CNPJ", "CNPJ", 0.11, false},        {"IE", "IE", 0.11, false},
};

} // namespace

std::function<void(TfrmEmpresa &)> &TfrmConsEmpresa::MostrarEmpresa() {
  static std::function<void(TfrmEmpresa &)> mostrar = [](TfrmEmpresa &tela) { tela.showModal(); };
  return mostrar;
}

TfrmConsEmpresa::TfrmConsEmpresa(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmConsEmpresa>()),
      qryEmpresas_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  dtsEmpresas_ = new ui::DataSource(qryEmpresas_.get(), this);
  dtsEmpresas_->autoEdit = false;
  ui::bindControls(this, dtsEmpresas_);
  ui_->DBGrid1->setReadOnly(true);
  // Rows of odd record number one shade, the others another; the chosen row grey.
  ui_->DBGrid1->setRowColor([](const ui::GridRow &linha) {
    return linha.position() % 2 == 0 ? QColor(231, 236, 241) : QColor(245, 248, 250);
  });
  ui_->DBGrid1->view()->setStyleSheet(
      u"QTableView::item:selected { background: rgb(128, 128, 128); color: white; font-weight: bold; }"_s);

  // The rights of the logged-in user on this screen decide the buttons.
  Dados->Habilitacoes(Dados->aMenu.isEmpty() ? u"MnEmpresa"_s : Dados->aMenu, objectName());
  setActions({{u"cxNovo"_s, {}, [this] { cxNovoClick(); }, u"INCLUIR"_s},
              {u"cxAlterar"_s, {}, [this] { bbAlterarClick(); }, u"EDITAR"_s},
              {u"CxSair"_s, {}, [this] { close(); }, {}}});

  connect(ui_->DBGrid1->view()->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &TfrmConsEmpresa::DBGrid1TitleClick);
  connect(ui_->DBGrid1->view(), &QTableView::doubleClicked, this, [this] {
    if (ui_->cxAlterar->isVisible()) bbAlterarClick();
  });
  connect(ui_->edtLoc, &QLineEdit::textChanged, this, [this] { Consulta(); });
  DBGrid1TitleClick(0);
}

TfrmConsEmpresa::~TfrmConsEmpresa() {
  // The grid and the data source outlive the query they show (they go with the
  // widget), so they let go of it first.
  ui_->DBGrid1->setDataSource(nullptr);
  dtsEmpresas_->setDataSet(nullptr);
}

void TfrmConsEmpresa::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  FormShow();
}

void TfrmConsEmpresa::FormShow() {
  if (Dados->qryConfig->Active()) {
    Dados->qryConfig->Close();
    Dados->qryConfig->Open();
  }
  AjustaColunas();
  DBGrid1TitleClick(0);
}

// The columns share the grid's whole width (the screen's, where the list
// fills the main window) so that no column runs off it.
void TfrmConsEmpresa::AjustaColunas() {
  const int largura = ui_->DBGrid1->view()->viewport()->width();
  for (int i = 0; i < 6; ++i)
    ui_->DBGrid1->view()->setColumnWidth(i, int(std::floor(largura * kColunas[i].largura)));
}

void TfrmConsEmpresa::resizeEvent(QResizeEvent *event) {
  ui::Form::resizeEvent(event);
  AjustaColunas();
}

void TfrmConsEmpresa::DBGrid1TitleClick(int coluna) {
  if (coluna < 0 || coluna >= 6) return;
  idx = coluna;
  QList<ui::GridColumn> colunas;
  for (int i = 0; i < 6; ++i) {
    ui::GridColumn c;
    c.field = QString::fromLatin1(kColunas[i].campo);
    c.title = (i == idx ? u">>"_s : QString()) + QString::fromUtf8(kColunas[i].titulo);
    c.width = ui_->DBGrid1->view()->columnWidth(i);
    colunas << c;
  }
  ui_->DBGrid1->setColumns(colunas);
  ui_->GroupBox1->setTitle(u"F5 | Localizar <<"_s + QString::fromUtf8(kColunas[idx].titulo) + u">>"_s);
  // The code column takes digits only.
  ui_->edtLoc->setValidator(idx == 0 ? new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), ui_->edtLoc)
                                     : nullptr);
  if (idx == 0 && !ui_->edtLoc->hasAcceptableInput()) ui_->edtLoc->clear();
  ui_->edtLoc->setFocus();
  Consulta();
}

void TfrmConsEmpresa::Consulta() {
  db::Query &q = *qryEmpresas_;
  const bool porParte = Dados->qryEmpresa->Active() && !Dados->qryEmpresa->IsEmpty() &&
                        Dados->qryEmpresa->FieldByName(u"PESQUISA_POR_PARTE"_s).AsString() == u"S";
  const Coluna &c = kColunas[idx];
  const QString campo = QString::fromLatin1(c.campo);
  const QString texto = ui_->edtLoc->text().trimmed();
  QString filtro;
  if (!texto.isEmpty()) filtro = idx == 0 ? u" AND CODIGO = :LOC"_s : u" AND %1 LIKE :LOC"_s.arg(campo);
  vSql = u"SELECT * FROM EMPRESA WHERE CODIGO > 0 /*where*/"_s;
  q.Close();
  q.SetSQL(vSql);
  // Only the fixed column name and the marker of the typed value reach the statement.
  q.SetMacro(u"where"_s, filtro + u" ORDER BY "_s + campo);
  if (!texto.isEmpty()) {
    if (idx == 0)
      q.ParamByName(u"LOC"_s).SetAsInt64(texto.toLongLong());
    else
      q.ParamByName(u"LOC"_s).SetAsString((porParte && c.porParte ? u"%"_s : QString()) + texto + u"%"_s);
  }
  q.Open();
}

void TfrmConsEmpresa::cxNovoClick() {
  ui_->cxNovo->setEnabled(false);
  try {
    TfrmEmpresa tela;
    tela.qryEmpresa->Close();
    tela.qryEmpresa->ParamByName(u"COD"_s).SetAsInteger(-1);
    tela.qryEmpresa->Open();
    tela.qryEmpresa->Append();
    tela.qryEmpresa->FieldByName(u"CODIGO"_s)
        .SetAsInteger(Numerador(*Dados->Conexao, u"EMPRESA"_s, u"CODIGO"_s, u"N"_s, QString(), QString()));
    MostrarEmpresa()(tela);
    QApplication::processEvents();
  } catch (...) {
    Consulta();
    ui_->cxNovo->setEnabled(true);
    ui_->edtLoc->setFocus();
    throw;
  }
  Consulta();
  ui_->cxNovo->setEnabled(true);
  ui_->edtLoc->setFocus();
}

void TfrmConsEmpresa::bbAlterarClick() {
  if (!qryEmpresas_->Active() || qryEmpresas_->IsEmpty()) {
    Consulta();
    ui_->edtLoc->setFocus();
    return;
  }
  ui_->cxAlterar->setEnabled(false);
  const int codigo = qryEmpresas_->FieldByName(u"CODIGO"_s).AsInteger();
  try {
    TfrmEmpresa tela;
    tela.qryEmpresa->Close();
    tela.qryEmpresa->ParamByName(u"COD"_s).SetAsInteger(codigo);
    tela.qryEmpresa->Open();
    tela.qryEmpresa->Edit();
    MostrarEmpresa()(tela);
    QApplication::processEvents();
  } catch (...) {
    Consulta();
    ui_->cxAlterar->setEnabled(true);
    ui_->edtLoc->setFocus();
    throw;
  }
  Consulta();
  qryEmpresas_->Locate(u"CODIGO"_s, qint64(codigo));
  ui_->cxAlterar->setEnabled(true);
  ui_->edtLoc->setFocus();
}

bool TfrmConsEmpresa::previewKey(QObject *receiver, QKeyEvent *event) {
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier && event->key() == Qt::Key_F5) {
    ui_->edtLoc->setFocus();
    return true;
  }
  if (receiver == ui_->edtLoc && mods == Qt::NoModifier &&
      (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && qryEmpresas_->Active()) {
    if (event->key() == Qt::Key_Up)
      qryEmpresas_->Prior();
    else
      qryEmpresas_->Next();
    return true;
  }
  return ui::Form::previewKey(receiver, event);
}
