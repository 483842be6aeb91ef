#include "parplanoconta.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parplanoconta.h"

using namespace Qt::StringLiterals;

namespace {

const char *const SqlResumido =
    "SELECT PL.CODIGO, PL.DESCRICAO AS PLANO, PL.CONTA_COMPLETA, CAST(SUM(CX.ENTRADA) AS NUMERIC(18,2)) AS ENTRADA, "
    "CAST(SUM(CX.SAIDA) AS NUMERIC(18,2)) AS SAIDA FROM PLANO PL LEFT JOIN CAIXA CX ON CX.FKPLANO = PL.CODIGO "
    "WHERE CX.EMISSAO BETWEEN :DATA1 AND :DATA2 /*where*/ "
    "GROUP BY PL.CODIGO, PL.DESCRICAO, PL.CONTA_COMPLETA ORDER BY PL.DESCRICAO";
const char *const SqlDetalhado =
    "SELECT CX.CODIGO, CX.DOC, CX.EMISSAO, PL.DESCRICAO AS PLANO, PL.CONTA_COMPLETA, CX.HISTORICO, CX.ENTRADA, CX.SAIDA "
    "FROM CAIXA CX LEFT JOIN PLANO PL ON PL.CODIGO = CX.FKPLANO WHERE CX.EMISSAO BETWEEN :DATA1 AND :DATA2 /*where*/ "
    "ORDER BY PL.DESCRICAO, CX.EMISSAO, CX.CODIGO";

} // namespace

TfrmParPlanoConta::TfrmParPlanoConta(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParPlanoConta>()),
      qryPlano_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO > 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  PreencheListaIrrestrita(ui_->cbPlano, *Dados->Conexao,
                          u"SELECT CODIGO, DESCRICAO FROM PLANO WHERE CODIGO > 0 ORDER BY DESCRICAO"_s,
                          u"<Todos os planos de contas >"_s);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParPlanoConta::~TfrmParPlanoConta() = default;

void TfrmParPlanoConta::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  ui_->cbEmpresa->setCurrentIndex(0);
  ui_->cbPlano->setCurrentIndex(0);
  const QDate hoje = QDate::currentDate();
  ui_->MaskInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  ui_->MaskFim->setDate(hoje);
}

QString TfrmParPlanoConta::Parametro() const {
  return u"Empresa:"_s + ui_->cbEmpresa->currentText() + u" | Periodo de :"_s + DTIni.toString(u"dd/MM/yyyy"_s) +
         u" até "_s + DTFim.toString(u"dd/MM/yyyy"_s);
}

void TfrmParPlanoConta::btnImpClick() {
  const bool detalhado = ui_->cbTipo->currentIndex() == 1;
  // Codes come from the lists (integers).
  QString filtro;
  if (const int e = CodigoEscolhido(ui_->cbEmpresa)) filtro += u" and cx.empresa="_s + QString::number(e);
  if (const int p = CodigoEscolhido(ui_->cbPlano)) filtro += u" and cx.FKPLANO="_s + QString::number(p);
  const bool periodo = ui_->chkPeriodo->isChecked();
  DTIni = periodo ? ui_->MaskInicio->date() : QDate(1900, 1, 1);
  DTFim = periodo ? ui_->MaskFim->date() : QDate(9999, 12, 1);
  db::Query &q = *qryPlano_;
  q.Close();
  // Every print starts again from the statement as written.
  q.SetSQL(QString::fromLatin1(detalhado ? SqlDetalhado : SqlResumido).replace(u"/*where*/"_s, filtro));
  q.ParamByName(u"DATA1"_s).SetAsDate(DTIni);
  q.ParamByName(u"DATA2"_s).SetAsDate(DTFim);
  q.Open();
  report::Report rel = report::Report::load(detalhado ? u"RelFinanceiroPlanoD"_s : u"RelFinanceiroPlanoR"_s);
  report::QueryDataSource plano(q);
  rel.setDataSource(detalhado ? u"frxPlanoD"_s : u"frxPlanoR"_s, &plano);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
