#include "dfe/core/pcngerador.h"
#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlwriter.h"

#include "qstringprint.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dfe;

namespace {

class TTestWriter : public TVORuXmlWriter {
public:
  bool GerarXml() override { return true; }
  using TVORuXmlWriter::AddCampo;

protected:
  std::unique_ptr<TVORuXmlWriterOptions> CreateOptions() override { return std::make_unique<TVORuXmlWriterOptions>(); }
};

// The element as the writer's document serialises it, or "<null>".
QString written(TVORuXmlWriter &w, std::unique_ptr<TVORuXmlNode> node) {
  if (!node) return QStringLiteral("<null>");
  w.Document()->SetRoot(std::move(node));
  return QString::fromUtf8(w.Document()->Xml()).chopped(1);
}

const QString kLong61 = QString(61, QLatin1Char('x'));

struct FieldRow {
  const char *name;
  TVORuTipoCampo tipo;
  short min, max, ocorrencias;
  QVariant valor;
  QString xml;   // what the tree writer writes
  QString alert; // "%MSG%" of the one alert, '' for none
  std::function<void(TVORuXmlWriterOptions &)> options = nullptr;
  bool parse = true;
  QString atributo = QString();
  // what the older generator writes when it differs ('' = the same)
  QString olderXml = QString();
  QString olderAlert = QStringLiteral("=");
};

std::vector<FieldRow> fieldRows() {
  const QDateTime dt(QDate(2024, 5, 13), QTime(10, 20, 30));
  const auto comma = [](TVORuXmlWriterOptions &o) { o.DecimalChar = QLatin1Char(','); };
  const auto suprimir = [](TVORuXmlWriterOptions &o) { o.SuprimirDecimais = true; };
  return {
      {"negative occurrence writes nothing", tcStr, 1, 60, -1, QStringLiteral("abc"), "<null>", ""},
      {"optional empty text", tcStr, 1, 60, 0, QString(), "<null>", ""},
      {"mandatory empty text", tcStr, 1, 60, 1, QString(), "<x></x>", "Nenhum valor informado"},
      {"mandatory empty, min 0", tcStr, 0, 60, 1, QString(), "<x></x>", ""},
      {"text trimmed", tcStr, 1, 60, 1, QStringLiteral("  abc  "), "<x>abc</x>", ""},
      {"original text keeps blanks", tcStrOrig, 1, 60, 1, QStringLiteral(" a "), "<x>a</x>", ""},
      {"one char under min: no alert", tcStr, 2, 60, 1, QStringLiteral("a"), "<x>a</x>", "", nullptr, true, QString(),
       QString(), QStringLiteral("Tamanho menor que o mínimo permitido [a]")},
      {"two chars under min", tcStr, 3, 60, 1, QStringLiteral("ab"), "<x>ab</x>",
       "Tamanho menor que o mínimo permitido [ab]"},
      {"over max is written whole", tcStr, 1, 60, 1, kLong61, "<x>" + kLong61 + "</x>",
       "Tamanho maior que o máximo permitido [" + kLong61 + "]"},
      {"exactly max", tcStr, 1, 3, 1, QStringLiteral("abc"), "<x>abc</x>", ""},
      {"cleaning", tcStr, 1, 60, 1, QStringLiteral("Av.  Brasil\r\nSala 2"), "<x>Av. Brasil;Sala 2</x>", ""},
      {"accents", tcStr, 1, 60, 1, QStringLiteral("São João"), "<x>Sao Joao</x>", ""},
      {"no cleaning", tcStr, 1, 60, 1, QStringLiteral("São  João"), "<x>São  João</x>", "", nullptr, false},
      {"escaping", tcStr, 1, 60, 1, QStringLiteral("A & B <C>"), "<x>A &amp; B &lt;C&gt;</x>", ""},
      {"escaping without cleaning", tcStr, 1, 60, 1, QStringLiteral("<b>&</b>"), "<x>&lt;b&gt;&amp;&lt;/b&gt;</x>", "",
       nullptr, false},
      {"number text padded", tcNumStr, 5, 5, 1, QStringLiteral("12"), "<x>00012</x>", ""},
      {"int padded", tcInt, 2, 5, 1, 7, "<x>07</x>", ""},
      {"int from text", tcInt, 1, 5, 1, QStringLiteral("42"), "<x>42</x>", ""},
      {"int that does not convert, optional", tcInt, 1, 5, 0, QStringLiteral("abc"), "<null>", ""},
      {"int that does not convert, mandatory", tcInt, 1, 5, 1, QStringLiteral("abc"), "<x>0</x>", ""},
      {"int zero optional", tcInt, 1, 5, 0, 0, "<null>", ""},
      {"int64", tcInt64, 1, 20, 1, QStringLiteral("9007199254740993"), "<x>9007199254740993</x>", ""},
      {"int too long", tcInt, 1, 2, 1, 123, "<x>123</x>", "Tamanho maior que o máximo permitido [123]"},
      {"digits only: good", tcEsp, 1, 8, 1, QStringLiteral("1234"), "<x>1234</x>", ""},
      {"digits only: letters", tcEsp, 1, 8, 1, QStringLiteral("12a4"), "<x>12a4</x>", "Conteúdo inválido"},
      {"decimal 2", tcDe2, 1, 13, 1, 1234.5, "<x>1234.50</x>", ""},
      {"decimal half up", tcDe2, 1, 13, 1, 0.125, "<x>0.13</x>", ""},
      {"decimal half up negative", tcDe2, 1, 13, 1, -0.125, "<x>-0.13</x>", ""},
      {"decimal of 1.005", tcDe2, 1, 13, 1, 1.005, "<x>1.01</x>", ""},
      {"decimal 3 from text", tcDe3, 1, 13, 1, QStringLiteral("2.5"), "<x>2.500</x>", ""},
      {"decimal 4", tcDe4, 1, 13, 1, 0.00005, "<x>0.0001</x>", ""},
      {"decimal 10", tcDe10, 1, 20, 1, 10.5, "<x>10.5000000000</x>", ""},
      {"decimal that does not convert", tcDe4, 1, 13, 1, QStringLiteral("x"), "<x>0.00</x>", ""},
      {"decimal zero optional", tcDe2, 1, 13, 0, 0.0, "<null>", ""},
      {"decimal zero mandatory", tcDe3, 1, 13, 1, 0.0, "<x>0.000</x>", ""},
      {"decimal comma", tcDe2, 1, 13, 1, 1.5, "<x>1,50</x>", "", comma},
      {"suppressed decimals whole", tcDe2, 1, 13, 1, 12.0, "<x>12</x>", "", suprimir},
      {"suppressed decimals fraction", tcDe2, 1, 13, 1, 12.5, "<x>12.50</x>", "", suprimir},
      {"separator counts in max", tcDe2, 1, 13, 1, 12345678901.25, "<x>12345678901.25</x>", ""},
      {"separator not counted when suppressed", tcDe2, 1, 13, 1, 12345678901.25, "<x>12345678901.25</x>",
       "Tamanho maior que o máximo permitido [12345678901.25]", suprimir},
      {"decimal padded to min plus one", tcDe2, 5, 13, 1, 1.5, "<x>001.50</x>", ""},
      {"date", tcDat, 10, 10, 1, dt, "<x>2024-05-13</x>", ""},
      {"date time", tcDatHor, 19, 19, 1, dt, "<x>2024-05-13T10:20:30</x>", ""},
      {"date CF-e", tcDatCFe, 8, 8, 1, dt, "<x>20240513</x>", ""},
      {"due date", tcDatVcto, 10, 10, 1, QDate(2024, 5, 3), "<x>03/05/2024</x>", ""},
      {"time", tcHor, 8, 8, 1, dt, "<x>10:20:30</x>", ""},
      {"time CF-e", tcHorCFe, 6, 6, 1, QTime(9, 8, 7), "<x>090807</x>", ""},
      {"zero date optional", tcDat, 10, 10, 0, DataZero(), "<null>", ""},
      {"zero date mandatory", tcDat, 10, 10, 1, DataZero(), "<x></x>", "Nenhum valor informado"},
      {"midnight optional", tcHor, 8, 8, 0, QTime(0, 0), "<null>", ""},
      {"boolean", tcBool, 1, 5, 1, true, "<x>true</x>", "", nullptr, true, QString(), "<x></x>"},
      {"boolean text", tcBoolStr, 1, 5, 1, false, "<x></x>", "", nullptr, true, QString(), "<x>false</x>"},
      {"one decimal", tcDe1, 1, 5, 1, 2.25, "<x></x>", "", nullptr, true, QString(), "<x>2.3</x>"},
      {"seven decimals", tcDe7, 1, 15, 1, 1.5, "<x>1.5000000</x>", "", nullptr, true, QString(), "<x></x>"},
      {"date time CF-e", tcDatHorCFe, 14, 14, 1, dt, "<x></x>", "", nullptr, true, QString(), "<x>20240513102030</x>"},
      {"attribute", tcStr, 1, 10, 1, QStringLiteral("v"), "<x versao=\"4.00\">v</x>", "", nullptr, true,
       QStringLiteral("versao=\"4.00\"")},
      {"attribute value escaped", tcStr, 1, 10, 1, QStringLiteral("v"), "<x a=\"&lt;&amp;\">v</x>", "", nullptr, true,
       QStringLiteral("a = <&")},
      {"CDATA section", tcStr, 1, 60, 1, QStringLiteral("x<![CDATA[<b>y</b>]]>z"), "<x><![CDATA[<b>y</b>]]></x>", "",
       nullptr, false},
  };
}

void checkAlerts(const QStringList &alerts, const QString &expected, const char *name) {
  if (expected.isEmpty()) {
    EXPECT_TRUE(alerts.isEmpty()) << name << ": " << alerts.join(QLatin1Char('|')).toStdString();
  } else {
    ASSERT_EQ(alerts.size(), 1) << name;
    EXPECT_EQ(alerts.first(), expected) << name;
  }
}

} // namespace

TEST(VORuXmlWriter, FieldRuleWritesAndAlertsByType) {
  for (const auto &row : fieldRows()) {
    TTestWriter w;
    w.Opcoes().FormatoAlerta = QStringLiteral("%MSG%");
    if (row.options) row.options(w.Opcoes());
    auto node = w.AddNode(row.tipo, QStringLiteral("B02"), QStringLiteral(" x "), row.min, row.max, row.ocorrencias,
                          row.valor, QStringLiteral("Campo"), row.parse, row.atributo);
    EXPECT_EQ(written(w, std::move(node)), row.xml) << row.name;
    checkAlerts(w.ListaDeAlertas, row.alert, row.name);

    // Only checking: the same alerts, nothing built.
    TTestWriter v;
    v.Opcoes().FormatoAlerta = QStringLiteral("%MSG%");
    if (row.options) row.options(v.Opcoes());
    v.Opcoes().SomenteValidar = true;
    EXPECT_EQ(v.AddNode(row.tipo, QStringLiteral("B02"), QStringLiteral("x"), row.min, row.max, row.ocorrencias,
                        row.valor, QStringLiteral("Campo"), row.parse, row.atributo),
              nullptr)
        << row.name;
    EXPECT_EQ(v.ListaDeAlertas, w.ListaDeAlertas) << row.name;
  }
}

// The field added straight to its parent writes and alerts as AddNode does,
// the tag with blanks and the CDATA section included.
TEST(VORuXmlWriter, FieldAddedToItsParentAgreesWithAddNode) {
  for (const auto &row : fieldRows()) {
    if (!row.parse || !row.atributo.isEmpty()) continue;
    for (const char *tag : {"x", " x "}) {
      TTestWriter w;
      if (row.options) row.options(w.Opcoes());
      auto node = w.AddNode(row.tipo, QStringLiteral("B02"), QString::fromLatin1(tag), row.min, row.max,
                            row.ocorrencias, row.valor, QStringLiteral("Campo"));
      const QString esperado =
          QStringLiteral("<p>") + (node ? written(w, std::move(node)) : QString()) + QStringLiteral("</p>");

      TTestWriter c;
      if (row.options) row.options(c.Opcoes());
      c.Document()->SetRoot(c.CreateElement(QStringLiteral("p")));
      c.AddCampo(c.Document()->Root(), row.tipo, "B02", tag, row.min, row.max, row.ocorrencias, row.valor, "Campo");
      EXPECT_EQ(QString::fromUtf8(c.Document()->Xml()).chopped(1), esperado) << row.name << " [" << tag << "]";
      EXPECT_EQ(c.ListaDeAlertas, w.ListaDeAlertas) << row.name << " [" << tag << "]";
    }
  }
  // Non-ASCII text, a text longer than the stack copy, a prefixed name.
  TTestWriter w;
  w.Opcoes().RetirarAcentos = false;
  w.Document()->SetRoot(w.CreateElement(QStringLiteral("p")));
  const QString longo = QString(200, QLatin1Char('y')) + QStringLiteral(" ção");
  w.AddCampo(w.Document()->Root(), tcStr, "B03", "y", 1, 300, 1, longo, "");
  w.AddCampo(w.Document()->Root(), tcStr, "B04", "z", 1, 60, 1, QStringLiteral("é"), "");
  w.PrefixoPadrao = QStringLiteral("ns2");
  w.AddCampo(w.Document()->Root(), tcInt, "B05", "cUF", 2, 2, 1, 35, "");
  EXPECT_EQ(QString::fromUtf8(w.Document()->Xml()),
            QStringLiteral("<p><y>") + longo + QStringLiteral("</y><z>é</z><ns2:cUF>35</ns2:cUF></p>\n"));
  EXPECT_TRUE(w.ListaDeAlertas.isEmpty());
}

// Amounts are first taken to fifteen significant digits, then rounded half
// up: values with few digits and those needing all seventeen alike.
TEST(VORuXmlWriter, AmountsRoundTheirFifteenDigitDecimalHalfUp) {
  const struct {
    double valor;
    int decimais;
    const char *texto;
  } rows[] = {
      {0, 0, "0"},
      {0.125, 2, "0.13"},
      {1.005, 2, "1.01"},
      {2.675, 2, "2.68"},
      {-2.675, 2, "-2.68"},
      {8.325, 2, "8.33"},
      {0.1 + 0.2, 2, "0.30"},
      {999.995, 2, "1000.00"},
      {99.99999999999999, 10, "100.0000000000"},
      {1.0000000000000002, 10, "1.0000000000"},
      {0.0049999999999, 2, "0.00"},
      {0.0049999999999, 3, "0.005"},
      {-0.004, 2, "0.00"},
      {123456789012.345, 2, "123456789012.35"},
      {1234567.891, 4, "1234567.8910"},
      {12345678901234567.0, 2, "12345678901234600.00"},
      {2.5e-5, 10, "0.0000250000"},
  };
  for (const auto &r : rows)
    EXPECT_EQ(FormatarDecimal(r.valor, r.decimais), QLatin1String(r.texto)) << r.valor << " " << r.decimais;
  EXPECT_EQ(FormatarDecimal(1e300, 2).size(), 304);
  EXPECT_TRUE(FormatarDecimal(1e300, 2).startsWith(QLatin1String("10000")));
  EXPECT_EQ(FormatarDecimal(5e-324, 4), QStringLiteral("0.0000"));
}

TEST(GeradorAntigo, FieldRuleAgreesWithTheTreeWriter) {
  for (const auto &row : fieldRows()) {
    pcn::TGerador g;
    g.Opcoes.FormatoAlerta = QStringLiteral("%MSG%");
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.Opcoes.QuebraLinha = QStringLiteral(";");
    TVORuXmlWriterOptions o;
    if (row.options) row.options(o);
    g.Opcoes.DecimalChar = o.DecimalChar;
    g.Opcoes.SuprimirDecimais = o.SuprimirDecimais;
    g.wCampo(row.tipo, QStringLiteral("B02"), QStringLiteral(" x "), row.min, row.max, row.ocorrencias, row.valor,
             QStringLiteral("Campo"), row.parse, row.atributo);
    const QString expected = row.olderXml.isEmpty() ? row.xml : row.olderXml;
    EXPECT_EQ(g.ArquivoFormatoXML, expected == QLatin1String("<null>") ? QString() : expected) << row.name;
    checkAlerts(g.ListaDeAlertas, row.olderAlert == QLatin1String("=") ? row.alert : row.olderAlert, row.name);
  }
}

TEST(VORuXmlWriter, AlertFormatAndDefaults) {
  TTestWriter w;
  EXPECT_EQ(w.Opcoes().FormatoAlerta, QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
  EXPECT_TRUE(w.Opcoes().RetirarAcentos);
  EXPECT_EQ(w.Opcoes().QuebraLinha, QStringLiteral(";"));
  w.AddNode(tcStr, QStringLiteral(" C03 "), QStringLiteral("xNome"), 2, 60, 1, QString(),
            QStringLiteral("  Razão Social "));
  EXPECT_EQ(w.ListaDeAlertas,
            QStringList{QStringLiteral("TAG:%TAGNIVEL% ID:C03/xNome(Razão Social) - Nenhum valor informado.")});
  w.wAlerta(QStringLiteral("X"), QStringLiteral("y"), QString(), QStringLiteral("   "));
  EXPECT_EQ(w.ListaDeAlertas.size(), 1);
  EXPECT_THROW(w.AddNode(tcDat, QStringLiteral("B09"), QStringLiteral("dEmi"), 10, 10, 1, QStringLiteral("ontem")),
               EConvertError);
  EXPECT_EQ(w.ObterNomeArquivo(), QString());
}

TEST(VORuXmlWriter, DefaultPrefixNamesCreatedElements) {
  TTestWriter w;
  w.PrefixoPadrao = QStringLiteral("ns2");
  EXPECT_EQ(written(w, w.AddNode(tcStr, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35)),
            QStringLiteral("<ns2:cUF>35</ns2:cUF>"));
}

TEST(VORuXmlWriter, DocumentNumbers) {
  struct Row {
    const char *name;
    std::function<std::unique_ptr<TVORuXmlNode>(TVORuXmlWriter &)> call;
    QString xml;
    QStringList alerts;
  };
  const QString inv = QStringLiteral("Conteúdo inválido");
  const std::vector<Row> rows = {
      {"CPF with punctuation",
       [](TVORuXmlWriter &w) {
         return w.AddNodeCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QStringLiteral("123.456.789-09"));
       },
       "<CPF>12345678909</CPF>",
       {}},
      {"short CPF padded",
       [](TVORuXmlWriter &w) {
         return w.AddNodeCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QStringLiteral("1234567"));
       },
       "<CPF>00001234567</CPF>",
       {QStringLiteral("C02a|CPF|CPF|") + inv}},
      {"valid CNPJ",
       [](TVORuXmlWriter &w) {
         return w.AddNodeCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QStringLiteral("11.222.333/0001-81"));
       },
       "<CNPJ>11222333000181</CNPJ>",
       {}},
      {"empty mandatory number",
       [](TVORuXmlWriter &w) { return w.AddNodeCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QString()); },
       "<CNPJ>00000000000000</CNPJ>",
       {QStringLiteral("C02|CNPJ|CNPJ|") + inv}},
      {"empty optional number",
       [](TVORuXmlWriter &w) {
         return w.AddNodeCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QString(), false);
       },
       "<null>",
       {}},
      {"twelve characters, no padding",
       [](TVORuXmlWriter &w) {
         return w.AddNodeCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QStringLiteral("112223330001"), true,
                                 false);
       },
       "<CNPJ>112223330001</CNPJ>",
       {QStringLiteral("C02|CNPJ|CNPJ|") + inv, QStringLiteral("C02-C02a|CNPJ-CPF|CNPJ/CPF|") + inv}},
      {"foreign party",
       [](TVORuXmlWriter &w) { return w.AddNodeCNPJ(QStringLiteral("E02"), QStringLiteral("123"), 1600); },
       "<CNPJ></CNPJ>",
       {}},
      {"Brazilian party, valid",
       [](TVORuXmlWriter &w) { return w.AddNodeCNPJ(QStringLiteral("E02"), QStringLiteral("11.222.333/0001-81")); },
       "<CNPJ>11222333000181</CNPJ>",
       {}},
      {"alphanumeric CNPJ, lower case",
       [](TVORuXmlWriter &w) { return w.AddNodeCNPJ(QStringLiteral("E02"), QStringLiteral("12.abc.345/01de-35")); },
       "<CNPJ>12ABC34501DE35</CNPJ>",
       {}},
      {"Brazilian party, wrong digits",
       [](TVORuXmlWriter &w) { return w.AddNodeCNPJ(QStringLiteral("E02"), QStringLiteral("11222333000182")); },
       "<CNPJ>11222333000182</CNPJ>",
       {QStringLiteral("E02|CNPJ|CNPJ(MF)|") + inv}},
  };
  for (const auto &row : rows) {
    TTestWriter w;
    w.Opcoes().FormatoAlerta = QStringLiteral("%ID%|%TAG%|%DESCRICAO%|%MSG%");
    EXPECT_EQ(written(w, row.call(w)), row.xml) << row.name;
    EXPECT_EQ(w.ListaDeAlertas, row.alerts) << row.name;
  }
}

TEST(VORuXmlWriter, CheckDigits) {
  const std::pair<const char *, bool> cpfs[] = {{"12345678909", true},
                                                {"12345678900", false},
                                                {"11111111111", false},
                                                {"1234567890", false},
                                                {"1234567890a", false}};
  for (const auto &[cpf, ok] : cpfs)
    EXPECT_EQ(ValidarCPF(QLatin1String(cpf)), ok) << cpf;
  const std::pair<const char *, bool> cnpjs[] = {{"11222333000181", true},  {"11222333000180", false},
                                                 {"12ABC34501DE35", true},  {"12ABC34501DE36", false},
                                                 {"00000000000000", false}, {"1122233300018", false}};
  for (const auto &[cnpj, ok] : cnpjs)
    EXPECT_EQ(ValidarCNPJ(QLatin1String(cnpj)), ok) << cnpj;
}
