#include "parreceber.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"
#include "relcontas.h"

#include "core/dados.h"

#include "platform/db/query.h"

#include "ui_parreceber.h"

using namespace Qt::StringLiterals;

TfrmParReceber::TfrmParReceber(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParReceber>()),
      qryCR_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  const QDate hoje = QDate::currentDate();
  ui_->MaskInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  ui_->MaskFim->setDate(hoje);
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO > 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  PreencheListaIrrestrita(ui_->cbCliente, *Dados->Conexao,
                          u"SELECT CODIGO, RAZAO FROM PESSOA WHERE CLI = 'S' ORDER BY RAZAO"_s, u"<todos os clientes>"_s);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParReceber::~TfrmParReceber() = default;

QString TfrmParReceber::Parametro() const { return ParametroContas(ui_->cbPeriodo, DTIni, DTFim); }

void TfrmParReceber::btnImpClick() {
  static const ConfigContas receber{"CRECEBER", "cr", "FKCLIENTE", "DATA_RECEBIMENTO", " order by cr.Data,cr.CODIGO",
                                    " order by cr.Data,cr.CODIGO", "VRECEBIDO", "TRECEBIDO", "frxDBReceber", "RelReceber"};
  ImprimeContas(receber, *qryCR_, ui_->cbPeriodo, ui_->cbSituacao->currentIndex(), CodigoEscolhido(ui_->cbEmpresa),
                CodigoEscolhido(ui_->cbCliente), ui_->MaskInicio->date(), ui_->MaskFim->date(), DTIni, DTFim);
}
