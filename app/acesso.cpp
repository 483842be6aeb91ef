#include "acesso.h"

#include "camposenha.h"
#include "swhdblookupcombobox.h"

#include "core/dados.h"
#include "core/senhas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/ui/messages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui_acesso.h"

TfrmAcesso::TfrmAcesso(QWidget *parent) : ui::Form(parent), ui_(std::make_unique<Ui::frmAcesso>()) {
  ui_->setupUi(this);
  // The panels paint the backgrounds their style sheets give them.
  for (QWidget *w : {ui_->pnl_principal, ui_->pnl_figura}) w->setAttribute(Qt::WA_StyledBackground);
  // The white panel stays centred whatever the window's size (resizeEvent).
  pnl_principal = ui_->pnl_principal;
  CbUsuario = ui_->CbUsuario;
  edtsenha = ui_->edtsenha;
  CbEmpresa = ui_->CbEmpresa;
  cxButtonConfirma = ui_->cxButtonConfirma;
  cxButtonCancelar = ui_->cxButtonCancelar;
  connect(cxButtonConfirma, &QPushButton::clicked, this, &TfrmAcesso::cxButtonConfirmaClick);
  connect(cxButtonCancelar, &QPushButton::clicked, this, &TfrmAcesso::cxButtonCancelarClick);

  db::Connection &c = *Dados->Conexao;
  qryEmpresa = std::make_unique<db::Query>(c);
  qryEmpresa->SetSQL(QStringLiteral("SELECT CODIGO, FANTASIA, MULTI_IDIOMA FROM EMPRESA ORDER BY FANTASIA"));
  qrySupervisor = std::make_unique<db::Query>(c);
  qrySupervisor->SetSQL(QStringLiteral("SELECT CODIGO, LOGIN FROM USUARIOS WHERE ATIVO = 'S' ORDER BY LOGIN"));
  qryUsuarios = std::make_unique<db::Query>(c);
  qryUsuarios->SetSQL(QStringLiteral("SELECT CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR FROM USUARIOS "
                                     "WHERE LOGIN = :USU ORDER BY CODIGO"));
  qryPermissao = std::make_unique<db::Query>(c);
  qryPermissao->SetSQL(QStringLiteral("SELECT P.VISUALIZAR FROM PEMISSOES P JOIN TELAS T ON T.CODIGO = P.FKTELA "
                                      "WHERE P.FKUSUARIO = :ID AND T.TELA = 'MnPDV'"));

  CbEmpresa->setList(*qryEmpresa, QStringLiteral("CODIGO"), QStringLiteral("FANTASIA"));
  CbUsuario->setList(*qrySupervisor, QStringLiteral("CODIGO"), QStringLiteral("LOGIN"));
  if (CbEmpresa->count() > 0) CbEmpresa->setCurrentIndex(0);
  if (CbUsuario->count() > 0) CbUsuario->setCurrentIndex(0);
}

TfrmAcesso::~TfrmAcesso() = default;

void TfrmAcesso::showEvent(QShowEvent *event) {
  ui::Form::showEvent(event);
  fechar = false;
  CbUsuario->setFocus();
  CbUsuario->setKeyValue(1);
  Dados->Sispath = programFolder();
}

void TfrmAcesso::resizeEvent(QResizeEvent *event) {
  ui::Form::resizeEvent(event);
  pnl_principal->move(qRound(width() / 2.0 - pnl_principal->width() / 2.0),
                      qRound(height() / 2.0 - pnl_principal->height() / 2.0));
}

void TfrmAcesso::closeEvent(QCloseEvent *event) {
  if (!fechar) {
    event->ignore();
    return;
  }
  ui::Form::closeEvent(event);
}

void TfrmAcesso::reject() {
  if (fechar) ui::Form::reject();
}

void TfrmAcesso::encerrar() {
  Dados->vFechaPrograma = true;
  if (TDados::EncerrarAplicacao) TDados::EncerrarAplicacao();
  fechar = true;
  ui::Form::reject();
}

void TfrmAcesso::cxButtonConfirmaClick() {
  qryUsuarios->Close();
  qryUsuarios->ParamByName(QStringLiteral("USU")).SetAsString(CbUsuario->currentIndex() < 0 ? QString()
                                                                                            : CbUsuario->currentText());
  qryUsuarios->Open();
  if (CbUsuario->KeyValue().toLongLong() <= 0) {
    ui::warning(QStringLiteral("Informe o usuário"));
    return;
  }
  // A user deleted after the window opened has no row: refused like a wrong password.
  if (qryUsuarios->IsEmpty() ||
      !ConfereSenha(edtsenha->text(), qryUsuarios->FieldByName(QStringLiteral("SENHA")).AsString())) {
    ui::warning(QStringLiteral("Senha incorreta!"));
    edtsenha->setFocus();
    edtsenha->clear();
    return;
  }
  Dados->idUsuario = qryUsuarios->FieldByName(QStringLiteral("CODIGO")).AsInteger();
  try {
    AtualizaSenhaVerificada(*Dados->Conexao, Dados->idUsuario, edtsenha->text(),
                            qryUsuarios->FieldByName(QStringLiteral("SENHA")).AsString());
  } catch (const std::exception &) {
    // The old form still works; the upgrade is tried again at the next login.
  }
  Dados->vUsuario = qryUsuarios->FieldByName(QStringLiteral("LOGIN")).AsString();
  fechar = true;

  if (!Dados->vTarvendo && !PodeSerCaixa(Dados->idUsuario)) {
    ui::warning(QStringLiteral("Usuário não é caixa!"));
    encerrar();
    return;
  }

  db::Query &empresas = *Dados->qryEmpresa;
  empresas.Close();
  empresas.Open();
  Dados->idEmpresa = CbEmpresa->KeyValue().toInt();
  empresas.Locate(QStringLiteral("CODIGO"), qint64(Dados->idEmpresa));

  Dados->eSupervisor = qryUsuarios->FieldByName(QStringLiteral("SUPERVISOR")).AsString() == QLatin1String("S");

  bool terminalEncontrado = false;
  MarcaTerminalLogado(terminalEncontrado);
  if (!terminalEncontrado) {
    ui::warning(QStringLiteral("Terminal não cadastrado!\r\nAcesse o Tarvendo para realizar o cadastro do terminal"));
    encerrar();
    return;
  }
  accept();
}

bool TfrmAcesso::PodeSerCaixa(int idUsuario) {
  qryPermissao->Close();
  qryPermissao->ParamByName(QStringLiteral("ID")).SetAsInteger(idUsuario);
  qryPermissao->Open();
  const bool caixa = !qryPermissao->IsEmpty() &&
                     qryPermissao->FieldByName(QStringLiteral("VISUALIZAR")).AsString() == QLatin1String("S");
  qryPermissao->Close();
  return caixa;
}

void TfrmAcesso::MarcaTerminalLogado(bool &encontrado) {
  db::Query &t = *Dados->qryTerminal;
  t.Close();
  t.ParamByName(QStringLiteral("NOME")).SetAsString(Dados->nometerminal);
  t.Open();
  encontrado = t.Locate(QStringLiteral("NOME"), Dados->nometerminal);
  if (!encontrado || t.FieldByName(QStringLiteral("LOGADO")).AsString() == QLatin1String("S")) return;
  try {
    t.Edit();
    t.FieldByName(QStringLiteral("LOGADO")).SetAsString(QStringLiteral("S"));
    t.Post();
    if (t.GetTransaction().InTransaction()) t.GetTransaction().Commit();
  } catch (const std::exception &) {
    // The flag is only informative: the login goes on without it.
    try {
      if (t.State() != db::DatasetState::Browse) t.Cancel();
      if (t.GetTransaction().InTransaction()) t.GetTransaction().Rollback();
    } catch (const std::exception &) {
    }
  }
}

void TfrmAcesso::cxButtonCancelarClick() { encerrar(); }
