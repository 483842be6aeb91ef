#include "dbfixture.h"

#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QUuid>

namespace dbtest {

db::ConnectionParams embeddedParams(const QString &path) {
  db::ConnectionParams p;
  p.user = QStringLiteral("SYSDBA");
  p.database = path;
  return p;
}

QString serverDataDir() { return qEnvironmentVariable("TARVENDO_TEST_FB_DATA"); }

std::optional<db::ConnectionParams> serverParams(const QString &path) {
  const QString host = qEnvironmentVariable("TARVENDO_TEST_FB_HOST");
  if (host.isEmpty()) return std::nullopt;
  db::ConnectionParams p;
  p.user = QStringLiteral("SYSDBA");
  p.password = qEnvironmentVariable("TARVENDO_TEST_FB_PASSWORD", QStringLiteral("masterkey"));
  p.host = host;
  p.port = qEnvironmentVariableIntValue("TARVENDO_TEST_FB_PORT");
  if (p.port == 0) p.port = 3050;
  p.database = path;
  return p;
}

QString templateFile(const Template &t) {
  const QString dir = testBuildDir() + QStringLiteral("/db-templates");
  QDir().mkpath(dir);
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray(t.name.toUtf8() + '\0' + t.key), QCryptographicHash::Sha1).toHex().left(16);
  const QString file = dir + '/' + t.name + '-' + QString::fromLatin1(hash) + QStringLiteral(".fdb");
  QLockFile lock(file + QStringLiteral(".lock"));
  lock.setStaleLockTime(0); // a preparation may take long; a dead holder is still detected
  if (!lock.lock()) throw Exception(QStringLiteral("cannot lock ") + file);
  if (QFile::exists(file)) return file;
  const QString building = file + QStringLiteral(".building");
  QFile::remove(building);
  db::Connection::CreateDatabase(embeddedParams(building));
  {
    db::Connection c;
    c.Open(embeddedParams(building));
    if (t.prepare) t.prepare(c);
    if (c.InTransaction()) c.Commit();
    c.Close();
  }
  if (!QFile::rename(building, file)) throw Exception(QStringLiteral("cannot create ") + file);
  return file;
}

namespace {

void copyTemplate(const Template &t, const QString &to) {
  const QString from = templateFile(t);
  QFile::remove(to);
  if (!QFile::copy(from, to)) throw Exception(QStringLiteral("cannot copy ") + from + QStringLiteral(" to ") + to);
  QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

} // namespace

} // namespace dbtest

void DbTest::SetUp() {
  TempDirTest::SetUp();
  path_ = path(QStringLiteral("test.fdb"));
  if (const auto t = DatabaseTemplate())
    dbtest::copyTemplate(*t, path_);
  else
    db::Connection::CreateDatabase(params());
  conn_ = std::make_unique<db::Connection>();
  conn_->Open(params());
}

void DbTest::TearDown() {
  conn_.reset();
  TempDirTest::TearDown();
}

db::ConnectionParams DbTest::params() const { return dbtest::embeddedParams(path_); }

void DbTest::exec(const QString &sql) {
  db::Query q(conn());
  q.ExecSQL(sql);
  if (conn().InTransaction()) conn().Commit();
}

QString DbTest::scalar(const QString &sql) {
  db::Query q(conn());
  q.Open(sql);
  const QString v = q.IsEmpty() ? QString() : q.Fields()[0]->AsString();
  q.Close();
  if (conn().InTransaction()) conn().Commit();
  return v;
}

QStringList DbTest::column(const QString &sql) {
  db::Query q(conn());
  q.Open(sql);
  QStringList r;
  for (q.First(); !q.Eof(); q.Next())
    r.append(q.Fields()[0]->AsString());
  q.Close();
  if (conn().InTransaction()) conn().Commit();
  return r;
}

std::unique_ptr<db::Connection> DbTest::newConnection() const {
  auto c = std::make_unique<db::Connection>();
  c->Open(params());
  return c;
}

void DbServerTest::SetUp() {
  const QString dir = dbtest::serverDataDir();
  if (qEnvironmentVariable("TARVENDO_TEST_FB_HOST").isEmpty() || dir.isEmpty())
    GTEST_SKIP() << "TARVENDO_TEST_FB_HOST/TARVENDO_TEST_FB_DATA not set: no Firebird test server "
                    "(scripts/test starts one)";
  QDir().mkpath(dir);
  file_ = dir + QStringLiteral("/t-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
  params_ = *dbtest::serverParams(file_);
  if (const auto t = DatabaseTemplate())
    dbtest::copyTemplate(*t, file_);
  else
    db::Connection::CreateDatabase(params_);
  conn_ = std::make_unique<db::Connection>();
  conn_->Open(params_);
}

void DbServerTest::TearDown() {
  if (!conn_) return;
  try {
    if (!conn_->Connected()) conn_->Open();
    conn_->DropDatabase();
  } catch (const db::DatabaseError &) {
    QFile::remove(file_); // another connection still holds it: the file goes anyway
  }
  conn_.reset();
}

std::unique_ptr<db::Connection> DbServerTest::newConnection() const {
  auto c = std::make_unique<db::Connection>();
  c->Open(params_);
  return c;
}
