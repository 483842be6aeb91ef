#include "parresumocaixa.h"

#include "resumocaixa.h"

#include "core/dados.h"

#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include "ui_parresumocaixa.h"

using namespace Qt::StringLiterals;

TfrmParResumoCaixa::TfrmParResumoCaixa(QWidget *parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::frmParResumoCaixa>()) {
  ui_->setupUi(this);
  ui_->MaskInicio->setDate(QDate::currentDate());
  db::Query q(*Dados->Conexao);
  q.Open(u"SELECT CODIGO, LOGIN FROM USUARIOS ORDER BY LOGIN"_s);
  for (; !q.Eof(); q.Next())
    ui_->CbUsuario->addItem(q.Fields()[1]->AsString(), q.Fields()[0]->AsInteger());
  ui_->CbUsuario->setCurrentIndex(-1);
  connect(ui_->CbUsuario, &QComboBox::currentIndexChanged, this, [this] { CbUsuarioExit(); });
  setActions({{u"btnImp"_s, {}, [this] { btnImpClick(); }, {}}, {u"bbSair"_s, {}, [this] { close(); }, {}}});
}

TfrmParResumoCaixa::~TfrmParResumoCaixa() = default;

void TfrmParResumoCaixa::CbUsuarioExit() {
  const int usuario = ui_->CbUsuario->currentIndex() < 0 ? -1 : ui_->CbUsuario->currentData().toInt();
  db::Query q(*Dados->Conexao);
  q.SetSQL(u"SELECT CM.LOTE, MIN(CM.HORA) AS INICIO, MAX(CM.HORA) AS FIM FROM CONTAS_MOVIMENTO CM "
           "LEFT JOIN CONTAS C ON C.CODIGO = CM.ID_CONTA_CAIXA WHERE CM.DATA = :DATA AND CM.ID_USUARIO = :USUARIO "
           "GROUP BY CM.ID_USUARIO, CM.LOTE, C.DESCRICAO ORDER BY 2"_s);
  q.ParamByName(u"DATA"_s).SetAsDate(ui_->MaskInicio->date());
  q.ParamByName(u"USUARIO"_s).SetAsInteger(usuario);
  q.Open();
  ui_->cbCaixa->clear();
  for (; !q.Eof(); q.Next())
    ui_->cbCaixa->addItem(q.FieldByName(u"INICIO"_s).AsTime().toString(u"hh:mm"_s) + u" - "_s +
                              q.FieldByName(u"FIM"_s).AsTime().toString(u"hh:mm"_s),
                          q.FieldByName(u"LOTE"_s).AsInteger());
  ui_->cbCaixa->setCurrentIndex(-1);
}

void TfrmParResumoCaixa::btnImpClick() {
  if (ui_->CbUsuario->currentIndex() < 0) {
    ui::information(u"Selecione o usuário!"_s);
    return;
  }
  if (ui_->cbCaixa->currentIndex() < 0) {
    ui::information(u"Selecione o Caixa!"_s);
    return;
  }
  auto frm = std::make_unique<TfrmResumoCaixa>();
  frm->setWindowTitle(u"Fechamento de Caixa - Usuário:"_s + Dados->vUsuario);
  if (auto *b = frm->findChild<QWidget *>(u"btnImprimir"_s)) b->hide();
  frm->setProperty("Tag", 2);
  frm->FLote = ui_->cbCaixa->currentData().toInt();
  frm->FUsuario = ui_->CbUsuario->currentData().toInt();
  frm->showModal();
}
