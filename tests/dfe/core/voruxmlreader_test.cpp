#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlreader.h"
#include "dfe/core/voruxmlwriter.h"

#include "qstringprint.h"
#include "support/tempdir.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace dfe;

namespace {

class TTestReader : public TVORuXmlReader {
public:
  bool LerXml() override { return true; }
};

class TTestWriter : public TVORuXmlWriter {
public:
  bool GerarXml() override { return true; }

protected:
  std::unique_ptr<TVORuXmlWriterOptions> CreateOptions() override { return std::make_unique<TVORuXmlWriterOptions>(); }
};

QVariant readAs(const char *content, TVORuTipoCampo tipo, bool intString = false) {
  TVORuXmlDocument doc;
  doc.LoadFromXml(QByteArray("<v>") + content + "</v>");
  doc.Root()->SetFloatIsIntString(intString);
  return LerConteudoNode(doc.Root(), tipo);
}

} // namespace

TEST(VORuXmlReader, TypedContent) {
  const QDateTime dt(QDate(2024, 5, 13), QTime(10, 20, 30));
  struct Row {
    const char *content;
    TVORuTipoCampo tipo;
    bool intString;
    QVariant expected;
  };
  const Row rows[] = {
      {"  abc  ", tcStr, false, QStringLiteral("abc")},
      {" 12 ", tcNumStr, false, QStringLiteral("12")},
      {"A &amp; B", tcEsp, false, QStringLiteral("A & B")},
      {"-15", tcInt, false, 15},
      {"1.234", tcInt, false, 1234},
      {"abc", tcInt, false, 0},
      {"", tcInt, false, 0},
      {"99999999999", tcInt, false, 0},
      {"9007199254740993", tcInt64, false, 9007199254740993LL},
      {"1.234,56", tcDe2, false, 1234.56},
      {"1234.56", tcDe2, false, 1234.56},
      {"12,5", tcDe2, false, 12.5},
      {"1,234,567.8", tcDe2, false, 1234567.8},
      {"x", tcDe2, false, 0.0},
      // Integers and decimals are read from libxml2's bytes: the same
      // results as the text rules, at their limits too.
      {"2147483647", tcInt, false, 2147483647},
      {"2147483648", tcInt, false, 0},
      {"0000000000000000000042", tcInt, false, 42},
      {"9223372036854775807", tcInt64, false, 9223372036854775807LL},
      {"9223372036854775808", tcInt64, false, 0LL},
      {"1<!--x-->2", tcInt, false, 12},
      {"-0.50", tcDe2, false, -0.5},
      {" 3.25 ", tcDe2, false, 3.25},
      {"5.", tcDe2, false, 5.0},
      {".", tcDe2, false, 0.0},
      {"-", tcDe2, false, 0.0},
      {"1.2.3", tcDe2, false, 12.3},
      {"1e3", tcDe2, false, 1000.0},
      {"<![CDATA[7.5]]>", tcDe2, false, 7.5},
      {"1<!--x-->2.5", tcDe2, false, 12.5},
      {"0.1", tcDe10, false, 0.1},
      {"", tcDe4, false, 0.0},
      {"12345", tcDe2, true, 123.45},
      {"5", tcDe2, true, 0.05},
      {"1234567", tcDe10, true, 0.0001234567},
      {"2024-05-13T10:20:30-03:00", tcDatHor, false, dt},
      {"2024-05-13T10:20:30", tcDatHor, false, dt},
      {"2024-05-13T10:20:30Z", tcDatHor, false, dt},
      {"2024-05-13 10:20:30.250+01:00", tcDatHor, false, dt},
      {"2024-05-13", tcDat, false, QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {"20240513", tcDatCFe, false, QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {"20240513102030", tcDatHorCFe, false, dt},
      {"", tcDat, false, DataZero()},
      {"13/05/2024", tcDatVcto, false, QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {"05/13/2024", tcDatUSA, false, QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {"13052024", tcDatBol, false, QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {"10:20:30", tcHor, false, QTime(10, 20, 30)},
      {"10:20", tcHor, false, QTime(10, 20, 0)},
      {"102030", tcHorCFe, false, QTime(10, 20, 30)},
      {"", tcHor, false, QTime(0, 0)},
      {"TRUE", tcBool, false, true},
      {"true", tcBoolStr, false, true},
      {"1", tcBool, false, false},
      {"", tcBool, false, false},
  };
  for (const auto &r : rows)
    EXPECT_EQ(readAs(r.content, r.tipo, r.intString), r.expected) << r.content << " type " << int(r.tipo);

  for (const char *bad : {"2024-13-45", "13/05", "ontem"})
    EXPECT_THROW(readAs(bad, tcDatHor), EConvertError) << bad;
  EXPECT_THROW(readAs("1x:20:00", tcHor), EConvertError);
  EXPECT_THROW(readAs("25:00:00", tcHor), EConvertError);
}

TEST(VORuXmlReader, AbsentNodesReadAsEmpty) {
  EXPECT_EQ(LerConteudoNode(nullptr, tcStr), QString());
  EXPECT_EQ(LerConteudoNode(nullptr, tcInt), 0);
  EXPECT_EQ(LerConteudoNode(nullptr, tcDe2), 0.0);
  EXPECT_EQ(LerConteudoNode(nullptr, tcDat), DataZero());
  EXPECT_EQ(LerConteudoNode(nullptr, tcBool), false);
  EXPECT_EQ(LerConteudoAtributo(nullptr), QString());
  EXPECT_EQ(LerCNPJCPF(nullptr), QString());
}

TEST(VORuXmlReader, DocumentNumberOfAParty) {
  const std::pair<const char *, const char *> rows[] = {
      {"<dest><CNPJ>11222333000181</CNPJ><CPF>12345678909</CPF></dest>", "11222333000181"},
      {"<dest><CNPJ> </CNPJ><CPF>12345678909</CPF></dest>", "12345678909"},
      {"<dest><CPF>12345678909</CPF></dest>", "12345678909"},
      {"<dest><xNome>x</xNome></dest>", ""},
      {"<n:dest xmlns:n=\"urn:n\"><n:CNPJ>11222333000181</n:CNPJ></n:dest>", "11222333000181"},
  };
  TTestReader reader;
  for (const auto &[xml, expected] : rows) {
    reader.Document()->LoadFromXml(QByteArray(xml));
    EXPECT_EQ(reader.ObterCNPJCPF(reader.Document()->Root()), QLatin1String(expected)) << xml;
  }
  reader.Document()->LoadFromXml(QByteArray("<a Id=\"  NFe1 \"/>"));
  EXPECT_EQ(LerConteudoAtributo(reader.Document()->Root()->Attributes()[QStringLiteral("Id")]), QStringLiteral("NFe1"));
}

TEST(VORuXmlReader, ReadsBackWhatTheWriterWrote) {
  const QDateTime dt(QDate(2024, 5, 13), QTime(10, 20, 30));
  struct Row {
    TVORuTipoCampo tipo;
    QVariant value;
    QVariant expected;
  };
  const Row rows[] = {
      {tcStr, QStringLiteral("Fulano & <Cia>"), QStringLiteral("Fulano & <Cia>")},
      {tcInt, 42, 42},
      {tcInt64, 9007199254740993LL, 9007199254740993LL},
      {tcDe2, 1234.5, 1234.5},
      {tcDe4, 0.1235, 0.1235},
      {tcDe10, 10.0000000001, 10.0000000001},
      {tcDat, QDate(2024, 5, 13), QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {tcDatHor, dt, dt},
      {tcDatCFe, dt, QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {tcDatVcto, dt, QDateTime(QDate(2024, 5, 13), QTime(0, 0))},
      {tcHor, QTime(23, 59, 58), QTime(23, 59, 58)},
      {tcHorCFe, QTime(1, 2, 3), QTime(1, 2, 3)},
      {tcBool, true, true},
      {tcEsp, QStringLiteral("0123"), QStringLiteral("0123")},
  };
  for (const auto &r : rows) {
    TTestWriter w;
    auto root = w.CreateElement(QStringLiteral("r"));
    root->AppendChild(w.AddNode(r.tipo, QStringLiteral("X"), QStringLiteral("v"), 0, 30, 1, r.value));
    w.Document()->SetRoot(std::move(root));
    TTestReader reader;
    reader.Document()->LoadFromXml(w.Document()->Xml());
    const QVariant got =
        reader.ObterConteudo(reader.Document()->Root()->Childrens().FindAnyNs(QStringLiteral("v")), r.tipo);
    EXPECT_EQ(got, r.expected) << int(r.tipo) << " " << w.Document()->Xml().toStdString();
  }
}

class VORuXmlReaderFiles : public TempDirTest {};

TEST_F(VORuXmlReaderFiles, LoadsFilesWithLineBreaksAndEncodings) {
  TTestReader reader;
  const struct {
    const char *name;
    QByteArray bytes;
  } files[] = {
      {"utf8.xml", "<a>Ação</a>\n<b/>"},
      {"bom.xml", "\xEF\xBB\xBF<a>Ação</a>\r\n<b/>\r\n"},
      {"cp1252.xml", "<a>A\xE7\xE3o</a>\r<b/>"},
      {"utf16.xml", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(u"<a>Ação</a>\n<b/>"), 32)},
  };
  for (const auto &f : files) {
    ASSERT_TRUE(reader.CarregarArquivo(writeFile(QLatin1String(f.name), f.bytes)));
    EXPECT_EQ(reader.Arquivo, QStringLiteral("<a>Ação</a>\r\n<b/>\r\n")) << f.name;
  }
  EXPECT_THROW(reader.CarregarArquivo(path(QStringLiteral("missing.xml"))), EInOutError);

  QBuffer buffer;
  buffer.setData("skip<x/>");
  buffer.open(QIODevice::ReadOnly);
  buffer.seek(4);
  reader.CarregarArquivo(buffer);
  EXPECT_EQ(reader.Arquivo, QStringLiteral("<x/>"));
}

TEST(VORuXmlReader, ChildLookupsOnLibxmlNodes) {
  TVORuXmlDocument doc;
  doc.LoadFromXml(QByteArray("<r xmlns:p=\"urn:p\" Id=\" x1 \"><a>1</a><b> 2 </b><a>3</a><c><d>4</d></c>"
                             "<p:e>5</p:e><!--a--><nomeDeElementoComMaisDeTrintaCaracteres>6"
                             "</nomeDeElementoComMaisDeTrintaCaracteres></r>"));
  const _xmlNode *raiz = doc.Root()->xmlNode();
  struct Row {
    const char *nome;
    const _xmlNode *primeiro;
    std::size_t quantos;
  };
  // Names known when compiling, asked twice: the second answer comes from
  // the name interned by the first.
  const auto porNome = [raiz](auto filho, auto filhos) {
    std::vector<Row> r;
    for (int vez = 0; vez < 2; ++vez) {
      r.push_back({"a", filho.template operator()<"a">(raiz), filhos.template operator()<"a">(raiz).size()});
      r.push_back({"b", filho.template operator()<"b">(raiz), filhos.template operator()<"b">(raiz).size()});
      r.push_back({"c", filho.template operator()<"c">(raiz), filhos.template operator()<"c">(raiz).size()});
      r.push_back({"d", filho.template operator()<"d">(raiz), filhos.template operator()<"d">(raiz).size()});
      r.push_back({"zz", filho.template operator()<"zz">(raiz), filhos.template operator()<"zz">(raiz).size()});
      r.push_back({"e", filho.template operator()<"e">(raiz), filhos.template operator()<"e">(raiz).size()});
      r.push_back({"p:e", filho.template operator()<"p:e">(raiz), filhos.template operator()<"p:e">(raiz).size()});
    }
    return r;
  };
  const auto filhoFixo = []<NomeXml N>(const _xmlNode *n) { return FilhoXml<N>(n); };
  const auto filhosFixo = []<NomeXml N>(const _xmlNode *n) { return FilhosXml<N>(n); };
  const auto filhoVariavel = []<NomeXml N>(const _xmlNode *n) { return FilhoXml(n, N.texto); };
  const auto filhosVariavel = []<NomeXml N>(const _xmlNode *n) { return FilhosXml(n, N.texto); };

  const std::vector<Row> comparados = porNome(filhoVariavel, filhosVariavel);
  const std::vector<Row> semEscopo = porNome(filhoFixo, filhosFixo);
  std::vector<Row> internados;
  {
    const TNomesXmlInternados nomes(doc.xmlDoc());
    internados = porNome(filhoFixo, filhosFixo);
  }
  const std::map<std::string, std::pair<QString, std::size_t>> esperado = {
      {"a", {QStringLiteral("1"), 2}}, {"b", {QStringLiteral("2"), 1}}, {"c", {QStringLiteral("4"), 1}},
      {"d", {QString(), 0}},           {"zz", {QString(), 0}},          {"e", {QStringLiteral("5"), 1}},
      {"p:e", {QString(), 0}}};
  for (const std::vector<Row> *rows : {&comparados, &semEscopo, static_cast<const std::vector<Row> *>(&internados)})
    for (const Row &r : *rows) {
      EXPECT_EQ(r.primeiro ? LerTextoXml(r.primeiro) : QString(), esperado.at(r.nome).first) << r.nome;
      EXPECT_EQ(r.quantos, esperado.at(r.nome).second) << r.nome;
    }
  EXPECT_EQ(LerInteiroXml(FilhoXml(raiz, "nomeDeElementoComMaisDeTrintaCaracteres")), 6);
  EXPECT_EQ(LerInteiroXml(FilhoXml(FilhoXml(raiz, "c"), "d")), 4);
  EXPECT_EQ(LerTextoXml(FilhoXmlAnyNs(raiz, "e")), QStringLiteral("5"));
  EXPECT_EQ(FilhosXmlAnyNs(raiz, "a").size(), 2u);

  bool existe = false;
  EXPECT_EQ(LerAtributoXml(raiz, "Id", &existe), QStringLiteral("x1"));
  EXPECT_TRUE(existe);
  EXPECT_EQ(LerAtributoXml(raiz, "id", &existe), QString());
  EXPECT_FALSE(existe);

  // A name interned for one document is not taken for the next one read,
  // even where that one lies at the same address; nodes of another
  // document, or of one built rather than parsed (no dictionary), are
  // looked up by their names while a scope is open.
  for (const char *xml : {"<r><zz>7</zz></r>", "<r><a>8</a></r>", "<r/>"}) {
    TVORuXmlDocument outro;
    outro.LoadFromXml(QByteArray(xml));
    const TNomesXmlInternados nomes(outro.xmlDoc());
    const _xmlNode *r = outro.Root()->xmlNode();
    EXPECT_EQ(FilhoXml<"zz">(r), FilhoXml(r, "zz")) << xml;
    EXPECT_EQ(FilhoXml<"a">(r), FilhoXml(r, "a")) << xml;
    EXPECT_EQ(LerTextoXml(FilhoXml<"a">(raiz)), QStringLiteral("1")) << xml;
    EXPECT_EQ(FilhoXml<"zz">(raiz), nullptr) << xml;
  }
  TVORuXmlDocument montado(QStringLiteral("r"));
  montado.Root()->AddChild(QStringLiteral("a"))->SetContent(QStringLiteral("8"));
  {
    const TNomesXmlInternados nomes(doc.xmlDoc());
    const TNomesXmlInternados dentro(montado.xmlDoc());
    EXPECT_EQ(LerInteiroXml(FilhoXml<"a">(montado.Root()->xmlNode())), 8);
    EXPECT_EQ(LerInteiroXml(FilhoXml<"a">(raiz)), 1);
  }
  EXPECT_EQ(FilhoXml<"a">(nullptr), nullptr);
  EXPECT_TRUE(FilhosXml<"a">(nullptr).empty());
  EXPECT_EQ(LerTextoXml(nullptr), QString());
  EXPECT_EQ(LerInteiroXml(nullptr), 0);
  EXPECT_EQ(LerDecimalXml(nullptr, tcDe2), 0.0);
}

TEST(VORuXmlReader, ChildrenOfWrappersByLocalName) {
  TVORuXmlDocument doc;
  doc.LoadFromXml(QByteArray("<n:r xmlns:n=\"urn:n\" versao=\" 1.00 \"><n:cStat> 100 </n:cStat><xMotivo>ok</xMotivo>"
                             "<n:item>1</n:item><item>2</item></n:r>"));
  const TVORuXmlNode *raiz = doc.Root();
  struct Row {
    const TVORuXmlNode *no;
    const char *nome;
    QString texto;
    int inteiro;
    std::size_t quantos;
  };
  const Row rows[] = {
      {raiz, "cStat", QStringLiteral("100"), 100, 1},
      {raiz, "xMotivo", QStringLiteral("ok"), 0, 1},
      {raiz, "item", QStringLiteral("1"), 1, 2},
      {raiz, "n:cStat", QString(), 0, 0},
      {raiz, "falta", QString(), 0, 0},
      {nullptr, "cStat", QString(), 0, 0},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(FilhoNo(r.no, QLatin1String(r.nome)) != nullptr, r.quantos > 0) << r.nome;
    EXPECT_EQ(FilhosNo(r.no, QLatin1String(r.nome)).size(), r.quantos) << r.nome;
    EXPECT_EQ(LerTextoFilho(r.no, QLatin1String(r.nome)), r.texto) << r.nome;
    EXPECT_EQ(LerInteiroFilho(r.no, QLatin1String(r.nome)), r.inteiro) << r.nome;
  }
  EXPECT_EQ(LerConteudoFilho(raiz, QStringLiteral("cStat"), tcDe2).toDouble(), 100.0);
  EXPECT_EQ(LerAtributoNo(raiz, QStringLiteral("versao")), QStringLiteral("1.00"));
  EXPECT_EQ(LerAtributoNo(raiz, QStringLiteral("Id")), QString());
  EXPECT_EQ(LerAtributoNo(nullptr, QStringLiteral("versao")), QString());
}
