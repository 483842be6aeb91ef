#include "parbalanco.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parbalanco.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Accounts with a positive balance count as assets, the others as
// liabilities (their balance, zero or negative, under SAIDA).
const char *const SqlBalanco = R"(SELECT CAST('CAIXA E BANCOS' AS VARCHAR(30)) AS CONTA, CURRENT_DATE AS DATA,
       CAST(CT.DESCRICAO AS VARCHAR(300)) AS NOME, CAST(SUM(CX.ENTRADA - CX.SAIDA) AS NUMERIC(18,2)) AS ENTRADA,
       CAST(0 AS NUMERIC(18,2)) AS SAIDA
FROM CAIXA CX JOIN CONTAS CT ON CT.CODIGO = CX.FKCONTA
WHERE CT.TIPO <> 'S' AND CX.EMISSAO <= :DATA2A AND CX.EMPRESA BETWEEN :ID1A AND :ID2A
GROUP BY CT.DESCRICAO HAVING SUM(CX.ENTRADA - CX.SAIDA) > 0
UNION ALL
SELECT CAST('CAIXA E BANCOS' AS VARCHAR(30)), CURRENT_DATE, CAST(CT.DESCRICAO AS VARCHAR(300)), CAST(0 AS NUMERIC(18,2)),
       CAST(SUM(CX.ENTRADA - CX.SAIDA) AS NUMERIC(18,2))
FROM CAIXA CX JOIN CONTAS CT ON CT.CODIGO = CX.FKCONTA
WHERE CT.TIPO <> 'S' AND CX.EMISSAO <= :DATA2B AND CX.EMPRESA BETWEEN :ID1B AND :ID2B
GROUP BY CT.DESCRICAO HAVING SUM(CX.ENTRADA - CX.SAIDA) <= 0
UNION ALL
SELECT CAST('CONTAS À RECEBER' AS VARCHAR(30)), CR.DTVENCIMENTO,
       CAST(COALESCE(CR.HISTORICO, '') || '-' || COALESCE(P.FANTASIA, '') AS VARCHAR(300)), CR.VL_RESTANTE,
       CAST(0 AS NUMERIC(18,2))
FROM CRECEBER CR LEFT JOIN PESSOA P ON P.CODIGO = CR.FKCLIENTE
WHERE CR.DTVENCIMENTO BETWEEN :DATA1C AND :DATA2C AND COALESCE(CR.SITUACAO, '') <> 'T'
  AND CR.FKEMPRESA BETWEEN :ID1C AND :ID2C
UNION ALL
SELECT CAST('CONTAS À PAGAR' AS VARCHAR(30)), CP.DTVENCIMENTO,
       CAST(COALESCE(CP.HISTORICO, '') || '-' || COALESCE(P.FANTASIA, '') AS VARCHAR(300)), CAST(0 AS NUMERIC(18,2)),
       CP.VL_RESTANTE
FROM CPAGAR CP LEFT JOIN PESSOA P ON P.CODIGO = CP.FKFORNECE
WHERE CP.DTVENCIMENTO BETWEEN :DATA1D AND :DATA2D AND COALESCE(CP.SITUACAO, '') <> 'T'
  AND CP.FKEMPRESA BETWEEN :ID1D AND :ID2D
ORDER BY 1, 2)";

} // namespace

TfrmParBalanco::TfrmParBalanco(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParBalanco>()),
      qryBalanco_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  const QDate hoje = QDate::currentDate();
  ui_->MaskInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  ui_->Maskfim->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO > 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParBalanco::~TfrmParBalanco() = default;

QString TfrmParBalanco::Parametro() const {
  return u"PERÍODO DE :"_s + ui_->MaskInicio->date().toString(u"dd/MM/yyyy"_s) + u"ATÉ: "_s +
         ui_->Maskfim->date().toString(u"dd/MM/yyyy"_s) + u" | EMPRESA:"_s + ui_->cbEmpresa->currentText();
}

void TfrmParBalanco::btnImpClick() {
  // No company chosen covers every company code, as the financial summary does.
  const int empresa = CodigoEscolhido(ui_->cbEmpresa);
  const int id1 = empresa ? empresa : std::numeric_limits<int>::min();
  const int id2 = empresa ? empresa : std::numeric_limits<int>::max();
  db::Query &q = *qryBalanco_;
  q.Close();
  q.SetSQL(QString::fromUtf8(SqlBalanco));
  for (const char *s : {"A", "B", "C", "D"}) {
    const QString sufixo = QString::fromLatin1(s);
    if (sufixo == u"C" || sufixo == u"D") q.ParamByName(u"DATA1"_s + sufixo).SetAsDate(ui_->MaskInicio->date());
    q.ParamByName(u"DATA2"_s + sufixo).SetAsDate(ui_->Maskfim->date());
    q.ParamByName(u"ID1"_s + sufixo).SetAsInteger(id1);
    q.ParamByName(u"ID2"_s + sufixo).SetAsInteger(id2);
  }
  q.Open();
  report::Report rel = report::Report::load(u"RelBalancoFi"_s);
  report::QueryDataSource balanco(q);
  rel.setDataSource(u"frxDBBalanco"_s, &balanco);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
