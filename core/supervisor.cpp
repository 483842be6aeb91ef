#include "supervisor.h"

#include "dados.h"
#include "senhas.h"

#include "platform/db/query.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "ui_supervisor.h"

using namespace Qt::StringLiterals;

TFrmSupervisor::TFrmSupervisor(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::FrmSupervisor>()) {
  ui_->setupUi(this);
  cbUsuario = ui_->cbUsuario;
  Edit2 = ui_->Edit2;
  Edit2->setMaxLength(TamanhoMaximoSenha);
  setActions({{u"btnLiberar"_s, {}, [this] { LiberarClick(); }, {}}, {u"btnFechar"_s, {}, [this] { FecharClick(); }, {}}});

  Dados->idSupervisorAutorizou = 0;
  qrySupervisores = std::make_unique<db::Query>(*Dados->Conexao);
  qrySupervisores->Open(QStringLiteral("SELECT CODIGO, LOGIN, SENHA FROM USUARIOS "
                                       "WHERE SUPERVISOR = 'S' AND ATIVO = 'S' ORDER BY LOGIN"));
  for (qrySupervisores->First(); !qrySupervisores->Eof(); qrySupervisores->Next())
    cbUsuario->addItem(qrySupervisores->FieldByName(QStringLiteral("LOGIN")).AsString(),
                       qrySupervisores->FieldByName(QStringLiteral("CODIGO")).AsInteger());
  cbUsuario->setCurrentIndex(-1);
  cbUsuario->setFocus();
}

TFrmSupervisor::~TFrmSupervisor() = default;

void TFrmSupervisor::changeEvent(QEvent *event) {
  ui::Form::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    Dados->vForm = this;
    Dados->GetComponentes();
  }
}

void TFrmSupervisor::LiberarClick() {
  if (cbUsuario->currentIndex() < 0) {
    ui::warning(QStringLiteral("Selecione Usuário"));
    return;
  }
  const int codigo = cbUsuario->currentData().toInt();
  const bool confere = qrySupervisores->Locate(QStringLiteral("CODIGO"), codigo) &&
                       ConfereSenha(Edit2->text(), qrySupervisores->FieldByName(QStringLiteral("SENHA")).AsString());
  if (!confere) {
    ui::warning(QStringLiteral("Senha inválida!"));
    return;
  }
  Dados->vAutorizar = true;
  Dados->idSupervisorAutorizou = codigo;
  accept();
}

void TFrmSupervisor::FecharClick() { reject(); }
