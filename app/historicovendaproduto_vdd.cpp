#include "historicovendaproduto_vdd.h"
#include "historicovendaproduto_cliente.h"

#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"

#include "ui_historicovendaproduto_vdd.h"

using namespace Qt::StringLiterals;

TfrmHistoricoVendaProduto_VDD::TfrmHistoricoVendaProduto_VDD(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmHistoricoVendaProduto_VDD>()),
      qry_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  seletor_ = PrepararFiltrosHistorico(filtros(), this);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmHistoricoVendaProduto_VDD::~TfrmHistoricoVendaProduto_VDD() = default;

TFiltrosHistorico TfrmHistoricoVendaProduto_VDD::filtros() const {
  return {ui_->MaskInicio, ui_->MaskFim, ui_->chkPeriodo, ui_->cbTipo,   ui_->cbCliente,
          ui_->cbGrupo,    ui_->cbVendedor, ui_->cbCodigo, ui_->cbRef,  ui_->cbProduto};
}

QString TfrmHistoricoVendaProduto_VDD::Parametro() const {
  QString p;
  if (CodigoEscolhido(ui_->cbCliente)) p += u"CLIENTE:"_s + ui_->cbCliente->currentText();
  if (ui_->chkPeriodo->isChecked())
    p += u" PERÍODO DE:"_s + DataRel(ui_->MaskInicio->date()) + u" ATÉ "_s + DataRel(ui_->MaskFim->date());
  return p.isEmpty() ? u"<Todos>"_s : p;
}

void TfrmHistoricoVendaProduto_VDD::btnImpClick() {
  ImprimirHistoricoVendaProduto(filtros(), *seletor_, *qry_, Parametro());
}
