#include "historicovendaproduto_vdd.h"
#include "historicovendaproduto_cliente.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"
#include "seletorproduto.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include <QApplication>

#include "historicovendaproduto_cliente.h"
#include "ui_historicovendaproduto_vdd.h"

using namespace Qt::StringLiterals;

TfrmHistoricoVendaProduto_VDD::TfrmHistoricoVendaProduto_VDD(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmHistoricoVendaProduto_VDD>()),
      qry_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PeriodoDoMes(ui_->MaskInicio, ui_->MaskFim);
  PreencheListaIrrestrita(ui_->cbCliente, *Dados->Conexao, u"SELECT CODIGO, RAZAO FROM PESSOA ORDER BY TRIM(RAZAO)"_s,
                          u"  <Todos os Clientes>"_s);
  PreencheListaIrrestrita(ui_->cbGrupo, *Dados->Conexao,
                          u"SELECT CODIGO, DESCRICAO FROM GRUPO ORDER BY TRIM(DESCRICAO)"_s, u"  <Todos os Grupos>"_s);
  PreencheListaIrrestrita(ui_->cbVendedor, *Dados->Conexao,
                          u"SELECT CODIGO, NOME FROM VENDEDORES ORDER BY TRIM(NOME)"_s, u"   <Todos os Vendedores>"_s);
  seletor_ = new TSeletorProduto(ui_->cbCodigo, ui_->cbRef, ui_->cbProduto, *Dados->Conexao, u"  <Todos>"_s, this);
  ui_->cbTipo->setCurrentIndex(0);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmHistoricoVendaProduto_VDD::~TfrmHistoricoVendaProduto_VDD() = default;

QString TfrmHistoricoVendaProduto_VDD::Parametro() const {
  QString p;
  if (CodigoEscolhido(ui_->cbCliente)) p += u"CLIENTE:"_s + ui_->cbCliente->currentText();
  if (ui_->chkPeriodo->isChecked())
    p += u" PERÍODO DE:"_s + DataRel(ui_->MaskInicio->date()) + u" ATÉ "_s + DataRel(ui_->MaskFim->date());
  return p.isEmpty() ? u"<Todos>"_s : p;
}

void TfrmHistoricoVendaProduto_VDD::btnImpClick() {
  // A code or reference still being typed is taken over before reading the choice.
  QWidget *foco = QApplication::focusWidget();
  ui_->MaskInicio->setFocus();
  if (foco && (foco == ui_->cbCodigo || ui_->cbCodigo->isAncestorOf(foco)))
    seletor_->cbCodigoExit();
  else if (foco && (foco == ui_->cbRef || ui_->cbRef->isAncestorOf(foco)))
    seletor_->cbRefExit();
  const bool resumido = ui_->cbTipo->currentText() == u"Resumido";
  const bool periodo = ui_->chkPeriodo->isChecked();
  auto codigo = [](int c) { return c ? QString::number(c) : u"%"_s; };
  db::Query &q = *qry_;
  q.Close();
  q.SetSQL(SqlHistoricoVendaProduto(true, resumido));
  q.ParamByName(u"DATA1"_s).SetAsDate(periodo ? ui_->MaskInicio->date() : QDate(1000, 1, 1));
  q.ParamByName(u"DATA2"_s).SetAsDate(periodo ? ui_->MaskFim->date() : QDate(9999, 12, 31));
  q.ParamByName(u"RAZAO"_s).SetAsString(codigo(CodigoEscolhido(ui_->cbCliente)));
  q.ParamByName(u"GRUPO"_s).SetAsString(codigo(CodigoEscolhido(ui_->cbGrupo)));
  q.ParamByName(u"VENDEDOR"_s).SetAsString(codigo(CodigoEscolhido(ui_->cbVendedor)));
  q.ParamByName(u"PRODUTO"_s).SetAsString(codigo(seletor_->Produto()));
  q.Open();
  report::Report rel =
      report::Report::load(resumido ? u"RelHistoricoVendaProdutoVddR"_s : u"RelHistoricoVendaProdutoVdd"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(resumido ? u"frxDBHistoricoR"_s : u"frxDBHistorico"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
