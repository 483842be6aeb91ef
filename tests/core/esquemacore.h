#pragma once
// The program's schema for tests of the data module: the migration script,
// plus the few columns of documents and payments that these tests read and
// whose tables other parts of the program create.
#include "support/dbfixture.h"

namespace db {
class Connection;
}

QString textoDasMigracoes();
// The first column of the first row; an empty text for NULL or no row.
QString valorDe(db::Connection &conexao, const QString &sql);
// Runs the migration script (every step guards itself, so it may run again).
void aplicaMigracoes(db::Connection &conexao);
void preparaEsquemaCore(db::Connection &conexao);
dbtest::Template esquemaCore();

class CoreDbTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return esquemaCore(); }
  void exec(const QString &sql);
  QString valor(const QString &sql) { return valorDe(conn(), sql); }
};

class CoreServerTest : public DbServerTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return esquemaCore(); }
};
