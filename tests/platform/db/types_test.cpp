// Every column type the schema uses, written through parameters and through
// the dataset, read back field by field, NULL included.
#include "support/dbfixture.h"

#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "qtprint.h"

using db::Query;

namespace {

class TypesTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    conn().ExecSQL("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT, "
                   "N NUMERIC(18,4), N2 NUMERIC(9,2), D6 DECIMAL(18,6), F FLOAT, DP DOUBLE PRECISION, "
                   "DT DATE, TM TIME, TS TIMESTAMP, C CHAR(5), V VARCHAR(20), MT BLOB SUB_TYPE TEXT, "
                   "BB BLOB SUB_TYPE BINARY, BO BOOLEAN)");
  }
};

TEST_F(TypesTest, EveryTypeRoundTripsThroughParameters) {
  const QString text = QStringLiteral("Ação ÇÑ 東京 €");
  const QByteArray binary("\x00\x01\xff\xfe binary", 12);
  Query ins(conn());
  ins.SetSQL("INSERT INTO T (ID, S, I, B, N, N2, D6, F, DP, DT, TM, TS, C, V, MT, BB, BO) VALUES "
             "(:ID, :S, :I, :B, :N, :N2, :D6, :F, :DP, :DT, :TM, :TS, :C, :V, :MT, :BB, :BO)");
  ins.ParamByName("ID").SetAsInteger(1);
  ins.ParamByName("S").SetAsInteger(-32768);
  ins.ParamByName("I").SetAsInteger(2147483647);
  ins.ParamByName("B").SetAsInt64(-9223372036854775807LL);
  ins.ParamByName("N").SetAsCurrency(Currency::fromRaw(-922337203685477LL * 10000 - 5807));
  ins.ParamByName("N2").SetAsString("1.234,56");
  ins.ParamByName("D6").SetAsString("123456789012.123456");
  ins.ParamByName("F").SetAsFloat(1.5);
  ins.ParamByName("DP").SetAsFloat(3.141592653589793);
  ins.ParamByName("DT").SetAsDate(QDate(1900, 2, 28));
  ins.ParamByName("TM").SetAsTime(QTime(23, 59, 58, 123));
  ins.ParamByName("TS").SetAsDateTime(QDateTime(QDate(2026, 12, 31), QTime(13, 14, 15, 678)));
  ins.ParamByName("C").SetAsString("ção");
  ins.ParamByName("V").SetAsString(text);
  ins.ParamByName("MT").SetAsString(text.repeated(5000));
  ins.ParamByName("BB").SetAsBlob(binary);
  ins.ParamByName("BO").SetAsBoolean(true);
  EXPECT_EQ(ins.ExecSQL(), 1);
  ins.ParamByName("ID").SetAsInteger(2);
  for (const char *name : {"S", "I", "B", "N", "N2", "D6", "F", "DP", "DT", "TM", "TS", "C", "V", "MT", "BB", "BO"})
    ins.ParamByName(name).Clear();
  EXPECT_EQ(ins.ExecSQL(), 1);

  Query q(conn());
  q.Open("SELECT * FROM T ORDER BY ID");
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName("S").AsInteger(), -32768);
  EXPECT_EQ(q.FieldByName("I").AsInteger(), 2147483647);
  EXPECT_EQ(q.FieldByName("B").AsInt64(), -9223372036854775807LL);
  EXPECT_EQ(q.FieldByName("N").AsCurrency().raw(), -922337203685477LL * 10000 - 5807);
  EXPECT_EQ(q.FieldByName("N2").AsCurrency(), Currency::fromScaled(123456, 2));
  EXPECT_EQ(q.FieldByName("N2").AsString(), "1234,56");
  EXPECT_EQ(q.FieldByName("D6").AsString(), "123456789012,123456");
  EXPECT_EQ(q.FieldByName("F").AsFloat(), 1.5);
  EXPECT_DOUBLE_EQ(q.FieldByName("DP").AsFloat(), 3.141592653589793);
  EXPECT_EQ(q.FieldByName("DT").AsDate(), QDate(1900, 2, 28));
  EXPECT_EQ(q.FieldByName("TM").AsTime(), QTime(23, 59, 58, 123));
  EXPECT_EQ(q.FieldByName("TS").AsDateTime(), QDateTime(QDate(2026, 12, 31), QTime(13, 14, 15, 678)));
  EXPECT_EQ(q.FieldByName("C").AsString(), "ção");
  EXPECT_EQ(q.FieldByName("V").AsString(), text);
  EXPECT_EQ(q.FieldByName("MT").AsString(), text.repeated(5000));
  EXPECT_EQ(q.FieldByName("BB").AsBytes(), binary);
  EXPECT_TRUE(q.FieldByName("BO").AsBoolean());
  for (const auto &f : q.Fields())
    EXPECT_FALSE(f->IsNull()) << f->FieldName().toStdString();

  q.Next();
  ASSERT_EQ(q.FieldByName("ID").AsInteger(), 2);
  for (const auto &f : q.Fields()) {
    if (f->FieldName() == "ID") continue;
    EXPECT_TRUE(f->IsNull()) << f->FieldName().toStdString();
    EXPECT_EQ(f->AsString(), "") << f->FieldName().toStdString();
  }
  EXPECT_EQ(q.FieldByName("N").AsCurrency(), Currency());
  EXPECT_FALSE(q.FieldByName("DT").AsDate().isValid());
}

TEST_F(TypesTest, FieldsDescribeTheirColumns) {
  Query q(conn());
  q.Open("SELECT * FROM T");
  struct Row {
    const char *name;
    db::FieldType type;
    int size;
  };
  const Row rows[] = {
      {"S", db::FieldType::SmallInt, 2},  {"I", db::FieldType::Integer, 4}, {"B", db::FieldType::LargeInt, 8},
      {"N", db::FieldType::Numeric, 8},   {"F", db::FieldType::Float, 4},   {"DP", db::FieldType::Double, 8},
      {"DT", db::FieldType::Date, 4},     {"TM", db::FieldType::Time, 4},   {"TS", db::FieldType::DateTime, 8},
      {"C", db::FieldType::FixedChar, 5}, {"V", db::FieldType::String, 20}, {"MT", db::FieldType::Memo, 8},
      {"BB", db::FieldType::Blob, 8},     {"BO", db::FieldType::Boolean, 1}};
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    db::Field &f = q.FieldByName(r.name);
    EXPECT_EQ(f.DataType(), r.type);
    EXPECT_EQ(f.Size(), r.size);
  }
  EXPECT_EQ(q.FieldByName("N").Scale(), 4);
  EXPECT_TRUE(q.FieldByName("ID").Required());
  EXPECT_FALSE(q.FieldByName("V").Required());
  EXPECT_EQ(q.FindField("NOPE"), nullptr);
  EXPECT_THROW(q.FieldByName("NOPE"), db::DatabaseError);
}

TEST_F(TypesTest, EveryTypeRoundTripsThroughDatasetEditing) {
  Query q(conn());
  q.Open("SELECT * FROM T");
  q.Append();
  q.FieldByName("ID").SetAsInteger(7);
  q.FieldByName("S").SetAsString("12");
  q.FieldByName("I").SetAsFloat(41.6);
  q.FieldByName("B").SetAsInt64(1LL << 40);
  q.FieldByName("N").SetAsFloat(0.1 + 0.2);
  q.FieldByName("N2").SetAsCurrency(Currency::fromScaled(-5, 3)); // -0.005 -> -0.01, half away from zero
  q.FieldByName("D6").SetAsCurrency(Currency::fromScaled(12345, 4));
  q.FieldByName("F").SetAsString("2,25");
  q.FieldByName("DP").SetAsCurrency(Currency::fromScaled(5, 1));
  q.FieldByName("DT").SetAsString("29/02/2024");
  q.FieldByName("TM").SetAsString("07:08:09");
  q.FieldByName("TS").SetAsDate(QDate(2025, 1, 2));
  q.FieldByName("C").SetAsString("ABCDE");
  q.FieldByName("V").SetAsString("olá");
  q.FieldByName("MT").SetAsString("memo ção");
  q.FieldByName("BB").SetAsBytes(QByteArray("\0\1", 2));
  q.FieldByName("BO").SetAsBoolean(false);
  q.Post();
  EXPECT_EQ(q.FieldByName("N").AsCurrency(), Currency::fromScaled(3, 1));

  Query r(conn());
  r.Open("SELECT * FROM T WHERE ID = 7");
  ASSERT_EQ(r.RecordCount(), 1);
  EXPECT_EQ(r.FieldByName("S").AsInteger(), 12);
  EXPECT_EQ(r.FieldByName("I").AsInteger(), 42);
  EXPECT_EQ(r.FieldByName("B").AsInt64(), 1LL << 40);
  EXPECT_EQ(r.FieldByName("N").AsString(), "0,3");
  EXPECT_EQ(r.FieldByName("N2").AsString(), "-0,01");
  EXPECT_EQ(r.FieldByName("D6").AsString(), "1,2345");
  EXPECT_EQ(r.FieldByName("F").AsFloat(), 2.25);
  EXPECT_EQ(r.FieldByName("DP").AsFloat(), 0.5);
  EXPECT_EQ(r.FieldByName("DT").AsDate(), QDate(2024, 2, 29));
  EXPECT_EQ(r.FieldByName("TM").AsTime(), QTime(7, 8, 9));
  EXPECT_EQ(r.FieldByName("TS").AsString(), "02/01/2025");
  EXPECT_EQ(r.FieldByName("C").AsString(), "ABCDE");
  EXPECT_EQ(r.FieldByName("V").AsString(), "olá");
  EXPECT_EQ(r.FieldByName("MT").AsString(), "memo ção");
  EXPECT_EQ(r.FieldByName("BB").AsBytes(), QByteArray("\0\1", 2));
  EXPECT_FALSE(r.FieldByName("BO").IsNull());
  EXPECT_FALSE(r.FieldByName("BO").AsBoolean());
}

TEST_F(TypesTest, BadValuesAreRefusedBeforeReachingTheRow) {
  Query q(conn());
  q.Open("SELECT * FROM T");
  q.Append();
  EXPECT_THROW(q.FieldByName("V").SetAsString(QString(21, QChar(0x00E7))), db::DatabaseError);
  EXPECT_THROW(q.FieldByName("S").SetAsInteger(40000), db::DatabaseError);
  EXPECT_THROW(q.FieldByName("I").SetAsString("12abc"), EConvertError);
  EXPECT_THROW(q.FieldByName("DT").SetAsString("31/02/2024"), EConvertError);
  q.FieldByName("V").SetAsString(QString(20, QChar(0x00E7)));
  EXPECT_EQ(q.FieldByName("V").AsString(), QString(20, QChar(0x00E7)));
  EXPECT_TRUE(q.FieldByName("S").IsNull());
}

TEST_F(TypesTest, ValuesBeyondTheCurrencyRangeAreAnErrorNamingTheFieldNeverAWrappedNumber) {
  struct Case {
    const char *expr;
    const char *text; // AsString, exact
    bool fits;        // AsCurrency reads it
    qint64 raw;       // AsCurrency().raw() when it fits
  } cases[] = {
      {"CAST(1234567890123456.80 AS NUMERIC(18,2))", "1234567890123456,8", false, 0},
      {"CAST(-1234567890123456.80 AS NUMERIC(18,2))", "-1234567890123456,8", false, 0},
      {"CAST(922337203685477.59 AS NUMERIC(18,2))", "922337203685477,59", false, 0},
      {"CAST(922337203685477.58 AS NUMERIC(18,2))", "922337203685477,58", true, 9223372036854775800},
      {"CAST(922337203685477.5807 AS NUMERIC(18,4))", "922337203685477,5807", true, 9223372036854775807},
      {"CAST(922337203685478 AS BIGINT)", "922337203685478", false, 0},
      {"CAST(-922337203685477 AS BIGINT)", "-922337203685477", true, -9223372036854770000},
      {"CAST(1e16 AS DOUBLE PRECISION)", nullptr, false, 0},
      {"CAST('12,5' AS VARCHAR(10))", "12,5", true, 125000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expr);
    Query q(conn());
    q.Open(QStringLiteral("SELECT %1 AS VALOR FROM RDB$DATABASE").arg(QString::fromLatin1(c.expr)));
    db::Field &f = q.FieldByName("VALOR");
    if (c.text) {
      EXPECT_EQ(f.AsString(), QString::fromLatin1(c.text));
    }
    if (c.fits) {
      EXPECT_EQ(f.AsCurrency().raw(), c.raw);
      continue;
    }
    try {
      const Currency wrapped = f.AsCurrency();
      ADD_FAILURE() << "read as " << wrapped.raw();
    } catch (const EConvertError &e) {
      EXPECT_TRUE(e.message().contains("VALOR")) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains("fora da faixa")) << e.message().toStdString();
    }
  }
  // A text that is no number names the field as well.
  Query q(conn());
  q.Open("SELECT CAST('abc' AS VARCHAR(10)) AS NOME FROM RDB$DATABASE");
  try {
    q.FieldByName("NOME").AsCurrency();
    ADD_FAILURE() << "no error";
  } catch (const EConvertError &e) {
    EXPECT_TRUE(e.message().contains("NOME")) << e.message().toStdString();
  }
}

TEST_F(TypesTest, DisplayFormatsForMoneyAndDates) {
  Query q(conn());
  q.Open("SELECT CAST(1234567.891 AS NUMERIC(18,4)) AS N, CAST(-0.5 AS DOUBLE PRECISION) AS D, "
         "CAST('2026-03-04 05:06:07' AS TIMESTAMP) AS TS, CAST(NULL AS NUMERIC(18,2)) AS NN FROM RDB$DATABASE");
  struct Case {
    const char *field;
    const char *format;
    const char *text;
  };
  const Case cases[] = {{"N", "#,##0.00", "1.234.567,89"},
                        {"N", "0.000", "1234567,891"},
                        {"N", "R$ #,##0.00", "R$ 1.234.567,89"},
                        {"N", "", "1234567,891"},
                        {"D", "#,##0.00", "-0,50"},
                        {"TS", "dd/mm/yyyy", "04/03/2026"},
                        {"TS", "dd/mm/yyyy hh:nn:ss", "04/03/2026 05:06:07"},
                        {"TS", "dd/mm/yyyy hh:mm", "04/03/2026 05:06"},
                        {"NN", "#,##0.00", ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.format);
    db::Field &f = q.FieldByName(c.field);
    f.SetDisplayFormat(c.format);
    EXPECT_EQ(f.DisplayText(), QString::fromUtf8(c.text));
  }
}

} // namespace
