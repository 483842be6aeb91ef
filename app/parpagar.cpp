#include "parpagar.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"
#include "relcontas.h"

#include "core/dados.h"

#include "platform/db/query.h"

#include "ui_parpagar.h"

using namespace Qt::StringLiterals;

TfrmParPagar::TfrmParPagar(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParPagar>()),
      qryCP_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  const QDate hoje = QDate::currentDate();
  ui_->MaskInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
  ui_->MaskFim->setDate(hoje);
  PreencheListaIrrestrita(ui_->cbEmpresa, *Dados->Conexao,
                          u"SELECT CODIGO, FANTASIA FROM EMPRESA WHERE CODIGO > 0 ORDER BY FANTASIA"_s,
                          u"<todas as empresas>"_s);
  PreencheListaIrrestrita(ui_->cbFornecedor, *Dados->Conexao,
                          u"SELECT CODIGO, RAZAO FROM PESSOA WHERE FORN = 'S' ORDER BY RAZAO"_s, u"<todos os fornecedores>"_s);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParPagar::~TfrmParPagar() = default;

QString TfrmParPagar::Parametro() const { return ParametroContas(ui_->cbPeriodo, DTIni, DTFim); }

void TfrmParPagar::btnImpClick() {
  static const ConfigContas pagar{"CPAGAR", "cp", "FKFORNECE", "DATA_PAGAMENTO", " order by cp.data",
                                  " order by cp.DATA, cp.CODIGO", "VLPAGO", "TPAGO", "frxDBPagar", "RelPagar"};
  ImprimeContas(pagar, *qryCP_, ui_->cbPeriodo, ui_->cbSituacao->currentIndex(), CodigoEscolhido(ui_->cbEmpresa),
                CodigoEscolhido(ui_->cbFornecedor), ui_->MaskInicio->date(), ui_->MaskFim->date(), DTIni, DTFim);
}
