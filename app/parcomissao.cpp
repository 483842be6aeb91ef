#include "parcomissao.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"
#include "platform/ui/messages.h"

#include "ui_parcomissao.h"

using namespace Qt::StringLiterals;

namespace {

// The seller's rate: the cash rate when set, else the credit rate, else none.
#define TAXA "COALESCE(NULLIF(V.CMA, 0), V.CMP, 0)"

const char *const SqlItens = R"(SELECT CAST('VENDA' AS VARCHAR(5)) AS TIPO, V.CODIGO AS ID_VENDEDOR, V.NOME,
       VM.CODIGO AS NUMERO, VM.DATA_EMISSAO, P.CODIGO, P.DESCRICAO, VD.QTD, VD.PRECO,
       CAST(COALESCE(VD.VALOR_ITEM, 0) - COALESCE(VD.VDESCONTO, 0) AS NUMERIC(18,2)) AS TOTAL,
       CAST()" TAXA R"( AS NUMERIC(18,2)) AS PERC_COMISSAO,
       CAST((COALESCE(VD.VALOR_ITEM, 0) - COALESCE(VD.VDESCONTO, 0)) * )" TAXA
                             R"( / 100 AS NUMERIC(18,2)) AS VALOR_COMISSAO
FROM VENDAS_DETALHE VD
JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA
JOIN VENDEDORES V ON V.CODIGO = VM.FK_VENDEDOR
LEFT JOIN PRODUTO P ON P.CODIGO = VD.ID_PRODUTO
WHERE VM.SITUACAO = 'F' AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 /*where*/
UNION ALL
SELECT CAST('NFE' AS VARCHAR(5)), V.CODIGO, V.NOME, NM.NUMERO, NM.DATA_EMISSAO, P.CODIGO, P.DESCRICAO, ND.QTD, ND.PRECO,
       CAST(COALESCE(ND.TOTAL, 0) - COALESCE(ND.DESCONTO, 0) AS NUMERIC(18,2)),
       CAST()" TAXA R"( AS NUMERIC(18,2)),
       CAST((COALESCE(ND.TOTAL, 0) - COALESCE(ND.DESCONTO, 0)) * )" TAXA R"( / 100 AS NUMERIC(18,2))
FROM NFE_DETALHE ND
JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE
JOIN VENDEDORES V ON V.CODIGO = NM.FK_VENDEDOR
LEFT JOIN PRODUTO P ON P.CODIGO = ND.ID_PRODUTO
WHERE NM.SITUACAO = '2' AND NM.GERA_ES = 'S' AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 /*where1*/)";

#undef TAXA

} // namespace

TfrmParComissao::TfrmParComissao(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParComissao>()),
      qryComissao_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PreencheListaIrrestrita(ui_->cbVendedor, *Dados->Conexao, u"SELECT CODIGO, NOME FROM VENDEDORES ORDER BY NOME"_s,
                          u"<todos os vendedores>"_s);
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO >= 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  PeriodoDoMes(ui_->MaskInicio, ui_->MaskFim);
  const QString itens = QString::fromUtf8(SqlItens);
  vSqlDetalhado = u"SELECT TIPO, NOME, NUMERO, DATA_EMISSAO, CODIGO, DESCRICAO, QTD, PRECO, TOTAL, PERC_COMISSAO, "
                  "VALOR_COMISSAO FROM ("_s +
                  itens + u") ORDER BY TIPO, NOME, NUMERO, DATA_EMISSAO"_s;
  vSqlResumido =
      u"SELECT ID_VENDEDOR AS CODIGO, NOME, CAST(SUM(VALOR_COMISSAO) AS NUMERIC(18,2)) AS COMISSAO FROM ("_s + itens +
      u") GROUP BY ID_VENDEDOR, NOME ORDER BY NOME"_s;
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParComissao::~TfrmParComissao() = default;

QString TfrmParComissao::Parametro() const {
  return u"PERÍODO DE "_s + DataRel(ui_->MaskInicio->date()) + u" ATÉ "_s + DataRel(ui_->MaskFim->date()) +
         u" | EMPRESA: "_s + ui_->cbEmpresa->currentText() + u" | VENDEDORES:"_s + ui_->cbVendedor->currentText();
}

void TfrmParComissao::btnImpClick() {
  const bool resumido = ui_->cbSituacao->currentIndex() == 0;
  const int empresa = CodigoEscolhido(ui_->cbEmpresa);
  const int vendedor = CodigoEscolhido(ui_->cbVendedor);
  QString venda, nfe;
  if (empresa) {
    venda += u" AND VM.FKEMPRESA="_s + QString::number(empresa);
    nfe += u" AND NM.ID_EMITENTE="_s + QString::number(empresa);
  }
  if (vendedor) {
    venda += u" AND vm.fk_vendedor="_s + QString::number(vendedor);
    nfe += u" AND nm.fk_vendedor="_s + QString::number(vendedor);
  }
  db::Query &q = *qryComissao_;
  q.Close();
  q.SetSQL(resumido ? vSqlResumido : vSqlDetalhado);
  q.SetMacro(u"where"_s, venda);
  q.SetMacro(u"where1"_s, nfe);
  q.ParamByName(u"DATA1"_s).SetAsDate(ui_->MaskInicio->date());
  q.ParamByName(u"DATA2"_s).SetAsDate(ui_->MaskFim->date());
  q.Open();
  if (q.IsEmpty()) {
    ui::information(u"Registros não encontrado."_s);
    return;
  }
  report::Report rel = report::Report::load(resumido ? u"RelComissaoResumido"_s : u"RelComissaoDetalhado"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(resumido ? u"frxDBResumido"_s : u"frxDBDetalhado"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
