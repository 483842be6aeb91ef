#include "parcaixa.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parcaixa.h"

using namespace Qt::StringLiterals;

TfrmParCaixa::TfrmParCaixa(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParCaixa>()),
      qryCaixa_(std::make_unique<db::Query>(*Dados->Conexao)), qrySaldo_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PreencheListaIrrestrita(ui_->cbConta, *Dados->Conexao,
                          u"SELECT CODIGO, DESCRICAO FROM CONTAS WHERE CODIGO > 0 AND TIPO <> 'S' ORDER BY DESCRICAO"_s,
                          u"<todas as contas>"_s);
  PreencheListaIrrestrita(ui_->cbPlano, *Dados->Conexao,
                          u"SELECT CODIGO, DESCRICAO FROM PLANO WHERE CODIGO > 0 ORDER BY DESCRICAO"_s,
                          u"<todas os plano de contas>"_s);
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO > 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParCaixa::~TfrmParCaixa() = default;

void TfrmParCaixa::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  ui_->cbConta->setCurrentIndex(0);
  ui_->cbPlano->setCurrentIndex(0);
  ui_->cbEmpresa->setCurrentIndex(0);
  const QDate hoje = QDate::currentDate();
  ui_->MaskInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  ui_->MaskFim->setDate(hoje);
}

QString TfrmParCaixa::Parametro() const {
  if (ui_->chkPeriodo->isChecked())
    return u"PERÍODO DE "_s + ui_->MaskInicio->date().toString(u"dd/MM/yyyy"_s) + u" ATÉ "_s +
           ui_->MaskFim->date().toString(u"dd/MM/yyyy"_s);
  if (const int e = CodigoEscolhido(ui_->cbEmpresa)) return u"EMPRESA:"_s + QString::number(e);
  if (const int c = CodigoEscolhido(ui_->cbConta)) return u"CONTA:"_s + QString::number(c);
  if (const int p = CodigoEscolhido(ui_->cbPlano)) return u"PLANO:"_s + QString::number(p);
  return u"<Todos>"_s;
}

void TfrmParCaixa::btnImpClick() {
  // 1. Codes come from the lists (integers).
  QString filtro;
  if (const int c = CodigoEscolhido(ui_->cbConta)) filtro += u" AND (LC.FKCONTA=%1)"_s.arg(c);
  if (const int p = CodigoEscolhido(ui_->cbPlano)) filtro += u" AND (LC.FKPLANO=%1)"_s.arg(p);
  if (const int e = CodigoEscolhido(ui_->cbEmpresa)) filtro += u" AND (LC.EMPRESA=%1)"_s.arg(e);
  // 2.
  const bool periodo = ui_->chkPeriodo->isChecked();
  const QDate inicio = periodo ? ui_->MaskInicio->date() : QDate(1000, 1, 1);
  const QDate fim = periodo ? ui_->MaskFim->date() : QDate(9999, 12, 1);
  // 3. Till accounts are left out of the movement.
  db::Query &q = *qryCaixa_;
  q.Close();
  q.SetSQL(u"SELECT LC.*, PL.DESCRICAO AS VIRTUAL_PLANO, CT.DESCRICAO AS VIRTUAL_CONTA, CT2.DESCRICAO AS VIRTUAL_CONTA2 "
           "FROM CAIXA LC LEFT JOIN PLANO PL ON PL.CODIGO = LC.FKPLANO "
           "LEFT JOIN CONTAS CT ON CT.CODIGO = LC.FKCONTA LEFT JOIN CONTAS CT2 ON CT2.CODIGO = LC.FK_CONTA1 "
           "WHERE LC.EMISSAO BETWEEN :DATA1 AND :DATA2 AND CT.TIPO <> 'S' /*where*/"_s);
  q.SetMacro(u"where"_s, filtro + u" ORDER BY LC.EMISSAO, LC.CODIGO"_s);
  q.ParamByName(u"DATA1"_s).SetAsDate(inicio);
  q.ParamByName(u"DATA2"_s).SetAsDate(fim);
  q.Open();
  // 4. The balance before the period.
  db::Query &s = *qrySaldo_;
  s.Close();
  s.SetSQL(u"SELECT COALESCE(SUM(LC.ENTRADA - LC.SAIDA), 0) AS SALDO FROM CAIXA LC WHERE LC.EMISSAO < :DATA1 /*where*/"_s);
  s.SetMacro(u"where"_s, filtro);
  s.ParamByName(u"DATA1"_s).SetAsDate(inicio);
  s.Open();
  const Currency anterior = s.FieldByName(u"SALDO"_s).AsCurrency();
  s.Close();
  // 5.
  Currency entradas, saidas;
  for (q.First(); !q.Eof(); q.Next()) {
    entradas += q.FieldByName(u"ENTRADA"_s).AsCurrency();
    saidas += q.FieldByName(u"SAIDA"_s).AsCurrency();
  }
  q.First();
  vSaldoMes = q.IsEmpty() ? Currency(0) : anterior + entradas - saidas;
  // 6.
  report::Report rel = report::Report::load(u"RelCaixa"_s);
  report::QueryDataSource caixa(q);
  report::ListDataSource saldo({u"SALDO"_s});
  saldo.AppendRow({anterior});
  rel.setDataSource(u"frxDBCaixa"_s, &caixa);
  rel.setDataSource(u"frxDBSaldo"_s, &saldo);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  rel.setVariable(u"SALDO"_s, vSaldoMes);
  rel.setVariable(u"TENTRADA"_s, entradas);
  rel.setVariable(u"TSAIDA"_s, saidas);
  ExibirRelatorio()(rel.prepare());
}
