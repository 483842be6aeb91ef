#include "parestoquefi.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"
#include "seletorproduto.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parestoquefi.h"

using namespace Qt::StringLiterals;

namespace {

#define LIVRE(c) "COALESCE(TRIM(" c "), '') = ''"

// Every movement with its document: kind, product, number, key, date, entry, exit.
const char *const SqlMovimentos = R"(
SELECT CAST('COMPRA' AS VARCHAR(15)) AS TIPO, CI.FK_PRODUTO, CAST(C.NR_NOTA AS VARCHAR(20)) AS NUMERO,
       CAST(C.CHAVE AS VARCHAR(44)) AS CHAVE, C.DTENTRADA, CAST(CI.E_MEDIO AS NUMERIC(18,4)) AS E,
       CAST(0 AS NUMERIC(18,4)) AS S
FROM COMPRA_ITENS CI JOIN COMPRA C ON C.ID = CI.FK_COMPRA
WHERE C.STATUS = 'F' AND C.EHFISCAL = 'S' AND C.EMPRESA = :EMPRESA AND )" LIVRE("CI.BLOQUEADO") R"(
  AND CAST(CI.FK_PRODUTO AS VARCHAR(20)) LIKE :PRODUTO
UNION ALL
SELECT 'AJUSTE ENTRADA', AE.FKPRODUTO, CAST(AE.CODIGO AS VARCHAR(20)), '', AE.DATA, AE.QTD_F, 0
FROM ACERTA_ESTOQUE AE WHERE AE.E_S = 'E' AND AE.QTD_F > 0 AND CAST(AE.FKPRODUTO AS VARCHAR(20)) LIKE :PRODUTO
UNION ALL
SELECT 'AJUSTE SAIDA', AE.FKPRODUTO, CAST(AE.CODIGO AS VARCHAR(20)), '', AE.DATA, 0, AE.QTD_F
FROM ACERTA_ESTOQUE AE WHERE AE.E_S = 'S' AND AE.QTD_F > 0 AND CAST(AE.FKPRODUTO AS VARCHAR(20)) LIKE :PRODUTO
UNION ALL
SELECT 'NFCE/SAT', ND.ID_PRODUTO, CAST(NM.NUMERO AS VARCHAR(20)), NM.CHAVE, NM.DATA_EMISSAO, 0, ND.QTD
FROM NFCE_DETALHE ND JOIN NFCE_MASTER NM ON NM.CODIGO = ND.FKVENDA
WHERE NM.FKEMPRESA = :EMPRESA AND NM.SITUACAO IN ('T', 'D', 'O') AND )" LIVRE("ND.BLOQUEADO") R"(
  AND CAST(ND.ID_PRODUTO AS VARCHAR(20)) LIKE :PRODUTO
UNION ALL
SELECT CASE WHEN CF.MOV_ES = 'E' THEN 'NFE ENTRADA' ELSE 'NFE SAIDA' END, ND.ID_PRODUTO,
       CAST(NM.NUMERO AS VARCHAR(20)), NM.CHAVE, NM.DATA_EMISSAO,
       CASE WHEN CF.MOV_ES = 'E' THEN ND.QTD ELSE 0 END, CASE WHEN CF.MOV_ES = 'S' THEN ND.QTD ELSE 0 END
FROM NFE_DETALHE ND JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE
JOIN CFOP CF ON CAST(CF.CODIGO AS VARCHAR(5)) = ND.CFOP
WHERE NM.FKEMPRESA = :EMPRESA AND NM.SITUACAO IN ('2', '4', '7') AND CF.MOV_ES IN ('E', 'S') AND )" LIVRE(
    "ND.BLOQUEADO") R"(
  AND CAST(ND.ID_PRODUTO AS VARCHAR(20)) LIKE :PRODUTO)";

#undef LIVRE

} // namespace

TfrmParEstoqueFI::TfrmParEstoqueFI(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParEstoqueFI>()),
      qry_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  seletor_ = new TSeletorProduto(ui_->cbCodigo, ui_->cbRef, ui_->cbProduto, *Dados->Conexao, u"  <Todos>"_s, this);
  ui_->cbTipo->setCurrentIndex(0);
  ui_->cbOpcao->setCurrentIndex(0);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParEstoqueFI::~TfrmParEstoqueFI() = default;

QString TfrmParEstoqueFI::Parametro() const { return {}; }

void TfrmParEstoqueFI::btnImpClick() {
  const bool resumido = ui_->cbTipo->currentIndex() == 0;
  const QString movimentos = QString::fromUtf8(SqlMovimentos);
  QString sql;
  if (resumido) {
    sql = u"SELECT M.FK_PRODUTO, P.DESCRICAO, CAST(SUM(COALESCE(M.E, 0)) AS NUMERIC(18,4)) AS QTDE, "
          "CAST(SUM(COALESCE(M.S, 0)) AS NUMERIC(18,4)) AS QTDS, "
          "CAST(SUM(COALESCE(M.E, 0) - COALESCE(M.S, 0)) AS NUMERIC(18,4)) AS SALDO FROM ("_s +
          movimentos + u") M LEFT JOIN PRODUTO P ON P.CODIGO = M.FK_PRODUTO GROUP BY M.FK_PRODUTO, P.DESCRICAO"_s;
    // The balance option keeps the products of one sign of balance.
    const int opcao = ui_->cbOpcao->currentIndex();
    const QString filtro = opcao == 1   ? u"SALDO<0"_s
                           : opcao == 2 ? u"SALDO=0"_s
                           : opcao == 3 ? u"SALDO>0"_s
                                        : QString();
    sql = u"SELECT * FROM ("_s + sql + u")"_s + (filtro.isEmpty() ? QString() : u" WHERE "_s + filtro) +
          u" ORDER BY DESCRICAO"_s;
  } else {
    sql = u"SELECT M.TIPO, M.FK_PRODUTO, P.DESCRICAO, M.NUMERO, M.CHAVE, M.DTENTRADA, "
          "CAST(SUM(COALESCE(M.E, 0)) AS NUMERIC(18,4)) AS QTDE, CAST(SUM(COALESCE(M.S, 0)) AS NUMERIC(18,4)) AS QTDS, "
          "CAST(SUM(COALESCE(M.E, 0) - COALESCE(M.S, 0)) AS NUMERIC(18,4)) AS SALDO FROM ("_s +
          movimentos +
          u") M LEFT JOIN PRODUTO P ON P.CODIGO = M.FK_PRODUTO "
          "GROUP BY M.TIPO, M.FK_PRODUTO, P.DESCRICAO, M.NUMERO, M.CHAVE, M.DTENTRADA ORDER BY 3, 6"_s;
  }
  const int produto = seletor_->Produto();
  db::Query &q = *qry_;
  q.Close();
  q.SetSQL(sql);
  q.ParamByName(u"PRODUTO"_s).SetAsString(produto ? QString::number(produto) : u"%"_s);
  q.ParamByName(u"EMPRESA"_s).SetAsInteger(Dados->idEmpresa);
  q.Open();
  report::Report rel = report::Report::load(resumido ? u"RelEstoqueFiscalR"_s : u"RelEstoqueFiscalD"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(resumido ? u"frxDBInventarioR"_s : u"frxDBInventarioD"_s, &dados);
  PublicaEmpresa(rel);
  ExibirRelatorio()(rel.prepare());
}
