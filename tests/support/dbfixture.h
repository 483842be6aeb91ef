#pragma once
// Database fixtures: a fresh database file per test (empty, or copied from a
// template prepared once per build), and the same through the private
// Firebird server for tests that need several connections at once.
#include "tempdir.h"

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace dbtest {

// A prepared database kept in the build folder. key: everything that shapes
// the preparation (e.g. the migration script text); a new key makes a new file.
struct Template {
  QString name;
  QByteArray key;
  std::function<void(db::Connection &)> prepare;
};

// Path of the template file, created once (under a file lock, so parallel test
// programs do not race) through the embedded engine.
QString templateFile(const Template &t);

db::ConnectionParams embeddedParams(const QString &path);
// Empty when TARVENDO_TEST_FB_HOST is not set.
std::optional<db::ConnectionParams> serverParams(const QString &path);
// Folder the test server writes its databases into (TARVENDO_TEST_FB_DATA).
QString serverDataDir();

} // namespace dbtest

// A new database in the test's temporary folder, opened with the embedded engine.
class DbTest : public TempDirTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Return a template to start from a prepared database instead of an empty one.
  virtual std::optional<dbtest::Template> DatabaseTemplate() const { return std::nullopt; }

  db::Connection &conn() { return *conn_; }
  const QString &databasePath() const { return path_; }
  db::ConnectionParams params() const;
  // Another connection to the same database.
  std::unique_ptr<db::Connection> newConnection() const;

  // One statement on the test's connection, committed.
  void exec(const QString &sql);
  // The first column of the first row (empty for none or NULL); the first
  // column of every row. Both end the read transaction.
  QString scalar(const QString &sql);
  QStringList column(const QString &sql);

private:
  QString path_;
  std::unique_ptr<db::Connection> conn_;
};

// A new database on the private Firebird server (skipped, with the reason,
// when TARVENDO_TEST_FB_HOST is not set); dropped afterwards.
class DbServerTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  virtual std::optional<dbtest::Template> DatabaseTemplate() const { return std::nullopt; }

  db::Connection &conn() { return *conn_; }
  const db::ConnectionParams &params() const { return params_; }
  std::unique_ptr<db::Connection> newConnection() const;

private:
  db::ConnectionParams params_;
  QString file_;
  std::unique_ptr<db::Connection> conn_;
};
