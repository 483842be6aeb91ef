#include "dfe/core/pcngerador.h"
#include "dfe/core/pcnleitor.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlreader.h"
#include "dfe/core/voruxmlwriter.h"

#include "qstringprint.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace dfe;
using pcn::TLeitor;

namespace {
const char *const kNota = "<NFe><infNFe versao=\"4.00\" Id=\"NFe35\"><emit "
                          "Id=\"E1\"><CNPJ>11222333000181</CNPJ><xNome>A &amp; B</xNome></emit>"
                          "<dest><CPF>12345678909</CPF></dest>"
                          "<det nItem=\"1\"><prod><xProd>Um</xProd><vProd>1.50</vProd></prod></det>"
                          "<det nItem=\"2\"><prod><xProd>Dois</xProd><vProd>2,75</vProd></prod></det></infNFe></NFe>";
}

TEST(LeitorAntigo, ExtractsGroupsByLevelAndItem) {
  TLeitor l;
  l.Arquivo = QLatin1String(kNota);
  EXPECT_EQ(l.rExtrai(1, QStringLiteral("infNFe")).left(33), QStringLiteral("<infNFe versao=\"4.00\" Id=\"NFe35\">"));
  EXPECT_EQ(l.rExtrai(2, QStringLiteral("det"), QString(), 2),
            QStringLiteral("<det nItem=\"2\"><prod><xProd>Dois</xProd><vProd>2,75</vProd></prod></det>"));
  EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("xProd")), QStringLiteral("Dois"));
  EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("vProd")), 2.75);
  EXPECT_EQ(l.rAtributo(QStringLiteral("nItem")), QStringLiteral("2"));
  EXPECT_EQ(l.rExtrai(3, QStringLiteral("prod")),
            QStringLiteral("<prod><xProd>Dois</xProd><vProd>2,75</vProd></prod>"));
  EXPECT_EQ(l.Nivel(2).left(15), QStringLiteral("<det nItem=\"2\">"));
  EXPECT_EQ(l.rExtrai(2, QStringLiteral("det"), QString(), 3), QString());
  EXPECT_EQ(l.Grupo, QString());
  EXPECT_EQ(l.rExtrai(2, QStringLiteral("ausente")), QString());
  EXPECT_EQ(l.Grupo, QString());
}

TEST(LeitorAntigo, FieldsByType) {
  const QDateTime dt(QDate(2024, 5, 13), QTime(10, 20, 30));
  struct Row {
    const char *grupo;
    TVORuTipoCampo tipo;
    const char *tag;
    const char *parada;
    QVariant expected;
  };
  const Row rows[] = {
      {"<a><xNome>A &amp; B &#233;</xNome></a>", tcStr, "xNome", "", QStringLiteral("A & B é")},
      {"<a><XNOME> x </XNOME></a>", tcStr, "xNome", "", QStringLiteral("x")},
      {"<a><xNome>A &amp; B</xNome></a>", tcEsp, "xNome", "", QStringLiteral("A &amp; B")},
      {"<a><xNome id=\"1\">com atributo</xNome></a>", tcStr, "xNome", "", QStringLiteral("com atributo")},
      {"<a><emit><CNPJ>1</CNPJ></emit></a>", tcStr, "CNPJ", "dest", QStringLiteral("1")},
      {"<a><dest><CNPJ>1</CNPJ></dest></a>", tcStr, "CNPJ", "dest", QString()},
      {"<a></a>", tcStr, "ausente", "", QString()},
      {"<a><n>-1.234</n></a>", tcInt, "n", "", 1234},
      {"<a><n>x</n></a>", tcInt, "n", "", 0},
      {"<a><n>9007199254740993</n></a>", tcInt64, "n", "", 9007199254740993LL},
      {"<a><d>2024-05-13</d></a>", tcDat, "d", "", QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {"<a><d>20240513</d></a>", tcDatCFe, "d", "", QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {"<a><d>13/05/2024</d></a>", tcDatVcto, "d", "", QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {"<a><d>13052024</d></a>", tcDatBol, "d", "", QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {"<a><d>13/05/2024 10:20:30</d></a>", tcDatHor, "d", "", dt},
      {"<a><d>13/05/2024T10:20:30</d></a>", tcDatHor, "d", "", dt},
      {"<a><d>13/05/202410:20:30</d></a>", tcDatHor, "d", "", dt},
      {"<a><d>2024-05-13T10:20:30-03:00</d></a>", tcDatHor, "d", "", dt},
      {"<a><d>2024-05-13T10:20</d></a>", tcDatHor, "d", "", QDateTime(QDate(2024, 5, 13), QTime(10, 20))},
      {"<a><d>20240513102030</d></a>", tcDatHorCFe, "d", "", dt},
      {"<a></a>", tcDatHor, "d", "", DataZero()},
      {"<a><h>10:20:30</h></a>", tcHor, "h", "", QTime(10, 20, 30)},
      {"<a><h>102030</h></a>", tcHorCFe, "h", "", QTime(10, 20, 30)},
      {"<a><v>1.234,56</v></a>", tcDe2, "v", "", 1234.56},
      {"<a><v>0.5</v></a>", tcDe1, "v", "", 0.5},
  };
  for (const auto &r : rows) {
    TLeitor l;
    l.Grupo = QLatin1String(r.grupo);
    EXPECT_EQ(l.rCampo(r.tipo, QLatin1String(r.tag), QLatin1String(r.parada)), r.expected) << r.grupo;
  }
  TLeitor l;
  l.Grupo = QStringLiteral("<a><v>12345</v><d>2024-xx-13</d></a>");
  l.FloatIsIntString = true;
  EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("v")), 123.45);
  EXPECT_THROW(l.rCampo(tcDat, QStringLiteral("d")), EConvertError);
  for (TVORuTipoCampo t : {tcBool, tcStrOrig, tcNumStr, tcDatUSA, tcBoolStr}) {
    try {
      l.rCampo(t, QStringLiteral("x"));
      ADD_FAILURE() << int(t);
    } catch (const Exception &e) {
      EXPECT_EQ(e.message(), QStringLiteral("Tag <X> com conteúdo inválido. ")) << int(t);
    }
  }
}

TEST(LeitorAntigo, AttributesNumbersAndGroupStack) {
  TLeitor l;
  l.Arquivo = QLatin1String(kNota);
  l.Grupo = l.Arquivo;
  EXPECT_EQ(l.rAtributo(QStringLiteral("Id"), QStringLiteral("infNFe")), QStringLiteral("NFe35"));
  EXPECT_EQ(l.rAtributo(QStringLiteral("Id"), QStringLiteral("emit")), QStringLiteral("E1"));
  EXPECT_EQ(l.rAtributo(QStringLiteral("Id=")), QStringLiteral("NFe35"));
  EXPECT_EQ(l.rAtributo(QStringLiteral("ausente")), QString());
  EXPECT_EQ(l.rAtributo(QStringLiteral(" ")), QString());
  l.Grupo = QStringLiteral("<a v='x &amp; &#x41;&lt;' w=\"\"/>");
  EXPECT_EQ(l.rAtributo(QStringLiteral("v")), QStringLiteral("x & A<"));
  EXPECT_EQ(l.rAtributo(QStringLiteral("w")), QString());

  l.Grupo = QLatin1String(kNota);
  EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("11222333000181"));
  l.rExtrai(1, QStringLiteral("dest"));
  EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("12345678909"));

  l.GroupStore();
  l.Grupo = QStringLiteral("outro");
  l.GroupRestore(false);
  EXPECT_EQ(l.Grupo.left(6), QStringLiteral("<dest>"));
  l.Grupo = QStringLiteral("outro");
  l.GroupRestore();
  EXPECT_EQ(l.Grupo.left(6), QStringLiteral("<dest>"));
  l.GroupRestore();
  EXPECT_EQ(l.Grupo, l.Arquivo);

  EXPECT_EQ(TLeitor::PosLast(QStringLiteral("ab"), QStringLiteral("abcab")), 4);
  EXPECT_EQ(TLeitor::PosLast(QStringLiteral("x"), QStringLiteral("abc")), 0);
}

class LeitorAntigoFiles : public TempDirTest {};

TEST_F(LeitorAntigoFiles, LoadsFiles) {
  TLeitor l;
  EXPECT_TRUE(l.CarregarArquivo(writeFile(QStringLiteral("a.xml"), "<a>\n<b>S\xe3o</b></a>")));
  EXPECT_EQ(l.Arquivo, QStringLiteral("<a>\r\n<b>São</b></a>\r\n"));
  EXPECT_THROW(l.CarregarArquivo(path(QStringLiteral("none.xml"))), EInOutError);
}

namespace {
class TTestWriter : public TVORuXmlWriter {
public:
  bool GerarXml() override { return true; }

protected:
  std::unique_ptr<TVORuXmlWriterOptions> CreateOptions() override { return std::make_unique<TVORuXmlWriterOptions>(); }
};
} // namespace

TEST(XmlLayers, OlderAndNewerAgreeOnTheSameDocument) {
  const QDateTime dt(QDate(2024, 5, 13), QTime(10, 20, 30));
  struct Field {
    TVORuTipoCampo tipo;
    const char *tag;
    short min, max, ocorrencias;
    QVariant valor;
  };
  const Field fields[] = {
      {tcInt, "cUF", 2, 2, 1, 35},
      {tcStr, "natOp", 1, 60, 1, QStringLiteral("Venda  de mercadoria & serviço <x>")},
      {tcStr, "xCpl", 1, 60, 0, QString()},
      {tcStr, "xObs", 0, 60, 1, QString()},
      {tcDatHor, "dhEmi", 19, 19, 1, dt},
      {tcDat, "dSaiEnt", 10, 10, 0, DataZero()},
      {tcDe2, "vNF", 1, 15, 1, 1234.565},
      {tcDe4, "qCom", 1, 15, 1, QStringLiteral("2")},
      {tcNumStr, "cNF", 8, 8, 1, QStringLiteral("1234")},
      {tcEsp, "CEP", 8, 8, 1, QStringLiteral("01001000")},
      {tcHor, "hSaiEnt", 8, 8, 1, QTime(7, 5, 0)},
  };

  TTestWriter w;
  w.Opcoes().FormatoAlerta = QStringLiteral("%TAG%:%MSG%");
  auto root = w.CreateElement(QStringLiteral("ide"));
  pcn::TGerador g;
  g.Opcoes.FormatoAlerta = w.Opcoes().FormatoAlerta;
  g.Opcoes.TagVaziaNoFormatoResumido = false;
  g.wGrupo(QStringLiteral("ide"));
  for (const auto &f : fields) {
    root->AppendChild(
        w.AddNode(f.tipo, QStringLiteral("B"), QLatin1String(f.tag), f.min, f.max, f.ocorrencias, f.valor));
    g.wCampo(f.tipo, QStringLiteral("B"), QLatin1String(f.tag), f.min, f.max, f.ocorrencias, f.valor);
  }
  g.wGrupo(QStringLiteral("/ide"));
  w.Document()->SetRoot(std::move(root));

  const QString newer = QString::fromUtf8(w.Document()->Xml()).chopped(1);
  EXPECT_EQ(newer,
            QStringLiteral("<ide><cUF>35</cUF><natOp>Venda de mercadoria &amp; servico &lt;x&gt;</natOp><xObs></xObs>"
                           "<dhEmi>2024-05-13T10:20:30</dhEmi><vNF>1234.57</vNF><qCom>2.0000</qCom><cNF>00001234</cNF>"
                           "<CEP>01001000</CEP><hSaiEnt>07:05:00</hSaiEnt></ide>"));
  EXPECT_EQ(g.ArquivoFormatoXML, newer);
  EXPECT_EQ(g.ListaDeAlertas, w.ListaDeAlertas);

  // Both readers read back the same values from either text.
  TVORuXmlDocument doc;
  doc.LoadFromXml(g.ArquivoFormatoXML);
  TLeitor l;
  l.Grupo = newer;
  for (const auto &f : fields) {
    const TVORuXmlNode *node = doc.Root()->Childrens().FindAnyNs(QLatin1String(f.tag));
    const QVariant fromTree = LerConteudoNode(node, f.tipo);
    // The text reader has no rule for number texts; they are read as they stand.
    const QVariant fromText = l.rCampo(f.tipo == tcNumStr ? tcEsp : f.tipo, QLatin1String(f.tag));
    EXPECT_EQ(fromTree, fromText) << f.tag;
  }
  EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("natOp")), QStringLiteral("Venda de mercadoria & servico <x>"));
}
