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
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *rotulo(const QString &texto, QWidget *parent, int pixels, bool negrito, const QString &cor) {
  auto *l = new QLabel(texto, parent);
  QFont f = l->font();
  f.setPixelSize(pixels);
  f.setBold(negrito);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: %1;").arg(cor));
  return l;
}

} // namespace

TfrmAcesso::TfrmAcesso(QWidget *parent) : ui::Form(parent) {
  setObjectName(QStringLiteral("frmAcesso"));
  setWindowTitle(QStringLiteral("Bem Vindo De Volta"));
  setStyleSheet(QStringLiteral("TfrmAcesso { background: rgb(232, 236, 241); }"));
  resize(900, 560);

  // The white panel stays centred whatever the window's size (resizeEvent).
  pnl_principal = new QWidget(this);
  pnl_principal->setObjectName(QStringLiteral("pnl_principal"));
  pnl_principal->setAttribute(Qt::WA_StyledBackground);
  pnl_principal->setStyleSheet(QStringLiteral("#pnl_principal { background: white; border: 1px solid #c8ced6; }"));
  pnl_principal->setFixedSize(720, 400);
  auto *linha = new QHBoxLayout(pnl_principal);
  linha->setContentsMargins(0, 0, 0, 0);
  linha->setSpacing(0);

  auto *figura = new QWidget(pnl_principal);
  figura->setObjectName(QStringLiteral("pnl_figura"));
  figura->setAttribute(Qt::WA_StyledBackground);
  figura->setStyleSheet(QStringLiteral("#pnl_figura { background: rgb(25, 98, 163); }"));
  figura->setFixedWidth(280);
  auto *lf = new QVBoxLayout(figura);
  lf->setContentsMargins(24, 24, 24, 24);
  lf->addStretch(1);
  QLabel *bemVindo = rotulo(QStringLiteral("Bem-vindo ao Sistema"), figura, 24, true, QStringLiteral("white"));
  bemVindo->setWordWrap(true);
  lf->addWidget(bemVindo);
  lf->addStretch(1);
  lf->addWidget(rotulo(QStringLiteral("UPDATE 700"), figura, 12, false, QStringLiteral("rgb(200, 220, 240)")));
  linha->addWidget(figura);

  auto *campos = new QWidget(pnl_principal);
  auto *lc = new QVBoxLayout(campos);
  lc->setContentsMargins(36, 28, 36, 24);
  lc->setSpacing(6);
  lc->addWidget(rotulo(QStringLiteral("Digite seu Usuário e sua Senha:"), campos, 17, true,
                       QStringLiteral("rgb(0, 61, 122)")));
  lc->addSpacing(12);
  const QString corRotulo = QStringLiteral("rgb(90, 90, 90)");
  lc->addWidget(rotulo(QStringLiteral("LOGIN"), campos, 12, true, corRotulo));
  CbUsuario = new TSWHDBLookupComboBox(campos);
  CbUsuario->setObjectName(QStringLiteral("CbUsuario"));
  CbUsuario->MudarColor = QColor(254, 244, 214);
  lc->addWidget(CbUsuario);
  lc->addSpacing(6);
  lc->addWidget(rotulo(QStringLiteral("SENHA"), campos, 12, true, corRotulo));
  edtsenha = new TCampoSenha(QStringLiteral("edtsenha"), TamanhoMaximoSenha, campos);
  lc->addWidget(edtsenha);
  lc->addSpacing(6);
  lc->addWidget(rotulo(QStringLiteral("EMPRESA"), campos, 12, true, corRotulo));
  CbEmpresa = new TSWHDBLookupComboBox(campos);
  CbEmpresa->setObjectName(QStringLiteral("CbEmpresa"));
  CbEmpresa->MudarColor = QColor(254, 244, 214);
  lc->addWidget(CbEmpresa);
  lc->addStretch(1);
  auto *botoes = new QHBoxLayout;
  botoes->addStretch(1);
  cxButtonConfirma = new QPushButton(QStringLiteral("Confirma (Enter)"), campos);
  cxButtonConfirma->setObjectName(QStringLiteral("cxButtonConfirma"));
  cxButtonConfirma->setMinimumHeight(34);
  cxButtonCancelar = new QPushButton(QStringLiteral("Cancelar"), campos);
  cxButtonCancelar->setObjectName(QStringLiteral("cxButtonCancelar"));
  cxButtonCancelar->setMinimumHeight(34);
  botoes->addWidget(cxButtonConfirma);
  botoes->addWidget(cxButtonCancelar);
  lc->addLayout(botoes);
  linha->addWidget(campos, 1);
  for (QPushButton *b : {cxButtonConfirma, cxButtonCancelar}) b->setAutoDefault(false);
  connect(cxButtonConfirma, &QPushButton::clicked, this, &TfrmAcesso::cxButtonConfirmaClick);
  connect(cxButtonCancelar, &QPushButton::clicked, this, &TfrmAcesso::cxButtonCancelarClick);
  setTabOrder(CbUsuario, edtsenha);
  setTabOrder(edtsenha, CbEmpresa);
  setTabOrder(CbEmpresa, cxButtonConfirma);
  setTabOrder(cxButtonConfirma, cxButtonCancelar);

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
