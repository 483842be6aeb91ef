#include "dfe/core/pcngerador.h"

#include "qstringprint.h"
#include "support/tempdir.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dfe;
using pcn::TGerador;

TEST(GeradorAntigo, GroupsIndentAndKeepThePath) {
  TGerador g;
  g.Opcoes.IdentarXML = true;
  g.Opcoes.TamanhoIdentacao = 3;
  g.wGrupo(QStringLiteral("NFe"));
  g.wGrupo(QStringLiteral("infNFe versao=\"4.00\" Id=\"NFe1\""), QStringLiteral("A01"));
  EXPECT_EQ(g.TagNivel(), QStringLiteral("<NFe><infNFe versao=\"4.00\" Id=\"NFe1\">"));
  g.wCampo(tcStr, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35);
  g.wGrupo(QStringLiteral("/infNFe"));
  g.wGrupo(QStringLiteral("/NFe"));
  EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<NFe>\r\n"
                                                "   <infNFe versao=\"4.00\" Id=\"NFe1\">\r\n"
                                                "      <cUF>35</cUF>\r\n"
                                                "   </infNFe>\r\n"
                                                "</NFe>\r\n"));
  // The closing tag has no attributes, so the opening text stays in the path.
  EXPECT_EQ(g.TagNivel(), QStringLiteral("<infNFe versao=\"4.00\" Id=\"NFe1\">"));
}

TEST(GeradorAntigo, PathOfItemsAndAlertsShowIt) {
  TGerador g;
  g.Opcoes.FormatoAlerta = QStringLiteral("%TAGNIVEL%|%ID%|%TAG%|%DESCRICAO%|%MSG%");
  g.FIgnorarTagNivel = QStringLiteral("|?xml|");
  g.wGrupo(QStringLiteral("?xml version=\"1.0\"?"));
  g.wGrupo(QStringLiteral("CFe"));
  g.wGrupo(QStringLiteral("det nItem=\"1\""));
  g.wGrupo(QStringLiteral("prod"));
  g.wCampo(tcStr, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, QString(), QStringLiteral("Código"));
  g.wGrupo(QStringLiteral("/prod"));
  g.wGrupo(QStringLiteral("/det"));
  EXPECT_EQ(g.TagNivel(), QStringLiteral("<CFe>"));
  EXPECT_EQ(g.ListaDeAlertas,
            QStringList{QStringLiteral("<CFe><det nItem=\"1\"><prod>|I02|cProd|Código|Nenhum valor informado")});
}

TEST(GeradorAntigo, FieldForms) {
  struct Row {
    const char *name;
    std::function<void(TGerador &)> setup;
    std::function<void(TGerador &)> write;
    QString xml;
  };
  const auto campo = [](const QString &tag, const QVariant &v, bool parse = true, const QString &attr = QString()) {
    return [=](TGerador &g) { g.wCampo(tcStr, QStringLiteral("X"), tag, 0, 60, 1, v, QString(), parse, attr); };
  };
  const auto none = [](TGerador &) {};
  const std::vector<Row> rows = {
      {"short empty tag", none, campo(QStringLiteral("xCpl"), QString()), "<xCpl/>"},
      {"long empty tag", [](TGerador &g) { g.Opcoes.TagVaziaNoFormatoResumido = false; },
       campo(QStringLiteral("xCpl"), QString()), "<xCpl></xCpl>"},
      {"empty tag keeps its attribute", none, campo(QStringLiteral("x"), QString(), true, QStringLiteral("a=\"1\"")),
       "<x a=\"1\"/>"},
      {"indented empty tag drops the attribute", [](TGerador &g) { g.Opcoes.IdentarXML = true; },
       campo(QStringLiteral("x"), QString(), true, QStringLiteral("a=\"1\"")), "<x/>\r\n"},
      {"prefix", [](TGerador &g) { g.Prefixo = QStringLiteral("ns2:"); }, campo(QStringLiteral("cUF"), 35),
       "<ns2:cUF>35</ns2:cUF>"},
      {"escaping", none, campo(QStringLiteral("x"), QStringLiteral("A & B <C> \"q\" 'a'")),
       "<x>A &amp; B &lt;C&gt; &quot;q&quot; &#39;a&#39;</x>"},
      {"no cleaning still escapes", none, campo(QStringLiteral("x"), QStringLiteral("São  <b>"), false),
       "<x>São  &lt;b&gt;</x>"},
      {"default line break", none, campo(QStringLiteral("x"), QStringLiteral("a\r\nb")), "<x>ab</x>"},
      {"group attribute values escaped", [](TGerador &g) { g.wGrupo(QStringLiteral("g v=\"a<b & c&amp;\" /")); }, none,
       "<g v=\"a&lt;b &amp; c&amp;\" />"},
      {"raw text", [](TGerador &g) { g.wTexto(QStringLiteral("<?xml version=\"1.0\"?>")); }, none,
       "<?xml version=\"1.0\"?>"},
      {"CPF from a CNPJ-looking text", none,
       [](TGerador &g) {
         g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C03"), QStringLiteral("12.ABC.345/0001-67"));
       },
       "<CPF>12345000167</CPF>"},
      {"CNPJ field", none,
       [](TGerador &g) { g.wCampoCNPJ(QStringLiteral("C02"), QStringLiteral("11.222.333/0001-81")); },
       "<CNPJ>11222333000181</CNPJ>"},
      {"CNPJ abroad", none, [](TGerador &g) { g.wCampoCNPJ(QStringLiteral("C02"), QStringLiteral("1"), 1600); },
       "<CNPJ/>"},
      {"CPF field", none, [](TGerador &g) { g.wCampoCPF(QStringLiteral("C03"), QStringLiteral("123.456.789-09")); },
       "<CPF>12345678909</CPF>"},
      {"only checking", [](TGerador &g) { g.Opcoes.SomenteValidar = true; },
       campo(QStringLiteral("x"), QStringLiteral("v")), ""},
  };
  for (const auto &row : rows) {
    TGerador g;
    row.setup(g);
    row.write(g);
    EXPECT_EQ(g.ArquivoFormatoXML, row.xml) << row.name;
  }

  TGerador alerts;
  alerts.Opcoes.FormatoAlerta = QStringLiteral("%ID%|%TAG%|%DESCRICAO%|%MSG%");
  alerts.wCampoCNPJ(QStringLiteral("C02"), QString());
  alerts.wCampoCPF(QStringLiteral("C03"), QStringLiteral("12345678900"));
  EXPECT_EQ(alerts.ListaDeAlertas, QStringList({QStringLiteral("C02|CNPJ|CNPJ(MF)|Conteúdo inválido"),
                                                QStringLiteral("C02|CNPJ|CNPJ(MF)|Nenhum valor informado"),
                                                QStringLiteral("C02|CNPJ|CNPJ(MF)|Conteúdo inválido"),
                                                QStringLiteral("C03|CPF|CPF|Conteúdo inválido")}));
}

TEST(GeradorAntigo, TextFormFromALayoutTemplate) {
  TGerador g;
  g.LayoutArquivoTXT =
      QStringList{QStringLiteral("<A01>NOTA FISCAL|versao¨|Id¨"), QStringLiteral("<B01>IDE|cUF¨|natOp¨")};
  g.wGrupo(QStringLiteral("infNFe versao=\"4.00\""), QStringLiteral("A01"));
  g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
  g.wCampo(tcStr, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35);
  g.gtAjustarRegistros(QStringLiteral("NFe1"));
  EXPECT_EQ(g.ArquivoFormatoTXT, QStringLiteral("NOTA FISCAL|4.00|\rIDe|35|\r"));
}

class GeradorAntigoFiles : public TempDirTest {};

TEST_F(GeradorAntigoFiles, SavesTheTextAsOneLine) {
  TGerador g;
  g.wCampo(tcStr, QStringLiteral("X"), QStringLiteral("x"), 0, 10, 1, QStringLiteral("Ação"));
  EXPECT_TRUE(g.SalvarArquivo(path(QStringLiteral("g.xml"))));
  EXPECT_EQ(readFile(QStringLiteral("g.xml")), QByteArray("<x>Acao</x>\r\n"));
}
