#include "parprodutomono.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"
#include "seletorproduto.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parprodutomono.h"

using namespace Qt::StringLiterals;

namespace {

const char *const SqlItens = R"(
SELECT CAST('NFC-e' AS VARCHAR(5)) AS TIPO, P.CODIGO, P.DESCRICAO, P.NCM, NM.NUMERO, NM.DATA_EMISSAO, NM.CHAVE, ND.TOTAL
FROM NFCE_DETALHE ND JOIN NFCE_MASTER NM ON NM.CODIGO = ND.FKVENDA JOIN PRODUTO P ON P.CODIGO = ND.ID_PRODUTO
WHERE NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.FKEMPRESA = :EMPRESA AND NM.SITUACAO IN ('T', 'D', 'O')
  AND P.TRIBUTACAO_MONOFASICA = 'S' /*produto*/
UNION ALL
SELECT 'NF-e', P.CODIGO, P.DESCRICAO, P.NCM, NM.NUMERO, NM.DATA_EMISSAO, NM.CHAVE, ND.TOTAL
FROM NFE_DETALHE ND JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE JOIN PRODUTO P ON P.CODIGO = ND.ID_PRODUTO
WHERE NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.FKEMPRESA = :EMPRESA AND NM.SITUACAO IN ('2', '4', '7')
  AND NM.MOVIMENTO = 'S' AND NM.FINALIDADE IN ('0', '1') AND P.TRIBUTACAO_MONOFASICA = 'S' /*produto*/)";

} // namespace

TfrmParProdutoMono::TfrmParProdutoMono(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParProdutoMono>()),
      qry_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  seletor_ = new TSeletorProduto(ui_->cbCodigo, ui_->cbRef, ui_->cbProduto, *Dados->Conexao, u" Todos"_s, this);
  ui_->cbTipo->setCurrentIndex(0);
  PeriodoDoMes(ui_->MaskInicio, ui_->MaskFim);
  FimDoMesAoSairDoInicio(ui_->MaskInicio, ui_->MaskFim);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParProdutoMono::~TfrmParProdutoMono() = default;

QString TfrmParProdutoMono::Parametro() const {
  if (!ui_->chkPeriodo->isChecked()) return u"TODOS"_s;
  return u"PERÍODO DE "_s + DataRel(ui_->MaskInicio->date()) + u" ATÉ "_s + DataRel(ui_->MaskFim->date());
}

void TfrmParProdutoMono::btnImpClick() {
  const bool resumido = ui_->cbTipo->currentIndex() == 0;
  const bool periodo = ui_->chkPeriodo->isChecked();
  const QString itens = QString::fromUtf8(SqlItens);
  db::Query &q = *qry_;
  q.Close();
  if (resumido) {
    // The summary covers every monophasic product, whatever the selector holds.
    q.SetSQL(u"SELECT CODIGO, DESCRICAO, NCM, CAST(SUM(TOTAL) AS NUMERIC(18,2)) AS TOTAL FROM ("_s + itens +
             u") GROUP BY CODIGO, DESCRICAO, NCM ORDER BY CODIGO, DESCRICAO"_s);
  } else {
    q.SetSQL(u"SELECT TIPO, CODIGO, DESCRICAO, NUMERO, DATA_EMISSAO, CHAVE, TOTAL FROM ("_s + itens +
             u") ORDER BY TIPO, CODIGO, DESCRICAO"_s);
    q.SetMacro(u"produto"_s, u" AND CAST(P.CODIGO AS VARCHAR(20)) LIKE :PRODUTO"_s);
    const int produto = seletor_->Produto();
    q.ParamByName(u"PRODUTO"_s).SetAsString(produto ? QString::number(produto) : u"%"_s);
  }
  q.ParamByName(u"DATA1"_s).SetAsDate(periodo ? ui_->MaskInicio->date() : QDate(1900, 1, 1));
  q.ParamByName(u"DATA2"_s).SetAsDate(periodo ? ui_->MaskFim->date() : QDate(9999, 12, 31));
  q.ParamByName(u"EMPRESA"_s).SetAsInteger(Dados->idEmpresa);
  q.Open();
  report::Report rel = report::Report::load(resumido ? u"RelProdutoMonoR"_s : u"RelProdutoMonoD"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(resumido ? u"frxDBVendasR"_s : u"frxDBVendasD"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
