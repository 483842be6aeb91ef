// The migration runner killed (SIGKILL, as "kill -9") at each statement of a
// step, and after its last one before it is recorded: the next start applies
// what is left and opens, whatever the point of the crash.
#include "core/migracoes.h"
#include "core/migrador.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "support/dbfixture.h"

#include <QProcess>

namespace {

// Shaped like the shipped steps: guarded creations, each its own statement,
// then reference rows written so that a second run changes nothing.
const char *const Script = R"(--#migracao base | Tabelas de grupos e marcas
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = 'GRUPO')) THEN
    EXECUTE STATEMENT 'CREATE TABLE GRUPO (CODIGO INTEGER NOT NULL, NOME VARCHAR(40), CONSTRAINT PK_GRUPO PRIMARY KEY (CODIGO))';
END^
SET TERM ; ^
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = 'IX_GRUPO_NOME')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_GRUPO_NOME ON GRUPO (NOME)';
END^
SET TERM ; ^
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = 'MARCA')) THEN
    EXECUTE STATEMENT 'CREATE TABLE MARCA (CODIGO INTEGER NOT NULL, FK_GRUPO INTEGER, CONSTRAINT PK_MARCA PRIMARY KEY (CODIGO), CONSTRAINT FK_MARCA_GRUPO FOREIGN KEY (FK_GRUPO) REFERENCES GRUPO (CODIGO))';
END^
SET TERM ; ^
UPDATE OR INSERT INTO GRUPO (CODIGO, NOME) VALUES (1, 'GERAL') MATCHING (CODIGO);
--#migracao depois | Coluna de marcas
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE TRIM(RDB$RELATION_NAME) = 'MARCA' AND TRIM(RDB$FIELD_NAME) = 'NOME')) THEN
    EXECUTE STATEMENT 'ALTER TABLE MARCA ADD NOME VARCHAR(40)';
END^
SET TERM ; ^
)";

class MigrationCrash : public DbTest {
protected:
  // Runs the runner in a process of its own, killed before statement `comando` of `etapa`.
  int runAndKill(const QString &database, const QString &etapa, int comando, bool &killed) {
    conn().Close(); // the embedded engine of the other process opens the file alone
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(TARVENDO_MIGRAR_E_CAIR), {database, scriptFile, etapa, QString::number(comando)});
    EXPECT_TRUE(p.waitForFinished(60000));
    killed = p.exitStatus() == QProcess::CrashExit;
    return p.exitCode();
  }
  QString scriptFile;
};

} // namespace

TEST_F(MigrationCrash, KilledAtEachStatementOfAStepTheNextStartCompletes) {
  scriptFile = writeFile(QStringLiteral("script.sql"), QByteArray(Script));
  const QStringList linhas = LinhasDoScript(QString::fromUtf8(Script));
  const std::vector<TMigracao> etapas =
      LerMigracoes(linhas, [](const QString &aviso) { ADD_FAILURE() << aviso.toStdString(); });
  ASSERT_EQ(etapas.size(), 2u);
  int n = 0; // SQL statements of the step
  for (const db::ScriptStatement &st : db::Script::Split(etapas[0].Corpo.join(QLatin1Char('\n'))))
    n += st.kind == db::ScriptStatement::Sql ? 1 : 0;
  ASSERT_EQ(n, 4);

  // Stop points 0..n-1 are before each statement; n is after the last one,
  // before the step is recorded. -1 never stops (the plain run).
  for (int parada = -1; parada <= n; ++parada) {
    SCOPED_TRACE(parada);
    const QString banco = path(QStringLiteral("queda%1.fdb").arg(parada + 1));
    db::ConnectionParams p = params();
    p.database = banco;
    db::Connection::CreateDatabase(p);
    bool killed = false;
    const int code = runAndKill(banco, QStringLiteral("base"), parada, killed);
    EXPECT_EQ(killed, parada >= 0);
    if (parada < 0) {
      EXPECT_EQ(code, 0);
    }

    // The next start.
    db::Connection c;
    c.Open(p);
    TMigrador runner(c, false);
    runner.NomeComputador = QStringLiteral("depois");
    runner.DefinirFonte(linhas);
    runner.Preparar();
    EXPECT_EQ(runner.Pendentes().size(), parada < 0 ? 0 : 2);
    runner.Executar();
    EXPECT_EQ(runner.Erros(), 0) << runner.Log().join(QLatin1Char('\n')).toStdString();
    int pendentes = -1;
    EXPECT_FALSE(TMigrador::HaPendentes(c, linhas, pendentes));
    EXPECT_EQ(pendentes, 0);

    // Complete, and nothing twice.
    db::Query q(c);
    q.Open(QStringLiteral("SELECT (SELECT COUNT(*) FROM GRUPO), (SELECT MIN(NOME) FROM GRUPO), "
                          "(SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('PK_GRUPO', 'IX_GRUPO_NOME', "
                          "'PK_MARCA', 'FK_MARCA_GRUPO')), "
                          "(SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'MARCA' AND "
                          "RDB$FIELD_NAME = 'NOME'), "
                          "(SELECT COUNT(*) FROM SCHEMA_MIGRACAO WHERE SITUACAO = 'O') FROM RDB$DATABASE"));
    EXPECT_EQ(q.Fields()[0]->AsInteger(), 1);
    EXPECT_EQ(q.Fields()[1]->AsString(), QStringLiteral("GERAL"));
    EXPECT_EQ(q.Fields()[2]->AsInteger(), 4);
    EXPECT_EQ(q.Fields()[3]->AsInteger(), 1);
    EXPECT_EQ(q.Fields()[4]->AsInteger(), 2);
    q.Close();
    c.Close();
  }
}

TEST_F(MigrationCrash, AMetadataChangeRefusedOnceIsTriedAgainInTheSameStart) {
  // What a killed commit leaves behind refuses the same change once ("cannot
  // create index PK_..."); here the first attempt is refused on purpose.
  exec(QStringLiteral("CREATE SEQUENCE G_TENTATIVA"));
  const QStringList linhas = LinhasDoScript(QStringLiteral(
      "--#migracao recusada | Recusada na primeira vez\n"
      "SET TERM ^ ;\n"
      "EXECUTE BLOCK AS\n"
      "BEGIN\n"
      "  IF (GEN_ID(G_TENTATIVA, 1) = 1) THEN EXECUTE STATEMENT 'ALTER TABLE NAO_EXISTE ADD X INTEGER';\n"
      "END^\n"
      "SET TERM ; ^\n"
      "--#migracao outra | Erro que nao e de metadados\n"
      "INSERT INTO NAO_EXISTE (A) VALUES (1);\n"));
  TMigrador runner(conn(), false);
  runner.NomeComputador = QStringLiteral("teste");
  runner.DefinirFonte(linhas);
  runner.Preparar();
  runner.Executar();
  EXPECT_EQ(runner.Erros(), 1) << runner.Log().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(
      column(QStringLiteral("SELECT ID || ':' || SITUACAO || ':' || TENTATIVAS FROM SCHEMA_MIGRACAO ORDER BY ORDEM")),
      (QStringList{"recusada:O:1", "outra:E:1"}));
  // Tried twice; the plain error only once.
  EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(G_TENTATIVA, 0) FROM RDB$DATABASE")), "2");
  int repetidas = 0;
  for (const QString &l : runner.Log())
    repetidas += l.contains(QStringLiteral("repetindo a etapa")) ? 1 : 0;
  EXPECT_EQ(repetidas, 1);
}
