#pragma once
// The back office's main window: on creation it marks the process as the back
// office, applies pending migrations, finds this computer's terminal row and
// reopens the configuration; on showing it makes sure a company and a user
// exist, logs in, fills the title and the status bar, registers every menu
// entry in TELAS and applies the user's rights to the menu. Every back-office
// screen is opened from its menu, its toolbar or its O.S. drop-down.
#include <QColor>
#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class QToolButton;
struct TEntradaMenu;
class TFilaTransmissaoNFCe;
namespace Ui {
class frmPrincipal;
}

// The windows and outside services the main window calls; the program's
// defaults are installed at start, tests replace them for as long as a
// TServicosPrincipalScope lives.
struct TServicosPrincipal {
  // The company screen on a new EMPRESA row with this code, modal.
  std::function<void(int codigo)> CadastrarEmpresa;
  // The users screen in first-user mode (Dados.aUsuario is "Novo"), modal.
  std::function<void()> PrimeiroUsuario;
  // The login window, modal: sets the user and the company or ends the program.
  std::function<void()> Login;
  // The shared confirmation window: a question and its text; true on yes.
  std::function<bool(const QString &pergunta, const QString &texto)> Confirmar;
  // The dimmed background shown inside the window behind its modal windows;
  // none: no dimming.
  std::function<std::unique_ptr<QWidget>(QWidget *janela)> CriarFundoEsmaecido;
  // Tells the application to terminate once control returns to its loop.
  std::function<void()> Encerrar;
  // Starts a program file in its own folder; opens an address with the desktop's handler.
  std::function<bool(const QString &programa)> IniciarPrograma;
  std::function<bool(const QString &endereco)> AbrirEndereco;
  // Today, for the start-up checks.
  std::function<QDate()> Hoje;
  // The recurring service orders that are due; none until the service-order
  // module provides it (the step is then skipped).
  struct TResultadoRecorrencia {
    bool sucesso = true;
    int geradas = 0;
    QString erro;
  };
  std::function<TResultadoRecorrencia()> GerarOSRecorrentes;
  // The update window of the start-up check: created, asked PodeAtualizar,
  // shown when it answers true.
  std::function<void()> AtualizacaoAutomatica;
  // Whether a process with that program file name runs (letter case ignored).
  std::function<bool(const QString &nome)> ProcessoEmExecucao;
};

// What the main window needs of the NFC-e issuing service to retransmit a
// note of the contingency queue; the service implements it when it lands.
struct TResultadoRetransmissao {
  bool Sucesso = false;
  int cStat = 0;
  QString xMotivo;
};
class TRetransmissaoNFCe {
public:
  virtual ~TRetransmissaoNFCe() = default;
  // Configures the NF-e component for model NFC-e.
  virtual void ConfiguraNFe() = 0;
  virtual TResultadoRetransmissao RetransmitirContingencia(int codigo) = 0;
  virtual void RegistrarTentativa(int codigo, int cStat, const QString &motivo) = 0;
  virtual void LogExcecao(int codigo, int venda, const QString &texto) = 0;
  // The SEFAZ message of a status: its title and its suggested action.
  virtual QPair<QString, QString> MensagemSefaz(int cStat, const QString &xMotivo) = 0;
};

// A notice of the notification panel.
struct TAviso {
  QString texto;
  QColor cor;
  int segundos = 0;
  bool cresce = false; // the panel grows to fit it
};

// Colours of the notices.
namespace CorAviso {
inline const QColor Alerta{255, 165, 0};
inline const QColor Urgente{178, 34, 34};
inline const QColor Informacao{43, 134, 215};
inline const QColor Lembrete{255, 204, 0};
} // namespace CorAviso

// The notice of the certificate expiring on validade (its text as stored) seen
// on hoje; none beyond 15 days. Throws Exception when validade is no date.
std::optional<TAviso> AvisoCertificado(const QDate &hoje, const QString &validade);

// Whether a process with that program file name runs here (/proc; letter case ignored).
bool ProcessoEmExecucao(const QString &nome);

TServicosPrincipal &ServicosPrincipal();
TServicosPrincipal ServicosPrincipalPadrao();

class TServicosPrincipalScope {
public:
  explicit TServicosPrincipalScope(TServicosPrincipal servicos);
  ~TServicosPrincipalScope();
  TServicosPrincipalScope(const TServicosPrincipalScope &) = delete;
  TServicosPrincipalScope &operator=(const TServicosPrincipalScope &) = delete;

private:
  TServicosPrincipal anterior_;
};

// Place of the background picture in a form area of size area: at most 80 %
// of its width and 82 % of its height, never enlarged, centred.
QRect PosicaoImagemFundo(const QSize &area, const QSize &imagem);

class TfrmPrincipal : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmPrincipal(QWidget *parent = nullptr);
  ~TfrmPrincipal() override;

  static const QString TituloDeProjeto; // the caption the window starts with

  // Steps of creation and showing.
  void FormCreate();
  void FormShow();
  void CarregaSistema();
  void ConfiguraSistema();
  bool VerificaEmpresa();
  bool ExecutaLogin();
  void CarregaCabecalho();
  void AplicaMigracoes();
  void CriaImagemFundo();
  void AjustaImagemFundo();

  // Screen registry and rights.
  void InsereTela();
  void DesabilitaMenus();
  void HabilitaMenus();
  void MnAjustaMenuClick();
  // Whether the logged-in user's rights reach this entry: its own and those of
  // every sub-menu and group above it.
  bool PodeAbrir(const QString &entrada) const;
  // What a click on the entry does; false when it opened nothing.
  bool AbrirEntrada(const QString &entrada);

  void MnTrocaClick();
  void cxButton_fecharClick();
  void PopupMenu_OSPopup();
  void EspelhaItem(QAction *item, QAction *twin);

  // The menu's entry (or group) of that name; the toolbar button of that caption.
  QAction *Entrada(const QString &nome) const;
  QToolButton *BotaoBarra(const QString &legenda) const;
  // The embedded screen of that class while it exists.
  QWidget *TelaEmbutida(const QString &classe) const;
  QLabel *Painel(int indice) const;
  QMenuBar *MmPrincipal() const { return FMenu; }
  QWidget *pnl_formularios() const { return FFormularios; }
  QMenu *PopupMenu_OS() const { return FPopupOS; }
  TFilaTransmissaoNFCe *FilaNFCe() const { return FFilaNFCe.get(); }

  // Notifications and background work.
  void MostrarNotificacao(const QString &texto, const QColor &cor, int segundos);
  void TimerNotificacaoTimer();
  void VerificarSistema();
  void Timer4Timer();
  void Timer3Timer();
  void tmrWhatsServerTimer();
  bool RetransmitirNFCeDaFila(int venda, int codigo);
  void SetServiceNFCe(std::unique_ptr<TRetransmissaoNFCe> service);
  QFrame *PainelNotificacao() const { return pnNotificacao; }
  QLabel *TextoNotificacao() const { return lbNotificacao; }
  QColor CorNotificacao() const { return FCorNotificacao; }
  QTimer *TimerNotificacao() const { return FTimerNotificacao; }
  QTimer *Timer3() const { return FTimer3; }
  QTimer *Timer4() const { return FTimer4; }
  QTimer *TimerWhatsServer() const { return FTmrWhatsServer; }
  bool SondagemEmCurso() const { return FSondando->load(); }

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CriaMenu();
  void CriaBarra();
  void CriaStatus();
  void AtualizaBarra();
  void AbreEmbutida(const TEntradaMenu &e);
  void AbreModal(const TEntradaMenu &e);
  void ExecutaAcao(const TEntradaMenu &e);
  void MnEstadoBancoClick();
  void MnTabelasCamposClick();
  void MnAjustaCamposClick();
  void MnWhatsAppClick();
  void MnTeinamentosClick();
  QString CaminhoMensageiro() const;
  void PosicionaEmpresa();
  void PintaFundo();
  void PosicionaNotificacao();
  void Sair(bool pararFila);

  std::unique_ptr<Ui::frmPrincipal> ui_;
  QMenuBar *FMenu = nullptr;
  QWidget *Panel1 = nullptr;
  QWidget *FFormularios = nullptr;
  QFrame *pnNotificacao = nullptr;
  QLabel *lbNotificacao = nullptr;
  QLabel *FImagemFundo = nullptr;
  QMenu *FPopupOS = nullptr;
  QList<QLabel *> FPaineis;
  QHash<QString, QAction *> FEntradas;
  QHash<QString, QToolButton *> FBotoes;
  QHash<QString, QAction *> FEspelhos; // drop-down entry name -> its own action
  QHash<QString, QPointer<QWidget>> FEmbutidas;
  QHash<QString, bool> FDireitos; // TELA -> VISUALIZAR = 'S' for the logged-in user
  QList<QPointer<QWidget>> FFundos;
  std::unique_ptr<TFilaTransmissaoNFCe> FFilaNFCe;
  std::unique_ptr<TRetransmissaoNFCe> FServiceNFCe;
  bool FMostrado = false;
  QColor FCorNotificacao;
  QTimer *FTimerNotificacao = nullptr;
  QTimer *FTimer3 = nullptr;
  QTimer *FTimer4 = nullptr;
  QTimer *FTmrWhatsServer = nullptr;
  // True while an internet probe runs; shared with the probe's task, which may outlive the window.
  std::shared_ptr<std::atomic<bool>> FSondando = std::make_shared<std::atomic<bool>>(false);
};

extern TfrmPrincipal *frmPrincipal;
