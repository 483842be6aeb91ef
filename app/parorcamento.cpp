#include "parorcamento.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parorcamento.h"

using namespace Qt::StringLiterals;

namespace {

const char *const SqlOrcamento = R"(SELECT ORC.*, V.NOME AS VENDEDOR
FROM ORCAMENTO ORC
LEFT JOIN VENDEDORES V ON V.CODIGO = ORC.FKVENDEDOR
WHERE ORC.DATA BETWEEN :DATA1 AND :DATA2 /*where*/
ORDER BY ORC.DATA, ORC.CODIGO)";

} // namespace

TfrmParOrcamento::TfrmParOrcamento(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParOrcamento>()),
      qryOrcamento_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PreencheListaIrrestrita(ui_->cbVendedor, *Dados->Conexao, u"SELECT CODIGO, NOME FROM VENDEDORES ORDER BY NOME"_s,
                          u"<Todos os vendedores>"_s);
  PreencheListaIrrestrita(ui_->cbCliente, *Dados->Conexao,
                          u"SELECT CODIGO, RAZAO FROM PESSOA WHERE CLI = 'S' ORDER BY RAZAO"_s,
                          u"<todos os clientes>"_s);
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO >= 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  PeriodoDoMes(ui_->MaskInicio, ui_->MaskFim);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParOrcamento::~TfrmParOrcamento() = default;

QString TfrmParOrcamento::Parametro() const {
  QString p;
  // Every list holds a row, the unrestricted one included, so each is named.
  if (ui_->cbEmpresa->currentIndex() >= 0) p += u" EMPRESA:"_s + ui_->cbEmpresa->currentText();
  if (ui_->cbCliente->currentIndex() >= 0) p += u" CLIENTE:"_s + ui_->cbCliente->currentText();
  if (ui_->cbVendedor->currentIndex() >= 0) p += u" VENDEDOR:"_s + ui_->cbVendedor->currentText();
  if (ui_->chkPeriodo->isChecked())
    p += u" | PERÍODO DE:"_s + DataRel(ui_->MaskInicio->date()) + u" ATÉ "_s + DataRel(ui_->MaskFim->date());
  return p;
}

void TfrmParOrcamento::btnImpClick() {
  QString where;
  if (const int c = CodigoEscolhido(ui_->cbEmpresa)) where += u" AND (ORC.FKEMPRESA="_s + QString::number(c) + u")"_s;
  if (const int c = CodigoEscolhido(ui_->cbCliente)) where += u" AND (ORC.FK_CLIENTE="_s + QString::number(c) + u")"_s;
  if (const int c = CodigoEscolhido(ui_->cbVendedor)) where += u" AND (ORC.FKVENDEDOR="_s + QString::number(c) + u")"_s;
  const bool periodo = ui_->chkPeriodo->isChecked();
  db::Query &q = *qryOrcamento_;
  q.Close();
  q.SetSQL(QString::fromUtf8(SqlOrcamento));
  q.SetMacro(u"where"_s, where);
  q.ParamByName(u"DATA1"_s).SetAsDate(periodo ? ui_->MaskInicio->date() : QDate(100, 1, 1));
  q.ParamByName(u"DATA2"_s).SetAsDate(periodo ? ui_->MaskFim->date() : QDate(9999, 12, 31));
  q.Open();
  report::Report rel = report::Report::load(u"RelHistOrcamento"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(u"frxDBOrcamento"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
