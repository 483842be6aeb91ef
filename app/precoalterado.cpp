#include "precoalterado.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_precoalterado.h"

using namespace Qt::StringLiterals;

TfrmPrecoAlterado::TfrmPrecoAlterado(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmPrecoAlterado>()),
      qryProduto_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PeriodoDoMes(ui_->MaskInicio, ui_->MaskFim);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmPrecoAlterado::~TfrmPrecoAlterado() = default;

QString TfrmPrecoAlterado::Parametro() const {
  if (!ui_->chkPeriodo->isChecked()) return {};
  return u"PERÍODO DE "_s + DataRel(ui_->MaskInicio->date()) + u" ATÉ "_s + DataRel(ui_->MaskFim->date());
}

void TfrmPrecoAlterado::btnImpClick() {
  const bool periodo = ui_->chkPeriodo->isChecked();
  db::Query &q = *qryProduto_;
  q.Close();
  q.SetSQL(u"SELECT CODIGO, DESCRICAO, LOCALIZACAO, PR_VENDA FROM PRODUTO "
           "WHERE DATA_PRECO BETWEEN :DATA1 AND :DATA2 AND EMPRESA = :EMPRESA ORDER BY LOCALIZACAO, DESCRICAO"_s);
  q.ParamByName(u"DATA1"_s).SetAsDate(periodo ? ui_->MaskInicio->date() : QDate(1900, 1, 1));
  q.ParamByName(u"DATA2"_s).SetAsDate(periodo ? ui_->MaskFim->date() : QDate(9999, 12, 31));
  q.ParamByName(u"EMPRESA"_s).SetAsInteger(Dados->idEmpresa);
  q.Open();
  report::Report rel = report::Report::load(u"RelProdutoPreco"_s);
  report::QueryDataSource dados(q);
  rel.setDataSource(u"frxDBProduto"_s, &dados);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
