#pragma once
// The migration run without its window: the ledger SCHEMA_MIGRACAO, the lock
// row of SCHEMA_MIGRACAO_LOCK held by a "nowait" transaction on a second
// connection, one statement at a time on a background thread, the outcome of
// every step in the ledger, and the log. The window (TfrmExecute) only shows
// what this reports through TMigradorTela.
#include "migracoes.h"

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace db {
class Connection;
class Transaction;
} // namespace db

// The check-only switch: a runner created while it is on parses and compares only.
extern bool ModoVerificacao;

// What the run shows; all called on the user-interface thread.
class TMigradorTela {
public:
  virtual ~TMigradorTela() = default;
  virtual void MostrarProgresso(int totalEtapas) = 0;
  virtual void IniciarEtapa(int etapa, int totalEtapas, const QString &legenda) = 0;
  virtual void AvancarProgresso(int etapa, int totalEtapas, int percentual) = 0;
  virtual void MostrarOperacao(const QString &texto) = 0;
  virtual void LinhaDeLog(const QString &linha) = 0;
  // Keeps the window painting and answering while the run waits.
  virtual void ProcessarMensagens() = 0;
  // The end of a visible run: errors, whether the lock wait gave up.
  virtual void FinalizarAtualizacao(int erros, bool desistiuDaTrava) = 0;
};

// Position of the progress bar when step k of n starts, and after p percent of it.
int PosicaoInicialDaEtapa(int etapa, int totalEtapas);
int PosicaoNaEtapa(int etapa, int totalEtapas, int percentual);

// The running program's build stamp: its file's modification time as "yyyymmdd_hhnn".
QString VersaoDoExecutavel();

class TMigrador {
public:
  TMigrador(db::Connection &conexao, bool somenteVerificar, TMigradorTela *tela = nullptr);
  ~TMigrador();
  TMigrador(const TMigrador &) = delete;
  TMigrador &operator=(const TMigrador &) = delete;

  // The script from the program's resource (or the file at that path), then
  // the loose SQL, when there is any.
  void CarregarFonte(const QString &recurso, const QString &sqlAvulso = {});
  // The script given as text (tests, tools).
  void DefinirFonte(const QStringList &linhas);
  // Starts reading and parsing the program's script (a ":/" resource) on a
  // worker thread; the first runner that loads it takes the result.
  static void AnteciparLeitura(const QString &recurso);
  // Drops the script kept from the start-up's readings; a later runner reads it again.
  static void EsquecerFontesLidas();

  // Ledger, parsing and comparison (nothing applied).
  void Preparar();
  // Applies what is pending, under the lock; the window only when something is.
  void Executar();

  // Check-only answers of the start-up gate and the state view.
  static bool HaPendentes(db::Connection &conexao, const QStringList &linhas, int &AQtd);
  static QList<TLinhaEstado> LevantarEstado(db::Connection &conexao, const QStringList &linhas);

  void PrepararLivro();
  void LerLivro();
  void CalcularPendentes();
  void RegistrarNoLivro(const TMigracao &m, int ordem, const QString &erro, int duracaoMs, bool sucesso);
  bool TentarTrava();
  bool AguardarTrava();
  void LiberarTrava();
  void ExecuteScript();
  void AplicarPendentes();
  bool ExecutaMigracao(const TMigracao &m, QString &erro);
  void RegistrarLog(const QString &tipo, const QString &texto);
  void SalvarLog();

  // Lock waiting: gives up after this many whole seconds, polling at this interval.
  int EsperaMaximaSegundos = 600;
  int IntervaloTravaMs = 500;
  // Holder name written in the lock row (this computer's name by default).
  QString NomeComputador;
  // Called before each SQL statement of a step is sent (comando 0..n-1, in the
  // statement's thread) and once more (comando == n) before the step is
  // recorded: the points where a crash can stop the runner. Tests stop it there.
  std::function<void(const TMigracao &, int comando)> AntesDoComando;

  const std::vector<TMigracao> &Migracoes() const { return FMigracoes; }
  const QMap<QString, TMigracaoAplicada> &Aplicadas() const { return FAplicadas; }
  const QList<int> &Pendentes() const { return FPendentes; }
  const QStringList &Comandos() const { return FComandosUsuario; }
  const QStringList &Log() const { return FLog; }
  bool LivroDisponivel() const { return FLivroDisponivel; }
  bool TravaDisponivel() const { return FTravaDisponivel; }
  bool DesistiuDaTrava() const { return FDesistiu; }
  int Erros() const { return FErros; }
  int Avisos() const { return FAvisos; }
  const QString &VersaoExe() const { return FVersaoExe; }
  // The log file written by SalvarLog (empty when none was written).
  const QString &ArquivoDeLog() const { return FArquivoLog; }

private:
  void Aviso(const QString &texto);
  void DescarregarLogsDeFundo();

  db::Connection &FConexao;
  bool FSomenteVerificar;
  TMigradorTela *FTela;
  QStringList FComandosUsuario;
  std::vector<TMigracao> FMigracoes;
  QMap<QString, TMigracaoAplicada> FAplicadas;
  QList<int> FPendentes;
  bool FLivroDisponivel = false;
  bool FTravaDisponivel = false;
  bool FDesistiu = false;
  QString FVersaoExe;
  QStringList FLog;
  QString FArquivoLog;
  int FErros = 0;
  int FAvisos = 0;
  int FEtapaAtual = 0;
  int FTotalEtapas = 0;
  bool FExecutandoUsuario = false;

  // Written by the statement's thread, read once it has finished.
  std::mutex FMutexFundo;
  QString FErroMigracao;
  bool FFalhaDeMetadados = false; // the engine refused a metadata change
  int FComandoNaEtapa = 0;
  QStringList FLogsDeFundo;

  std::unique_ptr<db::Connection> FConnTrava;
  std::unique_ptr<db::Transaction> FTxTrava;
};
