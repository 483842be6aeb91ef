// Schema scripts: cutting into statements and running them.
#include "support/dbfixture.h"

#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/rtl/exception.h"
#include "qtprint.h"
#include "support/fuzzrunner.h"

int FuzzScriptSplit(const std::uint8_t *data, std::size_t size);

using db::Script;
using db::ScriptStatement;

namespace {

const char *const migration = R"(/* header; with a ; inside */
CREATE TABLE CLIENTE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40)); -- trailing; comment
INSERT INTO CLIENTE VALUES (1, 'a;b ''quoted;'' -- not a comment');
COMMIT WORK;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  -- guarded: runs twice without harm
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS
                 WHERE RDB$RELATION_NAME = 'CLIENTE' AND RDB$FIELD_NAME = 'EMAIL')) THEN
    EXECUTE STATEMENT 'ALTER TABLE CLIENTE ADD EMAIL VARCHAR(60)';
END^
CREATE TRIGGER CLIENTE_BI FOR CLIENTE BEFORE INSERT AS
BEGIN
  NEW.NOME = UPPER(NEW.NOME); /* ; */
END^
SET TERM ; ^
COMMIT;
INSERT INTO CLIENTE (ID, NOME) VALUES (2, 'maria');
)";

TEST(ScriptSplit, StatementsTheirKindsAndLines) {
  const QList<ScriptStatement> s = Script::Split(QString::fromUtf8(migration));
  struct Expect {
    ScriptStatement::Kind kind;
    int line;
    const char *start;
  };
  const Expect expected[] = {
      {ScriptStatement::Sql, 2, "CREATE TABLE CLIENTE"},
      {ScriptStatement::Sql, 3, "INSERT INTO CLIENTE VALUES (1, 'a;b ''quoted;'' -- not a comment')"},
      {ScriptStatement::Commit, 4, "COMMIT WORK"},
      {ScriptStatement::SetTerm, 6, "SET TERM ^"},
      {ScriptStatement::Sql, 7, "EXECUTE BLOCK AS"},
      {ScriptStatement::Sql, 14, "CREATE TRIGGER CLIENTE_BI"},
      {ScriptStatement::SetTerm, 18, "SET TERM ;"},
      {ScriptStatement::Commit, 19, "COMMIT"},
      {ScriptStatement::Sql, 20, "INSERT INTO CLIENTE (ID, NOME) VALUES (2, 'maria')"},
  };
  ASSERT_EQ(s.size(), int(std::size(expected)));
  for (int i = 0; i < s.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s[i].kind, expected[i].kind);
    EXPECT_EQ(s[i].line, expected[i].line);
    EXPECT_TRUE(s[i].text.startsWith(QString::fromUtf8(expected[i].start))) << s[i].text.toStdString();
  }
  EXPECT_TRUE(s[4].text.endsWith("END"));
  EXPECT_TRUE(s[4].text.contains("EXECUTE STATEMENT 'ALTER TABLE CLIENTE ADD EMAIL VARCHAR(60)';"));
}

TEST(ScriptSplit, EdgeCases) {
  struct Case {
    const char *text;
    QStringList statements;
  };
  const Case cases[] = {
      {"", {}},
      {"-- only a comment\n/* and another */", {}},
      {"SELECT 1 FROM RDB$DATABASE", {"SELECT 1 FROM RDB$DATABASE"}},
      {";;SELECT 1 FROM T;;", {"SELECT 1 FROM T"}},
      {"SET TERM !! ;\nSELECT ';' FROM T!!\nSET TERM ; !!\nX;",
       {"SET TERM !! ", "SELECT ';' FROM T", "SET TERM ; ", "X"}},
      {"SELECT 'unterminated ; literal", {"SELECT 'unterminated ; literal"}},
      {"SELECT \"A;B\" FROM T; Y", {"SELECT \"A;B\" FROM T", "Y"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    QStringList got;
    for (const ScriptStatement &s : Script::Split(QString::fromUtf8(c.text)))
      got << s.text;
    QStringList want;
    for (const QString &w : c.statements)
      want << w.trimmed();
    EXPECT_EQ(got, want);
  }
}

// Terminators the cutting cannot honour once swallowed the rest of the script
// or sent SET TERM to the server; now they are refused naming the line, and
// those it can honour cut where isql would.
TEST(ScriptSplit, SetTermTerminators) {
  struct Case {
    const char *text;
    QStringList statements; // empty with an error: refused
    const char *error;
  };
  const Case cases[] = {
      {"X;\nSET TERM ' ;\nA'\nB'", {}, "Terminador ' do SET TERM da linha 2 não pode ser usado: abre texto ou comentário"},
      {"SET TERM \" ;\nA\"", {}, "Terminador \" do SET TERM da linha 1 não pode ser usado: abre texto ou comentário"},
      {"X;\n\nSET TERM -- ;\nA--\nB--", {}, "Terminador -- do SET TERM da linha 3 não pode ser usado: abre texto ou comentário"},
      {"SET TERM /* ;\nA/*\nB/*", {}, "Terminador /* do SET TERM da linha 1 não pode ser usado: abre texto ou comentário"},
      {"SET TERM ^ \nA^", {}, "SET TERM sem o terminador atual (;) na linha 1"},
      {"SET TERM ;; ;\nA;B;;\nSET TERM ; ;;\nC;", {"SET TERM ;;", "A;B", "SET TERM ;", "C"}, ""},
      {"SET TERM ^;\nA;B^\nset term ;^\nC;", {"SET TERM ^", "A;B", "SET TERM ;", "C"}, ""},
      {"SET TERM GO ;\nA GO\nSET TERM ; GO", {"SET TERM GO", "A", "SET TERM ;"}, ""},
      {"/* c */ SET TERM ^ ; -- d\nA^", {"SET TERM ^", "A"}, ""},
      {"SET\n  TERM ^\n ;\nA^", {"SET TERM ^", "A"}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    if (*c.error) {
      try {
        Script::Split(QString::fromUtf8(c.text));
        ADD_FAILURE() << "no error";
      } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
      }
      continue;
    }
    QStringList got;
    QList<ScriptStatement::Kind> kinds;
    for (const ScriptStatement &s : Script::Split(QString::fromUtf8(c.text))) {
      got << s.text;
      kinds << s.kind;
    }
    EXPECT_EQ(got, c.statements);
    for (int i = 0; i < got.size(); ++i)
      EXPECT_EQ(kinds[i] == ScriptStatement::SetTerm, got[i].startsWith(QLatin1String("SET TERM"))) << i;
  }
  // The lines of what follows a SET TERM still count.
  const QList<ScriptStatement> s = Script::Split(QStringLiteral("SET TERM ^ ;\n\nA^\n\nSET TERM ; ^\nB;"));
  ASSERT_EQ(s.size(), 4);
  EXPECT_EQ((QList<int>{s[0].line, s[1].line, s[2].line, s[3].line}), (QList<int>{1, 3, 5, 6}));
}

TEST(ScriptSplit, SeededFuzzing) {
  const fuzz::Corpus corpus{{migration, "SET TERM ;; ;\nA;B;;\nSET TERM ; ;;\nC;", "SET TERM ' ;\nA'",
                             "SELECT 'a;\nb' FROM T; /* ; */ -- ;\nX", ""},
                            {";", "^", "'", "\"", "--", "/*", "*/", "\n", "SET TERM ", " ;", "COMMIT;", "''"}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzScriptSplit, corpus, 20261220));
}

class ScriptTest : public DbTest {};

TEST_F(ScriptTest, RunsSetTermBlocksTriggersAndCommits) {
  Script script(conn());
  QList<int> progress;
  script.OnProgress = [&](const ScriptStatement &s, int index, int count) {
    EXPECT_EQ(count, 9);
    progress << s.line;
    EXPECT_EQ(index, progress.size() - 1);
  };
  EXPECT_TRUE(script.Execute(QString::fromUtf8(migration)));
  EXPECT_EQ(progress, (QList<int>{2, 3, 4, 6, 7, 14, 18, 19, 20}));
  EXPECT_TRUE(conn().ColumnExists("CLIENTE", "EMAIL"));
  db::Query q(conn());
  q.Open("SELECT ID, NOME FROM CLIENTE ORDER BY ID");
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "a;b 'quoted;' -- not a comment");
  q.Next();
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "MARIA"); // the trigger made by the script
  EXPECT_FALSE(conn().InTransaction());
}

TEST_F(ScriptTest, AFailingStatementIsReportedWithItsLine) {
  const QString text = "CREATE TABLE A (ID INTEGER);\n"
                       "\n"
                       "INSERT INTO NAO_EXISTE VALUES (1);\n"
                       "CREATE TABLE B (ID INTEGER);\n";
  {
    Script stop(conn());
    try {
      stop.Execute(text);
      FAIL() << "no error";
    } catch (const db::DatabaseError &e) {
      EXPECT_TRUE(e.message().contains("NAO_EXISTE"));
    }
    ASSERT_EQ(stop.Failures().size(), 1);
    EXPECT_EQ(stop.Failures()[0].statement.line, 3);
    EXPECT_TRUE(conn().TableExists("A"));
    EXPECT_FALSE(conn().TableExists("B"));
  }
  conn().ExecSQL("DROP TABLE A");
  Script goOn(conn());
  QList<int> errorLines;
  goOn.OnError = [&](const ScriptStatement &s, const db::DatabaseError &) {
    errorLines << s.line;
    return true;
  };
  EXPECT_FALSE(goOn.Execute(text));
  EXPECT_EQ(errorLines, QList<int>{3});
  EXPECT_TRUE(conn().TableExists("B"));
}

TEST_F(ScriptTest, StatementsInAnExplicitTransactionWaitForCommit) {
  conn().ExecSQL("CREATE TABLE C (ID INTEGER)");
  conn().StartTransaction();
  Script script(conn());
  EXPECT_TRUE(script.Execute("INSERT INTO C VALUES (1);\nINSERT INTO C VALUES (2);\nROLLBACK;\n"
                             "INSERT INTO C VALUES (3);\n"));
  db::Query q(conn());
  q.Open("SELECT LIST(ID) FROM C");
  EXPECT_EQ(q.Fields().front()->AsString(), "3");
}

// A template prepared once and copied per test.
class TemplateTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override {
    return dbtest::Template{"script-test", migration,
                            [](db::Connection &c) { Script(c).Execute(QString::fromUtf8(migration)); }};
  }
};

TEST_F(TemplateTest, EachTestGetsItsOwnCopy) {
  conn().ExecSQL("DELETE FROM CLIENTE");
  EXPECT_TRUE(QFile::exists(dbtest::templateFile(*DatabaseTemplate())));
}

TEST_F(TemplateTest, TheTemplateIsUntouchedByOtherTests) {
  db::Query q(conn());
  q.Open("SELECT COUNT(*) FROM CLIENTE");
  EXPECT_EQ(q.Fields().front()->AsInteger(), 2);
  conn().ExecSQL("DELETE FROM CLIENTE");
}

} // namespace
