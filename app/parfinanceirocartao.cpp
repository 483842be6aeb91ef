#include "parfinanceirocartao.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parfinanceirocartao.h"

using namespace Qt::StringLiterals;

TfrmParFinanceiroCartao::TfrmParFinanceiroCartao(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParFinanceiroCartao>()),
      qryCartao_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  ui_->cbLocal->setCurrentIndex(0);
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO > 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParFinanceiroCartao::~TfrmParFinanceiroCartao() = default;

void TfrmParFinanceiroCartao::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  ui_->cbEmpresa->setCurrentIndex(0);
  const QDate hoje = QDate::currentDate();
  ui_->MaskInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  ui_->MaskFim->setDate(hoje);
}

QString TfrmParFinanceiroCartao::Parametro() const {
  return u"Empresa:"_s + ui_->cbEmpresa->currentText() + u" | Periodo de :"_s + DTIni.toString(u"dd/MM/yyyy"_s) +
         u" até "_s + DTFim.toString(u"dd/MM/yyyy"_s);
}

void TfrmParFinanceiroCartao::btnImpClick() {
  const int empresa = CodigoEscolhido(ui_->cbEmpresa);
  if (ui_->cbLocal->currentIndex() == 0) {
    vSql = u"SELECT CX.CODIGO, CX.EMISSAO, CX.EMISSAO AS DATA_CREDITO, CX.HISTORICO, "
           "CAST(CX.ENTRADA AS DOUBLE PRECISION) AS ENTRADA FROM CAIXA CX "
           "WHERE CX.EMISSAO BETWEEN :DATA1 AND :DATA2 AND CX.ECARTAO IN ('S', 'C', 'D') AND CX.ENTRADA > 0"_s;
    if (empresa) vSql += u" and cx.empresa="_s + QString::number(empresa);
    vSql += u" ORDER BY CX.EMISSAO"_s;
  } else {
    vSql = u"SELECT CR.CODIGO, CR.DATA AS EMISSAO, CR.DTVENCIMENTO AS DATA_CREDITO, CR.HISTORICO, "
           "CAST(CR.VALOR AS DOUBLE PRECISION) AS ENTRADA FROM CRECEBER CR "
           "WHERE CR.DATA BETWEEN :DATA1 AND :DATA2 AND CR.TIPO IN ('R') AND CR.VALOR > 0"_s;
    if (empresa) vSql += u" and cr.fkempresa="_s + QString::number(empresa);
    vSql += u" ORDER BY CR.DATA"_s;
  }
  const bool periodo = ui_->chkPeriodo->isChecked();
  DTIni = periodo ? ui_->MaskInicio->date() : QDate(1900, 1, 1);
  DTFim = periodo ? ui_->MaskFim->date() : QDate(9999, 12, 1);
  db::Query &q = *qryCartao_;
  q.Close();
  q.SetSQL(vSql);
  q.ParamByName(u"DATA1"_s).SetAsDate(DTIni);
  q.ParamByName(u"DATA2"_s).SetAsDate(DTFim);
  q.Open();
  report::Report rel = report::Report::load(u"RelFinanceiroCartao"_s);
  report::QueryDataSource cartao(q);
  rel.setDataSource(u"frxCartao"_s, &cartao);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
