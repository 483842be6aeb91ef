#include "principal.h"

#include "acesso.h"
#include "atualiza.h"
#include "empresa.h"
#include "estadobanco.h"
#include "filatransmissaonfce.h"
#include "menu.h"
#include "usuarios.h"

#include "core/dados.h"
#include "core/esmaecerfundo.h"
#include "core/execute.h"
#include "core/migrador.h"
#include "core/msgconfirmacao.h"
#include "core/numerador.h"
#include "core/terminal.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/ui/errors.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QStackedLayout>
#include <QStatusBar>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "ui_principal.h"
#include <cmath>

TfrmPrincipal *frmPrincipal = nullptr;

const QString TfrmPrincipal::TituloDeProjeto = QStringLiteral("Vorpex Sistema");

namespace {

TServicosPrincipal &servicos() {
  static TServicosPrincipal s = ServicosPrincipalPadrao();
  return s;
}

QString campo(db::Query &q, const char *nome) { return q.FieldByName(QString::fromLatin1(nome)).AsString(); }

// EMPRESA.NOTIFICA_PRINCIPAL of the current company; true when unset.
bool NotificaPrincipal() {
  db::Query q(*Dados->Conexao);
  q.SetSQL(QStringLiteral("SELECT NOTIFICA_PRINCIPAL FROM EMPRESA WHERE CODIGO = :C"));
  q.ParamByName(QStringLiteral("C")).SetAsInteger(Dados->idEmpresa);
  q.Open();
  const bool r = q.IsEmpty() || q.FieldByName(QStringLiteral("NOTIFICA_PRINCIPAL")).IsNull() ||
                 q.FieldByName(QStringLiteral("NOTIFICA_PRINCIPAL")).AsBoolean();
  q.Close();
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  return r;
}

// A date as the program's texts carry it: dd/mm/yyyy, optionally with a time, or ISO.
QDate lerData(const QString &texto) {
  const QString t = texto.trimmed();
  for (const QString &f : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd/MM/yyyy HH:mm:ss"),
                           QStringLiteral("dd/MM/yyyy HH:mm"), QStringLiteral("yyyy-MM-dd")}) {
    const QDateTime d = QDateTime::fromString(t, f);
    if (d.isValid()) return d.date();
  }
  return {};
}

// One step of a slide: lets other events run, then waits a little.
void passoAnimacao() {
  QCoreApplication::processEvents();
  QThread::msleep(5);
}

// Toolbar buttons, left to right: caption, the entry whose handler they run
// and whose enabled state they take ("" for always enabled).
struct AtalhoBarra {
  const char *legenda;
  const char *entrada;
  bool sempre;
  const char *icone; // in the program's resources, /icones/<name>.png
};
const AtalhoBarra kBarra[] = {
    {"O.S.", "MnServicos", true, "applications-engineering"},
    {"Pessoas", "MnContatos", false, "system-users"},
    {"Produtos", "MnProdutos", false, "emblem-package"},
    {"Compras", "MnCompra", false, "emblem-downloads"},
    {"Vendas", "MnListadeVendas", false, "applications-office"},
    {"Orçamento", "MnOrcamento", false, "accessories-calculator"},
    {"Caixa", "MnLivroCaixa", false, "emblem-documents"},
    {"PDV", "MnPDV", false, "printer-printing"},
    {"NFCe", "MnNFCe", false, "document-print"},
    {"NFe", "MnNFe", false, "document-new"},
    {"NFSe", "MnNFSeEmitidas", false, "document-send"},
    {"Á Receber", "MnContasReceber", false, "go-down"},
    {"Á Pagar", "MnContasPagar", false, "go-up"},
};

// Menu entries with a picture besides those the toolbar shares with them.
const std::pair<const char *, const char *> kIconesMenu[] = {
    {"MnUsuarios", "system-users"},
    {"MnTroca", "system-users"},
    {"MnEmpresa", "applications-office"},
    {"MnEstadoBanco", "preferences-system"},
    {"MnConfigFiscais", "preferences-system"},
    {"MnTeinamentos", "help-browser"},
    {"MnGrupo", "emblem-package"},
};

QIcon icone(const char *nome) { return QIcon(QStringLiteral(":/icones/%1.png").arg(QString::fromLatin1(nome))); }

// The O.S. drop-down: entry, caption, main-menu twin, sub-menu it sits in.
struct ItemOS {
  const char *nome;
  const char *legenda;
  const char *gemeo;
  const char *submenu;
};
const ItemOS kPopupOS[] = {
    {"PmOSServicos", "Ordem de Serviço", "MnServicos", ""},
    {"PmOSRecorrencia", "Contratos de Recorrência", "MnRecorrenciaOS", ""},
    {"PmOSAgenda", "Agenda de Técnicos", "MnAgendaOS", ""},
    {"PmOSNFSe", "NFS-e", "MnOSNFSe", ""},
    {"PmOSNFSeEmitidas", "NFS-e Emitidas", "MnNFSeEmitidas", "PmOSNFSe"},
    {"PmOSConfigNFSe", "Config. NFS-e", "MnConfigNFSe", "PmOSNFSe"},
    {"PmOSConfig", "Configurações", "MnOSConfig", ""},
    {"PmOSTipos", "Tipos de OS", "MnTiposOS", "PmOSConfig"},
    {"PmOSMsg", "Mensagens de OS (WhatsApp)", "MnMsgOS", "PmOSConfig"},
    {"PmOSRel", "Relatórios", "MnOSRel", ""},
    {"PmOSRelOS", "Relatórios de Ordem de Serviço", "MnRelOS", "PmOSRel"},
};

} // namespace

TServicosPrincipal &ServicosPrincipal() { return servicos(); }

TServicosPrincipal ServicosPrincipalPadrao() {
  TServicosPrincipal s;
  s.CadastrarEmpresa = [](int codigo) {
    TfrmEmpresa frmEmpresa;
    frmEmpresa.qryEmpresa->Close();
    frmEmpresa.qryEmpresa->ParamByName(QStringLiteral("COD")).SetAsInteger(-1);
    frmEmpresa.qryEmpresa->Open();
    frmEmpresa.qryEmpresa->Append();
    frmEmpresa.qryEmpresa->FieldByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    frmEmpresa.showModal();
  };
  s.PrimeiroUsuario = [] {
    TFrmUsuarios frmUsuarios;
    frmUsuarios.showModal();
  };
  s.Login = [] {
    TfrmAcesso frmAcesso;
    // The window ends only by a login or by closing the program; left any
    // other way (a termination signal leaves every loop), no one has logged
    // in and the system must not load.
    if (frmAcesso.showModal() != QDialog::Accepted) Dados->vFechaPrograma = true;
  };
  s.Confirmar = [](const QString &pergunta, const QString &texto) {
    Tform_msg_confirmacao confirmacao;
    confirmacao.lbl_pergunta->setText(pergunta);
    confirmacao.lbl_texto->setText(texto);
    confirmacao.exec();
    return confirmacao.bResposta;
  };
  s.CriarFundoEsmaecido = [](QWidget *janela) -> std::unique_ptr<QWidget> {
    return std::make_unique<Tform_esmaecer_fundo>(janela);
  };
  s.Encerrar = [] {
    if (QCoreApplication::instance())
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
  };
  s.IniciarPrograma = [](const QString &programa) {
    return QProcess::startDetached(programa, {}, QFileInfo(programa).absolutePath());
  };
  s.AbrirEndereco = [](const QString &endereco) { return QDesktopServices::openUrl(QUrl(endereco)); };
  s.Hoje = [] { return QDate::currentDate(); };
  s.AtualizacaoAutomatica = [] {
    TFrmAtualiza frmAtualiza;
    frmAtualiza.setProperty("Tag", 1);
    if (frmAtualiza.PodeAtualizar()) frmAtualiza.showModal();
  };
  s.ProcessoEmExecucao = [](const QString &nome) { return ::ProcessoEmExecucao(nome); };
  return s;
}

TServicosPrincipalScope::TServicosPrincipalScope(TServicosPrincipal s) : anterior_(servicos()) {
  servicos() = std::move(s);
}

TServicosPrincipalScope::~TServicosPrincipalScope() { servicos() = anterior_; }

QRect PosicaoImagemFundo(const QSize &area, const QSize &imagem) {
  const int W = area.width(), H = area.height();
  const double escala = std::min({std::round(W * 0.8) / imagem.width(), std::round(H * 0.82) / imagem.height(), 1.0});
  const int w = std::max(1, int(std::lround(imagem.width() * escala)));
  const int h = std::max(1, int(std::lround(imagem.height() * escala)));
  return QRect((W - w) / 2, (H - h) / 2, w, h);
}

TfrmPrincipal::TfrmPrincipal(QWidget *parent) : QMainWindow(parent), ui_(std::make_unique<Ui::frmPrincipal>()) {
  frmPrincipal = this;
  ui_->setupUi(this);
  setWindowTitle(TituloDeProjeto);
  Panel1 = ui_->Panel1;
  FFormularios = ui_->pnl_formularios;
  pnNotificacao = ui_->pnNotificacao;
  lbNotificacao = ui_->lbNotificacao;
  FMenu = ui_->MmPrincipal;
  // The embedded screens lie on top of each other in the form area.
  auto *pilha = new QStackedLayout(FFormularios);
  pilha->setStackingMode(QStackedLayout::StackAll);
  pilha->setContentsMargins(0, 0, 0, 0);
  FFormularios->installEventFilter(this);

  CriaMenu();
  CriaBarra();
  CriaStatus();
  // On a screen smaller than its design the window opens maximised.
  ui::fitToScreen(this, true);

  FTimerNotificacao = new QTimer(this);
  FTimerNotificacao->setObjectName(QStringLiteral("TimerNotificacao"));
  FTimerNotificacao->setSingleShot(true);
  connect(FTimerNotificacao, &QTimer::timeout, this, &TfrmPrincipal::TimerNotificacaoTimer);
  FTimer4 = new QTimer(this);
  FTimer4->setObjectName(QStringLiteral("Timer4"));
  FTimer4->setInterval(5000);
  connect(FTimer4, &QTimer::timeout, this, &TfrmPrincipal::Timer4Timer);
  FTimer3 = new QTimer(this);
  FTimer3->setObjectName(QStringLiteral("Timer3"));
  FTimer3->setInterval(5000);
  FTimer3->setSingleShot(true);
  connect(FTimer3, &QTimer::timeout, this, &TfrmPrincipal::Timer3Timer);
  FTmrWhatsServer = new QTimer(this);
  FTmrWhatsServer->setObjectName(QStringLiteral("tmrWhatsServer"));
  FTmrWhatsServer->setInterval(5000);
  FTmrWhatsServer->setSingleShot(true);
  connect(FTmrWhatsServer, &QTimer::timeout, this, &TfrmPrincipal::tmrWhatsServerTimer);
  FTimer4->start();
  FormCreate();
}

TfrmPrincipal::~TfrmPrincipal() {
  for (const QPointer<QWidget> &f : FFundos)
    delete f.data();
  if (frmPrincipal == this) frmPrincipal = nullptr;
}

void TfrmPrincipal::CriaMenu() {
  QHash<QString, QMenu *> menus;
  for (const TEntradaMenu &e : EntradasMenu()) {
    QMenu *pai = menus.value(e.pai);
    switch (e.tipo) {
    case TTipoEntrada::Grupo:
    case TTipoEntrada::SubMenu: {
      QMenu *m = pai ? pai->addMenu(e.legenda) : FMenu->addMenu(e.legenda);
      m->setObjectName(e.nome);
      m->menuAction()->setObjectName(e.nome);
      menus.insert(e.nome, m);
      FEntradas.insert(e.nome, m->menuAction());
      break;
    }
    case TTipoEntrada::Separador: {
      QAction *s = pai->addSeparator();
      s->setObjectName(e.nome);
      FEntradas.insert(e.nome, s);
      break;
    }
    default: {
      QAction *a = pai->addAction(e.legenda);
      a->setObjectName(e.nome);
      connect(a, &QAction::triggered, this, [this, nome = e.nome] { AbrirEntrada(nome); });
      FEntradas.insert(e.nome, a);
    }
    }
  }
  // What is not built yet stays out of sight; the rights decide the rest.
  for (const TEntradaMenu &e : EntradasMenu())
    FEntradas.value(e.nome)->setVisible(e.tipo == TTipoEntrada::Separador || EntradaConstruida(e));
}

void TfrmPrincipal::CriaBarra() {
  auto *linha = ui_->layBarra;
  auto botao = [&](const QString &legenda, int largura) {
    auto *b = new QToolButton(Panel1);
    b->setText(legenda);
    b->setFixedSize(largura, 82);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(40, 40));
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    linha->addWidget(b);
    FBotoes.insert(legenda, b);
    return b;
  };
  bool primeiro = true;
  for (const AtalhoBarra &d : kBarra) {
    QToolButton *b = botao(QString::fromUtf8(d.legenda), primeiro ? 94 : 82);
    primeiro = false;
    const QString entrada = QString::fromUtf8(d.entrada);
    b->setIcon(icone(d.icone));
    if (QAction *a = Entrada(entrada)) a->setIcon(b->icon());
    connect(b, &QToolButton::clicked, this, [this, entrada] { AbrirEntrada(entrada); });
  }
  QToolButton *os = FBotoes.value(QStringLiteral("O.S."));
  os->setToolTip(QStringLiteral("Ordem de Serviço - clique na seta para as demais opções"));
  os->setPopupMode(QToolButton::MenuButtonPopup);
  FPopupOS = new QMenu(os);
  FPopupOS->setObjectName(QStringLiteral("PopupMenu_OS"));
  QHash<QString, QMenu *> subs;
  for (const ItemOS &i : kPopupOS) {
    const QString nome = QString::fromUtf8(i.nome), gemeo = QString::fromUtf8(i.gemeo);
    QMenu *onde = subs.value(QString::fromUtf8(i.submenu), FPopupOS);
    if (nome == u"PmOSNFSe") FPopupOS->addSeparator();
    QAction *a;
    if (EntradaMenu(gemeo)->tipo == TTipoEntrada::SubMenu) {
      QMenu *m = onde->addMenu(QString::fromUtf8(i.legenda));
      m->setObjectName(nome);
      subs.insert(nome, m);
      a = m->menuAction();
    } else {
      a = onde->addAction(QString::fromUtf8(i.legenda));
      connect(a, &QAction::triggered, this, [this, gemeo] { AbrirEntrada(gemeo); });
    }
    a->setObjectName(nome);
    FEspelhos.insert(nome, a);
  }
  os->setMenu(FPopupOS);
  connect(FPopupOS, &QMenu::aboutToShow, this, &TfrmPrincipal::PopupMenu_OSPopup);
  linha->addStretch(1);
  QToolButton *sair = botao(QStringLiteral("Sair"), 82);
  sair->setIcon(icone("application-exit"));
  for (const auto &[entrada, nome] : kIconesMenu)
    if (QAction *a = Entrada(QString::fromLatin1(entrada))) a->setIcon(icone(nome));
  connect(sair, &QToolButton::clicked, this, &TfrmPrincipal::cxButton_fecharClick);
}

void TfrmPrincipal::CriaStatus() {
  QStatusBar *barra = ui_->dxStatusBar1;
  // The short texts (user, IP, date, version, internet) always show whole; the
  // screen's name and the company share the rest of the bar and give way first
  // on a narrow screen, never below what keeps them readable.
  for (int i = 0; i < 8; ++i) {
    auto *p = new QLabel(barra);
    p->setObjectName(QStringLiteral("Panel%1").arg(i));
    if (i < 2) {
      p->setMinimumWidth(160);
      p->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    } else {
      p->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    p->setAlignment((i < 4 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    barra->addWidget(p, i < 2 ? 1 : 0);
    FPaineis.append(p);
  }
}

QLabel *TfrmPrincipal::Painel(int indice) const { return FPaineis.value(indice); }
QAction *TfrmPrincipal::Entrada(const QString &nome) const { return FEntradas.value(nome); }
QToolButton *TfrmPrincipal::BotaoBarra(const QString &legenda) const { return FBotoes.value(legenda); }
QWidget *TfrmPrincipal::TelaEmbutida(const QString &classe) const { return FEmbutidas.value(classe).data(); }

// --- creation and showing ---------------------------------------------------

void TfrmPrincipal::FormCreate() {
  CriaImagemFundo();
  Dados->vTarvendo = true;
  Dados->vFechaPrograma = false;
  AplicaMigracoes();
  // The start-up's last reading of the migration script is done.
  TMigrador::EsquecerFontesLidas();
  Dados->qryTerminal->Close();
  Dados->nometerminal = TDados::Getcomputer();
  Dados->qryTerminal->ParamByName(QStringLiteral("NOME")).SetAsString(Dados->nometerminal);
  Dados->qryTerminal->Open();
  Dados->CriaTerminal();
  ConfiguraSistema();
  FFilaNFCe = std::make_unique<TFilaTransmissaoNFCe>(
      *Dados->Conexao, [this](int venda, int codigo) { return RetransmitirNFCeDaFila(venda, codigo); });
  FFilaNFCe->Iniciar(5);
}

void TfrmPrincipal::AplicaMigracoes() { TfrmExecute runner; }

void TfrmPrincipal::ConfiguraSistema() {
  Dados->qryParametro->Close();
  Dados->qryParametro->Open();
}

void TfrmPrincipal::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (!FMostrado) {
    FMostrado = true;
    FormShow();
  }
}

void TfrmPrincipal::FormShow() {
  CarregaSistema();
  AtualizaBarra();
  pnNotificacao->hide();
  FTimerNotificacao->stop();
  PosicionaNotificacao();
  pnNotificacao->move(pnNotificacao->x(), 10);
  // The checks run once the window has shown: a notice slides in while other
  // events run, and inside the show event a close could not take effect.
  QTimer::singleShot(0, this, [this] {
    // An unreadable certificate date stops the checks and is shown as any other error.
    try {
      if (!Dados->vFechaPrograma && NotificaPrincipal()) VerificarSistema();
    } catch (const std::exception &e) {
      ui::reportException(e);
    }
  });
  // The update check comes some seconds after the window shows.
  FTimer3->start();
}

void TfrmPrincipal::AtualizaBarra() {
  // Each button follows its entry after every load, so that a change of user
  // never leaves the previous user's shortcuts enabled.
  for (const AtalhoBarra &d : kBarra) {
    if (d.sempre) continue;
    QAction *a = Entrada(QString::fromUtf8(d.entrada));
    const TEntradaMenu *e = EntradaMenu(QString::fromUtf8(d.entrada));
    FBotoes.value(QString::fromUtf8(d.legenda))->setEnabled(a->isEnabled() && EntradaConstruida(*e));
  }
}

void TfrmPrincipal::CarregaSistema() {
  Dados->tem_internet = TDados::TemConexaoInternet ? TDados::TemConexaoInternet() : true;
  Painel(7)->setText(Dados->tem_internet ? QStringLiteral("Internet ON") : QStringLiteral("Internet OFF"));
  if (!VerificaEmpresa()) return;
  if (ExecutaLogin()) return;
  if (Dados->vFechaPrograma) return;
  CarregaCabecalho();
  Painel(3)->setText(QStringLiteral("IP: ") + GetLocalIP());
  const QString programa = QCoreApplication::applicationFilePath();
  Painel(4)->setText(QStringLiteral("Atualizado Em: ") +
                     QFileInfo(programa).lastModified().date().toString(QStringLiteral("dd/MM/yyyy")));
  Painel(5)->setText(QStringLiteral("Versão: ") + TDados::GetBuildInfo(programa));
  Painel(1)->setText(QStringLiteral("Empresa: ") + campo(*Dados->qryEmpresa, "RAZAO"));
  Painel(2)->setText(QStringLiteral("Usuário: ") + Dados->vUsuario);
  Painel(7)->setText(Dados->tem_internet ? QStringLiteral("Internet ON") : QStringLiteral("Internet OFF"));

  InsereTela();
  Dados->AjustaPermissoes();
  DesabilitaMenus();
  HabilitaMenus();

  if (campo(*Dados->qryEmpresa, "USA_PDV") != u"S") Entrada(QStringLiteral("MnPDV"))->setVisible(false);
  Entrada(QStringLiteral("MnNFCe"))
      ->setText(Dados->qryConfig->Active() && !Dados->qryConfig->IsEmpty() &&
                        campo(*Dados->qryConfig, "TIPO_APLICATIVO") == u"S"
                    ? QStringLiteral("SAT")
                    : QStringLiteral("NFC-e"));
  // The product flag follows the product entry's right, as its twin follows the people group's.
  Dados->vLiberaProduto = Entrada(QStringLiteral("MnProdutos"))->isEnabled();
  Dados->vLiberaPessoa = Entrada(QStringLiteral("MnPessoas"))->isVisible();
  Dados->AtualizaTerminal();
}

bool TfrmPrincipal::VerificaEmpresa() {
  auto temEmpresa = [] {
    db::Query &q = *Dados->qryConsulta;
    q.Close();
    q.SetSQL(QStringLiteral("SELECT CODIGO FROM EMPRESA"));
    q.Open();
    const bool tem = !q.IsEmpty();
    q.Close();
    return tem;
  };
  if (temEmpresa()) return true;
  Dados->LimpaTerminais();
  const int codigo = Numerador(*Dados->Conexao, QStringLiteral("EMPRESA"), QStringLiteral("CODIGO"),
                               QStringLiteral("N"), QString(), QString());
  if (servicos().CadastrarEmpresa) servicos().CadastrarEmpresa(codigo);
  if (temEmpresa()) return true;
  ui::information(QStringLiteral("Não existe empresa cadastrada, sistema será finalizado!"));
  Dados->vFechaPrograma = true;
  Dados->AtualizaTerminal();
  if (servicos().Encerrar) servicos().Encerrar();
  return false;
}

bool TfrmPrincipal::ExecutaLogin() {
  db::Query &q = *Dados->qryConsulta;
  q.Close();
  q.SetSQL(QStringLiteral("SELECT CODIGO FROM USUARIOS"));
  q.Open();
  const bool semUsuario = q.IsEmpty();
  q.Close();
  if (semUsuario) {
    Dados->aUsuario = QStringLiteral("Novo");
    if (servicos().PrimeiroUsuario) servicos().PrimeiroUsuario();
    return true;
  }
  if (servicos().Login) servicos().Login();
  return false;
}

void TfrmPrincipal::PosicionaEmpresa() {
  db::Query &e = *Dados->qryEmpresa;
  e.Close();
  e.Open();
  if (Dados->idEmpresa == 0 || !e.Locate(QStringLiteral("CODIGO"), qint64(Dados->idEmpresa))) e.First();
}

void TfrmPrincipal::CarregaCabecalho() {
  PosicionaEmpresa();
  db::Query &e = *Dados->qryEmpresa;
  db::Query &p = *Dados->qryParametro;
  if (!p.Active()) p.Open();
  const QString titulo = p.IsEmpty() ? QString() : campo(p, "TITULO_SISTEMA").trimmed();
  if (!titulo.isEmpty())
    setWindowTitle(titulo + QStringLiteral(" | ") + campo(p, "SUB_TITULO_SISTEMA") + QStringLiteral(" | ") +
                   campo(e, "RAZAO"));
  else
    setWindowTitle(windowTitle() + QStringLiteral(" | ") + campo(e, "FANTASIA"));
  Painel(0)->setText(campo(e, "FANTASIA"));
  db::Query &c = *Dados->qryConfig;
  c.Close();
  c.ParamByName(QStringLiteral("ID")).SetAsInteger(e.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  c.Open();
  Dados->Valid_cert = c.IsEmpty() ? QString() : campo(c, "VERSAO_BROWSER");
  Painel(1)->setText(QStringLiteral("Certificado : ") + Dados->Valid_cert);
}

// --- screen registry and rights ---------------------------------------------

void TfrmPrincipal::InsereTela() {
  try {
    db::Connection &c = *Dados->Conexao;
    // A row as the screen's entry has it: "NIVEL|PAI|NOME" (empty when a value is missing).
    const auto descreve = [](int nivel, int pai, const QString &nome) -> QString {
      return QStringLiteral("%1|%2|").arg(nivel).arg(pai) + nome;
    };
    struct TTela {
      int codigo;
      QString linha;
    };
    QHash<QString, TTela> codigos;
    {
      db::Query telas(c);
      telas.Open(QStringLiteral("SELECT CODIGO, TELA, NIVEL, PAI, NOME FROM TELAS"));
      for (telas.First(); !telas.Eof(); telas.Next()) {
        const db::Field &nivel = telas.FieldByName(QStringLiteral("NIVEL"));
        const db::Field &pai = telas.FieldByName(QStringLiteral("PAI"));
        const db::Field &nome = telas.FieldByName(QStringLiteral("NOME"));
        codigos.insert(campo(telas, "TELA"), {telas.FieldByName(QStringLiteral("CODIGO")).AsInteger(),
                                              nivel.IsNull() || pai.IsNull() || nome.IsNull()
                                                  ? QString()
                                                  : descreve(nivel.AsInteger(), pai.AsInteger(), nome.AsString())});
      }
    }
    db::Query &u = *Dados->qryUpdate;
    for (int nivel = 0; nivel <= 3; ++nivel) {
      for (const TEntradaMenu &e : EntradasMenu()) {
        if (NivelEntrada(e) != nivel || e.tipo == TTipoEntrada::Separador) continue;
        const QString legenda = Entrada(e.nome)->text();
        const auto achado = codigos.constFind(e.nome);
        // A row that already says the same is not written again: each login
        // would otherwise pay a write transaction per screen.
        if (achado != codigos.cend() && achado->linha == descreve(nivel, GrupoEntrada(e), RemoveAcentos(legenda)))
          continue;
        u.Close();
        if (achado != codigos.cend()) {
          u.SetSQL(QStringLiteral("UPDATE OR INSERT INTO TELAS (CODIGO, TELA, NIVEL, PAI, NOME) "
                                  "VALUES (:CODIGO, :TELA, :NIVEL, :PAI, :NOME) MATCHING (CODIGO)"));
          u.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(achado->codigo);
        } else {
          u.SetSQL(QStringLiteral("UPDATE OR INSERT INTO TELAS (CODIGO, TELA, NIVEL, PAI, NOME, FLAG) "
                                  "VALUES (:CODIGO, :TELA, :NIVEL, :PAI, :NOME, 'S') MATCHING (CODIGO)"));
          const int codigo = Numerador(c, QStringLiteral("TELAS"), QStringLiteral("CODIGO"), QStringLiteral("N"),
                                       QString(), QString());
          u.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
          codigos.insert(e.nome, {codigo, QString()});
        }
        u.ParamByName(QStringLiteral("TELA")).SetAsString(e.nome);
        u.ParamByName(QStringLiteral("NIVEL")).SetAsInteger(nivel);
        u.ParamByName(QStringLiteral("PAI")).SetAsInteger(GrupoEntrada(e));
        u.ParamByName(QStringLiteral("NOME")).SetAsString(RemoveAcentos(legenda));
        u.ExecSQL();
        if (c.InTransaction()) c.Commit();
      }
    }
  } catch (const std::exception &e) {
    throw Exception(QString::fromUtf8(e.what()));
  }
}

void TfrmPrincipal::DesabilitaMenus() {
  FDireitos.clear();
  for (const TEntradaMenu &e : EntradasMenu()) {
    QAction *a = Entrada(e.nome);
    if (e.tipo == TTipoEntrada::Grupo)
      a->setVisible(false);
    else
      a->setEnabled(false);
  }
}

void TfrmPrincipal::HabilitaMenus() {
  db::Query q(*Dados->Conexao);
  q.SetSQL(QStringLiteral("SELECT P.VISUALIZAR, T.TELA FROM PEMISSOES P LEFT JOIN TELAS T ON T.CODIGO = P.FKTELA "
                          "WHERE P.FKUSUARIO = :USUARIO"));
  q.ParamByName(QStringLiteral("USUARIO")).SetAsInteger(Dados->idUsuario);
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    if (campo(q, "VISUALIZAR") == u"S") FDireitos.insert(campo(q, "TELA"), true);
  q.Close();
  if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
  for (const TEntradaMenu &e : EntradasMenu()) {
    if (!FDireitos.value(e.nome)) continue;
    QAction *a = Entrada(e.nome);
    if (e.tipo == TTipoEntrada::Grupo)
      a->setVisible(EntradaConstruida(e));
    else
      a->setEnabled(true);
  }
}

bool TfrmPrincipal::PodeAbrir(const QString &entrada) const {
  for (const TEntradaMenu *e = EntradaMenu(entrada); e; e = e->pai.isEmpty() ? nullptr : EntradaMenu(e->pai))
    if (!FDireitos.value(e->nome)) return false;
  return EntradaMenu(entrada) != nullptr;
}

void TfrmPrincipal::MnAjustaMenuClick() {
  db::Connection &c = *Dados->Conexao;
  db::Query q(c);
  q.SetSQL(QStringLiteral("UPDATE TELAS SET FLAG = '*' WHERE TELA = :TELA"));
  for (const TEntradaMenu &e : EntradasMenu()) {
    if (e.tipo == TTipoEntrada::Separador || Entrada(e.nome)->text() == u"-") continue;
    q.ParamByName(QStringLiteral("TELA")).SetAsString(e.nome);
    q.ExecSQL();
  }
  if (c.InTransaction()) c.Commit();
  // A NULL flag is not "different from '*'", so such rows stay, as they always have.
  q.ExecSQL(QStringLiteral("DELETE FROM TELAS WHERE FLAG <> '*'"));
  if (c.InTransaction()) c.Commit();
  q.ExecSQL(QStringLiteral("UPDATE TELAS SET FLAG = 'S'"));
  if (c.InTransaction()) c.Commit();
  ui::information(QStringLiteral("Menu Ajusta com sucesso!"));
}

// --- opening ----------------------------------------------------------------

bool TfrmPrincipal::AbrirEntrada(const QString &entrada) {
  const TEntradaMenu *e = EntradaMenu(entrada);
  if (!e || !EntradaConstruida(*e) || !PodeAbrir(entrada)) return false;
  switch (e->tipo) {
  case TTipoEntrada::Embutida:
    AbreEmbutida(*e);
    return true;
  case TTipoEntrada::Modal:
    AbreModal(*e);
    return true;
  case TTipoEntrada::Acao:
    ExecutaAcao(*e);
    return true;
  default:
    return false;
  }
}

void TfrmPrincipal::AbreEmbutida(const TEntradaMenu &e) {
  QString classe = e.tela;
  if (e.nome == u"MnNFCe" && Dados->qryConfig->Active() && !Dados->qryConfig->IsEmpty() &&
      campo(*Dados->qryConfig, "TIPO_APLICATIVO") == u"S")
    classe = QStringLiteral("TfrmSat");
  const TFabricaTela fabrica = FabricaDaTela(classe);
  if (!fabrica) return;
  Dados->aMenu = MenuDaEntrada(e);
  QPointer<QWidget> &tela = FEmbutidas[classe];
  if (!tela) {
    std::unique_ptr<QWidget> nova = fabrica();
    tela = nova.get();
    if (auto *form = qobject_cast<ui::Form *>(nova.get())) {
      form->embed(FFormularios);
    } else {
      nova->setParent(FFormularios, Qt::Widget);
      FFormularios->layout()->addWidget(nova.get());
    }
    nova.release(); // the form area owns it now
  }
  tela->show();
  tela->raise();
  if (e.status == TStatusEntrada::Tela)
    Painel(0)->setText(QStringLiteral("Você está na tela de ") + tela->windowTitle());
  else if (e.status == TStatusEntrada::Texto)
    Painel(0)->setText(e.textoStatus);
}

void TfrmPrincipal::AbreModal(const TEntradaMenu &e) {
  const TFabricaTela fabrica = FabricaDaTela(e.tela);
  if (!fabrica) return;
  if (e.nome == u"ImpressoEtiquetasFortes1") CarregaCabecalho();
  Dados->aMenu = MenuDaEntrada(e);
  std::unique_ptr<QWidget> tela = fabrica();
  if (e.tag) tela->setProperty("Tag", *e.tag);
  if (!e.legendaTela.isEmpty()) tela->setWindowTitle(e.legendaTela);
  if (!e.vtipo.isEmpty()) tela->setProperty("vtipo", e.vtipo);
  if (e.nome == u"MnUsuarios") Dados->aUsuario = QStringLiteral("Principal");
  if (auto *form = qobject_cast<ui::Form *>(tela.get()))
    form->showModal();
  else if (auto *dialogo = qobject_cast<QDialog *>(tela.get()))
    dialogo->exec();
  if (e.nome == u"MnListaCorrecoes") Dados->AtualizaTerminal();
}

void TfrmPrincipal::ExecutaAcao(const TEntradaMenu &e) {
  Dados->aMenu = MenuDaEntrada(e);
  const QString &n = e.nome;
  if (n == u"MnTroca")
    MnTrocaClick();
  else if (n == u"MnAjustaMenu")
    MnAjustaMenuClick();
  else if (n == u"MnAjustaCampos")
    MnAjustaCamposClick();
  else if (n == u"MnTabelasCampos")
    MnTabelasCamposClick();
  else if (n == u"MnEstadoBanco")
    MnEstadoBancoClick();
  else if (n == u"MnWhatsApp")
    MnWhatsAppClick();
  else if (n == u"MnTeinamentos")
    MnTeinamentosClick();
}

void TfrmPrincipal::MnEstadoBancoClick() { MostrarEstadoBanco(); }

void TfrmPrincipal::MnTabelasCamposClick() {
  AplicaMigracoes();
  ui::information(QStringLiteral("Comandos executados com sucesso!"));
}

void TfrmPrincipal::MnAjustaCamposClick() {
  for (const char *tela : {"orcamento", "nfe", "os", "compra"})
    Dados->AjustaCamposNovos(QString::fromLatin1(tela));
}

QString TfrmPrincipal::CaminhoMensageiro() const { return programFolder() + QStringLiteral("Pombix/Pombix"); }

void TfrmPrincipal::MnWhatsAppClick() {
  const QString programa = CaminhoMensageiro();
  if (QFileInfo(programa).isExecutable() && servicos().IniciarPrograma) servicos().IniciarPrograma(programa);
}

void TfrmPrincipal::MnTeinamentosClick() {
  // The desktop's default browser stands in for the fixed Chrome path of Windows.
  db::Query &p = *Dados->qryParametro;
  if (!p.Active()) p.Open();
  const QString link = p.IsEmpty() ? QString() : campo(p, "LINK_TREINAMENTO").trimmed();
  if (!link.isEmpty() && servicos().AbrirEndereco) servicos().AbrirEndereco(link);
}

void TfrmPrincipal::PopupMenu_OSPopup() {
  for (const ItemOS &i : kPopupOS)
    EspelhaItem(FEspelhos.value(QString::fromUtf8(i.nome)), Entrada(QString::fromUtf8(i.gemeo)));
}

void TfrmPrincipal::EspelhaItem(QAction *item, QAction *twin) {
  item->setEnabled(twin->isEnabled());
  item->setVisible(twin->isVisible());
}

// --- user switch and closing ------------------------------------------------

void TfrmPrincipal::MnTrocaClick() {
  CarregaSistema();
  ConfiguraSistema();
  AtualizaBarra();
}

void TfrmPrincipal::Sair(bool pararFila) {
  Dados->AtualizaTerminal();
  Dados->vFechaPrograma = true;
  for (const QPointer<QWidget> &f : FFundos)
    if (f) f->hide();
  if (pararFila && FFilaNFCe) {
    FFilaNFCe->Parar();
    FFilaNFCe.reset();
  }
  if (servicos().Encerrar) servicos().Encerrar();
}

namespace {
const QString kPerguntaSair = QStringLiteral("Deseja sair do sistema?");
const QString kTextoSair = QStringLiteral("O sistema será fechado, certifique de salvar suas alterações.");
} // namespace

void TfrmPrincipal::closeEvent(QCloseEvent *event) {
  if (Dados->vFechaPrograma) {
    event->accept();
    return;
  }
  if (servicos().Confirmar && servicos().Confirmar(kPerguntaSair, kTextoSair)) {
    Sair(true);
    event->accept();
  } else {
    event->ignore();
  }
}

void TfrmPrincipal::cxButton_fecharClick() {
  if (servicos().Confirmar && servicos().Confirmar(kPerguntaSair, kTextoSair)) {
    Sair(false);
    close();
  }
}

// --- dimmed background and background picture ------------------------------

bool TfrmPrincipal::event(QEvent *event) {
  // A modal window blocks this one while it runs: the dimmed background goes
  // up behind it and comes down when it ends.
  if (event->type() == QEvent::WindowBlocked && servicos().CriarFundoEsmaecido) {
    if (std::unique_ptr<QWidget> fundo = servicos().CriarFundoEsmaecido(this)) {
      fundo->show();
      fundo->raise();
      FFundos.append(fundo.release());
    }
  } else if (event->type() == QEvent::WindowUnblocked) {
    while (!FFundos.isEmpty() && !FFundos.last())
      FFundos.removeLast();
    if (!FFundos.isEmpty()) delete FFundos.takeLast().data();
  }
  return QMainWindow::event(event);
}

void TfrmPrincipal::CriaImagemFundo() {
  FImagemFundo = new QLabel(FFormularios);
  FImagemFundo->setObjectName(QStringLiteral("ImagemFundoVorpex"));
  FImagemFundo->setScaledContents(true);
  FImagemFundo->setAttribute(Qt::WA_TranslucentBackground);
  const QString arquivo = programFolder() + QStringLiteral("Imagens/LogoFundoVorpex2026.png");
  if (QFileInfo::exists(arquivo)) FImagemFundo->setPixmap(QPixmap(arquivo));
  AjustaImagemFundo();
  FImagemFundo->lower();
}

void TfrmPrincipal::AjustaImagemFundo() {
  if (!FImagemFundo || FImagemFundo->pixmap().isNull()) {
    if (FImagemFundo) FImagemFundo->hide();
    return;
  }
  FImagemFundo->setGeometry(PosicaoImagemFundo(FFormularios->contentsRect().size(), FImagemFundo->pixmap().size()));
  FImagemFundo->show();
  FImagemFundo->lower();
}

void TfrmPrincipal::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  AjustaImagemFundo();
  PosicionaNotificacao();
}

// The notification panel keeps 10 pixels from the right edge of the form area
// as the window changes size (it opens maximised on a small screen).
void TfrmPrincipal::PosicionaNotificacao() {
  if (pnNotificacao) pnNotificacao->move(FFormularios->width() - pnNotificacao->width() - 10, pnNotificacao->y());
}

// The program's own background of the empty form area, under the picture a
// shop may put in Imagens/: a light slate gradient with the program's name.
void TfrmPrincipal::PintaFundo() {
  QPainter p(FFormularios);
  const QRect r = FFormularios->rect();
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(250, 251, 253));
  g.setColorAt(1, QColor(222, 229, 237));
  p.fillRect(r, g);
  if (FImagemFundo && !FImagemFundo->pixmap().isNull()) return;
  QFont f = FFormularios->font();
  f.setPixelSize(std::max(24, r.height() / 9));
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(25, 98, 163, 40));
  p.drawText(r, Qt::AlignCenter, TituloDeProjeto);
}

bool TfrmPrincipal::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FFormularios && event->type() == QEvent::Paint) PintaFundo();
  if (watched == FFormularios && event->type() == QEvent::Resize) {
    AjustaImagemFundo();
    PosicionaNotificacao();
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- notifications and background work -------------------------------------

std::optional<TAviso> AvisoCertificado(const QDate &hoje, const QString &validade) {
  const QDate vence = lerData(validade);
  if (!vence.isValid()) throw Exception(QStringLiteral("'%1' não é uma data válida").arg(validade));
  const QString crlf = QStringLiteral("\r\n");
  if (hoje > vence)
    return TAviso{QStringLiteral("❌ CERTIFICADO VENCIDO!\r\nVencimento: ") + validade + crlf +
                      QStringLiteral("Renove imediatamente!"),
                  CorAviso::Urgente, 0, true};
  const qint64 d = hoje.daysTo(vence);
  if (d <= 3)
    return TAviso{QStringLiteral("🔴 ATENÇÃO!\r\n") + QStringLiteral("Certificado vence em %1 dias!").arg(d) + crlf +
                      QStringLiteral("Vencimento: ") + validade,
                  CorAviso::Urgente, 40, true};
  if (d <= 7)
    return TAviso{QStringLiteral("⚠ Certificado vence em %1 dias!").arg(d) + crlf + QStringLiteral("Vencimento: ") +
                      validade,
                  CorAviso::Alerta, 40, false};
  if (d <= 15)
    return TAviso{QStringLiteral("📅 Certificado vence em %1 dias").arg(d) + crlf + QStringLiteral("Vencimento: ") +
                      validade,
                  CorAviso::Lembrete, 40, false};
  return std::nullopt;
}

bool ProcessoEmExecucao(const QString &nome) {
  QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    const QString pasta = it.next();
    bool numero = false;
    QFileInfo(pasta).fileName().toInt(&numero);
    if (!numero) continue;
    // The program file's name; a process whose file cannot be read (another
    // user's) is known by its command name.
    QString programa = QFileInfo(QFile::symLinkTarget(pasta + QStringLiteral("/exe"))).fileName();
    if (programa.isEmpty()) {
      QFile comm(pasta + QStringLiteral("/comm"));
      if (comm.open(QIODevice::ReadOnly)) programa = QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    if (programa.compare(nome, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

void TfrmPrincipal::MostrarNotificacao(const QString &texto, const QColor &cor, int segundos) {
  auto pintar = [this](const QColor &c) {
    FCorNotificacao = c;
    pnNotificacao->setStyleSheet(QStringLiteral("QFrame#pnNotificacao { background: rgb(%1, %2, %3); }")
                                     .arg(c.red())
                                     .arg(c.green())
                                     .arg(c.blue()));
  };
  if (pnNotificacao->isVisible()) {
    lbNotificacao->setText(lbNotificacao->text() + QStringLiteral("\r\n") + QString(30, u'-') + QStringLiteral("\r\n") +
                           texto);
    if (cor == CorAviso::Urgente) pintar(cor);
    if (segundos > 0) FTimerNotificacao->start(segundos * 1000);
    return;
  }
  pintar(cor);
  lbNotificacao->setText(texto);
  PosicionaNotificacao();
  pnNotificacao->setVisible(true);
  pnNotificacao->raise();
  if (segundos > 0) FTimerNotificacao->start(segundos * 1000);
  int topo = -100;
  pnNotificacao->move(pnNotificacao->x(), topo);
  while (topo <= 9) {
    topo += 5;
    pnNotificacao->move(pnNotificacao->x(), topo);
    passoAnimacao();
  }
}

void TfrmPrincipal::TimerNotificacaoTimer() {
  FTimerNotificacao->stop();
  int topo = pnNotificacao->y();
  while (topo >= -99) {
    topo -= 5;
    pnNotificacao->move(pnNotificacao->x(), topo);
    passoAnimacao();
  }
  pnNotificacao->hide();
}

void TfrmPrincipal::VerificarSistema() {
  const QDate hoje = servicos().Hoje ? servicos().Hoje() : QDate::currentDate();
  db::Connection &c = *Dados->Conexao;
  try {
    // Pending contingency NFC-e, once the NFC-e tables exist.
    db::Query q(c);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NFCE_MASTER'"));
    q.Open();
    const bool temNFCe = q.FieldByName(QStringLiteral("N")).AsInteger() > 0;
    q.Close();
    if (temNFCe) {
      q.SetSQL(QStringLiteral("SELECT NUMERO FROM NFCE_MASTER WHERE SITUACAO = 'O' ORDER BY NUMERO"));
      q.Open();
      int n = 0;
      for (q.First(); !q.Eof(); q.Next())
        ++n;
      q.Close();
      if (n > 0)
        MostrarNotificacao(QStringLiteral("⚠ NFC-e em contingência pendente!\r\n") +
                               QStringLiteral("%1 nota(s) - Transmitir em até 24h.").arg(n),
                           CorAviso::Alerta, 40);
    }
    if (c.InTransaction()) c.Commit();
  } catch (const std::exception &) {
    if (c.InTransaction()) c.Rollback();
    throw;
  }

  try {
    db::Query q(c);
    q.SetSQL(QStringLiteral("SELECT FIRST 1 VIGENCIAFIM FROM IBPT WHERE CODIGO <> '00000000'"));
    q.Open();
    const bool tem = !q.IsEmpty();
    const QString vigencia = tem ? q.FieldByName(QStringLiteral("VIGENCIAFIM")).AsString() : QString();
    q.Close();
    if (c.InTransaction()) c.Commit();
    if (tem) {
      const QDate fim = lerData(vigencia);
      if (fim.isValid() && fim < hoje)
        MostrarNotificacao(QStringLiteral("⚠ Tabela IBPT vencida em ") + vigencia + QStringLiteral("!\r\n") +
                               QStringLiteral("Baixe a versão nova no site do IBPT e importe no sistema."),
                           CorAviso::Alerta, 40);
    } else {
      MostrarNotificacao(
          QStringLiteral("⚠ Tabela IBPT não importada!\r\nO valor aproximado dos tributos (Lei 12.741) sairá zerado."),
          CorAviso::Alerta, 40);
    }
  } catch (const std::exception &) {
    if (c.InTransaction()) c.Rollback();
  }

  try {
    if (servicos().GerarOSRecorrentes) {
      const TServicosPrincipal::TResultadoRecorrencia r = servicos().GerarOSRecorrentes();
      if (!r.sucesso)
        MostrarNotificacao(QStringLiteral("⚠ Recorrência de OS com falha:\r\n") + r.erro.left(300), CorAviso::Alerta,
                           40);
      else if (r.geradas > 0)
        MostrarNotificacao(QStringLiteral("🔁 %1 OS gerada(s) por contrato de recorrência.").arg(r.geradas),
                           CorAviso::Informacao, 40);
    }
  } catch (const std::exception &) {
  }

  if (!Dados->Valid_cert.isEmpty()) {
    if (const std::optional<TAviso> aviso = AvisoCertificado(hoje, Dados->Valid_cert)) {
      MostrarNotificacao(aviso->texto, aviso->cor, aviso->segundos);
      if (aviso->cresce && lbNotificacao->height() + 10 > pnNotificacao->height())
        pnNotificacao->resize(pnNotificacao->width(), lbNotificacao->height() + 10);
    }
  }
}

void TfrmPrincipal::Timer4Timer() {
  // A probe still running makes this tick skip instead of queueing another.
  if (FSondando->exchange(true)) return;
  QPointer<TfrmPrincipal> janela(this);
  std::function<bool()> verificar = TDados::TemConexaoInternet;
  std::shared_ptr<std::atomic<bool>> sondando = FSondando;
  QThreadPool::globalInstance()->start([janela, verificar, sondando] {
    bool conectado = true;
    try {
      conectado = verificar ? verificar() : true;
    } catch (...) {
      sondando->store(false);
      return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [janela, conectado, sondando] {
          if (janela && Dados) {
            janela->Painel(7)->setText(conectado ? QStringLiteral("Internet ON") : QStringLiteral("Internet OFF"));
            Dados->tem_internet = conectado;
          }
          sondando->store(false);
        },
        Qt::QueuedConnection);
  });
}

void TfrmPrincipal::Timer3Timer() {
  FTimer3->stop();
  try {
    db::Query q(*Dados->Conexao);
    q.Open(QStringLiteral("SELECT FTP_SERVIDOR FROM CONFIG"));
    const QString url = q.IsEmpty() ? QString() : campo(q, "FTP_SERVIDOR").trimmed();
    q.Close();
    if (Dados->Conexao->InTransaction()) Dados->Conexao->Commit();
    if (!url.isEmpty() && !Dados->IsGlobalOffline && servicos().AtualizacaoAutomatica)
      servicos().AtualizacaoAutomatica();
  } catch (const std::exception &) {
    // The start-up update check never troubles the user.
  }
  FTmrWhatsServer->start();
}

void TfrmPrincipal::tmrWhatsServerTimer() {
  FTmrWhatsServer->stop();
  const QString programa = QStringLiteral("Ostrevan.exe");
  PosicionaEmpresa();
  if (Dados->qryEmpresa->IsEmpty() || campo(*Dados->qryEmpresa, "AUTOPECAS") != u"Restaurante/Lanchonete") return;
  if (servicos().ProcessoEmExecucao && servicos().ProcessoEmExecucao(programa)) return;
  const QString arquivo = programFolder() + programa;
  if (QFileInfo::exists(arquivo) && servicos().IniciarPrograma) servicos().IniciarPrograma(arquivo);
}

void TfrmPrincipal::SetServiceNFCe(std::unique_ptr<TRetransmissaoNFCe> service) { FServiceNFCe = std::move(service); }

bool TfrmPrincipal::RetransmitirNFCeDaFila(int venda, int codigo) {
  if (!FServiceNFCe) return false;
  try {
    FServiceNFCe->ConfiguraNFe();
  } catch (const std::exception &e) {
    FServiceNFCe->LogExcecao(codigo, venda, QStringLiteral("ConfiguraNFe na fila: ") + QString::fromUtf8(e.what()));
    FServiceNFCe->RegistrarTentativa(codigo, 0, QStringLiteral("Falha ConfiguraNFe - reten para proximo tick"));
    return false;
  }
  try {
    const TResultadoRetransmissao r = FServiceNFCe->RetransmitirContingencia(codigo);
    QString motivo;
    if (r.cStat != 0 && !r.xMotivo.trimmed().isEmpty()) {
      const QPair<QString, QString> m = FServiceNFCe->MensagemSefaz(r.cStat, r.xMotivo);
      motivo = QString(m.first + QStringLiteral(" ") + m.second).trimmed();
      if (motivo.isEmpty()) motivo = r.xMotivo;
    }
    FServiceNFCe->RegistrarTentativa(codigo, r.cStat, motivo);
    return r.Sucesso;
  } catch (const std::exception &e) {
    const QString msg = QString::fromUtf8(e.what());
    FServiceNFCe->LogExcecao(codigo, venda, QStringLiteral("Fila retransmissao: ") + msg);
    FServiceNFCe->RegistrarTentativa(codigo, 0, QStringLiteral("Excecao: ") + msg.left(950));
    return false;
  }
}
