#include "parcsosncst.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parcsosncst.h"

using namespace Qt::StringLiterals;

namespace {

const char *const SqlInventario = R"(SELECT TIPO, CST, CSOSN, CAST(SUM(ENTRADA) AS NUMERIC(18,2)) AS ENTRADA,
       CAST(SUM(SAIDA) AS NUMERIC(18,2)) AS SAIDA
FROM (SELECT CAST('NFCE' AS VARCHAR(6)) AS TIPO, ND.CST, ND.CSOSN, CAST(0 AS NUMERIC(18,2)) AS ENTRADA, ND.TOTAL AS SAIDA
      FROM NFCE_DETALHE ND JOIN NFCE_MASTER NM ON NM.CODIGO = ND.FKVENDA
      WHERE NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.SITUACAO = 'T'
      UNION ALL
      SELECT 'NFE', ND.CST, ND.CSOSN, ND.TOTAL, 0
      FROM NFE_DETALHE ND JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE
      JOIN CFOP CF ON CAST(CF.CODIGO AS VARCHAR(5)) = ND.CFOP
      WHERE NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.SITUACAO = '2' AND CF.MOV_ES = 'E'
      UNION ALL
      SELECT 'NFE', ND.CST, ND.CSOSN, 0, ND.TOTAL
      FROM NFE_DETALHE ND JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE
      JOIN CFOP CF ON CAST(CF.CODIGO AS VARCHAR(5)) = ND.CFOP
      WHERE NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.SITUACAO = '2' AND CF.MOV_ES = 'S'
      UNION ALL
      SELECT 'COMPRA', CI.CST_ICM, P.CSOSN, CI.TOTAL, 0
      FROM COMPRA_ITENS CI JOIN COMPRA C ON C.ID = CI.FK_COMPRA
      LEFT JOIN PRODUTO P ON P.CODIGO = CI.FK_PRODUTO
      WHERE C.DTENTRADA BETWEEN :DATA1 AND :DATA2 AND C.STATUS = 'F')
GROUP BY TIPO, CST, CSOSN
ORDER BY TIPO, CST, CSOSN)";

} // namespace

TfrmParCSOSNCST::TfrmParCSOSNCST(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParCSOSNCST>()),
      qry_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  const QDate hoje = QDate::currentDate();
  ui_->MaskInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  ui_->MaskFim->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParCSOSNCST::~TfrmParCSOSNCST() = default;

QString TfrmParCSOSNCST::Parametro() const {
  return u"Lista CSOSN/CST Ref:"_s + DataRel(ui_->MaskInicio->date()) + u" até "_s + DataRel(ui_->MaskFim->date());
}

void TfrmParCSOSNCST::btnImpClick() {
  db::Query &q = *qry_;
  q.Close();
  q.SetSQL(QString::fromUtf8(SqlInventario));
  q.ParamByName(u"DATA1"_s).SetAsDate(ui_->MaskInicio->date());
  q.ParamByName(u"DATA2"_s).SetAsDate(ui_->MaskFim->date());
  q.Open();
  report::Report rel = report::Report::load(u"RelCsosn_Cst"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(u"frxDBInventario"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
