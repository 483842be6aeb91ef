// Statements, parameters, navigation and editing of the dataset.
#include "support/dbfixture.h"

#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "qtprint.h"

#include <QStringList>
#include <functional>

using db::Query;

namespace {

class QueryTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    conn().ExecSQL("CREATE TABLE PRODUTO (CODIGO INTEGER NOT NULL, EMPRESA INTEGER NOT NULL, "
                   "DESCRICAO VARCHAR(40), PRECO NUMERIC(18,4) DEFAULT 0, ESTOQUE INTEGER DEFAULT 5, "
                   "ATUALIZADO VARCHAR(10), PRIMARY KEY (CODIGO, EMPRESA))");
    conn().ExecSQL("CREATE SEQUENCE GEN_PRODUTO");
    conn().ExecSQL("CREATE TRIGGER PRODUTO_BU FOR PRODUTO BEFORE UPDATE AS BEGIN "
                   "NEW.ATUALIZADO = 'trigger'; END");
    for (int empresa = 1; empresa <= 2; ++empresa)
      for (int codigo = 1; codigo <= 3; ++codigo) {
        Query q(conn());
        q.SetSQL("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, PRECO) VALUES (:C, :E, :D, :P)");
        q.ParamByName("C").SetAsInteger(codigo);
        q.ParamByName("E").SetAsInteger(empresa);
        q.ParamByName("D").SetAsString(QStringLiteral("P%1-%2").arg(codigo).arg(empresa));
        q.ParamByName("P").SetAsCurrency(Currency(codigo * 10 + empresa));
        q.ExecSQL();
      }
  }

  // Every row as "CODIGO/EMPRESA DESCRICAO PRECO ATUALIZADO", read on a second connection.
  QStringList table() {
    auto other = newConnection();
    Query q(*other);
    q.Open("SELECT * FROM PRODUTO ORDER BY EMPRESA, CODIGO");
    QStringList rows;
    for (; !q.Eof(); q.Next())
      rows << QStringLiteral("%1/%2 %3 %4 %5")
                  .arg(q.FieldByName("CODIGO").AsString(), q.FieldByName("EMPRESA").AsString(),
                       q.FieldByName("DESCRICAO").AsString(), q.FieldByName("PRECO").AsString(),
                       q.FieldByName("ATUALIZADO").AsString());
    return rows;
  }
};

TEST_F(QueryTest, ParametersInsideLiteralsAndCommentsStayUntouched) {
  struct Case {
    const char *sql;
    const char *finalSql;
    QStringList params;
  };
  const Case cases[] = {
      {"SELECT * FROM T WHERE A = :A AND B = ':B' AND C = :c",
       "SELECT * FROM T WHERE A = ? AND B = ':B' AND C = ?",
       {"A", "C"}},
      {"SELECT 'it''s :X' FROM T -- :Y\nWHERE Z = :Z /* :W */",
       "SELECT 'it''s :X' FROM T -- :Y\nWHERE Z = ? /* :W */",
       {"Z"}},
      {"SELECT \":Q\" FROM T WHERE A = :A OR B = :A", "SELECT \":Q\" FROM T WHERE A = ? OR B = ?", {"A"}},
      {"EXECUTE BLOCK (X INTEGER = :X) RETURNS (Y INTEGER) AS BEGIN Y = :X + 1; SUSPEND; END",
       "EXECUTE BLOCK (X INTEGER = ?) RETURNS (Y INTEGER) AS BEGIN Y = :X + 1; SUSPEND; END",
       {"X"}},
      {"CREATE TRIGGER T1 FOR T BEFORE INSERT AS BEGIN NEW.A = :B; END",
       "CREATE TRIGGER T1 FOR T BEFORE INSERT AS BEGIN NEW.A = :B; END",
       {}},
      {"SELECT 1 FROM T WHERE D = '12:30:00'", "SELECT 1 FROM T WHERE D = '12:30:00'", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sql);
    Query q(conn());
    q.SetSQL(c.sql);
    EXPECT_EQ(q.FinalSQL(), QString::fromUtf8(c.finalSql));
    QStringList names;
    for (const auto &p : q.Params())
      names << p->Name();
    EXPECT_EQ(names, c.params);
  }
}

TEST_F(QueryTest, LiteralsThatLookLikeParametersReachTheServerIntact) {
  Query q(conn());
  q.SetSQL("SELECT ':NOME' AS A, /* :X */ :V AS B FROM RDB$DATABASE -- :Y");
  q.ParamByName("V").SetAsString("valor");
  // The untyped parameter needs a cast to have a type; supply it.
  q.SetSQL("SELECT ':NOME' AS A, /* :X */ CAST(:V AS VARCHAR(10)) AS B FROM RDB$DATABASE -- :Y");
  q.Open();
  EXPECT_EQ(q.FieldByName("A").AsString(), ":NOME");
  EXPECT_EQ(q.FieldByName("B").AsString(), "valor"); // the value survived the new text
}

TEST_F(QueryTest, MacrosAreReplacedAndParametersFollowThem) {
  Query q(conn());
  q.SetSQL("SELECT CODIGO FROM PRODUTO /*where*/ /*ordem*/");
  q.SetMacro("where", "WHERE EMPRESA = :EMPRESA");
  q.SetMacro("ordem", "ORDER BY CODIGO DESC");
  q.ParamByName("EMPRESA").SetAsInteger(2);
  q.Open();
  QList<int> codes;
  for (; !q.Eof(); q.Next())
    codes << q.FieldByName("CODIGO").AsInteger();
  EXPECT_EQ(codes, (QList<int>{3, 2, 1}));
  q.Close();
  q.SetMacro("where", "");
  EXPECT_EQ(q.FindParam("EMPRESA"), nullptr);
  q.Open();
  EXPECT_EQ(q.RecordCount(), 6);
  EXPECT_THROW(q.ParamByName("EMPRESA"), db::DatabaseError);
}

TEST_F(QueryTest, NavigationFollowsTheOriginalRules) {
  Query q(conn());
  q.Open("SELECT CODIGO, EMPRESA FROM PRODUTO ORDER BY EMPRESA, CODIGO");
  EXPECT_TRUE(q.Bof());
  EXPECT_FALSE(q.Eof());
  EXPECT_EQ(q.RecNo(), 1);
  EXPECT_EQ(q.RecordCount(), 6);
  q.Last();
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.RecNo(), 6);
  q.Next();
  EXPECT_EQ(q.RecNo(), 6);
  q.Prior();
  EXPECT_FALSE(q.Eof());
  EXPECT_EQ(q.RecNo(), 5);
  q.First();
  q.Prior();
  EXPECT_TRUE(q.Bof());
  EXPECT_EQ(q.RecNo(), 1);
  EXPECT_TRUE(q.Locate("CODIGO", 2));
  EXPECT_EQ(q.RecNo(), 2);
  EXPECT_TRUE(q.Locate("EMPRESA", "2"));
  EXPECT_EQ(q.RecNo(), 4);
  EXPECT_FALSE(q.Locate("CODIGO", 9));
  EXPECT_EQ(q.RecNo(), 4);

  Query empty(conn());
  empty.Open("SELECT * FROM PRODUTO WHERE 1 = 0");
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(empty.Eof());
  EXPECT_TRUE(empty.Bof());
  EXPECT_EQ(empty.RecNo(), 0);
  EXPECT_TRUE(empty.FieldByName("CODIGO").IsNull());
}

TEST_F(QueryTest, ForwardOnlyReadsEveryRowOnce) {
  Query q(conn());
  q.SetUnidirectional(true);
  q.Open("SELECT CODIGO, EMPRESA FROM PRODUTO ORDER BY EMPRESA, CODIGO");
  QStringList seen;
  for (; !q.Eof(); q.Next())
    seen << q.FieldByName("CODIGO").AsString() + "/" + q.FieldByName("EMPRESA").AsString();
  EXPECT_EQ(seen, (QStringList{"1/1", "2/1", "3/1", "1/2", "2/2", "3/2"}));
  EXPECT_THROW(q.Prior(), db::DatabaseError);
  EXPECT_THROW(q.Append(), db::DatabaseError);
  q.Close();
  // The cursor's transaction ended with the last row: nothing is left open.
  EXPECT_FALSE(conn().InTransaction());
  {
    Query partial(conn());
    partial.SetUnidirectional(true);
    partial.Open("SELECT CODIGO FROM PRODUTO");
    partial.Next();
    EXPECT_TRUE(conn().InTransaction());
  }
  EXPECT_FALSE(conn().InTransaction()); // nor when the read stops half-way
}

TEST_F(QueryTest, EditUpdatesOnlyTheChangedFieldsOfExactlyThatRow) {
  Query q(conn());
  q.Open("SELECT * FROM PRODUTO WHERE EMPRESA = 2 ORDER BY CODIGO");
  q.Next();
  q.Edit();
  EXPECT_EQ(q.State(), db::DatasetState::Edit);
  q.FieldByName("DESCRICAO").SetAsString("nova");
  // Another connection changes the price meanwhile: an UPDATE of every field would undo it.
  newConnection()->ExecSQL("UPDATE PRODUTO SET PRECO = 99 WHERE CODIGO = 2 AND EMPRESA = 2");
  q.Post();
  EXPECT_EQ(q.State(), db::DatasetState::Browse);
  EXPECT_EQ(q.FieldByName("ATUALIZADO").AsString(), "trigger"); // returned by the update
  EXPECT_EQ(table(), (QStringList{"1/1 P1-1 11 ", "2/1 P2-1 21 ", "3/1 P3-1 31 ", "1/2 P1-2 12 ", "2/2 nova 99 trigger",
                                  "3/2 P3-2 32 "}));
}

TEST_F(QueryTest, InsertFillsDefaultsAndTriggerValuesAndDeleteRemovesOneRow) {
  Query q(conn());
  q.Open("SELECT CODIGO, EMPRESA, DESCRICAO, PRECO, ESTOQUE FROM PRODUTO WHERE EMPRESA = 1 ORDER BY CODIGO");
  q.Append();
  q.FieldByName("CODIGO").SetAsInt64(conn().GenId("GEN_PRODUTO") + 10);
  q.FieldByName("EMPRESA").SetAsInteger(1);
  q.FieldByName("DESCRICAO").SetAsString("novo");
  q.Post();
  EXPECT_EQ(q.RecordCount(), 4);
  EXPECT_EQ(q.RecNo(), 4);
  EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 11);
  EXPECT_EQ(q.FieldByName("ESTOQUE").AsInteger(), 5); // the column default came back
  EXPECT_EQ(q.FieldByName("PRECO").AsCurrency(), Currency(0));

  q.First();
  ASSERT_TRUE(q.Locate("CODIGO", 2));
  q.Delete();
  EXPECT_EQ(q.RecordCount(), 3);
  EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 3);
  EXPECT_EQ(table(), (QStringList{"1/1 P1-1 11 ", "3/1 P3-1 31 ", "11/1 novo 0 ", "1/2 P1-2 12 ", "2/2 P2-2 22 ",
                                  "3/2 P3-2 32 "}));
}

TEST_F(QueryTest, KeyFieldsSetByTheCallerAndRowsChangedElsewhere) {
  conn().ExecSQL("CREATE TABLE SEM_CHAVE (ID INTEGER, NOME VARCHAR(10))");
  conn().ExecSQL("INSERT INTO SEM_CHAVE VALUES (1, 'a')");
  conn().ExecSQL("INSERT INTO SEM_CHAVE VALUES (2, 'b')");
  Query q(conn());
  q.Open("SELECT * FROM SEM_CHAVE ORDER BY ID");
  q.Edit();
  q.FieldByName("NOME").SetAsString("x");
  EXPECT_THROW(q.Post(), db::DatabaseError); // no primary key: which row?
  q.Cancel();
  q.SetKeyFields("ID");
  q.Edit();
  q.FieldByName("NOME").SetAsString("x");
  q.Post();
  // A row deleted by someone else: the update finds nothing and says so.
  newConnection()->ExecSQL("DELETE FROM SEM_CHAVE WHERE ID = 2");
  q.Next();
  q.Edit();
  q.FieldByName("NOME").SetAsString("y");
  EXPECT_THROW(q.Post(), db::DatabaseError);
  EXPECT_EQ(q.State(), db::DatasetState::Edit);
  q.Cancel();
  Query r(conn());
  r.Open("SELECT LIST(ID || NOME) FROM SEM_CHAVE");
  EXPECT_EQ(r.Fields().front()->AsString(), "1x");
}

TEST_F(QueryTest, JoinedColumnsAreReadOnlyAndTheTableComesFromTheStatement) {
  conn().ExecSQL("CREATE TABLE EMPRESA (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
  conn().ExecSQL("INSERT INTO EMPRESA VALUES (1, 'Matriz')");
  Query q(conn());
  q.Open("SELECT p.CODIGO, p.EMPRESA, p.DESCRICAO, e.NOME, e.CODIGO FROM PRODUTO p "
         "JOIN EMPRESA e ON e.CODIGO = p.EMPRESA WHERE p.CODIGO = 1");
  EXPECT_EQ(q.UpdateTable(), "PRODUTO");
  EXPECT_EQ(q.KeyFields(), "CODIGO;EMPRESA");
  EXPECT_FALSE(q.FieldByName("DESCRICAO").ReadOnly());
  EXPECT_TRUE(q.FieldByName("NOME").ReadOnly());
  EXPECT_TRUE(q.FindField("CODIGO_1") != nullptr); // the second CODIGO
  q.Edit();
  EXPECT_THROW(q.FieldByName("NOME").SetAsString("outra"), db::DatabaseError);
  q.FieldByName("DESCRICAO").SetValue(q.FieldByName("NOME").Value());
  q.Post();
  EXPECT_EQ(table().first(), "1/1 Matriz 11 trigger");
}

TEST_F(QueryTest, ExecSqlCountsTheRowsItChanged) {
  conn().ExecSQL("CREATE TABLE COPIA (CODIGO INTEGER, EMPRESA INTEGER)");
  struct Case {
    const char *sql;
    qint64 rows;
  };
  const Case cases[] = {
      {"INSERT INTO COPIA VALUES (1, 1)", 1},
      {"insert into COPIA (CODIGO) values (2)", 1},
      {"INSERT INTO COPIA SELECT CODIGO, EMPRESA FROM PRODUTO WHERE EMPRESA = 2", 3},
      {"INSERT INTO COPIA SELECT CODIGO, EMPRESA FROM PRODUTO WHERE 1 = 0", 0},
      {"UPDATE COPIA SET EMPRESA = 5 WHERE EMPRESA = 2", 3},
      {"UPDATE COPIA SET EMPRESA = 5 WHERE EMPRESA = 7", 0},
      {"DELETE FROM COPIA WHERE EMPRESA = 5", 3},
      {"UPDATE OR INSERT INTO COPIA (CODIGO, EMPRESA) VALUES (1, 9) MATCHING (CODIGO)", 1},
      {"DELETE FROM COPIA", 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sql);
    Query q(conn());
    EXPECT_EQ(q.ExecSQL(c.sql), c.rows);
    EXPECT_EQ(q.RowsAffected(), c.rows);
  }
}

TEST_F(QueryTest, ReturningBringsGeneratedValuesBack) {
  Query q(conn());
  q.SetSQL("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO) VALUES (NEXT VALUE FOR GEN_PRODUTO, 3, :D) "
           "RETURNING CODIGO, ESTOQUE");
  q.ParamByName("D").SetAsString("r");
  EXPECT_EQ(q.ExecSQL(), 1);
  EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 1);
  EXPECT_EQ(q.FieldByName("ESTOQUE").AsInteger(), 5);
  q.ExecSQL();
  EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 2);
}

TEST_F(QueryTest, CatalogueHelpersAndGenerators) {
  EXPECT_TRUE(conn().TableExists("PRODUTO"));
  EXPECT_FALSE(conn().TableExists("PRODUTOS"));
  EXPECT_TRUE(conn().ColumnExists("PRODUTO", "PRECO"));
  EXPECT_FALSE(conn().ColumnExists("PRODUTO", "CUSTO"));
  EXPECT_TRUE(conn().IndexExists("RDB$PRIMARY1") || conn().IndexExists("RDB$PRIMARY2"));
  EXPECT_FALSE(conn().IndexExists("IDX_NAO"));
  EXPECT_TRUE(conn().GeneratorExists("GEN_PRODUTO"));
  EXPECT_FALSE(conn().GeneratorExists("GEN_NAO"));
  EXPECT_EQ(conn().GenId("GEN_PRODUTO"), 1);
  EXPECT_EQ(conn().GenId("GEN_PRODUTO", 10), 11);
  EXPECT_EQ(conn().GenId("GEN_PRODUTO", 0), 11);
  EXPECT_THROW(conn().GenId("GEN_PRODUTO, 1) FROM RDB$DATABASE UNION SELECT 1"), db::DatabaseError);
}

TEST_F(QueryTest, TransactionsCommitAfterEachWriteUnlessStartedExplicitly) {
  auto other = newConnection();
  auto count = [&] {
    Query q(*other);
    q.Open("SELECT COUNT(*) FROM PRODUTO");
    return q.Fields().front()->AsInteger();
  };
  conn().StartTransaction();
  conn().ExecSQL("DELETE FROM PRODUTO WHERE EMPRESA = 2");
  EXPECT_TRUE(conn().InTransaction());
  EXPECT_EQ(count(), 6);
  conn().Rollback();
  EXPECT_EQ(count(), 6);
  conn().StartTransaction();
  conn().ExecSQL("DELETE FROM PRODUTO WHERE EMPRESA = 2");
  conn().Commit();
  EXPECT_EQ(count(), 3);
  conn().ExecSQL("DELETE FROM PRODUTO WHERE CODIGO = 1");
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(count(), 2);
}

TEST_F(QueryTest, IsolationDecidesWhatAnOpenTransactionSees) {
  struct Case {
    db::Isolation isolation;
    int seenAfterOtherCommit;
  };
  const Case cases[] = {{db::Isolation::ReadCommitted, 7}, {db::Isolation::Snapshot, 6}};
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.isolation));
    db::Transaction t(conn(), {c.isolation, true, 0, false});
    t.StartTransaction();
    Query q(conn(), &t);
    q.SetSQL("SELECT COUNT(*) FROM PRODUTO");
    q.Open();
    const int before = q.Fields().front()->AsInteger();
    newConnection()->ExecSQL(QStringLiteral("INSERT INTO PRODUTO (CODIGO, EMPRESA) VALUES (%1, 9)").arg(before + 1));
    q.Close();
    q.Open();
    EXPECT_EQ(q.Fields().front()->AsInteger() - before, c.seenAfterOtherCommit - 6);
    t.Commit();
  }
}

TEST_F(QueryTest, PlainReadsOutsideAnExplicitTransactionRunReadOnly) {
  // Whether the statement's own transaction is read-only, as the server sees it.
  const QString sql = QStringLiteral("SELECT T.MON$READ_ONLY FROM MON$TRANSACTIONS T "
                                     "WHERE T.MON$TRANSACTION_ID = CURRENT_TRANSACTION");
  struct Case {
    const char *name;
    std::function<void(db::Transaction &)> setUp;
    int readOnly;
  };
  const Case cases[] = {
      {"committed at once", [](db::Transaction &) {}, 1},
      {"explicit", [](db::Transaction &t) { t.StartTransaction(); }, 0},
      {"auto-commit off", [](db::Transaction &t) { t.SetAutoCommit(false); }, 0},
      {"snapshot",
       [](db::Transaction &t) {
         t.SetOptions({db::Isolation::Snapshot, true, 0, false});
       },
       0},
      {"read-only work",
       [](db::Transaction &t) {
         t.SetOptions({db::Isolation::ReadCommitted, true, 0, true});
       },
       1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    db::Transaction t(conn());
    c.setUp(t);
    Query q(conn(), &t);
    q.Open(sql);
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.Fields().front()->AsInteger(), c.readOnly);
    q.Close();
    if (t.InTransaction()) t.Commit();
  }
  // Inside its own work a read sees what that work has not committed yet.
  conn().StartTransaction();
  conn().ExecSQL("DELETE FROM PRODUTO WHERE EMPRESA = 2");
  Query q(conn());
  q.Open("SELECT COUNT(*) FROM PRODUTO");
  EXPECT_EQ(q.Fields().front()->AsInteger(), 3);
  conn().Rollback();
  q.Open("SELECT COUNT(*) FROM PRODUTO");
  EXPECT_EQ(q.Fields().front()->AsInteger(), 6);
}

TEST_F(QueryTest, ReadsThatWriteAndWritesBesideAnOpenReadCursor) {
  // A selectable procedure that writes is run as any other statement: its row comes back and stays.
  conn().ExecSQL("CREATE PROCEDURE GRAVA_E_DEVOLVE RETURNS (CODIGO INTEGER) AS BEGIN "
                 "INSERT INTO PRODUTO (CODIGO, EMPRESA) VALUES (50, 5); CODIGO = 50; SUSPEND; END");
  {
    Query q(conn());
    q.Open("SELECT CODIGO FROM GRAVA_E_DEVOLVE");
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.Fields().front()->AsInteger(), 50);
    EXPECT_FALSE(conn().InTransaction());
  }
  EXPECT_EQ(table().size(), 7);

  // A forward-only read keeps its cursor while a write beside it commits.
  Query leitura(conn());
  leitura.SetUnidirectional(true);
  leitura.Open("SELECT CODIGO FROM PRODUTO WHERE EMPRESA = 1 ORDER BY CODIGO");
  EXPECT_TRUE(conn().InTransaction());
  conn().ExecSQL("UPDATE PRODUTO SET DESCRICAO = 'novo' WHERE CODIGO = 3 AND EMPRESA = 1");
  {
    auto segunda = newConnection();
    Query outra(*segunda);
    outra.Open("SELECT COUNT(*) FROM PRODUTO WHERE DESCRICAO = 'novo'");
    EXPECT_EQ(outra.Fields().front()->AsInteger(), 1);
  }
  QStringList lidos;
  for (; !leitura.Eof(); leitura.Next())
    lidos << leitura.Fields().front()->AsString();
  EXPECT_EQ(lidos, QStringList({"1", "2", "3"}));
  EXPECT_FALSE(conn().InTransaction());

  // Commit ends a read still open, as it ended the one transaction before.
  leitura.Open("SELECT CODIGO FROM PRODUTO WHERE EMPRESA = 1 ORDER BY CODIGO");
  EXPECT_TRUE(conn().InTransaction());
  conn().Commit();
  EXPECT_FALSE(conn().InTransaction());
}

} // namespace
