#include "parfpg.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parfpg.h"

using namespace Qt::StringLiterals;

namespace {

const char *const SqlResumido = R"(SELECT FP.DESCRICAO, CAST(SUM(F.TOTAL) AS NUMERIC(18,2)) AS VALOR
FROM VENDAS_FPG F
JOIN VENDAS_MASTER VM ON VM.CODIGO = F.VENDAS_MASTER
LEFT JOIN FORMA_PAGAMENTO FP ON FP.CODIGO = F.ID_FORMA
WHERE F.SITUACAO = 'F' AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND F.TIPO <> 'T' AND F.TOTAL > 0 /*where*/
GROUP BY FP.DESCRICAO ORDER BY FP.DESCRICAO)";

const char *const SqlDetalhado = R"(SELECT FP.DESCRICAO, VM.CODIGO, VM.DATA_EMISSAO, CT.DESCRICAO AS CAIXA, U.LOGIN,
       F.TOTAL AS VALOR
FROM VENDAS_FPG F
JOIN VENDAS_MASTER VM ON VM.CODIGO = F.VENDAS_MASTER
LEFT JOIN FORMA_PAGAMENTO FP ON FP.CODIGO = F.ID_FORMA
LEFT JOIN CONTAS CT ON CT.CODIGO = VM.FK_CAIXA
LEFT JOIN USUARIOS U ON U.CODIGO = VM.FK_USUARIO
WHERE F.SITUACAO = 'F' AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND F.TIPO <> 'T' AND F.TOTAL > 0 /*where*/
ORDER BY FP.DESCRICAO, VM.CODIGO)";

} // namespace

TfrmParFPG::TfrmParFPG(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParFPG>()), qryFPG_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO >= 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  PeriodoDoMes(ui_->MaskInicio, ui_->MaskFim);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParFPG::~TfrmParFPG() = default;

void TfrmParFPG::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  ui_->cbEmpresa->setCurrentIndex(0);
}

QString TfrmParFPG::Parametro() const {
  // The pickers' dates are printed even when the period is not used.
  return u"Empresa:"_s + ui_->cbEmpresa->currentText() + u" | Periodo de :"_s + DataRel(ui_->MaskInicio->date()) +
         u" até"_s + DataRel(ui_->MaskFim->date());
}

void TfrmParFPG::btnImpClick() {
  const bool resumido = ui_->cbTipo->currentIndex() == 0;
  const int empresa = CodigoEscolhido(ui_->cbEmpresa);
  const bool periodo = ui_->chkPeriodo->isChecked();
  db::Query &q = *qryFPG_;
  q.Close();
  q.SetSQL(QString::fromUtf8(resumido ? SqlResumido : SqlDetalhado));
  q.SetMacro(u"where"_s, empresa ? u" and vm.fkempresa="_s + QString::number(empresa) : QString());
  q.ParamByName(u"DATA1"_s).SetAsDate(periodo ? ui_->MaskInicio->date() : QDate(1900, 1, 1));
  q.ParamByName(u"DATA2"_s).SetAsDate(periodo ? ui_->MaskFim->date() : QDate(9999, 12, 1));
  q.Open();
  report::Report rel = report::Report::load(resumido ? u"RelVendasFpg"_s : u"RelVendasFPGD"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(resumido ? u"frxDBFPG"_s : u"frxDBFPGD"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
