// The migration runner on real databases: the shipped script on an empty
// database, the ledger across runs, failing statements, the lock between
// computers and the check-only answers.
#include "corefixture.h"

#include "core/dados.h"
#include "core/execute.h"
#include "core/migrador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/ui/testing/driver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <atomic>
#include <thread>
#include <tuple>

namespace {

QStringList logFiles(const QString &folder) {
  return QDir(folder + QStringLiteral("/Logs")).entryList({QStringLiteral("atualizacao_*.log")}, QDir::Files);
}

bool logHas(const QStringList &log, const QString &part) {
  for (const QString &l : log)
    if (l.contains(part)) return true;
  return false;
}

} // namespace

TEST_F(SpineTest, AnEmptyDatabaseComesUpCompleteAndASecondRunAppliesNothing) {
  writeBancoIni();
  abrirDados();
  int steps = 0;
  {
    TfrmExecute frm;
    steps = int(frm.Migrador().Migracoes().size());
    ASSERT_GT(steps, 0);
    EXPECT_EQ(frm.Migrador().Erros(), 0) << frm.Migrador().Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(frm.lblOperacao->text(), QStringLiteral("Concluido com sucesso"));
    EXPECT_EQ(frm.progresso->value(), 100);
    EXPECT_EQ(frm.lblEtapa->text(), QStringLiteral("Etapa: %1 de %1").arg(steps));
  }
  for (const char *table :
       {"CIDADE", "EMPRESA", "CONFIG", "VENDAS_PARAMETROS", "USUARIOS", "SCHEMA_MIGRACAO", "SCHEMA_MIGRACAO_LOCK"})
    EXPECT_TRUE(conn().TableExists(QString::fromLatin1(table))) << table;
  for (const char *column : {"USUARIOS.SENHA", "USUARIOS.ECAIXA", "VENDAS_PARAMETROS.EMAILSENHA", "CIDADE.CODUF",
                             "EMPRESA.ID_CIDADE", "CONFIG.DATA_ATUALIZACAO"}) {
    const QStringList tc = QString::fromLatin1(column).split(QLatin1Char('.'));
    EXPECT_TRUE(conn().ColumnExists(tc[0], tc[1])) << column;
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_MIGRACAO WHERE SITUACAO = 'O' AND TENTATIVAS = 1")),
            QString::number(steps));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE DATA_ATUALIZACAO IS NOT NULL")), "1");
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_MIGRACAO_LOCK WHERE ID = 1")), "1");
  const QString stamp = scalar(QStringLiteral("SELECT MIN(VERSAO_EXE) FROM SCHEMA_MIGRACAO"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{4}$")).match(stamp).hasMatch()) << stamp.toStdString();
  EXPECT_EQ(scalar(QStringLiteral("SELECT DONO FROM SCHEMA_MIGRACAO_LOCK WHERE ID = 1")),
            TDados::Getcomputer().left(120) + QStringLiteral(" / ") + stamp);
  EXPECT_TRUE(logFiles(dir()).isEmpty()); // no error, no warning: no log file
  // The reference tables travel with the program: a new database works offline.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ESTADOS")), "27");
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CIDADE")), "5571");
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PAISES")), "254");
  EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRICAO || '|' || UF || '|' || CODUF FROM CIDADE WHERE CODIGO = 1100015")),
            QStringLiteral("Alta Floresta D'Oeste|RO|11"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT NOME FROM PAISES WHERE CODIGO = 153")), QStringLiteral("ALAND, ILHAS"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT UF || '|' || NOME || '|' || REGIAO FROM ESTADOS WHERE CODIGO = 15")),
            QStringLiteral("PA|Pará|Norte"));

  TfrmExecute again;
  EXPECT_TRUE(again.Migrador().Pendentes().isEmpty());
  EXPECT_TRUE(again.isHidden());
  EXPECT_FALSE(logHas(again.Migrador().Log(), QStringLiteral("pendente(s)")));
  EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(TENTATIVAS) FROM SCHEMA_MIGRACAO")), "1");
  int qtd = -1;
  EXPECT_FALSE(TfrmExecute::HaPendentes(qtd));
  EXPECT_EQ(qtd, 0);
  // Once the start-up lets go of the script, the next reading has it whole again.
  TMigrador::EsquecerFontesLidas();
  EXPECT_EQ(TfrmExecute::LevantarEstado().size(), steps);
  EXPECT_FALSE(TfrmExecute::HaPendentes(qtd));
}

TEST_F(SpineTest, ANewerReferenceTableReachesAnExistingDatabaseWithoutDuplicatingRows) {
  writeBancoIni();
  abrirDados();
  { TfrmExecute frm; }
  // An older database: one city renamed, one missing, and a city of its own.
  conn().ExecSQL(QStringLiteral("UPDATE CIDADE SET DESCRICAO = 'VELHO' WHERE CODIGO = 1501402"));
  conn().ExecSQL(QStringLiteral("DELETE FROM CIDADE WHERE CODIGO = 1505502"));
  conn().ExecSQL(QStringLiteral("INSERT INTO CIDADE (CODIGO, DESCRICAO, UF) VALUES (9999999, 'PROPRIA', 'PA')"));
  // The program now carries another table than the one this database last loaded.
  conn().ExecSQL(QStringLiteral("UPDATE SCHEMA_MIGRACAO SET CHECKSUM = 'x' WHERE ID = '20261224_03_municipios_ibge'"));
  {
    TfrmExecute frm;
    EXPECT_EQ(frm.Migrador().Erros(), 0) << frm.Migrador().Log().join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CIDADE")), "5572");
  EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRICAO FROM CIDADE WHERE CODIGO = 1501402")), QStringLiteral("Belém"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRICAO FROM CIDADE WHERE CODIGO = 1505502")),
            QStringLiteral("Paragominas"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRICAO FROM CIDADE WHERE CODIGO = 9999999")), QStringLiteral("PROPRIA"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT TENTATIVAS FROM SCHEMA_MIGRACAO WHERE ID = '20261224_03_municipios_ibge'")),
            "2");
  EXPECT_EQ(Dados->BuscaCodigoIbge(QStringLiteral("BELÉM"), QStringLiteral("PA")), 1501402);
}

TEST_F(SpineTest, AnEditedOnceOnlyStepWarnsAndAnEditedRepeatableStepRunsAgain) {
  conn().ExecSQL(QStringLiteral("CREATE TABLE MARCAS (A VARCHAR(20))"));
  writeBancoIni();
  abrirDados();
  const QString v1 = QStringLiteral("--#migracao u1 | Unica\nINSERT INTO MARCAS (A) VALUES ('u1');\n"
                                    "--#migracao R:r1 | Repetivel\nINSERT INTO MARCAS (A) VALUES ('r1');\n");
  usarScript(v1);
  { TfrmExecute frm; }
  EXPECT_EQ(column(QStringLiteral("SELECT A FROM MARCAS ORDER BY A")), (QStringList{"r1", "u1"}));

  usarScript(QStringLiteral("--#migracao u1 | Unica\n-- corrigida\nINSERT INTO MARCAS (A) VALUES ('u1');\n"
                            "--#migracao R:r1 | Repetivel\n-- nova versao\nINSERT INTO MARCAS (A) VALUES ('r1');\n"));
  {
    TfrmExecute frm;
    EXPECT_TRUE(logHas(frm.Migrador().Log(), QStringLiteral("AVISO - Migracao u1 foi EDITADA depois de aplicada - nao "
                                                            "sera reaplicada. Correcao deve virar migracao nova.")));
    EXPECT_EQ(frm.Migrador().Erros(), 0);
  }
  EXPECT_EQ(column(QStringLiteral("SELECT A FROM MARCAS ORDER BY A")), (QStringList{"r1", "r1", "u1"}));
  EXPECT_EQ(column(QStringLiteral("SELECT ID || ':' || TENTATIVAS FROM SCHEMA_MIGRACAO ORDER BY ID")),
            (QStringList{"r1:2", "u1:1"}));
  EXPECT_EQ(logFiles(dir()).size(), 1); // the warning saves the log

  // Once re-run, the repeatable step is up to date; the edited one keeps warning.
  TfrmExecute frm;
  EXPECT_TRUE(frm.Migrador().Pendentes().isEmpty());
  EXPECT_TRUE(logHas(frm.Migrador().Log(), QStringLiteral("Migracao u1 foi EDITADA")));
  const QList<TLinhaEstado> estado = TfrmExecute::LevantarEstado();
  ASSERT_EQ(estado.size(), 2);
  EXPECT_EQ(estado[0].Situacao, QStringLiteral("APLICADA"));
  EXPECT_EQ(estado[1].Tipo, QStringLiteral("repetivel"));
  EXPECT_EQ(estado[1].Tentativas, 2);
}

TEST_F(SpineTest, AFailingStatementFailsItsStepAndTheRestOfTheStepIsNotRun) {
  conn().ExecSQL(QStringLiteral("CREATE TABLE MARCAS (A VARCHAR(20))"));
  writeBancoIni();
  abrirDados();
  usarScript(QStringLiteral("--#migracao tres | Tres comandos\n"
                            "INSERT INTO MARCAS (A) VALUES ('um');\n"
                            "INSERT INTO NAO_EXISTE (A) VALUES ('dois');\n"
                            "INSERT INTO MARCAS (A) VALUES ('tres');\n"
                            "--#migracao bloco | Bloco com erro no meio\n"
                            "SET TERM ^ ;\n"
                            "INSERT INTO NAO_EXISTE (A) VALUES ('x')^\n"
                            "INSERT INTO MARCAS (A) VALUES ('bloco')^\n"
                            "SET TERM ; ^\n"
                            "--#migracao depois | Depois\n"
                            "INSERT INTO MARCAS (A) VALUES ('depois');\n"));
  fecharQuandoPedir();
  {
    TfrmExecute frm;
    EXPECT_EQ(frm.Migrador().Erros(), 2);
    EXPECT_EQ(frm.lblTitulo->text(), QStringLiteral("Atualizacao concluida com 2 migracao(oes) com erro"));
    EXPECT_EQ(frm.lblOperacao->text(), QStringLiteral("Sera tentado de novo no proximo login - veja os detalhes"));
    EXPECT_TRUE(
        logHas(frm.Migrador().Log(), QStringLiteral("ERRO - [tres] statement 2 de 3 (Inserindo em NAO_EXISTE): ")));
    EXPECT_TRUE(logHas(frm.Migrador().Log(), QStringLiteral("Migracoes aplicadas: 1 ok, 2 com erro")));
    EXPECT_FALSE(frm.MemoLog->toPlainText().isEmpty());
    frm.btnDetalhes->click();
    EXPECT_FALSE(frm.MemoLog->isHidden());
    EXPECT_EQ(frm.btnDetalhes->text(), QStringLiteral("Ocultar detalhes"));
    EXPECT_EQ(frm.height(), 200 + 220 + 24);
    ui::testing::shotPoint(&frm, QStringLiteral("frmExecute"));
    frm.btnDetalhes->click();
    EXPECT_TRUE(frm.MemoLog->isHidden());
    EXPECT_EQ(frm.btnDetalhes->text(), QStringLiteral("Ver detalhes"));
    EXPECT_EQ(frm.height(), 200 + 24);
  }
  // The first statement stays committed, the third never ran; the SET TERM
  // chunk went on after its error but the step still failed.
  EXPECT_EQ(column(QStringLiteral("SELECT A FROM MARCAS ORDER BY A")), (QStringList{"bloco", "depois", "um"}));
  EXPECT_EQ(column(QStringLiteral("SELECT ID || ':' || SITUACAO || ':' || ORDEM FROM SCHEMA_MIGRACAO ORDER BY ORDEM")),
            (QStringList{"tres:E:1", "bloco:E:2", "depois:O:3"}));
  const QString erro = scalar(QStringLiteral("SELECT ERRO FROM SCHEMA_MIGRACAO WHERE ID = 'tres'"));
  EXPECT_TRUE(erro.startsWith(QStringLiteral("statement 2 de 3 (Inserindo em NAO_EXISTE): "))) << erro.toStdString();
  EXPECT_TRUE(erro.contains(QStringLiteral("NAO_EXISTE"))) << erro.toStdString();
  EXPECT_TRUE(scalar(QStringLiteral("SELECT ERRO FROM SCHEMA_MIGRACAO WHERE ID = 'bloco'"))
                  .startsWith(QStringLiteral("statement 1 de 1 (Bloco com EXECUTE BLOCK): ")));
  ASSERT_EQ(logFiles(dir()).size(), 1);
  const QByteArray saved = readFile(QStringLiteral("Logs/") + logFiles(dir()).first());
  EXPECT_TRUE(saved.contains("statement 2 de 3")) << saved.toStdString();

  int qtd = 0;
  EXPECT_TRUE(TfrmExecute::HaPendentes(qtd));
  EXPECT_EQ(qtd, 2);
  const QList<TLinhaEstado> estado = TfrmExecute::LevantarEstado();
  ASSERT_EQ(estado.size(), 3);
  EXPECT_EQ(estado[0].Situacao, QStringLiteral("ERRO"));
  EXPECT_EQ(estado[0].Tentativas, 1);
  EXPECT_EQ(estado[2].Situacao, QStringLiteral("APLICADA"));

  // Fixed in the database, the failed steps are retried and succeed.
  conn().ExecSQL(QStringLiteral("CREATE TABLE NAO_EXISTE (A VARCHAR(20))"));
  {
    TfrmExecute frm;
    EXPECT_EQ(frm.Migrador().Erros(), 0);
  }
  EXPECT_EQ(column(QStringLiteral("SELECT ID || ':' || SITUACAO || ':' || TENTATIVAS || ':' || COALESCE(ERRO, '') "
                                  "FROM SCHEMA_MIGRACAO ORDER BY ORDEM")),
            (QStringList{"tres:O:2:", "bloco:O:2:", "depois:O:1:"}));
  EXPECT_FALSE(TfrmExecute::HaPendentes(qtd));
}

TEST_F(SpineTest, AScriptReadAheadIsTheScriptReadOnTheSpot) {
  writeBancoIni();
  abrirDados();
  const QString recurso = QStringLiteral(":/MIGRACOES");
  // Each step as "ID checksum"; the parsed lines and warnings with them.
  const auto ler = [&](bool antecipar, const QString &avulso) {
    TMigrador::EsquecerFontesLidas();
    if (antecipar) TMigrador::AnteciparLeitura(recurso);
    TMigrador m(conn(), true);
    m.CarregarFonte(recurso, avulso);
    m.Preparar();
    QStringList passos;
    for (const TMigracao &p : m.Migracoes())
      passos << p.ID + QLatin1Char(' ') + p.Checksum;
    return std::make_tuple(passos, m.Comandos(), m.Log().size(), m.Pendentes());
  };
  const QString avulso = QStringLiteral("--#migracao zz_avulsa | Avulsa\nSELECT 1 FROM RDB$DATABASE;\n");
  for (const QString &sql : {QString(), avulso}) {
    SCOPED_TRACE(sql.toStdString());
    const auto noLugar = ler(false, sql);
    const auto antecipada = ler(true, sql);
    ASSERT_FALSE(std::get<0>(noLugar).isEmpty());
    EXPECT_EQ(std::get<0>(antecipada), std::get<0>(noLugar));
    EXPECT_EQ(std::get<1>(antecipada), std::get<1>(noLugar));
    EXPECT_EQ(std::get<2>(antecipada), std::get<2>(noLugar));
    EXPECT_EQ(std::get<3>(antecipada), std::get<3>(noLugar));
  }
  EXPECT_TRUE(std::get<0>(ler(true, avulso)).last().startsWith(QStringLiteral("zz_avulsa ")));
  TMigrador::EsquecerFontesLidas();
}

TEST_F(SpineTest, TheLedgerCheckCreatesWhateverPartIsMissing) {
  struct Caso {
    const char *nome;
    const char *remove; // what an older or damaged database lacks
  };
  const Caso casos[] = {{"up to date", nullptr},
                        {"lock row", "DELETE FROM SCHEMA_MIGRACAO_LOCK"},
                        {"lock table", "DROP TABLE SCHEMA_MIGRACAO_LOCK"},
                        {"ledger", "DROP TABLE SCHEMA_MIGRACAO"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    TMigrador(conn(), false).PrepararLivro();
    if (c.remove) conn().ExecSQL(QString::fromLatin1(c.remove));
    TMigrador m(conn(), false);
    m.PrepararLivro();
    EXPECT_TRUE(m.LivroDisponivel());
    EXPECT_TRUE(m.TravaDisponivel());
    EXPECT_EQ(m.Avisos(), 0) << m.Log().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(conn().TableExists(QStringLiteral("SCHEMA_MIGRACAO")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_MIGRACAO_LOCK WHERE ID = 1")), "1");
    EXPECT_FALSE(conn().InTransaction());
  }
}

TEST_F(SpineTest, ALockWaitThatGivesUpAppliesNothingAndDoesNotReportSuccess) {
  conn().ExecSQL(QStringLiteral("CREATE TABLE MARCAS (A VARCHAR(20))"));
  writeBancoIni();
  abrirDados();
  usarScript(QStringLiteral("--#migracao a | A\nINSERT INTO MARCAS (A) VALUES ('a');\n"));
  {
    TMigrador prepara(conn(), false);
    prepara.PrepararLivro();
    ASSERT_TRUE(prepara.TravaDisponivel());
  }
  // Another computer holds the lock row in an open transaction.
  auto other = newConnection();
  db::TransactionOptions o;
  o.wait = false;
  db::Transaction tx(*other, o);
  tx.StartTransaction();
  db::Query hold(*other, &tx);
  hold.ExecSQL(QStringLiteral("UPDATE SCHEMA_MIGRACAO_LOCK SET DONO = 'CAIXA02 / x' WHERE ID = 1"));

  TfrmExecute::EsperaMaximaTravaSegundos() = 2;
  fecharQuandoPedir();
  {
    TfrmExecute frm;
    EXPECT_TRUE(frm.Migrador().DesistiuDaTrava());
    EXPECT_NE(frm.lblOperacao->text(), QStringLiteral("Concluido com sucesso"));
    EXPECT_EQ(frm.lblTitulo->text(), QStringLiteral("Atualizacao nao realizada"));
    EXPECT_TRUE(
        logHas(frm.Migrador().Log(), QStringLiteral("INFO - Outro terminal esta atualizando o banco - aguardando")));
    EXPECT_TRUE(
        logHas(frm.Migrador().Log(),
               QStringLiteral("AVISO - Desisti de esperar apos 1 min: outro terminal segue atualizando o banco. "
                              "Nada foi aplicado aqui - sera tentado no proximo login.")));
  }
  tx.Rollback();
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MARCAS")), "0");
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_MIGRACAO")), "0");
  EXPECT_EQ(logFiles(dir()).size(), 1);
  int qtd = 0;
  EXPECT_TRUE(TfrmExecute::HaPendentes(qtd));
  EXPECT_EQ(qtd, 1);
}

TEST_F(SpineTest, WithoutALedgerEveryStepIsPendingAndAnUnknownStateCountsAsPending) {
  writeBancoIni();
  abrirDados();
  usarScript(QStringLiteral(
      "--#migracao a | A\nSELECT 1 FROM RDB$DATABASE;\n--#migracao b | B\nSELECT 2 FROM RDB$DATABASE;\n"));
  // Check-only on a database that never met the runner: no ledger to read.
  int qtd = 0;
  EXPECT_TRUE(TfrmExecute::HaPendentes(qtd));
  EXPECT_EQ(qtd, 2);
  EXPECT_FALSE(conn().TableExists(QStringLiteral("SCHEMA_MIGRACAO"))); // check-only changes nothing

  // The connection gone: the answer is "pending", never "up to date".
  Dados->Conexao->SetAutoReconnect(false);
  Dados->Conexao->Close();
  EXPECT_TRUE(TfrmExecute::HaPendentes(qtd));
  EXPECT_GE(qtd, 1);
}

TEST_F(SpineTest, AMissingScriptResourceIsOnlyAWarning) {
  writeBancoIni();
  abrirDados();
  TfrmExecute::RecursoMigracoes() = path(QStringLiteral("nao-existe.sql"));
  TfrmExecute frm;
  EXPECT_TRUE(frm.Migrador().Migracoes().empty());
  EXPECT_TRUE(logHas(frm.Migrador().Log(), QStringLiteral("AVISO - Recurso MIGRACOES nao encontrado no executavel")));
  int qtd = 0;
  EXPECT_FALSE(TfrmExecute::HaPendentes(qtd));
}

TEST(ShippedScript, ParsesIntoExplicitStepsWithoutWarnings) {
  QFile f(QStringLiteral(":/MIGRACOES"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QStringList avisos;
  const std::vector<TMigracao> steps =
      LerMigracoes(LinhasDoScript(QString::fromUtf8(f.readAll())), [&](const QString &a) { avisos.append(a); });
  ASSERT_FALSE(steps.empty());
  EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
  for (const TMigracao &m : steps) {
    EXPECT_TRUE(m.Explicita) << m.ID.toStdString();
    EXPECT_FALSE(m.Descricao.isEmpty()) << m.ID.toStdString();
    EXPECT_LE(m.ID.size(), 60);
    EXPECT_LE(m.Descricao.size(), 200);
  }
}

class ServerSpineTest : public DbServerTest {};

TEST_F(ServerSpineTest, TwoProgramsStartingTogetherTakeTurnsThroughTheLock) {
  conn().ExecSQL(QStringLiteral("CREATE TABLE MARCAS (A VARCHAR(20))"));
  conn().ExecSQL(QStringLiteral("CREATE TABLE PORTAO (A INTEGER)"));
  conn().ExecSQL(QStringLiteral("INSERT INTO PORTAO (A) VALUES (0)"));
  const QStringList script = LinhasDoScript(QStringLiteral("--#migracao lenta | Passo que espera o portao\n"
                                                           "UPDATE PORTAO SET A = A + 1;\n"
                                                           "--#migracao marca | Marca quem aplicou\n"
                                                           "INSERT INTO MARCAS (A) VALUES (CURRENT_CONNECTION);\n"));
  // The test holds the row the first step updates, so the first program stays
  // inside its step (holding the migration lock) until the gate opens.
  auto gateConn = newConnection();
  db::Transaction gate(*gateConn);
  gate.StartTransaction();
  db::Query(*gateConn, &gate).ExecSQL(QStringLiteral("UPDATE PORTAO SET A = 100"));

  QStringList logA, logB;
  int errosA = -1, errosB = -1;
  auto program = [&](const QString &computer, QStringList &log, int &erros) {
    db::Connection c;
    c.Open(params());
    TMigrador m(c, false);
    m.NomeComputador = computer;
    m.IntervaloTravaMs = 100;
    m.DefinirFonte(script);
    m.Preparar();
    m.Executar();
    log = m.Log();
    erros = m.Erros();
  };
  std::thread a([&] { program(QStringLiteral("CAIXA01"), logA, errosA); });
  // Wait until the first program is inside its first step (so it holds the
  // migration lock), watching the server's monitoring tables.
  for (int waiting = 0; waiting == 0;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    db::Query mon(conn());
    mon.Open(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                            "MON$SQL_TEXT STARTING WITH 'UPDATE PORTAO'"));
    waiting = mon.Fields()[0]->AsInteger();
    mon.Close();
    if (conn().InTransaction()) conn().Commit();
  }
  std::thread b([&] { program(QStringLiteral("CAIXA02"), logB, errosB); });
  std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // the second finds the lock taken
  gate.Rollback();
  a.join();
  b.join();
  EXPECT_EQ(errosA, 0) << logA.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(errosB, 0) << logB.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(logHas(logA, QStringLiteral("2 migracao(oes) pendente(s) de 2 no total (livro: True)")));
  EXPECT_FALSE(logHas(logA, QStringLiteral("aguardando")));
  EXPECT_TRUE(logHas(logB, QStringLiteral("INFO - Outro terminal esta atualizando o banco - aguardando")))
      << logB.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(logHas(logB, QStringLiteral("INFO - O outro terminal ja aplicou tudo - nada a fazer aqui")));
  EXPECT_FALSE(logHas(logB, QStringLiteral("pendente(s) de")));
  db::Query q(conn());
  q.Open(QStringLiteral("SELECT COUNT(*) FROM MARCAS"));
  EXPECT_EQ(q.Fields()[0]->AsInteger(), 1);
  q.Close();
  q.Open(QStringLiteral("SELECT A FROM PORTAO"));
  EXPECT_EQ(q.Fields()[0]->AsInteger(), 1); // the step ran once
  q.Close();
  q.Open(QStringLiteral("SELECT DONO FROM SCHEMA_MIGRACAO_LOCK WHERE ID = 1"));
  EXPECT_TRUE(q.Fields()[0]->AsString().startsWith(QStringLiteral("CAIXA02 / "))); // the one that waited took it last
}
