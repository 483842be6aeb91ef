#include "../reporttestsupport.h"

#include "platform/db/query.h"
#include "platform/report/dataset/querysource.h"
#include "platform/report/templatereader.h"
#include "support/dbfixture.h"

#include <gtest/gtest.h>

using namespace report;

class QuerySource : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    conn().ExecSQL("CREATE TABLE VENDAS_MASTER (CODIGO INTEGER NOT NULL PRIMARY KEY, DATA_EMISSAO DATE, "
                   "VENDEDOR VARCHAR(30), TOTAL NUMERIC(18,2), PESO DOUBLE PRECISION, SITUACAO CHAR(1), OBS VARCHAR(20))");
    const char *rows[] = {
        "INSERT INTO VENDAS_MASTER VALUES (1, '2026-03-01', 'Ana', 100.10, 1.5, 'F', NULL)",
        "INSERT INTO VENDAS_MASTER VALUES (2, '2026-03-02', 'Ana', 0.05, 0.25, 'F', 'troca')",
        "INSERT INTO VENDAS_MASTER VALUES (3, '2026-03-02', 'Bruno', 1234.56, 2, 'C', NULL)",
    };
    for (const char *sql : rows)
      conn().ExecSQL(QString::fromLatin1(sql));
  }
  QString pdf(const QString &name) { return path(name); }
};

TEST_F(QuerySource, ReadsTypedFieldsInRowOrder) {
  db::Query q(conn());
  q.SetSQL(QStringLiteral("SELECT * FROM VENDAS_MASTER ORDER BY CODIGO"));
  QueryDataSource src(q);
  src.First(); // opens the query
  EXPECT_EQ(src.FieldNames(), (QStringList{QStringLiteral("CODIGO"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("VENDEDOR"),
                                           QStringLiteral("TOTAL"), QStringLiteral("PESO"), QStringLiteral("SITUACAO"),
                                           QStringLiteral("OBS")}));
  src.First();
  ASSERT_FALSE(src.Eof());
  EXPECT_EQ(src.FieldValue(QStringLiteral("CODIGO")), Value(qint64(1)));
  EXPECT_EQ(src.FieldValue(QStringLiteral("DATA_EMISSAO")), Value(QDate(2026, 3, 1)));
  EXPECT_EQ(src.FieldValue(QStringLiteral("TOTAL")), Value(Currency::fromScaled(10010, 2)));
  EXPECT_EQ(src.FieldValue(QStringLiteral("PESO")), Value(1.5));
  EXPECT_EQ(src.FieldValue(QStringLiteral("SITUACAO")), Value(QStringLiteral("F")));
  EXPECT_TRUE(src.FieldValue(QStringLiteral("OBS")).isNull());
  EXPECT_TRUE(src.FieldValue(QStringLiteral("NAO_EXISTE")).isNull());
  int n = 0;
  for (src.First(); !src.Eof(); src.Next())
    ++n;
  EXPECT_EQ(n, 3);
}

TEST_F(QuerySource, ReportFromAQueryGroupsAndTotalsMoney) {
  db::Query q(conn());
  q.Open(QStringLiteral("SELECT VENDEDOR, CODIGO, TOTAL, DATA_EMISSAO FROM VENDAS_MASTER WHERE SITUACAO = :S ORDER BY VENDEDOR, CODIGO"));
  q.Close();
  q.ParamByName(QStringLiteral("S")).SetAsString(QStringLiteral("F"));
  q.Open();
  QueryDataSource src(q);
  Report rel(parseTemplate(R"T(page size=A4
band groupheader name=v key="[VENDEDOR]" height=6
  text x=0 y=0 w=100 h=5 "Vendedor [VENDEDOR]"
band detail source=vendas height=5
  text x=0 y=0 w=100 h=5 "[CODIGO] [DATA_EMISSAO] [TOTAL]"
band groupfooter group=v height=6
  text x=0 y=0 w=100 h=5 "Total [SUM(TOTAL)]"
)T"));
  rel.setDataSource(QStringLiteral("vendas"), &src);
  const QString file = path(QStringLiteral("vendas.pdf"));
  rel.prepare().savePdf(file);
  const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  QStringList lines;
  for (const QString &l : text.split(u'\n'))
    if (!l.simplified().isEmpty())
      lines << l.simplified();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Vendedor Ana"), QStringLiteral("1 01/03/2026 100,10"),
                                QStringLiteral("2 02/03/2026 0,05"), QStringLiteral("Total 100,15")}));
}
