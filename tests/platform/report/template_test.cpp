#include "platform/report/reporterror.h"
#include "platform/report/report.h"
#include "platform/report/templatereader.h"

#include "platform/rtl/files.h"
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
