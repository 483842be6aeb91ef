// The order of dataset events and observer notices, and master-detail.
#include "support/dbfixture.h"

#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "qtprint.h"

#include <QStringList>

using db::Query;

namespace {

class EventsTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    conn().ExecSQL("CREATE TABLE CR (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
    conn().ExecSQL("CREATE TABLE CR_REC (ID INTEGER NOT NULL PRIMARY KEY, CODIGO INTEGER, VALOR NUMERIC(18,2))");
    conn().ExecSQL("CREATE SEQUENCE GEN_CR");
    conn().ExecSQL("INSERT INTO CR VALUES (1, 'um')");
    conn().ExecSQL("INSERT INTO CR VALUES (2, 'dois')");
    conn().ExecSQL("INSERT INTO CR_REC VALUES (10, 1, 5)");
    conn().ExecSQL("INSERT INTO CR_REC VALUES (11, 1, 6)");
    conn().ExecSQL("INSERT INTO CR_REC VALUES (20, 2, 7)");
  }

  void record(Query &q, QStringList &log) {
    auto on = [&](Query::Event &e, const char *name) { e = [&log, name](Query &) { log << name; }; };
    on(q.BeforeOpen, "BeforeOpen");
    on(q.AfterOpen, "AfterOpen");
    on(q.OnNewRecord, "OnNewRecord");
    on(q.BeforeInsert, "BeforeInsert");
    on(q.AfterInsert, "AfterInsert");
    on(q.BeforeEdit, "BeforeEdit");
    on(q.AfterEdit, "AfterEdit");
    on(q.BeforePost, "BeforePost");
    on(q.AfterPost, "AfterPost");
    on(q.BeforeDelete, "BeforeDelete");
    on(q.AfterDelete, "AfterDelete");
    on(q.BeforeCancel, "BeforeCancel");
    on(q.AfterCancel, "AfterCancel");
    on(q.AfterScroll, "AfterScroll");
  }
};

TEST_F(EventsTest, EventsFireInTheOrderTheScreensRelyOn) {
  Query q(conn());
  QStringList log;
  record(q, log);
  q.SetSQL("SELECT * FROM CR ORDER BY CODIGO");
  struct Step {
    const char *name;
    std::function<void()> action;
    QStringList events;
  };
  const Step steps[] = {
      {"open", [&] { q.Open(); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
      {"next", [&] { q.Next(); }, {"AfterScroll"}},
      {"next at the end", [&] { q.Next(); }, {}},
      {"append", [&] { q.Append(); }, {"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll"}},
      {"post",
       [&] {
         q.FieldByName("CODIGO").SetAsInt64(conn().GenId("GEN_CR") + 2);
         q.Post();
       },
       {"BeforePost", "AfterPost"}},
      {"edit", [&] { q.Edit(); }, {"BeforeEdit", "AfterEdit"}},
      {"cancel edit", [&] { q.Cancel(); }, {"BeforeCancel", "AfterCancel"}},
      {"insert then cancel",
       [&] {
         q.Insert();
         q.Cancel();
       },
       {"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel", "AfterCancel", "AfterScroll"}},
      {"delete", [&] { q.Delete(); }, {"BeforeDelete", "AfterDelete", "AfterScroll"}},
      {"edit then scroll posts",
       [&] {
         q.Edit();
         q.FieldByName("NOME").SetAsString("x");
         q.First();
       },
       {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "AfterScroll"}},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.name);
    log.clear();
    s.action();
    EXPECT_EQ(log, s.events);
  }
}

TEST_F(EventsTest, NewRecordValuesAndCommitInAfterPost) {
  Query q(conn());
  q.OnNewRecord = [&](Query &d) { d.FieldByName("CODIGO").SetAsInt64(conn().GenId("GEN_CR") + 100); };
  q.AfterPost = [&](Query &d) { d.GetConnection().CommitRetaining(); };
  q.Open("SELECT * FROM CR ORDER BY CODIGO");
  q.Append();
  q.FieldByName("NOME").SetAsString("novo");
  q.Post();
  auto other = newConnection();
  Query r(*other);
  r.Open("SELECT NOME FROM CR WHERE CODIGO = 101");
  EXPECT_EQ(r.FieldByName("NOME").AsString(), "novo");
}

TEST_F(EventsTest, FieldValidationRefusesAndChangeFollows) {
  Query q(conn());
  q.Open("SELECT * FROM CR ORDER BY CODIGO");
  QStringList log;
  db::Field &nome = q.FieldByName("NOME");
  nome.OnValidate = [&](db::Field &f) {
    log << "validate " + f.AsString();
    if (f.AsString().isEmpty()) throw Exception("Informe o nome");
  };
  nome.OnChange = [&](db::Field &f) { log << "change " + f.AsString(); };
  q.Edit();
  nome.SetAsString("bom");
  EXPECT_THROW(nome.SetAsString(""), Exception);
  EXPECT_EQ(nome.AsString(), "bom");
  EXPECT_EQ(log, (QStringList{"validate bom", "change bom", "validate "}));
  EXPECT_THROW(q.FieldByName("CODIGO").SetAsString("x"), EConvertError);
  q.Cancel();
  EXPECT_EQ(nome.AsString(), "um");
  EXPECT_THROW(nome.SetAsString("fora de edição"), db::DatabaseError);
}

struct Recorder : db::DatasetObserver {
  QStringList log;
  void dataChanged(Query &) override { log << "data"; }
  void recordChanged(Query &q) override { log << QStringLiteral("record %1").arg(q.RecNo()); }
  void stateChanged(Query &q) override { log << QStringLiteral("state %1").arg(int(q.State())); }
  void fieldChanged(db::Field &f) override { log << "field " + f.FieldName(); }
};

TEST_F(EventsTest, ObserversHearOfEverythingAControlMustShow) {
  Query q(conn());
  Recorder r;
  q.AddObserver(&r);
  q.Open("SELECT * FROM CR ORDER BY CODIGO");
  EXPECT_EQ(r.log, (QStringList{"state 1", "data", "record 1"}));
  r.log.clear();
  q.Next();
  q.Edit();
  q.FieldByName("NOME").SetAsString("y");
  q.Post();
  EXPECT_EQ(r.log, (QStringList{"record 2", "state 2", "field NOME", "state 1", "data"}));
  r.log.clear();
  q.DisableControls();
  q.First();
  q.Next();
  EXPECT_TRUE(r.log.isEmpty());
  q.EnableControls();
  EXPECT_EQ(r.log, (QStringList{"data"}));
  q.RemoveObserver(&r);
  r.log.clear();
  q.Close();
  EXPECT_TRUE(r.log.isEmpty());
}

TEST_F(EventsTest, DetailFollowsItsMaster) {
  Query master(conn());
  Query detail(conn());
  master.SetSQL("SELECT * FROM CR ORDER BY CODIGO");
  detail.SetSQL("SELECT * FROM CR_REC WHERE CODIGO = :CODIGO ORDER BY ID");
  detail.SetMasterSource(&master, "CODIGO");
  master.Open();
  detail.Open();
  auto ids = [&] {
    QList<int> out;
    for (detail.First(); !detail.Eof(); detail.Next())
      out << detail.FieldByName("ID").AsInteger();
    return out;
  };
  EXPECT_EQ(ids(), (QList<int>{10, 11}));
  master.Next();
  EXPECT_EQ(ids(), (QList<int>{20}));
  master.Append(); // a new master has no details yet
  EXPECT_EQ(ids(), QList<int>{});
  master.Cancel();
  EXPECT_EQ(ids(), (QList<int>{20}));
  master.Close();
  EXPECT_EQ(ids(), QList<int>{});
}

} // namespace
