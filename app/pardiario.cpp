#include "pardiario.h"

#include "exiberelatorio.h"
#include "parametrosrelatorio.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/report.h"

#include "ui_pardiario.h"

using namespace Qt::StringLiterals;

TfrmParDiario::TfrmParDiario(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParDiario>()),
      qryDiario_(std::make_unique<db::Query>(*Dados->Conexao)) {
  ui_->setupUi(this);
  PreencheListaIrrestrita(ui_->cbCaixa, *Dados->Conexao,
                          u"SELECT CODIGO, DESCRICAO FROM CONTAS WHERE TIPO = 'S' ORDER BY DESCRICAO"_s,
                          u"<todos os contas>"_s);
  PreencheListaIrrestrita(ui_->cbUsuario, *Dados->Conexao, u"SELECT CODIGO, LOGIN FROM USUARIOS ORDER BY LOGIN"_s,
                          u"<Todos os usuários>"_s);
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParDiario::~TfrmParDiario() = default;

void TfrmParDiario::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  ui_->MaskInicio->setDate(QDate::currentDate());
  ui_->cbCaixa->setCurrentIndex(0);
  ui_->cbUsuario->setCurrentIndex(0);
}

QString TfrmParDiario::Parametro() const { return u"DATA:"_s + ui_->MaskInicio->date().toString(u"dd/MM/yyyy"_s); }

void TfrmParDiario::btnImpClick() {
  // Codes come from the lists (integers).
  QString filtro;
  if (const int c = CodigoEscolhido(ui_->cbCaixa)) filtro += u" AND CM.ID_CONTA_CAIXA="_s + QString::number(c);
  if (const int u = CodigoEscolhido(ui_->cbUsuario)) filtro += u" AND CM.ID_USUARIO="_s + QString::number(u);
  db::Query &q = *qryDiario_;
  q.Close();
  q.SetSQL(u"SELECT CM.FKVENDA AS NUMERO, CM.HISTORICO, U.LOGIN, CT.DESCRICAO, CM.DATA, CM.HORA, CM.ENTRADA, CM.SAIDA, "
           "CM.TROCA, CM.SALDO FROM CONTAS_MOVIMENTO CM LEFT JOIN USUARIOS U ON U.CODIGO = CM.ID_USUARIO "
           "LEFT JOIN CONTAS CT ON CT.CODIGO = CM.ID_CONTA_CAIXA WHERE CM.DATA = :DATA /*where*/ "
           "ORDER BY CM.DATA, CM.HORA, CM.FKVENDA"_s
               .replace(u"/*where*/"_s, filtro));
  q.ParamByName(u"DATA"_s).SetAsDate(ui_->MaskInicio->date());
  q.Open();
  report::Report rel = report::Report::load(u"RelDiario"_s);
  report::QueryDataSource diario(q);
  rel.setDataSource(u"frxDBDiario"_s, &diario);
  PublicaEmpresa(rel);
  rel.setVariable(u"PARAMETRO"_s, Parametro());
  ExibirRelatorio()(rel.prepare());
}
