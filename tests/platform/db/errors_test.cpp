// Firebird errors as the program sees them, on the embedded engine and on the server.
#include "support/dbfixture.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "qtprint.h"

#include <QElapsedTimer>

using db::ErrorCategory;
using db::Query;

namespace {

const char *schema[] = {
    "CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20) UNIQUE)",
    "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER REFERENCES PAI(ID))",
    "CREATE EXCEPTION EX_LIMITE 'Limite de crédito excedido'",
    "CREATE TRIGGER FILHO_BI FOR FILHO BEFORE INSERT AS BEGIN "
    "IF (NEW.ID < 0) THEN EXCEPTION EX_LIMITE; "
    "IF (NEW.ID = 999) THEN EXCEPTION EX_LIMITE 'Cliente ' || NEW.PAI || ' bloqueado'; END",
    "INSERT INTO PAI VALUES (1, 'um')",
};

class ErrorsTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    for (const char *s : schema)
      conn().ExecSQL(s);
  }
};

TEST_F(ErrorsTest, ServerErrorsCarryCategoryStateCodesAndText) {
  struct Case {
    const char *sql;
    ErrorCategory category;
    const char *sqlState;
    qint64 code;
    const char *message; // part of message()
  };
  const Case cases[] = {
      {"INSERT INTO PAI VALUES (1, 'x')", ErrorCategory::UniqueKey, "23000", 335544665,
       "violation of PRIMARY or UNIQUE"},
      {"INSERT INTO PAI VALUES (2, 'um')", ErrorCategory::UniqueKey, "23000", 335544665,
       "violation of PRIMARY or UNIQUE"},
      {"INSERT INTO FILHO VALUES (1, 7)", ErrorCategory::ForeignKey, "23000", 335544466, "FOREIGN KEY"},
      {"DELETE FROM PAI", ErrorCategory::Other, "", 0, ""},
      {"INSERT INTO FILHO VALUES (-1, 1)", ErrorCategory::UserException, "HY000", 335544517,
       "Limite de crédito excedido"},
      {"INSERT INTO FILHO VALUES (999, 1)", ErrorCategory::UserException, "HY000", 335544517, "Cliente 1 bloqueado"},
      {"SELECT * FROM NAO_EXISTE", ErrorCategory::Other, "42S02", 335544569, "NAO_EXISTE"},
  };
  conn().ExecSQL("INSERT INTO FILHO VALUES (5, 1)");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      Query q(conn());
      q.ExecSQL(c.sql);
      if (*c.message) ADD_FAILURE() << "no error";
    } catch (const db::DatabaseError &e) {
      if (!*c.message) {
        // DELETE of a referenced parent: a foreign key error too.
        EXPECT_EQ(e.Category(), ErrorCategory::ForeignKey);
        continue;
      }
      EXPECT_EQ(e.Category(), c.category);
      EXPECT_EQ(e.SqlState(), QString::fromLatin1(c.sqlState));
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
      EXPECT_FALSE(e.ServerMessage().isEmpty());
    }
  }
}

TEST_F(ErrorsTest, UserExceptionKeepsItsOwnMessageOnly) {
  Query q(conn());
  q.Open("SELECT * FROM FILHO");
  q.Append();
  q.FieldByName("ID").SetAsInteger(999);
  q.FieldByName("PAI").SetAsInteger(1);
  try {
    q.Post();
    FAIL() << "no error";
  } catch (const db::DatabaseError &e) {
    EXPECT_EQ(e.Category(), ErrorCategory::UserException);
    EXPECT_EQ(e.message(), "Cliente 1 bloqueado");
    EXPECT_EQ(e.ExceptionName(), "EX_LIMITE");
    EXPECT_TRUE(e.ServerMessage().contains("FILHO_BI")) << e.ServerMessage().toStdString();
  }
  EXPECT_EQ(q.State(), db::DatasetState::Insert); // still there to correct and post again
  q.FieldByName("ID").SetAsInteger(6);
  q.Post();
  EXPECT_EQ(q.RecordCount(), 1);
}

TEST_F(ErrorsTest, AFailedStatementRollsBackItsImplicitTransaction) {
  EXPECT_THROW(conn().ExecSQL("INSERT INTO PAI VALUES (1, 'x')"), db::DatabaseError);
  EXPECT_FALSE(conn().InTransaction());
  conn().StartTransaction();
  conn().ExecSQL("INSERT INTO PAI VALUES (2, 'dois')");
  EXPECT_THROW(conn().ExecSQL("INSERT INTO PAI VALUES (1, 'x')"), db::DatabaseError);
  EXPECT_TRUE(conn().InTransaction()); // an explicit transaction is the caller's to end
  conn().Commit();
  EXPECT_TRUE(conn().TableExists("PAI"));
  Query q(conn());
  q.Open("SELECT COUNT(*) FROM PAI");
  EXPECT_EQ(q.Fields().front()->AsInteger(), 2);
}

TEST_F(ErrorsTest, OpeningAMissingDatabaseFails) {
  db::Connection c;
  EXPECT_THROW(c.Open(dbtest::embeddedParams(path("nao-existe.fdb"))), db::DatabaseError);
  EXPECT_FALSE(c.Connected());
  EXPECT_THROW(c.ExecSQL("SELECT 1 FROM RDB$DATABASE"), db::DatabaseError);
}

class ServerErrorsTest : public DbServerTest {
protected:
  void SetUp() override {
    DbServerTest::SetUp();
    if (IsSkipped()) return;
    for (const char *s : schema)
      conn().ExecSQL(s);
  }
};

TEST_F(ServerErrorsTest, TwoConnectionsSeeALockConflictAndTheRetrySucceeds) {
  auto holder = newConnection();
  holder->StartTransaction();
  holder->ExecSQL("UPDATE PAI SET NOME = 'preso' WHERE ID = 1");

  auto other = newConnection();
  db::Transaction nowait(*other, {db::Isolation::ReadCommitted, false, 0, false});
  Query q(*other, &nowait);
  q.SetSQL("UPDATE PAI SET NOME = :N WHERE ID = 1");
  q.ParamByName("N").SetAsString("meu");
  try {
    q.ExecSQL();
    FAIL() << "no conflict";
  } catch (const db::DatabaseError &e) {
    EXPECT_EQ(e.Category(), ErrorCategory::LockConflict);
    EXPECT_TRUE(e.IsLockConflict());
  }
  // With a lock time-out the wait ends with the same conflict, after about that long.
  db::Transaction timed(*other, {db::Isolation::ReadCommitted, true, 2, false});
  Query t(*other, &timed);
  t.SetSQL("UPDATE PAI SET NOME = 'x' WHERE ID = 1");
  QElapsedTimer clock;
  clock.start();
  try {
    t.ExecSQL();
    FAIL() << "no conflict";
  } catch (const db::DatabaseError &e) {
    EXPECT_EQ(e.Category(), ErrorCategory::LockConflict);
  }
  EXPECT_GE(clock.elapsed(), 900); // the engine's lock timer ticks in whole seconds

  holder->Commit();
  EXPECT_EQ(q.ExecSQL(), 1); // the retry
  Query r(conn());
  r.Open("SELECT NOME FROM PAI WHERE ID = 1");
  EXPECT_EQ(r.FieldByName("NOME").AsString(), "meu");
}

TEST_F(ServerErrorsTest, ASaveAgainstAHeldRowEndsWithinTheLockTimeOutAndCanBeRetried) {
  auto holder = newConnection();
  holder->StartTransaction();
  holder->ExecSQL("UPDATE PAI SET NOME = 'preso' WHERE ID = 1");

  auto terminal = newConnection();
  EXPECT_EQ(terminal->DefaultTransaction().Options().lockTimeout, db::DefaultLockTimeout);
  db::TransactionOptions options = terminal->DefaultTransaction().Options();
  options.lockTimeout = 1;
  terminal->DefaultTransaction().SetOptions(options);
  QStringList asked;
  int retries = 1;
  terminal->OnLockConflict = [&](const db::DatabaseError &e) {
    asked << e.message();
    return retries-- > 0;
  };
  Query q(*terminal);
  q.Open("SELECT ID, NOME FROM PAI WHERE ID = 1");
  q.Edit();
  q.FieldByName("NOME").SetAsString("meu");
  QElapsedTimer clock;
  clock.start();
  try {
    q.Post();
    FAIL() << "no conflict";
  } catch (const db::DatabaseError &e) {
    EXPECT_EQ(e.Category(), ErrorCategory::LockConflict);
    EXPECT_EQ(e.message(), db::LockConflictMessage());
    EXPECT_TRUE(e.message().startsWith("Registro em uso por outro terminal"));
    EXPECT_FALSE(e.ServerMessage().isEmpty());
  }
  // Asked twice (the first answer retried), each wait about the time-out.
  EXPECT_EQ(asked.size(), 2);
  EXPECT_LT(clock.elapsed(), 6000);
  // Nothing half-saved: the edit is kept on screen, the row and the transaction untouched.
  EXPECT_EQ(q.State(), db::DatasetState::Edit);
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "meu");
  EXPECT_FALSE(terminal->InTransaction());
  holder->Rollback();
  q.Post(); // the retry once the other terminal let go
  Query r(conn());
  r.Open("SELECT NOME FROM PAI WHERE ID = 1");
  EXPECT_EQ(r.FieldByName("NOME").AsString(), "meu");
}

TEST_F(ServerErrorsTest, UserExceptionThroughTheServer) {
  try {
    conn().ExecSQL("INSERT INTO FILHO VALUES (-5, 1)");
    FAIL() << "no error";
  } catch (const db::DatabaseError &e) {
    EXPECT_EQ(e.Category(), ErrorCategory::UserException);
    EXPECT_EQ(e.message(), "Limite de crédito excedido");
  }
}

TEST_F(ServerErrorsTest, ALostConnectionIsReportedAndReconnectRestoresIt) {
  int connects = 0;
  auto victim = std::make_unique<db::Connection>();
  victim->AfterConnect = [&](db::Connection &) { ++connects; };
  victim->Open(params());
  EXPECT_EQ(connects, 1);
  Query q(*victim);
  q.Open("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
  const qint64 id = q.Fields().front()->AsInt64();
  q.Close();
  // Another connection ends this one, as an administrator or a network failure would.
  conn().ExecSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id));

  victim->SetAutoReconnect(false);
  try {
    q.Open();
    FAIL() << "the connection still works";
  } catch (const db::DatabaseError &e) {
    EXPECT_EQ(e.Category(), ErrorCategory::ConnectionLost) << e.ServerMessage().toStdString();
  }
  victim->Reconnect();
  EXPECT_EQ(connects, 2);
  q.Close();
  q.Open();
  EXPECT_NE(q.Fields().front()->AsInt64(), id);

  // With automatic reconnection the statement just runs again.
  const qint64 second = q.Fields().front()->AsInt64();
  q.Close();
  conn().ExecSQL(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(second));
  victim->SetAutoReconnect(true);
  q.Open();
  EXPECT_EQ(connects, 3);
  EXPECT_NE(q.Fields().front()->AsInt64(), second);
}

} // namespace
