#pragma once
// The migration runner window. Creating it does the whole run (parse, compare,
// lock, apply, record, log); callers free it as soon as the constructor
// returns. When nothing is pending the window is never shown.
#include "migracoes.h"
#include "migrador.h"

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
namespace Ui {
class frmExecute;
}

class TfrmExecute : public QDialog, public TMigradorTela {
  Q_OBJECT
public:
  explicit TfrmExecute(QWidget *parent = nullptr);
  ~TfrmExecute() override;

  // Whether steps remain pending (and how many), without changing the database.
  static bool HaPendentes(int &AQtd);
  // One line per script step, then one per orphaned ledger row.
  static QList<TLinhaEstado> LevantarEstado();
  // Where the script is read from: the program's resource by default.
  static QString &RecursoMigracoes();
  // Gives up waiting for another computer's lock after this many seconds (default 600).
  static int &EsperaMaximaTravaSegundos();

  TMigrador &Migrador() { return *FMigrador; }

  QLabel *lblTitulo = nullptr;
  QLabel *lblEtapa = nullptr;
  QLabel *lblOperacao = nullptr;
  QLabel *lblTempo = nullptr;
  QProgressBar *progresso = nullptr;
  QPushButton *btnDetalhes = nullptr;
  QPushButton *btnFechar = nullptr;
  QPlainTextEdit *MemoLog = nullptr;
  QPlainTextEdit *MemoSql = nullptr; // loose SQL of the hidden page "Atualiza"
  QWidget *pnlStatus = nullptr;
  QTimer *tmrTempo = nullptr;

  // TMigradorTela
  void MostrarProgresso(int totalEtapas) override;
  void IniciarEtapa(int etapa, int totalEtapas, const QString &legenda) override;
  void AvancarProgresso(int etapa, int totalEtapas, int percentual) override;
  void MostrarOperacao(const QString &texto) override;
  void LinhaDeLog(const QString &linha) override;
  void ProcessarMensagens() override;
  void FinalizarAtualizacao(int erros, bool desistiuDaTrava) override;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void tmrTempoTimer();
  void btnDetalhesClick();
  void btnFecharClick();
  void AjustarAltura();

  std::unique_ptr<Ui::frmExecute> ui_;
  std::unique_ptr<TMigrador> FMigrador;
  QElapsedTimer FInicio;
  bool FFecharSolicitado = false;
  bool FAtualizando = false;
};

// The runner window while it exists.
extern TfrmExecute *frmExecute;
