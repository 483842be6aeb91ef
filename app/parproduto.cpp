#include "parproduto.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_parproduto.h"

using namespace Qt::StringLiterals;

namespace {

const char *const SqlVendas = R"(SELECT FIRST (CAST(:NUMERO AS INTEGER)) VD.ID_PRODUTO, P.DESCRICAO,
       CAST(SUM(VD.QTD) AS NUMERIC(18,3)) AS QTD, CAST(SUM(VD.TOTAL) AS NUMERIC(18,2)) AS TOTAL
FROM VENDAS_DETALHE VD
JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA
LEFT JOIN PRODUTO P ON P.CODIGO = VD.ID_PRODUTO
WHERE VM.SITUACAO NOT IN ('C', 'A') /*where*/
GROUP BY VD.ID_PRODUTO, P.DESCRICAO /*order*/)";

const char *const SqlLucro =
    R"(SELECT FIRST (CAST(:NUMERO AS INTEGER)) X.ID_PRODUTO, X.DESCRICAO, X.QTD, X.CUSTO, X.VENDAS,
       X.LUCRO, X.MARGEM, CAST(CASE WHEN X.MARGEM >= CAST(:MARGEM AS DOUBLE PRECISION) THEN '+' ELSE '-' END AS CHAR(1)) AS LV
FROM (SELECT Y.ID_PRODUTO, Y.DESCRICAO, Y.QTD, Y.CUSTO, Y.VENDAS, CAST(Y.VENDAS - Y.CUSTO AS NUMERIC(18,2)) AS LUCRO,
             CAST(CASE WHEN Y.CUSTO = 0 THEN 0 ELSE (CAST(Y.VENDAS AS DOUBLE PRECISION) / Y.CUSTO - 1) * 100 END AS DOUBLE PRECISION) AS MARGEM
      FROM (SELECT VD.ID_PRODUTO, P.DESCRICAO, CAST(SUM(VD.QTD) AS NUMERIC(18,3)) AS QTD,
                   CAST(COALESCE(MAX(P.PR_CUSTO), 0) * SUM(VD.QTD) AS NUMERIC(18,2)) AS CUSTO,
                   CAST(SUM(VD.QTD) * AVG(VD.PRECO) AS NUMERIC(18,2)) AS VENDAS
            FROM VENDAS_DETALHE VD
            JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA
            LEFT JOIN PRODUTO P ON P.CODIGO = VD.ID_PRODUTO
            WHERE VM.SITUACAO NOT IN ('C', 'A') /*where*/
            GROUP BY VD.ID_PRODUTO, P.DESCRICAO) Y) X /*ordem*/)";

const char *const SqlSomaLucro = R"(SELECT S.QTD, S.VLV, S.VLC,
       CAST(CASE WHEN S.VLC = 0 THEN 0 ELSE (CAST(S.VLV AS DOUBLE PRECISION) / S.VLC - 1) * 100 END AS DOUBLE PRECISION) AS MG
FROM (SELECT CAST(COALESCE(SUM(VD.QTD), 0) AS NUMERIC(18,3)) AS QTD, CAST(COALESCE(SUM(VD.TOTAL), 0) AS NUMERIC(18,2)) AS VLV,
             CAST(COALESCE(SUM(P.PR_CUSTO * VD.QTD), 0) AS NUMERIC(18,2)) AS VLC
      FROM VENDAS_DETALHE VD
      JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA
      LEFT JOIN PRODUTO P ON P.CODIGO = VD.ID_PRODUTO
      WHERE VM.SITUACAO NOT IN ('C', 'A') /*where*/) S)";

} // namespace

TfrmParProduto::TfrmParProduto(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParProduto>()),
      qryVendas_(std::make_unique<db::Query>(*Dados->Conexao)),
      qrySomaLucro_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PeriodoDoMes(ui_->MaskInicio, ui_->MaskFim);
  FimDoMesAoSairDoInicio(ui_->MaskInicio, ui_->MaskFim);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParProduto::~TfrmParProduto() = default;

int TfrmParProduto::Modo() const { return property("Tag").toInt(); }

void TfrmParProduto::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  const int modo = Modo();
  const bool vendas = modo == 1 || modo == 2;
  ui_->RadioGroup1->setVisible(vendas);
  ui_->lblEditMargem->setVisible(!vendas);
  ui_->EditMargem->setVisible(!vendas);
  ui_->lblNota->setVisible(!vendas);
  if (modo == 5) {
    ui_->lbledtNumero->hide();
    ui_->edtNumero->hide();
    ui_->edtNumero->setText(u"100000"_s);
  }
}

QString TfrmParProduto::Titulo() const {
  const QString n = ui_->edtNumero->text();
  switch (Modo()) {
  case 1:
    return n + u" PRODUTOS MAIS VENDIDOS"_s;
  case 2:
    return n + u" PRODUTOS MENOS VENDIDOS"_s;
  case 3:
    return n + u" PRODUTOS MAIS LUCRATIVOS"_s;
  case 4:
    return n + u" PRODUTOS MENOS LUCRATIVOS"_s;
  default:
    return u" LUCRATIVIDADE DE PRODUTOS "_s;
  }
}

QString TfrmParProduto::Parametro() const {
  if (!ui_->chkPeriodo->isChecked()) return u"TODOS"_s;
  return u"PERÍODO DE "_s + DataRel(ui_->MaskInicio->date()) + u" ATÉ "_s + DataRel(ui_->MaskFim->date());
}

void TfrmParProduto::btnImpClick() {
  const int modo = Modo();
  const bool periodo = ui_->chkPeriodo->isChecked();
  const QString datas = periodo ? u" and vm.data_emissao>=:DATA1 and  vm.data_emissao<=:DATA2 "_s : QString();
  auto datasDe = [this](db::Query &q) {
    if (!q.FindParam(u"DATA1"_s)) return;
    q.ParamByName(u"DATA1"_s).SetAsDate(ui_->MaskInicio->date());
    q.ParamByName(u"DATA2"_s).SetAsDate(ui_->MaskFim->date());
  };
  db::Query &q = *qryVendas_;
  q.Close();
  qrySomaLucro_->Close();
  report::Report rel = report::Report::load(modo <= 2 ? u"RelProdutoVenda"_s : u"RelVendasLucro"_s);
  report::QueryDataSource vendas(q);
  report::QueryDataSource soma(*qrySomaLucro_);
  if (modo <= 2) {
    const bool valor = ui_->rbValor->isChecked();
    q.SetSQL(QString::fromUtf8(SqlVendas));
    q.SetMacro(u"order"_s, (valor ? u" order by 4"_s : u" order by 3"_s) + (modo == 1 ? u" desc"_s : QString()));
    rel.setDataSource(u"frxDBVendas"_s, &vendas);
  } else {
    q.SetSQL(QString::fromUtf8(SqlLucro));
    q.SetMacro(u"ordem"_s, modo == 3 ? u"order by 6 desc"_s : modo == 4 ? u"order by 6"_s : u"order by 7 desc"_s);
    q.ParamByName(u"MARGEM"_s).SetAsString(ui_->EditMargem->text());
    // The totals cover the same products and period as the list above them.
    qrySomaLucro_->SetSQL(QString::fromUtf8(SqlSomaLucro));
    qrySomaLucro_->SetMacro(u"where"_s, datas);
    datasDe(*qrySomaLucro_);
    qrySomaLucro_->Open();
    rel.setDataSource(u"frxDBLucro"_s, &vendas);
    rel.setDataSource(u"frxqrysomalucro"_s, &soma);
  }
  q.SetMacro(u"where"_s, datas);
  q.ParamByName(u"NUMERO"_s).SetAsString(ui_->edtNumero->text());
  datasDe(q);
  q.Open();
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  rel.setVariable(u"TITULO"_s, Titulo());
  ExibirRelatorio()(rel.prepare());
}
