#include "migrador.h"

#include <QHash>

#include "dados.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/rtl/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <QtMath>
#include <cmath>
#include <condition_variable>
#include <future>
#include <malloc.h>
#include <thread>

bool ModoVerificacao = false;

namespace {

const QString kCriaLivro = QStringLiteral(
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = 'SCHEMA_MIGRACAO')) THEN "
    "EXECUTE STATEMENT 'CREATE TABLE SCHEMA_MIGRACAO ("
    "ID VARCHAR(60) NOT NULL, ORDEM INTEGER, DESCRICAO VARCHAR(200), TIPO CHAR(1), CHECKSUM VARCHAR(32), "
    "SITUACAO CHAR(1), APLICADA_EM TIMESTAMP, DURACAO_MS INTEGER, TENTATIVAS INTEGER, ERRO VARCHAR(1000), "
    "VERSAO_EXE VARCHAR(30), CONSTRAINT PK_SCHEMA_MIGRACAO PRIMARY KEY (ID))'; "
    "END");

const QString kCriaTrava = QStringLiteral(
    "EXECUTE BLOCK AS BEGIN "
    "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = 'SCHEMA_MIGRACAO_LOCK')) THEN "
    "EXECUTE STATEMENT 'CREATE TABLE SCHEMA_MIGRACAO_LOCK ("
    "ID INTEGER NOT NULL, DONO VARCHAR(120), DESDE TIMESTAMP, "
    "CONSTRAINT PK_SCHEMA_MIGRACAO_LOCK PRIMARY KEY (ID))'; "
    "END");

const QString kLinhaTrava = QStringLiteral("EXECUTE BLOCK AS BEGIN "
                                           "IF (NOT EXISTS(SELECT 1 FROM SCHEMA_MIGRACAO_LOCK WHERE ID = 1)) THEN "
                                           "INSERT INTO SCHEMA_MIGRACAO_LOCK (ID) VALUES (1); "
                                           "END");

QDateTime DataDoExecutavel() {
  const QFileInfo fi(QCoreApplication::applicationFilePath());
  const QDateTime d = fi.exists() ? fi.lastModified() : QDateTime();
  return d.isValid() ? d : QDateTime::currentDateTime();
}

void CommitSeAberta(db::Connection &c) {
  if (c.InTransaction()) c.Commit();
}

struct TFonteLida {
  QStringList linhas, avisos;
};

QHash<QString, TFonteLida> &FontesLidas() {
  static QHash<QString, TFonteLida> lidas;
  return lidas;
}

struct TUltimaLeitura {
  QStringList linhas;
  std::vector<TMigracao> migracoes;
  QStringList avisos;
};

TUltimaLeitura &UltimaLeitura() {
  static TUltimaLeitura ultimo;
  return ultimo;
}

// The program's script read, expanded and parsed on a worker thread while the
// start-up connects to the database.
struct TLeituraPronta {
  bool lida = false;
  TFonteLida fonte;
  TUltimaLeitura passos;
};

struct TLeituraAntecipada {
  QString recurso;
  std::future<TLeituraPronta> pronta;
};

TLeituraAntecipada &Antecipada() {
  static TLeituraAntecipada antecipada;
  return antecipada;
}

TFonteLida LerFonte(QFile &f) {
  TFonteLida lida;
  lida.linhas = ExpandirCargas(LinhasDoScript(QString::fromUtf8(f.readAll())), LerReferenciaDoPrograma,
                               [&lida](const QString &texto) { lida.avisos.append(texto); });
  return lida;
}

} // namespace

// Ties go to the even neighbour, so that the two halves of the last step add up to 100.
int PosicaoInicialDaEtapa(int etapa, int totalEtapas) {
  const int n = qMax(1, totalEtapas);
  return int(std::nearbyint(double(etapa - 1) / n * 100.0));
}

int PosicaoNaEtapa(int etapa, int totalEtapas, int percentual) {
  const int n = qMax(1, totalEtapas);
  return PosicaoInicialDaEtapa(etapa, n) + int(std::nearbyint(double(percentual) / n));
}

QString VersaoDoExecutavel() { return DataDoExecutavel().toString(QStringLiteral("yyyyMMdd_HHmm")); }

TMigrador::TMigrador(db::Connection &conexao, bool somenteVerificar, TMigradorTela *tela)
    : FConexao(conexao), FSomenteVerificar(somenteVerificar), FTela(tela) {
  FVersaoExe = VersaoDoExecutavel();
  NomeComputador = TDados::Getcomputer();
}

TMigrador::~TMigrador() { LiberarTrava(); }

void TMigrador::Aviso(const QString &texto) {
  ++FAvisos;
  RegistrarLog(QStringLiteral("AVISO"), texto);
}

namespace {

// isc_no_meta_update: "unsuccessful metadata update".
constexpr qint64 CodigoMetadadosRecusados = 335544351;

} // namespace

void TMigrador::RegistrarLog(const QString &tipo, const QString &texto) {
  const QString linha =
      QStringLiteral("[%1] %2 - %3").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), tipo, texto);
  FLog.append(linha);
  if (FTela) FTela->LinhaDeLog(linha);
}

void TMigrador::SalvarLog() {
  try {
    const QString pasta = programFolder() + QStringLiteral("Logs");
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QStringLiteral("/atualizacao_") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                            QStringLiteral(".log");
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    for (const QString &l : FLog)
      f.write(l.toUtf8() + '\n');
    FArquivoLog = arquivo;
  } catch (...) {
    // A log that cannot be written must not stop the start-up.
  }
}

void TMigrador::CarregarFonte(const QString &recurso, const QString &sqlAvulso) {
  FComandosUsuario.clear();
  QFile f(recurso);
  if (!f.exists()) {
    Aviso(QStringLiteral("Recurso MIGRACOES nao encontrado no executavel - somente o SQL avulso da aba Atualiza sera "
                         "considerado"));
  } else if (!f.open(QIODevice::ReadOnly)) {
    Aviso(QStringLiteral("Falha lendo o recurso MIGRACOES: ") + f.errorString());
  } else {
    // The program's own resources cannot change during a run, and the start-up
    // reads the script three times: it is read and expanded once.
    QHash<QString, TFonteLida> &lidas = FontesLidas();
    TFonteLida avulsa;
    const TFonteLida *fonte = &avulsa;
    if (recurso.startsWith(QLatin1String(":/"))) {
      auto it = lidas.find(recurso);
      if (it == lidas.end()) {
        TLeituraAntecipada &antecipada = Antecipada();
        if (antecipada.pronta.valid() && antecipada.recurso == recurso) {
          TLeituraPronta pronta = antecipada.pronta.get();
          if (pronta.lida) {
            it = lidas.insert(recurso, pronta.fonte);
            UltimaLeitura() = pronta.passos; // shares the lines: Preparar finds them parsed
          }
        }
        if (it == lidas.end()) it = lidas.insert(recurso, LerFonte(f));
      }
      fonte = &*it;
    } else {
      avulsa = LerFonte(f);
    }
    FComandosUsuario = fonte->linhas;
    for (const QString &a : fonte->avisos)
      Aviso(a);
  }
  if (!sqlAvulso.trimmed().isEmpty()) {
    const QStringList avulso = LinhasDoScript(sqlAvulso);
    RegistrarLog(QStringLiteral("INFO"),
                 QStringLiteral("Aba Atualiza tem %1 linha(s) de SQL avulso - aplicadas apos as migracoes do recurso")
                     .arg(avulso.size()));
    FComandosUsuario += avulso;
  }
}

void TMigrador::DefinirFonte(const QStringList &linhas) { FComandosUsuario = linhas; }

void TMigrador::AnteciparLeitura(const QString &recurso) {
  TLeituraAntecipada &antecipada = Antecipada();
  if (antecipada.pronta.valid() || FontesLidas().contains(recurso) || !recurso.startsWith(QLatin1String(":/"))) return;
  antecipada.recurso = recurso;
  antecipada.pronta = std::async(std::launch::async, [recurso] {
    TLeituraPronta r;
    QFile f(recurso);
    if (!f.open(QIODevice::ReadOnly)) return r;
    r.fonte = LerFonte(f);
    r.passos.linhas = r.fonte.linhas;
    r.passos.migracoes = LerMigracoes(r.passos.linhas, [&r](const QString &t) { r.passos.avisos.append(t); });
    r.lida = true;
    return r;
  });
}

void TMigrador::EsquecerFontesLidas() {
  TLeituraAntecipada &antecipada = Antecipada();
  if (antecipada.pronta.valid()) antecipada.pronta.wait();
  antecipada.pronta = {};
  FontesLidas().clear();
  UltimaLeitura() = {};
  // The expanded script is megabytes of small strings: their pages go back to the system.
  malloc_trim(0);
}

void TMigrador::Preparar() {
  if (FSomenteVerificar)
    FLivroDisponivel = true;
  else
    PrepararLivro();
  try {
    // The start-up parses the same shared script three times: the steps of
    // the last script parsed are kept while it is the very same list.
    TUltimaLeitura &ultimo = UltimaLeitura();
    if (FComandosUsuario.isEmpty() || !FComandosUsuario.isSharedWith(ultimo.linhas)) {
      ultimo.avisos.clear();
      ultimo.migracoes = LerMigracoes(FComandosUsuario, [&ultimo](const QString &t) { ultimo.avisos.append(t); });
      ultimo.linhas = FComandosUsuario;
    }
    FMigracoes = ultimo.migracoes;
    for (const QString &a : ultimo.avisos)
      Aviso(a);
    LerLivro();
    CalcularPendentes();
  } catch (const std::exception &e) {
    Aviso(QStringLiteral("Falha preparando o livro de migracoes (") + QString::fromUtf8(e.what()) +
          QStringLiteral("). Aplicando tudo."));
    FLivroDisponivel = false;
    FPendentes.clear();
    for (int i = 0; i < int(FMigracoes.size()); ++i)
      FPendentes.append(i);
  }
}

void TMigrador::PrepararLivro() {
  FLivroDisponivel = false;
  FTravaDisponivel = false;
  // An up-to-date database already has the ledger, the lock table and its
  // row: they are read for, so that a start with nothing to do writes nothing.
  try {
    if (FConexao.TableExists(QStringLiteral("SCHEMA_MIGRACAO")) &&
        FConexao.TableExists(QStringLiteral("SCHEMA_MIGRACAO_LOCK"))) {
      db::Query q(FConexao);
      q.Open(QStringLiteral("SELECT 1 FROM SCHEMA_MIGRACAO_LOCK WHERE ID = 1"));
      const bool linha = !q.IsEmpty();
      q.Close();
      if (linha) {
        FLivroDisponivel = true;
        FTravaDisponivel = true;
        return;
      }
    }
  } catch (const std::exception &) {
    // The statements below tell what is wrong.
  }
  try {
    FConexao.ExecSQL(kCriaLivro);
    CommitSeAberta(FConexao);
    FLivroDisponivel = true;
  } catch (const std::exception &e) {
    Aviso(QStringLiteral("Nao foi possivel preparar SCHEMA_MIGRACAO (") + QString::fromUtf8(e.what()) +
          QStringLiteral("). Esta rodada aplica tudo, sem registrar."));
    return;
  }
  try {
    FConexao.ExecSQL(kCriaTrava);
    CommitSeAberta(FConexao);
    FConexao.ExecSQL(kLinhaTrava);
    CommitSeAberta(FConexao);
    FTravaDisponivel = true;
  } catch (const std::exception &e) {
    Aviso(QStringLiteral("Trava entre instancias indisponivel (") + QString::fromUtf8(e.what()) +
          QStringLiteral(") - seguindo sem coordenar com outros terminais."));
  }
}

void TMigrador::LerLivro() {
  FAplicadas.clear();
  if (!FLivroDisponivel) return;
  try {
    db::Query q(FConexao);
    q.SetUnidirectional(true);
    q.Open(QStringLiteral(
        "SELECT ID, SITUACAO, CHECKSUM, TENTATIVAS, APLICADA_EM, DURACAO_MS, ERRO FROM SCHEMA_MIGRACAO"));
    while (!q.Eof()) {
      TMigracaoAplicada a;
      const QString situacao = q.FieldByName(QStringLiteral("SITUACAO")).AsString().trimmed();
      a.Situacao = situacao.isEmpty() ? QLatin1Char('E') : situacao[0];
      a.Checksum = q.FieldByName(QStringLiteral("CHECKSUM")).AsString().trimmed();
      a.Tentativas = q.FieldByName(QStringLiteral("TENTATIVAS")).AsInteger();
      a.AplicadaEm = q.FieldByName(QStringLiteral("APLICADA_EM")).AsDateTime();
      a.DuracaoMs = q.FieldByName(QStringLiteral("DURACAO_MS")).AsInteger();
      a.Erro = q.FieldByName(QStringLiteral("ERRO")).AsString();
      FAplicadas.insert(q.FieldByName(QStringLiteral("ID")).AsString().trimmed(), a);
      q.Next();
    }
    q.Close();
    CommitSeAberta(FConexao);
  } catch (const std::exception &e) {
    Aviso(QStringLiteral("Falha lendo SCHEMA_MIGRACAO (") + QString::fromUtf8(e.what()) + QStringLiteral(")"));
    FLivroDisponivel = false;
    try {
      if (FConexao.InTransaction()) FConexao.Rollback();
    } catch (...) {
    }
  }
}

void TMigrador::CalcularPendentes() {
  FPendentes = ::CalcularPendentes(FMigracoes, FAplicadas, [this](const QString &t) { Aviso(t); });
}

void TMigrador::RegistrarNoLivro(const TMigracao &m, int ordem, const QString &erro, int duracaoMs, bool sucesso) {
  if (!FLivroDisponivel) return;
  const auto it = FAplicadas.constFind(m.ID.trimmed());
  const int tentativas = (it == FAplicadas.constEnd() ? 0 : it->Tentativas) + 1;
  try {
    if (FConexao.InTransaction()) {
      try {
        FConexao.Commit();
      } catch (...) {
        try {
          FConexao.Rollback();
        } catch (...) {
        }
      }
    }
    db::Query q(FConexao);
    q.SetSQL(QStringLiteral(
        "UPDATE OR INSERT INTO SCHEMA_MIGRACAO (ID, ORDEM, DESCRICAO, TIPO, CHECKSUM, SITUACAO, APLICADA_EM, "
        "DURACAO_MS, TENTATIVAS, ERRO, VERSAO_EXE) VALUES (:ID, :ORDEM, :DESCRICAO, :TIPO, :CHECKSUM, :SITUACAO, "
        ":APLICADA_EM, :DURACAO_MS, :TENTATIVAS, :ERRO, :VERSAO_EXE) MATCHING (ID)"));
    q.ParamByName(QStringLiteral("ID")).SetAsString(m.ID.left(60));
    q.ParamByName(QStringLiteral("ORDEM")).SetAsInteger(ordem);
    q.ParamByName(QStringLiteral("DESCRICAO")).SetAsString(m.Descricao.left(200));
    q.ParamByName(QStringLiteral("TIPO")).SetAsString(QString(m.Tipo));
    q.ParamByName(QStringLiteral("CHECKSUM")).SetAsString(m.Checksum);
    q.ParamByName(QStringLiteral("SITUACAO")).SetAsString(sucesso ? QStringLiteral("O") : QStringLiteral("E"));
    q.ParamByName(QStringLiteral("APLICADA_EM")).SetAsDateTime(QDateTime::currentDateTime());
    q.ParamByName(QStringLiteral("DURACAO_MS")).SetAsInteger(duracaoMs);
    q.ParamByName(QStringLiteral("TENTATIVAS")).SetAsInteger(tentativas);
    q.ParamByName(QStringLiteral("ERRO")).SetAsString(erro.left(1000));
    q.ParamByName(QStringLiteral("VERSAO_EXE")).SetAsString(FVersaoExe.left(30));
    q.ExecSQL();
    CommitSeAberta(FConexao);
  } catch (const std::exception &e) {
    Aviso(
        QStringLiteral("Nao foi possivel registrar a migracao %1 no livro: %2").arg(m.ID, QString::fromUtf8(e.what())));
  }
}

bool TMigrador::TentarTrava() {
  if (!FLivroDisponivel || !FTravaDisponivel) return true;
  try {
    if (!FConnTrava) {
      FConnTrava = std::make_unique<db::Connection>();
      FConnTrava->SetAutoReconnect(false);
      FConnTrava->Open(FConexao.Params());
      db::TransactionOptions o;
      o.isolation = db::Isolation::ReadCommitted;
      o.wait = false;
      FTxTrava = std::make_unique<db::Transaction>(*FConnTrava, o);
    }
    if (FTxTrava->InTransaction()) FTxTrava->Rollback();
    FTxTrava->StartTransaction();
    db::Query q(*FConnTrava, FTxTrava.get());
    q.SetSQL(QStringLiteral("UPDATE SCHEMA_MIGRACAO_LOCK SET DONO = :DONO, DESDE = CURRENT_TIMESTAMP WHERE ID = 1"));
    q.ParamByName(QStringLiteral("DONO")).SetAsString(NomeComputador.left(120) + QStringLiteral(" / ") + FVersaoExe);
    q.ExecSQL();
    return true;
  } catch (const std::exception &) {
    try {
      if (FTxTrava && FTxTrava->InTransaction()) FTxTrava->Rollback();
    } catch (...) {
    }
    return false;
  }
}

bool TMigrador::AguardarTrava() {
  if (TentarTrava()) return true;
  RegistrarLog(QStringLiteral("INFO"), QStringLiteral("Outro terminal esta atualizando o banco - aguardando"));
  QElapsedTimer desde;
  desde.start();
  for (;;) {
    const int s = int(desde.elapsed() / 1000);
    if (s > EsperaMaximaSegundos - 1) {
      Aviso(QStringLiteral("Desisti de esperar apos %1 min: outro terminal segue atualizando o banco. Nada foi "
                           "aplicado aqui - sera tentado no proximo login.")
                .arg(qMax(1, (EsperaMaximaSegundos + 59) / 60)));
      FDesistiu = true;
      return false;
    }
    if (FTela) {
      FTela->MostrarOperacao(QStringLiteral("Outro terminal esta atualizando o banco. Aguardando... (%1 s)").arg(s));
      FTela->ProcessarMensagens();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(IntervaloTravaMs));
    if (TentarTrava()) return true;
  }
}

void TMigrador::LiberarTrava() {
  if (FTxTrava && FTxTrava->InTransaction()) {
    try {
      FTxTrava->Commit();
    } catch (...) {
    }
  }
  FTxTrava.reset();
  if (FConnTrava) {
    try {
      FConnTrava->Close();
    } catch (...) {
    }
  }
  FConnTrava.reset();
}

void TMigrador::Executar() {
  if (FSomenteVerificar || FPendentes.isEmpty()) return;
  FTotalEtapas = int(FPendentes.size());
  FEtapaAtual = 0;
  if (FTela) FTela->MostrarProgresso(FTotalEtapas);
  try {
    if (AguardarTrava()) {
      // Another computer may have applied them while this one waited.
      LerLivro();
      CalcularPendentes();
      if (FPendentes.isEmpty()) {
        RegistrarLog(QStringLiteral("INFO"), QStringLiteral("O outro terminal ja aplicou tudo - nada a fazer aqui"));
      } else {
        FTotalEtapas = int(FPendentes.size());
        ExecuteScript();
      }
      if (FErros < 1) {
        try {
          db::Query q(FConexao);
          q.SetSQL(QStringLiteral("UPDATE CONFIG SET DATA_ATUALIZACAO=:DATA"));
          q.ParamByName(QStringLiteral("DATA")).SetAsDateTime(DataDoExecutavel());
          q.ExecSQL();
          CommitSeAberta(FConexao);
        } catch (...) {
          try {
            if (FConexao.InTransaction()) FConexao.Rollback();
          } catch (...) {
          }
        }
      }
    }
  } catch (const std::exception &e) {
    ++FErros;
    RegistrarLog(QStringLiteral("ERRO"), QString::fromUtf8(e.what()));
  }
  LiberarTrava();
  if (FErros + FAvisos > 0) SalvarLog();
  if (FTela) FTela->FinalizarAtualizacao(FErros, FDesistiu);
}

void TMigrador::ExecuteScript() {
  try {
    AplicarPendentes();
    if (FTela) FTela->AvancarProgresso(FEtapaAtual, FTotalEtapas, 100);
  } catch (const std::exception &e) {
    ++FErros;
    RegistrarLog(QStringLiteral("ERRO"), QStringLiteral("ExecuteScript: ") + QString::fromUtf8(e.what()));
  }
  try {
    CommitSeAberta(FConexao);
  } catch (const std::exception &e) {
    ++FErros;
    RegistrarLog(QStringLiteral("ERRO"), QStringLiteral("ExecuteScript: ") + QString::fromUtf8(e.what()));
  }
}

void TMigrador::AplicarPendentes() {
  if (FPendentes.isEmpty()) return;
  RegistrarLog(QStringLiteral("INFO"), QStringLiteral("%1 migracao(oes) pendente(s) de %2 no total (livro: %3)")
                                           .arg(FPendentes.size())
                                           .arg(FMigracoes.size())
                                           .arg(FLivroDisponivel ? QStringLiteral("True") : QStringLiteral("False")));
  FExecutandoUsuario = true;
  int ok = 0, falhas = 0;
  try {
    int k = 0;
    for (const int pos : FPendentes) {
      const TMigracao &m = FMigracoes[pos];
      ++k;
      FEtapaAtual = k;
      if (FTela) FTela->IniciarEtapa(k, FTotalEtapas, m.Descricao);
      QElapsedTimer t;
      t.start();
      QString erro;
      bool sucesso = ExecutaMigracao(m, erro);
      if (!sucesso && FFalhaDeMetadados) {
        // A runner killed while the engine committed a metadata change can
        // leave pieces of it (an index of a table that never came to be) that
        // refuse the same change once; the failed attempt clears them. Steps
        // are guarded, so the step is simply run once more.
        RegistrarLog(QStringLiteral("INFO"),
                     QStringLiteral("[%1] alteracao de metadados recusada - repetindo a etapa uma vez").arg(m.ID));
        sucesso = ExecutaMigracao(m, erro);
      }
      if (AntesDoComando) AntesDoComando(m, FComandoNaEtapa);
      const int ms = int(t.elapsed());
      RegistrarNoLivro(m, pos + 1, erro, ms, sucesso);
      if (sucesso) {
        ++ok;
      } else {
        ++falhas;
        ++FErros;
      }
    }
  } catch (...) {
    FExecutandoUsuario = false;
    throw;
  }
  FExecutandoUsuario = false;
  RegistrarLog(
      QStringLiteral("INFO"),
      QStringLiteral("Migracoes aplicadas: %1 ok, %2 com erro (retentam no proximo login)").arg(ok).arg(falhas));
}

void TMigrador::DescarregarLogsDeFundo() {
  QStringList linhas;
  {
    std::lock_guard<std::mutex> g(FMutexFundo);
    linhas.swap(FLogsDeFundo);
  }
  for (const QString &l : linhas) {
    const int sep = l.indexOf(QLatin1Char('\t'));
    if (l.left(sep) == QLatin1String("AVISO")) ++FAvisos;
    RegistrarLog(l.left(sep), l.mid(sep + 1));
  }
}

bool TMigrador::ExecutaMigracao(const TMigracao &m, QString &erro) {
  erro.clear();
  FFalhaDeMetadados = false;
  QList<QStringList> comandos;
  QStringList legendas;
  DividirComandos(m.Corpo, comandos, legendas);
  const int n = int(comandos.size());
  FComandoNaEtapa = 0;
  for (int i = 0; i < n; ++i) {
    if (FTela) {
      FTela->MostrarOperacao(n < 2 ? m.Descricao
                                   : QStringLiteral("%1  (%2/%3 - %4)")
                                         .arg(m.Descricao, QString::number(i + 1), QString::number(n), legendas[i]));
      FTela->ProcessarMensagens();
    }
    {
      std::lock_guard<std::mutex> g(FMutexFundo);
      FErroMigracao.clear();
    }
    QString erroBloco;
    bool concluido = false;
    std::mutex m2;
    std::condition_variable cv;
    const QString texto = comandos[i].join(QLatin1Char('\n'));
    const bool executandoUsuario = FExecutandoUsuario;
    std::thread fundo([&] {
      QString e;
      try {
        db::Script script(FConexao);
        if (AntesDoComando)
          script.OnProgress = [&](const db::ScriptStatement &st, int, int) {
            if (st.kind == db::ScriptStatement::Sql) AntesDoComando(m, FComandoNaEtapa++);
          };
        script.OnError = [&](const db::ScriptStatement &, const db::DatabaseError &err) {
          std::lock_guard<std::mutex> g(FMutexFundo);
          if (err.ErrorCodes().contains(CodigoMetadadosRecusados)) FFalhaDeMetadados = true;
          if (executandoUsuario) {
            if (FErroMigracao.isEmpty()) FErroMigracao = err.message();
            FLogsDeFundo.append(QStringLiteral("ERRO\tSQL Usuario: ") + err.message());
          } else {
            FLogsDeFundo.append(QStringLiteral("AVISO\t") + err.message());
          }
          return true;
        };
        script.Execute(texto);
        CommitSeAberta(FConexao);
      } catch (const std::exception &ex) {
        e = QString::fromUtf8(ex.what());
        try {
          if (FConexao.InTransaction()) FConexao.Rollback();
        } catch (...) {
        }
      }
      std::lock_guard<std::mutex> g(m2);
      erroBloco = e;
      concluido = true;
      cv.notify_all();
    });
    {
      std::unique_lock<std::mutex> lk(m2);
      while (!concluido) {
        if (FTela) {
          lk.unlock();
          FTela->ProcessarMensagens();
          lk.lock();
        }
        cv.wait_for(lk, std::chrono::milliseconds(50), [&] { return concluido; });
      }
    }
    fundo.join();
    DescarregarLogsDeFundo();
    if (erroBloco.isEmpty()) {
      std::lock_guard<std::mutex> g(FMutexFundo);
      erroBloco = FErroMigracao;
    }
    if (!erroBloco.isEmpty()) {
      erro = QStringLiteral("statement %1 de %2 (%3): %4")
                 .arg(QString::number(i + 1), QString::number(n), legendas[i], erroBloco);
      RegistrarLog(QStringLiteral("ERRO"), QStringLiteral("[%1] %2").arg(m.ID, erro));
      return false;
    }
  }
  return true;
}

bool TMigrador::HaPendentes(db::Connection &conexao, const QStringList &linhas, int &AQtd) {
  AQtd = 0;
  TMigrador r(conexao, true);
  r.DefinirFonte(linhas);
  r.Preparar();
  if (r.Migracoes().empty()) return false;
  AQtd = int(r.Pendentes().size());
  return AQtd > 0;
}

QList<TLinhaEstado> TMigrador::LevantarEstado(db::Connection &conexao, const QStringList &linhas) {
  TMigrador r(conexao, true);
  r.DefinirFonte(linhas);
  r.Preparar();
  return MontarEstado(r.Migracoes(), r.Aplicadas(), r.Pendentes());
}
