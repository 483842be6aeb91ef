#include "parcsosn_cfop.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parcsosn_cfop.h"

using namespace Qt::StringLiterals;

namespace {

// One branch per code kind and document; consumer receipts count the items'
// total, NF-e the items' operation value.
QString ramo(const char *tipo, const char *coluna, bool nfe) {
  const QString t = QString::fromLatin1(tipo), c = QString::fromLatin1(coluna);
  if (nfe)
    return u"SELECT CAST('"_s + t + u"' AS VARCHAR(5)) AS TIPO, CAST(ND."_s + c +
           u" AS VARCHAR(5)) AS CFOP, ND.VL_OPERACAO AS TOTAL FROM NFE_DETALHE ND "
           "JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE WHERE NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
           "AND NM.FKEMPRESA = :EMPRESA AND NM.SITUACAO IN ('2')"_s;
  return u"SELECT CAST('"_s + t + u"' AS VARCHAR(5)), CAST(ND."_s + c +
         u" AS VARCHAR(5)), ND.TOTAL FROM NFCE_DETALHE ND "
         "JOIN NFCE_MASTER NM ON NM.CODIGO = ND.FKVENDA WHERE NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
         "AND NM.FKEMPRESA = :EMPRESA AND NM.SITUACAO IN ('T')"_s;
}

QString sqlCfop() {
  QStringList ramos;
  for (bool nfe : {true, false})
    for (const char *c : {"CFOP", "CSOSN", "CST"})
      ramos << ramo(c, c, nfe);
  return u"SELECT TIPO, CFOP, CAST(SUM(TOTAL) AS NUMERIC(18,2)) AS TOTAL FROM ("_s + ramos.join(u" UNION ALL "_s) +
         u") GROUP BY TIPO, CFOP ORDER BY TIPO, CFOP"_s;
}

} // namespace

TfrmParCSOSN_CFOP::TfrmParCSOSN_CFOP(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParCSOSN_CFOP>()),
      qry_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PeriodoDoMes(ui_->MaskInicio, ui_->MaskFim);
  FimDoMesAoSairDoInicio(ui_->MaskInicio, ui_->MaskFim);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParCSOSN_CFOP::~TfrmParCSOSN_CFOP() = default;

QString TfrmParCSOSN_CFOP::Parametro() const {
  if (!ui_->chkPeriodo->isChecked()) return u"TODOS"_s;
  return u"PERÍODO DE "_s + DataRel(ui_->MaskInicio->date()) + u" ATÉ "_s + DataRel(ui_->MaskFim->date());
}

void TfrmParCSOSN_CFOP::btnImpClick() {
  const bool periodo = ui_->chkPeriodo->isChecked();
  db::Query &q = *qry_;
  q.Close();
  q.SetSQL(sqlCfop());
  q.ParamByName(u"DATA1"_s).SetAsDate(periodo ? ui_->MaskInicio->date() : QDate(1900, 1, 1));
  q.ParamByName(u"DATA2"_s).SetAsDate(periodo ? ui_->MaskFim->date() : QDate(9999, 12, 31));
  q.ParamByName(u"EMPRESA"_s).SetAsInteger(Dados->idEmpresa);
  q.Open();
  report::Report rel = report::Report::load(u"RelCFOP_CST_CSOSN"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(u"frxDBVendas"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
