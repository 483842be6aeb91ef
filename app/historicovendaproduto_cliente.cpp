#include "historicovendaproduto_cliente.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"
#include "seletorproduto.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include <QApplication>

#include "ui_historicovendaproduto_cliente.h"

using namespace Qt::StringLiterals;

QString SqlHistoricoVendaProduto(bool vendedor, bool resumido) {
  // Codes are compared with like, so '%' lets every row that has a code through.
  const QString origem =
      u" FROM VENDAS_DETALHE VD LEFT JOIN PRODUTO P ON P.CODIGO = VD.ID_PRODUTO "
      "LEFT JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA LEFT JOIN PESSOA C ON C.CODIGO = VM.ID_CLIENTE "
      "LEFT JOIN GRUPO G ON G.CODIGO = P.GRUPO"_s +
      (vendedor ? u" LEFT JOIN VENDEDORES V ON V.CODIGO = VM.FK_VENDEDOR"_s : QString()) +
      u" WHERE VM.SITUACAO <> 'C' AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
      "AND CAST(C.CODIGO AS VARCHAR(20)) LIKE :RAZAO AND CAST(G.CODIGO AS VARCHAR(20)) LIKE :GRUPO"_s +
      (vendedor ? u" AND CAST(V.CODIGO AS VARCHAR(20)) LIKE :VENDEDOR"_s : QString()) +
      u" AND CAST(P.CODIGO AS VARCHAR(20)) LIKE :PRODUTO"_s;
  if (resumido) {
    const QString grupo = u"C.CODIGO, C.RAZAO, VD.ID_PRODUTO, P.DESCRICAO, G.DESCRICAO"_s;
    return u"SELECT "_s + (vendedor ? u"V.NOME, "_s : QString()) +
           u"C.CODIGO AS IDPESSOA, C.RAZAO, VD.ID_PRODUTO AS CODIGO, P.DESCRICAO, G.DESCRICAO AS GRUPO, "
           "CAST(SUM(COALESCE(VD.QTD, 0)) AS NUMERIC(18,3)) AS QTD, CAST(SUM(VD.TOTAL) AS NUMERIC(18,2)) AS TOTAL"_s +
           origem + u" GROUP BY "_s + (vendedor ? u"V.NOME, "_s : QString()) + grupo +
           (vendedor ? u" ORDER BY V.NOME, VD.ID_PRODUTO"_s : u" ORDER BY P.DESCRICAO"_s);
  }
  return u"SELECT C.CODIGO AS IDPESSOA, "_s + (vendedor ? u"V.NOME, "_s : QString()) +
         u"VM.DATA_EMISSAO AS DATA, C.RAZAO, G.DESCRICAO AS GRUPO, P.REFERENCIA, VD.FKVENDA AS NUMERO, "
         "VD.ID_PRODUTO AS CODIGO, P.DESCRICAO, COALESCE(VD.QTD, 0) AS QTD, VD.TOTAL"_s +
         origem +
         (vendedor ? u" ORDER BY V.NOME, VM.DATA_EMISSAO, VD.ID_PRODUTO"_s
                   : u" ORDER BY C.RAZAO, VM.DATA_EMISSAO, VD.ID_PRODUTO"_s);
}

TfrmHistoricoVendaProduto_Cliente::TfrmHistoricoVendaProduto_Cliente(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmHistoricoVendaProduto_Cliente>()),
      qry_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PeriodoDoMes(ui_->MaskInicio, ui_->MaskFim);
  PreencheListaIrrestrita(ui_->cbCliente, *Dados->Conexao, u"SELECT CODIGO, RAZAO FROM PESSOA ORDER BY TRIM(RAZAO)"_s,
                          u"  <Todos os Clientes>"_s);
  PreencheListaIrrestrita(ui_->cbGrupo, *Dados->Conexao,
                          u"SELECT CODIGO, DESCRICAO FROM GRUPO ORDER BY TRIM(DESCRICAO)"_s, u"  <Todos os Grupos>"_s);
  seletor_ = new TSeletorProduto(ui_->cbCodigo, ui_->cbRef, ui_->cbProduto, *Dados->Conexao, u"  <Todos>"_s, this);
  ui_->cbTipo->setCurrentIndex(0);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmHistoricoVendaProduto_Cliente::~TfrmHistoricoVendaProduto_Cliente() = default;

QString TfrmHistoricoVendaProduto_Cliente::Parametro() const {
  QString p;
  if (CodigoEscolhido(ui_->cbCliente)) p += u"CLIENTE:"_s + ui_->cbCliente->currentText();
  if (CodigoEscolhido(ui_->cbGrupo)) p += u" GRUPO:"_s + ui_->cbGrupo->currentText();
  if (ui_->chkPeriodo->isChecked())
    p += u" PERÍODO DE:"_s + DataRel(ui_->MaskInicio->date()) + u" ATÉ "_s + DataRel(ui_->MaskFim->date());
  return p.isEmpty() ? u"<Todos>"_s : p;
}

void TfrmHistoricoVendaProduto_Cliente::btnImpClick() {
  // A code or reference still being typed is taken over before reading the choice.
  QWidget *foco = QApplication::focusWidget();
  ui_->MaskInicio->setFocus();
  if (foco && (foco == ui_->cbCodigo || ui_->cbCodigo->isAncestorOf(foco)))
    seletor_->cbCodigoExit();
  else if (foco && (foco == ui_->cbRef || ui_->cbRef->isAncestorOf(foco)))
    seletor_->cbRefExit();
  const bool resumido = ui_->cbTipo->currentText() == u"Resumido";
  const bool periodo = ui_->chkPeriodo->isChecked();
  auto codigo = [](int c) { return c ? QString::number(c) : u"%"_s; };
  db::Query &q = *qry_;
  q.Close();
  q.SetSQL(SqlHistoricoVendaProduto(false, resumido));
  q.ParamByName(u"DATA1"_s).SetAsDate(periodo ? ui_->MaskInicio->date() : QDate(1000, 1, 1));
  q.ParamByName(u"DATA2"_s).SetAsDate(periodo ? ui_->MaskFim->date() : QDate(9999, 12, 31));
  q.ParamByName(u"RAZAO"_s).SetAsString(codigo(CodigoEscolhido(ui_->cbCliente)));
  q.ParamByName(u"GRUPO"_s).SetAsString(codigo(CodigoEscolhido(ui_->cbGrupo)));
  q.ParamByName(u"PRODUTO"_s).SetAsString(codigo(seletor_->Produto()));
  q.Open();
  report::Report rel =
      report::Report::load(resumido ? u"RelHistoricoVendaProdutoClienteR"_s : u"RelHistoricoVendaProdutoCliente"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(resumido ? u"frxDBHistoricoR"_s : u"frxDBHistorico"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
