#include "parfinanceiro.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parfinanceiro.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const char *const SqlResumo = R"(SELECT CONTA, COALESCE(ENTRADA, 0) AS ENTRADA, COALESCE(SAIDA, 0) AS SAIDA,
       COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0) AS SALDO
FROM (SELECT CAST(CT.DESCRICAO AS VARCHAR(60)) AS CONTA, CAST(SUM(CX.ENTRADA) AS NUMERIC(18,2)) AS ENTRADA,
             CAST(SUM(CX.SAIDA) AS NUMERIC(18,2)) AS SAIDA
      FROM CAIXA CX JOIN CONTAS CT ON CT.CODIGO = CX.FKCONTA
      WHERE CX.EMISSAO <= :DATA1 AND CX.EMPRESA BETWEEN :ID1A AND :ID2A AND CT.TIPO IN ('X', 'B', 'C')
      GROUP BY CT.DESCRICAO
      UNION ALL
      SELECT CAST('CONTAS A RECEBER' AS VARCHAR(60)), CAST(SUM(CR.VL_RESTANTE) AS NUMERIC(18,2)), CAST(0 AS NUMERIC(18,2))
      FROM CRECEBER CR WHERE CR.DTVENCIMENTO <= :DATA2 AND CR.FKEMPRESA BETWEEN :ID1B AND :ID2B
      UNION ALL
      SELECT CAST('CONTAS A PAGAR' AS VARCHAR(60)), CAST(0 AS NUMERIC(18,2)), CAST(SUM(CP.VL_RESTANTE) AS NUMERIC(18,2))
      FROM CPAGAR CP WHERE CP.DTVENCIMENTO <= :DATA3 AND CP.FKEMPRESA BETWEEN :ID1C AND :ID2C) X)";

} // namespace

TfrmParFinanceiro::TfrmParFinanceiro(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParFinanceiro>()),
      qryFinanceiro_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  ui_->MaskInicio->setDate(QDate::currentDate());
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO > 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParFinanceiro::~TfrmParFinanceiro() = default;

QString TfrmParFinanceiro::Parametro() const {
  return u"DATA:"_s + ui_->MaskInicio->date().toString(u"dd/MM/yyyy"_s) + u" | EMPRESA:"_s + ui_->cbEmpresa->currentText();
}

void TfrmParFinanceiro::btnImpClick() {
  // No company chosen covers every company code, not a fixed range of them.
  const int empresa = CodigoEscolhido(ui_->cbEmpresa);
  const int id1 = empresa ? empresa : std::numeric_limits<int>::min();
  const int id2 = empresa ? empresa : std::numeric_limits<int>::max();
  const QDate data = ui_->MaskInicio->date();
  db::Query &q = *qryFinanceiro_;
  q.Close();
  q.SetSQL(QString::fromUtf8(SqlResumo));
  for (const char *p : {"DATA1", "DATA2", "DATA3"})
    q.ParamByName(QString::fromLatin1(p)).SetAsDate(data);
  for (const char *p : {"ID1A", "ID1B", "ID1C"})
    q.ParamByName(QString::fromLatin1(p)).SetAsInteger(id1);
  for (const char *p : {"ID2A", "ID2B", "ID2C"})
    q.ParamByName(QString::fromLatin1(p)).SetAsInteger(id2);
  q.Open();
  report::Report rel = report::Report::load(u"RelFinanceiro"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(u"frxDBDiario"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
