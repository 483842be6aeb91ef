// Backups written by the server's backup service, checked by restoring them
// with gbak and counting the rows again.
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/servicos.h"
#include "support/dbfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

class BackupServiceTest : public DbServerTest {
protected:
  void SetUp() override {
    DbServerTest::SetUp();
    if (IsSkipped()) return;
    conn().ExecSQL("CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))");
    conn().ExecSQL("CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER REFERENCES PAI(ID))");
    conn().ExecSQL("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 250) DO BEGIN "
                   "INSERT INTO PAI VALUES (:I, 'pai ' || :I); "
                   "IF (MOD(I, 3) = 0) THEN INSERT INTO FILHO VALUES (:I, :I); I = I + 1; END END");
    base_ = dbtest::serverDataDir() + "/bkp-" + QUuid::createUuid().toString(QUuid::Id128);
  }
  void TearDown() override {
    QFile::remove(base_ + ".fbk");
    QFile::remove(base_ + "-restaurado.fdb");
    DbServerTest::TearDown();
  }
  static qint64 count(db::Connection &c, const QString &table) {
    db::Query q(c);
    q.Open("SELECT COUNT(*) FROM " + table);
    const qint64 n = q.Fields()[0]->AsInteger();
    q.Close();
    if (c.InTransaction()) c.Commit();
    return n;
  }
  QString base_;
};

TEST_F(BackupServiceTest, GbakRestoresTheBackupWithTheSameRowCounts) {
  QStringList linhas;
  db::BackupDatabase(params(), base_ + ".fbk", [&](const QString &l) { linhas << l; });
  ASSERT_TRUE(QFile::exists(base_ + ".fbk"));
  // Verbose: the service reported what it wrote, table by table.
  EXPECT_GT(linhas.size(), 5);
  EXPECT_TRUE(linhas.join('\n').contains("PAI"));

  const db::ConnectionParams p = params();
  const QString destino = p.host + "/" + QString::number(p.port) + ":" + base_ + "-restaurado.fdb";
  QProcess gbak;
  gbak.start("gbak", {"-c", base_ + ".fbk", destino, "-user", p.user, "-password", p.password});
  ASSERT_TRUE(gbak.waitForFinished(60000));
  ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();

  db::ConnectionParams rp = p;
  rp.database = base_ + "-restaurado.fdb";
  db::Connection restaurado;
  restaurado.Open(rp);
  EXPECT_EQ(count(restaurado, "PAI"), 250);
  EXPECT_EQ(count(restaurado, "FILHO"), 83);
  EXPECT_EQ(count(restaurado, "PAI"), count(conn(), "PAI"));
  EXPECT_EQ(count(restaurado, "FILHO"), count(conn(), "FILHO"));
  restaurado.DropDatabase();
}

TEST_F(BackupServiceTest, FailuresOfTheServiceAreErrors) {
  struct Caso {
    const char *nome;
    std::function<void(db::ConnectionParams &, QString &)> muda;
  };
  const QList<Caso> casos = {
      {"missing database", [](db::ConnectionParams &p, QString &) { p.database += ".nao-existe"; }},
      {"missing folder", [](db::ConnectionParams &, QString &f) { f = QFileInfo(f).path() + "/nao/existe/x.fbk"; }},
      {"wrong password", [](db::ConnectionParams &p, QString &) { p.password += "x"; }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    db::ConnectionParams p = params();
    QString arquivo = base_ + ".fbk";
    c.muda(p, arquivo);
    EXPECT_THROW(db::BackupDatabase(p, arquivo), db::DatabaseError);
    EXPECT_FALSE(QFile::exists(base_ + ".fbk"));
  }
}

} // namespace
