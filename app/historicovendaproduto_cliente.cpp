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

TSeletorProduto *PrepararFiltrosHistorico(const TFiltrosHistorico &f, QObject *parent) {
  PeriodoDoMes(f.MaskInicio, f.MaskFim);
  PreencheListaIrrestrita(f.cbCliente, *Dados->Conexao, u"SELECT CODIGO, RAZAO FROM PESSOA ORDER BY TRIM(RAZAO)"_s,
                          u"  <Todos os Clientes>"_s);
  PreencheListaIrrestrita(f.cbGrupo, *Dados->Conexao, u"SELECT CODIGO, DESCRICAO FROM GRUPO ORDER BY TRIM(DESCRICAO)"_s,
                          u"  <Todos os Grupos>"_s);
  if (f.cbVendedor)
    PreencheListaIrrestrita(f.cbVendedor, *Dados->Conexao, u"SELECT CODIGO, NOME FROM VENDEDORES ORDER BY TRIM(NOME)"_s,
                            u"   <Todos os Vendedores>"_s);
  f.cbTipo->setCurrentIndex(0);
  return new TSeletorProduto(f.cbCodigo, f.cbRef, f.cbProduto, *Dados->Conexao, u"  <Todos>"_s, parent);
}

void ImprimirHistoricoVendaProduto(const TFiltrosHistorico &f, TSeletorProduto &seletor, db::Query &q,
                                   const QString &parametro) {
  // A code or reference still being typed is taken over before reading the choice.
  QWidget *foco = QApplication::focusWidget();
  f.MaskInicio->setFocus();
  if (foco && (foco == f.cbCodigo || f.cbCodigo->isAncestorOf(foco)))
    seletor.cbCodigoExit();
  else if (foco && (foco == f.cbRef || f.cbRef->isAncestorOf(foco)))
    seletor.cbRefExit();
  const bool vendedor = f.cbVendedor != nullptr;
  const bool resumido = f.cbTipo->currentText() == u"Resumido";
  const bool periodo = f.chkPeriodo->isChecked();
  auto codigo = [](int c) { return c ? QString::number(c) : u"%"_s; };
  q.Close();
  q.SetSQL(SqlHistoricoVendaProduto(vendedor, resumido));
  q.ParamByName(u"DATA1"_s).SetAsDate(periodo ? f.MaskInicio->date() : QDate(1000, 1, 1));
  q.ParamByName(u"DATA2"_s).SetAsDate(periodo ? f.MaskFim->date() : QDate(9999, 12, 31));
  q.ParamByName(u"RAZAO"_s).SetAsString(codigo(CodigoEscolhido(f.cbCliente)));
  q.ParamByName(u"GRUPO"_s).SetAsString(codigo(CodigoEscolhido(f.cbGrupo)));
  if (vendedor) q.ParamByName(u"VENDEDOR"_s).SetAsString(codigo(CodigoEscolhido(f.cbVendedor)));
  q.ParamByName(u"PRODUTO"_s).SetAsString(codigo(seletor.Produto()));
  q.Open();
  const QString nome = vendedor ? u"RelHistoricoVendaProdutoVdd"_s : u"RelHistoricoVendaProdutoCliente"_s;
  report::Report rel = report::Report::load(resumido ? nome + u"R"_s : nome);
  report::QueryDataSource dados(q);
  rel.setDataSource(resumido ? u"frxDBHistoricoR"_s : u"frxDBHistorico"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, parametro);
  ExibirRelatorio()(rel.prepare());
}

TfrmHistoricoVendaProduto_Cliente::TfrmHistoricoVendaProduto_Cliente(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmHistoricoVendaProduto_Cliente>()),
      qry_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  seletor_ = PrepararFiltrosHistorico(filtros(), this);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmHistoricoVendaProduto_Cliente::~TfrmHistoricoVendaProduto_Cliente() = default;

TFiltrosHistorico TfrmHistoricoVendaProduto_Cliente::filtros() const {
  return {ui_->MaskInicio, ui_->MaskFim, ui_->chkPeriodo, ui_->cbTipo,   ui_->cbCliente,
          ui_->cbGrupo,    nullptr,      ui_->cbCodigo,   ui_->cbRef,    ui_->cbProduto};
}

QString TfrmHistoricoVendaProduto_Cliente::Parametro() const {
  QString p;
  if (CodigoEscolhido(ui_->cbCliente)) p += u"CLIENTE:"_s + ui_->cbCliente->currentText();
  if (CodigoEscolhido(ui_->cbGrupo)) p += u" GRUPO:"_s + ui_->cbGrupo->currentText();
  if (ui_->chkPeriodo->isChecked())
    p += u" PERÍODO DE:"_s + DataRel(ui_->MaskInicio->date()) + u" ATÉ "_s + DataRel(ui_->MaskFim->date());
  return p.isEmpty() ? u"<Todos>"_s : p;
}

void TfrmHistoricoVendaProduto_Cliente::btnImpClick() {
  ImprimirHistoricoVendaProduto(filtros(), *seletor_, *qry_, Parametro());
}
