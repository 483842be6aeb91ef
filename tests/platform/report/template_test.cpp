#include "platform/report/reporterror.h"
#include "platform/report/report.h"
#include "platform/report/templatereader.h"

#include "platform/rtl/files.h"
#include "support/fuzzrunner.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace report;

TEST(ReportTemplate, ReadsPageBandsAndElements) {
  const ReportModel m = parseTemplate(R"(# comment line
report name="RelProdutos"
page size=A4 orientation=landscape margins=5,6,7,8
band pageheader height=12 notonfirstpage
  text x=0 y=0 w=100 h=6 size=12 bold italic align=center valign=middle "Título \"entre aspas\""
band groupheader name=grupo key="[GRUPO]" height=6 keeptogether
band detail source=produtos height=5
  text x=0 y=0 w=80 h=5 grow "[DESCRICAO]"   # trailing comment
  line x=0 y=5 w=180 h=0 pen=0.5
  box x=1 y=1 w=3 h=3 fill=#ff0000
  barcode x=90 y=0 w=40 h=5 type=ean13 "[GTIN]"
  qrcode x=140 y=0 w=20 h=20 level=H "[URL]"
  image x=170 y=0 w=10 h=5 stretch "logo.png"
band groupfooter group=grupo height=6
)");
  EXPECT_EQ(m.name, QStringLiteral("RelProdutos"));
  EXPECT_DOUBLE_EQ(m.page.width, 297);
  EXPECT_DOUBLE_EQ(m.page.height, 210);
  EXPECT_DOUBLE_EQ(m.page.marginLeft, 5);
  EXPECT_DOUBLE_EQ(m.page.marginBottom, 8);
  ASSERT_EQ(m.bands.size(), 4u);
  EXPECT_EQ(m.bands[0].kind, BandKind::PageHeader);
  EXPECT_FALSE(m.bands[0].firstPage);
  const Element &title = m.bands[0].elements.at(0);
  EXPECT_EQ(title.value, QStringLiteral("Título \"entre aspas\""));
  EXPECT_TRUE(title.bold && title.italic);
  EXPECT_EQ(title.align, HAlign::Center);
  EXPECT_EQ(title.valign, VAlign::Middle);
  EXPECT_DOUBLE_EQ(title.fontSize, 12);
  EXPECT_EQ(m.bands[1].key, QStringLiteral("[GRUPO]"));
  EXPECT_TRUE(m.bands[1].keepTogether);
  const Band &detail = m.bands[2];
  EXPECT_EQ(detail.source, QStringLiteral("produtos"));
  ASSERT_EQ(detail.elements.size(), 6u);
  EXPECT_TRUE(detail.elements[0].grow && detail.elements[0].wrap);
  EXPECT_EQ(detail.elements[1].kind, ElementKind::Line);
  EXPECT_DOUBLE_EQ(detail.elements[1].penWidth, 0.5);
  EXPECT_EQ(detail.elements[2].fill, QColor(255, 0, 0));
  EXPECT_EQ(detail.elements[3].barcode, BarcodeType::Ean13);
  EXPECT_EQ(detail.elements[4].qrLevel, QRLevel::H);
  EXPECT_FALSE(detail.elements[5].keepAspect);
  EXPECT_EQ(m.bands[3].group, QStringLiteral("grupo"));
}

TEST(ReportTemplate, RollPaperHasNoFixedHeight) {
  for (const auto &[size, width] : {std::pair{"roll58", 58.0}, std::pair{"roll80", 80.0}}) {
    const ReportModel m = parseTemplate(QByteArray("page size=") + size + " margins=2,2,2,2\n");
    EXPECT_TRUE(m.page.roll);
    EXPECT_DOUBLE_EQ(m.page.width, width);
  }
}

TEST(ReportTemplate, NamesTheLineOfAMistake) {
  struct Case {
    const char *text;
    const char *fragment;
  };
  const Case cases[] = {
      {"page size=A3\n", "(linha 1): tamanho de página desconhecido"},
      {"\nband detail height=5\n", "(linha 2): faixa detail sem source"},
      {"band detail title source=x height=5\n", "exatamente um tipo"},
      {"band summary\n", "faixa sem height"},
      {"text x=0 y=0 w=1 h=1 \"a\"\n", "elemento fora de uma faixa"},
      {"band summary height=5\ntext x=0 y=0 w=0 h=1 \"a\"\n", "(linha 2): text pede w e h"},
      {"band summary height=5\ntext x=abc y=0 w=1 h=1\n", "número inválido em x"},
      {"band summary height=5\ntext x=0 y=0 w=1 h=1 align=justify\n", "valor desconhecido em align"},
      {"band summary height=5\ntext x=0 y=0 w=1 h=1 colour=red\n", "atributo desconhecido: colour"},
      {"band summary height=5\ntext x=0 y=0 w=1 h=1 \"aberto\n", "aspas não fechadas"},
      {"band summary height=5\nbarcode x=0 y=0 w=1 h=1\n", "barcode sem valor"},
      {"band groupheader name=g height=5\n", "groupheader pede name e key"},
      {"band groupfooter group=nenhum height=5\n", "grupo nenhum sem groupheader"},
      {"page size=A4 margins=100,0,120,0\n", "margens maiores que a página"},
      {"page size=roll80 orientation=landscape\n", "bobina não tem orientação paisagem"},
      {"pagina size=A4\n", "comando desconhecido: pagina"},
  };
  for (const Case &c : cases) {
    try {
      parseTemplate(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const EReportError &e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.fragment))) << e.message().toStdString();
    }
  }
}

// "nan", "inf" and huge numbers were once taken for heights, widths, sizes,
// pens, page sizes and margins; the report must stop on them, naming the line.
TEST(ReportTemplate, NumbersFiniteAndWithinThePage) {
  struct Case {
    const char *text;
    const char *fragment; // empty: accepted
  };
  const Case cases[] = {
      {"band summary height=nan\n", "(linha 1): número inválido em height: nan"},
      {"band summary height=inf\n", "(linha 1): número inválido em height: inf"},
      {"band summary height=1e300\n", "(linha 1): faixa mais alta que a área da página (277 mm)"},
      {"band summary height=278\n", "(linha 1): faixa mais alta"},
      {"band summary height=5\ntext x=0 y=0 w=inf h=1 \"a\"\n", "(linha 2): número inválido em w: inf"},
      {"band summary height=5\ntext x=0 y=0 w=1e300 h=1 \"a\"\n", "(linha 2): elemento fora da largura da página (190 mm)"},
      {"band summary height=5\ntext x=nan y=0 w=1 h=1 \"a\"\n", "(linha 2): número inválido em x: nan"},
      {"band summary height=5\ntext x=-1 y=0 w=1 h=1 \"a\"\n", "(linha 2): elemento fora da largura"},
      {"band summary height=5\ntext x=0 y=0 w=1 h=1e300 \"a\"\n", "(linha 2): elemento fora da altura da página (277 mm)"},
      {"band summary height=5\n\ntext x=0 y=0 w=1 h=1 size=nan \"a\"\n", "(linha 3): número inválido em size: nan"},
      {"band summary height=5\ntext x=0 y=0 w=1 h=1 size=1e300 \"a\"\n", "(linha 2): size maior que a página"},
      {"band summary height=5\nline x=0 y=0 w=10 h=0 pen=inf\n", "(linha 2): número inválido em pen: inf"},
      {"band summary height=5\nline x=0 y=0 w=10 h=0 pen=1e300\n", "(linha 2): pen inválido"},
      {"band summary height=5\nline x=0 y=0 w=10 h=0 pen=-1\n", "(linha 2): pen inválido"},
      {"band summary height=5\nline x=10 y=0 w=-20 h=0\n", "(linha 2): elemento fora da largura"},
      {"page size=custom width=nan height=100\n", "(linha 1): número inválido em width: nan"},
      {"page size=custom width=100 height=inf\n", "(linha 1): número inválido em height: inf"},
      {"page size=custom width=1e300 height=100\n", "(linha 1): página maior que 5000 mm"},
      {"page size=A4 margins=nan,0,0,0\n", "(linha 1): margem inválida: nan"},
      {"page size=A4 margins=0,inf,0,0\n", "(linha 1): margem inválida: inf"},
      {"page size=A4 margins=0,0,1e300,0\n", "(linha 1): margens maiores que a página"},
      // The page may come after the bands: the check waits for it.
      {"band summary height=130\npage size=A5 orientation=landscape\n", "(linha 1): faixa mais alta que a área da página (128 mm)"},
      {"band summary height=5\ntext x=0 y=0 w=190 h=277 size=700 pen=0 \"a\"\nline x=190 y=0 w=-190 h=5\n", ""},
      {"page size=roll80 margins=0,0,0,0\nband detail source=x height=4000\ntext x=0 y=3000 w=80 h=1000 \"a\"\n", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseTemplate(c.text);
      EXPECT_STREQ(c.fragment, "") << "accepted";
    } catch (const EReportError &e) {
      EXPECT_TRUE(*c.fragment && e.message().contains(QString::fromUtf8(c.fragment))) << e.message().toStdString();
    }
  }
}

int FuzzReportTemplate(const std::uint8_t *data, std::size_t size);

TEST(ReportTemplate, SeededFuzzing) {
  const fuzz::Corpus corpus{
      {"report name=\"R\"\npage size=A4 orientation=landscape margins=5,6,7,8\nband pageheader height=12\n"
       "  text x=0 y=0 w=100 h=6 size=12 bold align=center \"T \\\"q\\\"\"\nband detail source=p height=5\n"
       "  line x=0 y=5 w=180 h=0 pen=0.5\n  box x=1 y=1 w=3 h=3 fill=#ff0000\n",
       "page size=custom width=100 height=50\nband summary height=5\nbarcode x=0 y=0 w=40 h=5 type=ean13 \"[G]\"\n",
       "page size=roll58 margins=2,2,2,2\nband groupheader name=g key=\"[K]\" height=3\nband groupfooter group=g height=3\n",
       ""},
      {"nan", "inf", "-inf", "1e308", "-1", "0", "=", "\"", "\n", " x=", " h=", " w=", " size=", " pen=", " margins=",
       " height=", ",", "#", "band detail source=s height=1\n", "text x=0 y=0 w=1 h=1 \"a\"\n"}};
  RecordProperty("inputs", fuzz::RunSeeded(FuzzReportTemplate, corpus, 20261222, 20000));
}

class ReportFiles : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    saved_ = programFolder();
    setProgramFolder(dir() + QLatin1Char('/'));
  }
  void TearDown() override {
    setProgramFolder(saved_);
    TempDirTest::TearDown();
  }
  QString saved_;
};

TEST_F(ReportFiles, LoadsFromTheRelatorioFolderByName) {
  writeFile(QStringLiteral("Relatorio/RelOrcamento.trep"),
            "page size=A4\nband title height=10\ntext x=0 y=0 w=50 h=5 \"Orçamento [NUMERO]\"\n");
  Report rel = Report::load(QStringLiteral("RelOrcamento"));
  EXPECT_EQ(rel.model().name, QStringLiteral("RelOrcamento"));
  rel.setVariable(QStringLiteral("NUMERO"), 15);
  const Document doc = rel.prepare();
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_EQ(doc.pageText(0), QStringLiteral("Orçamento 15\n"));
}

TEST_F(ReportFiles, MissingTemplateGivesTheSystemsMessage) {
  writeFile(QStringLiteral("fora.trep"), "page size=A4\n");
  for (const QString &name : {QStringLiteral("RelNaoExiste"), QStringLiteral("../fora")}) {
    try {
      Report::load(name);
      ADD_FAILURE() << "loaded " << name.toStdString();
    } catch (const EReportError &e) {
      EXPECT_EQ(e.message(), QStringLiteral("Arquivo Relatório não encontrado!"));
    }
  }
  EXPECT_TRUE(Report::templatePath(QStringLiteral("../fora")).startsWith(dir() + QStringLiteral("/Relatorio/")));
}
