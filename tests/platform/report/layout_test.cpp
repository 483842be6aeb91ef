#include "reporttestsupport.h"

#include "platform/report/datasource.h"
#include "platform/report/reporterror.h"
#include "platform/report/templatereader.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

using namespace report;

namespace {

const char *const SalesTemplate = R"T(report name="RelVendas"
page size=A4 margins=10,10,10,10
band title height=10
  text x=0 y=0 w=190 h=8 size=14 bold "Vendas de [EMPRESA] para [cliente.NOME]"
band pageheader height=6
  text x=0 y=0 w=190 h=5 "Cabeçalho"
band columnheader height=6
  text x=0 y=0 w=40 h=5 bold "Código"
  text x=60 y=0 w=40 h=5 bold align=right "Valor"
band groupheader name=grupo key="[GRUPO]" height=6 %KEEP%
  text x=0 y=0 w=190 h=5 bold "Grupo [GRUPO] ([COUNT()] itens)"
band detail source=itens height=5
  text x=0 y=0 w=40 h=5 "[CODIGO]"
  text x=60 y=0 w=40 h=5 align=right "[VALOR:#,##0.00]"
band groupfooter group=grupo height=6
  text x=0 y=0 w=190 h=5 "Total do grupo [GRUPO]: [SUM(VALOR):#,##0.00]"
band summary height=6
  text x=0 y=0 w=190 h=5 "Total geral: [SUM(VALOR):#,##0.00] em [COUNT()] itens"
band pagefooter height=6
  text x=0 y=0 w=100 h=5 "Soma da página: [SUM(VALOR):#,##0.00]"
  text x=110 y=0 w=80 h=5 align=right "Página [Page] de [Pages]"
)T";

struct Item {
  QString grupo, codigo;
  Currency valor;
};

class SalesReport : public ReportTest {
protected:
  Document run(const std::vector<Item> &items, bool keepTogether = false) {
    QByteArray text(SalesTemplate);
    text.replace("%KEEP%", keepTogether ? "keeptogether" : "");
    itens_ = std::make_unique<ListDataSource>(QStringList{QStringLiteral("GRUPO"), QStringLiteral("CODIGO"), QStringLiteral("VALOR")});
    for (const Item &i : items)
      itens_->AppendRow({i.grupo, i.codigo, i.valor});
    cliente_ = std::make_unique<ListDataSource>(QStringList{QStringLiteral("NOME")});
    cliente_->AppendRow({QStringLiteral("José da Silva")});
    Report rel(parseTemplate(text));
    rel.setDataSource(QStringLiteral("itens"), itens_.get());
    rel.setDataSource(QStringLiteral("cliente"), cliente_.get());
    rel.setVariable(QStringLiteral("EMPRESA"), QStringLiteral("Loja Teste"));
    return rel.prepare();
  }
  // Groups of `sizes` rows: codes G<group>-<n>, values n + group/100.
  static std::vector<Item> groups(const std::vector<int> &sizes) {
    std::vector<Item> items;
    for (size_t g = 0; g < sizes.size(); ++g)
      for (int n = 1; n <= sizes[g]; ++n)
        items.push_back({QString(QChar(u'A' + int(g))), QStringLiteral("%1-%2").arg(QChar(u'A' + int(g))).arg(n),
                         Currency(n) + Currency::fromScaled(qint64(g + 1), 2)});
    return items;
  }
  std::unique_ptr<ListDataSource> itens_, cliente_;
};

const QRegularExpression RowLine(QStringLiteral("^([A-Z]-\\d+) ([0-9.]+,\\d\\d)$"));

} // namespace

TEST_F(SalesReport, GroupsBreakWhereTheKeyChangesWithTheirTotals) {
  const std::vector<Item> items = {
      {QStringLiteral("A"), QStringLiteral("A-1"), Currency(10)},
      {QStringLiteral("A"), QStringLiteral("A-2"), Currency::fromScaled(100050, 2)},
      {QStringLiteral("B"), QStringLiteral("B-1"), Currency::fromScaled(1, 2)},
      {QStringLiteral("B"), QStringLiteral("B-2"), Currency::fromScaled(2, 2)},
      {QStringLiteral("B"), QStringLiteral("B-3"), Currency::fromScaled(7, 2)},
      // The key going back to A is a new group, as on a list that is not sorted.
      {QStringLiteral("A"), QStringLiteral("A-3"), Currency(5)},
  };
  const QString pdf = writePdf(run(items));
  const QStringList expected = {
      QStringLiteral("Vendas de Loja Teste para José da Silva"),
      QStringLiteral("Cabeçalho"),
      QStringLiteral("Código Valor"),
      QStringLiteral("Grupo A (2 itens)"),
      QStringLiteral("A-1 10,00"),
      QStringLiteral("A-2 1.000,50"),
      QStringLiteral("Total do grupo A: 1.010,50"),
      QStringLiteral("Grupo B (3 itens)"),
      QStringLiteral("B-1 0,01"),
      QStringLiteral("B-2 0,02"),
      QStringLiteral("B-3 0,07"),
      QStringLiteral("Total do grupo B: 0,10"),
      QStringLiteral("Grupo A (1 itens)"),
      QStringLiteral("A-3 5,00"),
      QStringLiteral("Total do grupo A: 5,00"),
      QStringLiteral("Total geral: 1.015,60 em 6 itens"),
      QStringLiteral("Soma da página: 1.015,60 Página 1 de 1"),
  };
  EXPECT_EQ(pdfLines(pdf), expected);
}

TEST_F(SalesReport, PagesCarryHeadersFootersAndTheirOwnTotals) {
  const std::vector<Item> items = groups({40, 45, 35});
  const Document doc = run(items);
  const QString pdf = writePdf(doc);
  const QStringList pages = pdfPages(pdf);
  ASSERT_GE(pages.size(), 3);
  ASSERT_EQ(pages.size(), doc.pageCount());
  std::map<QString, Currency> value;
  for (const Item &i : items)
    value[i.codigo] = i.valor;
  QStringList codes;
  for (int p = 0; p < pages.size(); ++p) {
    const QStringList lines = pdfLines(pdf, p);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(p == 0 ? 1 : 0), QStringLiteral("Cabeçalho")) << "page " << p + 1;
    EXPECT_EQ(lines.at(p == 0 ? 2 : 1), QStringLiteral("Código Valor")) << "page " << p + 1;
    Currency pageSum;
    QString lastBody;
    for (const QString &l : lines) {
      const auto m = RowLine.match(l);
      if (m.hasMatch()) {
        codes << m.captured(1);
        pageSum += value[m.captured(1)];
      }
      if (!l.startsWith(u"Soma da página"))
        lastBody = l;
    }
    EXPECT_EQ(lines.last(), QStringLiteral("Soma da página: %1 Página %2 de %3").arg(pageSum.format()).arg(p + 1).arg(pages.size()));
    EXPECT_FALSE(lastBody.startsWith(u"Grupo ")) << "group header alone at the foot of page " << p + 1;
  }
  QStringList expectedCodes;
  for (const Item &i : items)
    expectedCodes << i.codigo;
  EXPECT_EQ(codes, expectedCodes); // every row once, in order, none hidden under a footer
  const QStringList all = pdfLines(pdf);
  EXPECT_TRUE(all.contains(QStringLiteral("Total do grupo B: %1").arg((Currency(45 * 46 / 2) + Currency::fromScaled(90, 2)).format())));
  EXPECT_TRUE(all.contains(QStringLiteral("Total geral: %1 em 120 itens")
                               .arg((Currency(40 * 41 / 2 + 45 * 46 / 2 + 35 * 36 / 2) + Currency::fromScaled(40 + 90 + 105, 2)).format())));
}

TEST_F(SalesReport, KeepTogetherMovesAWholeGroupToTheNextPage) {
  struct Case {
    bool keep;
    bool headerOnSecondPage;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    const QString pdf = writePdf(run(groups({40, 12}), c.keep), c.keep ? QStringLiteral("keep.pdf") : QStringLiteral("split.pdf"));
    const QStringList first = pdfLines(pdf, 0), second = pdfLines(pdf, 1);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(first.contains(QStringLiteral("Grupo B (12 itens)")), !c.headerOnSecondPage) << "keep " << c.keep;
    EXPECT_EQ(second.contains(QStringLiteral("Grupo B (12 itens)")), c.headerOnSecondPage) << "keep " << c.keep;
    // B-12 is always on the second page; with keep together B-1 joins it.
    EXPECT_TRUE(second.contains(QStringLiteral("B-12 12,02")));
    EXPECT_EQ(second.contains(QStringLiteral("B-1 1,02")), c.headerOnSecondPage) << "keep " << c.keep;
  }
}

TEST_F(SalesReport, EmptyDataStillPrintsTitleAndZeroTotals) {
  const QString pdf = writePdf(run({}));
  EXPECT_EQ(pdfLines(pdf), (QStringList{QStringLiteral("Vendas de Loja Teste para José da Silva"), QStringLiteral("Cabeçalho"),
                                         QStringLiteral("Código Valor"), QStringLiteral("Total geral: 0,00 em 0 itens"),
                                         QStringLiteral("Soma da página: 0,00 Página 1 de 1")}));
}

TEST(ReportLayout, ReportsMissingSourcesAndUnknownFields) {
  ListDataSource rows({QStringLiteral("A")});
  rows.AppendRow({1});
  struct Case {
    const char *text;
    bool giveSource;
    const char *message;
  };
  const Case cases[] = {
      {"band detail source=linhas height=5\n", false, "Fonte de dados não informada para o relatório: linhas"},
      {"band detail source=linhas height=5\ntext x=0 y=0 w=9 h=5 \"[B]\"\n", true,
       "Campo ou variável desconhecido no relatório: B"},
      {"band summary height=5\ntext x=0 y=0 w=9 h=5 \"[SUM(B)]\"\nband detail source=linhas height=5\n", true,
       "Campo desconhecido no relatório: B"},
      {"band title height=5\ntext x=0 y=0 w=9 h=5 \"[outra.A]\"\n", true, "Fonte de dados desconhecida no relatório: outra"},
      {"band groupheader name=g key=\"[A]\" height=5\n", true, "groupheader g sem detail"},
  };
  for (const Case &c : cases) {
    Report rel(parseTemplate(c.text));
    if (c.giveSource)
      rel.setDataSource(QStringLiteral("linhas"), &rows);
    try {
      rel.prepare();
      ADD_FAILURE() << "prepared: " << c.text;
    } catch (const EReportError &e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
    }
  }
}

TEST(ReportLayout, GrowingTextPushesTheNextRowDown) {
  ListDataSource rows({QStringLiteral("DESCRICAO")});
  rows.AppendRow({QStringLiteral("curto")});
  rows.AppendRow({QStringLiteral("uma descrição bem comprida que não cabe numa linha só de quarenta milímetros")});
  rows.AppendRow({QStringLiteral("fim")});
  Report rel(parseTemplate("page size=A4 margins=10,10,10,10\nband detail source=l height=5\n"
                           "text x=0 y=0 w=40 h=5 grow \"[DESCRICAO]\"\nline x=0 y=5 w=40 h=0\n"));
  rel.setDataSource(QStringLiteral("l"), &rows);
  const Document doc = rel.prepare();
  const auto &items = doc.page(0).items; // text and rule of each row
  ASSERT_EQ(items.size(), 6u);
  EXPECT_DOUBLE_EQ(items[0].rect.top(), 10);
  EXPECT_DOUBLE_EQ(items[1].rect.top(), 15); // the rule under a short row stays put
  EXPECT_DOUBLE_EQ(items[2].rect.top(), 15);
  EXPECT_GT(items[2].rect.height(), 10); // three lines or more at 9 pt
  EXPECT_DOUBLE_EQ(items[3].rect.top(), items[2].rect.bottom()); // the rule follows the grown text
  EXPECT_DOUBLE_EQ(items[4].rect.top(), items[2].rect.bottom());
}

class RollPaper : public ReportTest {};

TEST_F(RollPaper, OnePageAsTallAsItsContent) {
  struct Case {
    const char *size;
    double width;
    int rows;
  };
  for (const Case c : {Case{"roll80", 80, 3}, Case{"roll80", 80, 60}, Case{"roll58", 58, 10}}) {
    ListDataSource itens({QStringLiteral("PRODUTO"), QStringLiteral("TOTAL")});
    for (int i = 1; i <= c.rows; ++i)
      itens.AppendRow({QStringLiteral("Produto %1").arg(i), Currency(i)});
    Report rel(parseTemplate(QByteArray("page size=") + c.size + " margins=2,3,2,4\n" + R"T(
band title height=12
  text x=0 y=0 w=50 h=6 "CUPOM"
band pageheader height=5
  text x=0 y=0 w=50 h=5 "cabeçalho"
band detail source=itens height=4
  text x=0 y=0 w=30 h=4 size=7 "[PRODUTO]"
  text x=30 y=0 w=20 h=4 size=7 align=right "[TOTAL:0.00]"
band summary height=8
  text x=0 y=0 w=50 h=5 bold "TOTAL [SUM(TOTAL):#,##0.00]"
band pagefooter height=6
  text x=0 y=0 w=50 h=5 "Página [Page] de [Pages]"
)T"));
    rel.setDataSource(QStringLiteral("itens"), &itens);
    const Document doc = rel.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    const double height = 3 + 12 + 5 + 4.0 * c.rows + 8 + 6 + 4;
    EXPECT_NEAR(doc.page(0).size.height(), height, 1e-9) << c.rows << " rows";
    const QString pdf = writePdf(doc, QStringLiteral("roll-%1.pdf").arg(c.rows));
    ASSERT_EQ(pdfPages(pdf).size(), 1);
    const QSizeF size = pdfPageSizeMm(pdf);
    EXPECT_NEAR(size.width(), c.width, 0.5);
    EXPECT_NEAR(size.height(), height, 0.5);
    const QStringList lines = pdfLines(pdf);
    EXPECT_EQ(lines.last(), QStringLiteral("Página 1 de 1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Produto %1 %1,00").arg(c.rows)));
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL %1").arg(Currency(c.rows * (c.rows + 1) / 2).format())));
  }
}
