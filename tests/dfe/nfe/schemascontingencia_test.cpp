// Schema recognition, schema file names and the 36-digit DANFE contingency
// data.
#include "dfe/nfe/pcnnfe.h"
#include "dfe/nfe/vorunfe.h"
#include "support/tempdir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace nfe;

TEST(IdentificaSchema, PelosGruposDoTexto) {
  struct Caso {
    const char *xml;
    TSchemaNFe esperado;
  } casos[] = {
      {"<NFe><infNFe Id=\"x\"/></NFe>", schNfe},
      {"<cancNFe><infCanc/></cancNFe>", schcancNFe},
      {"<inutNFe><infInut/></inutNFe>", schInutNFe},
      {"<qualquer/>", schNfe},
      {"<NFe><infNFe/><infEvento><tpEvento>110111</tpEvento></infEvento></NFe>", schNfe},
      {"<evento><infEvento><tpEvento> 110111 </tpEvento></infEvento></evento>", schEnvEventoCancNFe},
      {"<evento><infEvento><tpEvento>110110</tpEvento></infEvento></evento>", schEnvCCe},
      {"<evento><infEvento><tpEvento>210200</tpEvento></infEvento></evento>", schEnvConfRecebto},
      {"<evento><infEvento><tpEvento>210220</tpEvento></infEvento></evento>", schEnvConfRecebto},
      {"<evento><infEvento><tpEvento>210240</tpEvento></infEvento></evento>", schEnvConfRecebto},
      {"<evento><infEvento><tpEvento>110140</tpEvento></infEvento></evento>", schEnvEPEC},
      {"<evento><infEvento><tpEvento>111500</tpEvento></infEvento></evento>", schEnvCCe},
      {"<evento><infEvento/></evento>", schEnvCCe},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(TVORuNFe::IdentificaSchema(QString::fromLatin1(c.xml)), c.esperado) << c.xml;
}

class NomesDeSchema : public TempDirTest {
protected:
  TVORuNFe comp;
  void SetUp() override {
    TempDirTest::SetUp();
    for (const char *n : {"consReciNFe_v3.10.xsd", "consReciNFe_v4.00.xsd", "nfe_v4.00.xsd", "consStatServ_v4.00.xsd"})
      writeFile(QString::fromLatin1(n), "<xs:schema/>");
    comp.Configuracoes().Arquivos().setPathSchemas(dir());
  }
};

TEST_F(NomesDeSchema, DoServicoEDoLayout) {
  EXPECT_EQ(comp.GetSchemaDoServico(QStringLiteral("NfeStatusServico")), QStringLiteral("consStatServ"));
  EXPECT_EQ(comp.GetSchemaDoServico(QStringLiteral("nfestatusservico")), QStringLiteral("consStatServ"));
  EXPECT_EQ(comp.GetSchemaDoServico(QStringLiteral("NfeAutorizacao")), QStringLiteral("Nfe"));
  EXPECT_EQ(comp.GetSchemaDoServico(QStringLiteral("URL-QRCode")), QString());

  const QString pasta = QDir(dir()).absolutePath() + QLatin1Char('/');
  EXPECT_EQ(comp.GerarNomeArqSchema(LayNfeStatusServico, 4.0), pasta + QStringLiteral("consStatServ_v4.00.xsd"));
  EXPECT_EQ(comp.GerarNomeArqSchema(LayNfeAutorizacao, 4.0), pasta + QStringLiteral("nfe_v4.00.xsd"));
  // The newest file not above the version asked; none of that schema: empty.
  EXPECT_EQ(comp.GerarNomeArqSchema(LayNfeRetRecepcao, 3.5), pasta + QStringLiteral("consReciNFe_v3.10.xsd"));
  EXPECT_EQ(comp.GerarNomeArqSchema(LayNfeConsulta, 4.0), QString());
  // A layout with no schema gives nothing, and does not look at the folder.
  TVORuNFe semPasta;
  semPasta.Configuracoes().Arquivos().setPathSchemas(dir() + QStringLiteral("/nada"));
  EXPECT_EQ(semPasta.GerarNomeArqSchema(LayNFeURLQRCode, 4.0), QString());
  EXPECT_THROW(semPasta.GerarNomeArqSchema(LayNfeStatusServico, 4.0), dfe::EVORuDFeException);
}

TEST_F(NomesDeSchema, DoEvento) {
  const QString pasta = comp.Configuracoes().Arquivos().PathSchemas();
  EXPECT_EQ(comp.GerarNomeArqSchemaEvento(schEnvCCe, 0), QString());
  EXPECT_EQ(comp.GerarNomeArqSchemaEvento(schEnvCCe, 1), pasta + QStringLiteral("e110110_v1.00.xsd"));
  EXPECT_EQ(comp.GerarNomeArqSchemaEvento(schEnvEPEC, 1), pasta + QStringLiteral("e110140NFe_v1.00.xsd"));
  comp.Configuracoes().Geral().setModeloDF(moNFCe);
  EXPECT_EQ(comp.GerarNomeArqSchemaEvento(schEnvEPEC, 1), pasta + QStringLiteral("e110140NFCe_v1.00.xsd"));
}

namespace {

TNFe notaContingencia() {
  TNFe n;
  n.Ide.tpNF = dfe::tnSaida;
  n.Ide.tpEmis = dfe::teContingencia;
  n.Ide.dEmi = QDateTime(QDate(2024, 5, 7), QTime(10, 0));
  n.Emit.EnderEmit.cMun = 3550308;
  n.Dest.EnderDest.cMun = 4106902;
  n.Dest.EnderDest.UF = QStringLiteral("PR");
  n.Dest.CNPJCPF = QStringLiteral("12345678909");
  n.Total.ICMSTot.vNF = Currency::fromString(QStringLiteral("1234.56"));
  n.Total.ICMSTot.vICMS = Currency::fromString(QStringLiteral("10"));
  return n;
}

// The modulo-11 digit worked out longhand: weights 2..9 from the right.
int digitoAMao(const QString &d35) {
  int soma = 0, peso = 2;
  for (int i = d35.size() - 1; i >= 0; --i) {
    soma += d35.at(i).digitValue() * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  return soma % 11 <= 1 ? 0 : 11 - soma % 11;
}

} // namespace

TEST(ChaveContingencia, CampoACampo) {
  struct Caso {
    const char *nome;
    std::function<void(TNFe &)> mudar;
    QString esperado35;
  } casos[] = {
      {"outgoing, contingency, CPF, own ICMS only", [](TNFe &) {},
       QStringLiteral("41") + "2" + "00012345678909" + "00000000123456" + "1" + "2" + "07"},
      {"incoming takes the issuer's state", [](TNFe &n) { n.Ide.tpNF = dfe::tnEntrada; },
       QStringLiteral("35") + "2" + "00012345678909" + "00000000123456" + "1" + "2" + "07"},
      {"normal emission gives 0", [](TNFe &n) { n.Ide.tpEmis = dfe::teNormal; },
       QStringLiteral("41") + "0" + "00012345678909" + "00000000123456" + "1" + "2" + "07"},
      {"FS-DA, SVC-AN and SVC-RS keep their code", [](TNFe &n) { n.Ide.tpEmis = dfe::teSVCRS; },
       QStringLiteral("41") + "7" + "00012345678909" + "00000000123456" + "1" + "2" + "07"},
      {"a recipient abroad: 99 and fourteen zeros",
       [](TNFe &n) {
         n.Ide.tpNF = dfe::tnEntrada;
         n.Dest.EnderDest.UF = QStringLiteral("EX");
         n.Dest.CNPJCPF = QStringLiteral("ABC123");
       },
       QStringLiteral("99") + "2" + "00000000000000" + "00000000123456" + "1" + "2" + "07"},
      {"a tie goes to the even cent (1234.565 -> 123456)",
       [](TNFe &n) { n.Total.ICMSTot.vNF = Currency::fromString(QStringLiteral("1234.565")); },
       QStringLiteral("41") + "2" + "00012345678909" + "00000000123456" + "1" + "2" + "07"},
      {"and up from an odd one (0.015 -> 2)",
       [](TNFe &n) { n.Total.ICMSTot.vNF = Currency::fromString(QStringLiteral("0.015")); },
       QStringLiteral("41") + "2" + "00012345678909" + "00000000000002" + "1" + "2" + "07"},
      {"no ICMS and no ST: 2 and 2",
       [](TNFe &n) {
         n.Total.ICMSTot.vICMS = Currency();
         n.Ide.tpEmis = dfe::teFSDA;
       },
       QStringLiteral("41") + "5" + "00012345678909" + "00000000123456" + "2" + "2" + "07"},
      {"ICMS-ST present; a CNPJ longer than 14 is cut",
       [](TNFe &n) {
         n.Total.ICMSTot.vST = Currency(3);
         n.Dest.CNPJCPF = QStringLiteral(" 112223330001819 ");
       },
       QStringLiteral("41") + "2" + "11222333000181" + "00000000123456" + "1" + "1" + "07"},
  };
  TVORuNFe comp;
  for (Caso &c : casos) {
    TNFe n = notaContingencia();
    c.mudar(n);
    const QString chave = comp.GerarChaveContingencia(n);
    ASSERT_EQ(c.esperado35.size(), 35) << c.nome;
    EXPECT_EQ(chave, c.esperado35 + QString::number(digitoAMao(c.esperado35))) << c.nome;
  }
}

TEST(ChaveContingencia, DigitoVerificador) {
  // All ones: the weights add up to 185, 185 mod 11 = 9, digit 2.
  EXPECT_EQ(TVORuNFe::CalcularDigitoContingencia(QString(35, QLatin1Char('1'))), 2);
  // All zeros: remainder 0, digit 0; a leading letter prefix is skipped.
  EXPECT_EQ(TVORuNFe::CalcularDigitoContingencia(QStringLiteral("DC") + QString(35, QLatin1Char('0'))), 0);
}

TEST(ChaveContingencia, TextoNaoNumericoEhErro) {
  struct Caso {
    const char *nome;
    std::function<void(TNFe &)> mudar;
  } casos[] = {
      {"punctuation in the recipient's number", [](TNFe &n) { n.Dest.CNPJCPF = QStringLiteral("123.456.789-09"); }},
      {"no municipality", [](TNFe &n) { n.Dest.EnderDest.cMun = 0; }},
      {"no emission date", [](TNFe &n) { n.Ide.dEmi = QDateTime(); }},
      {"a negative total", [](TNFe &n) { n.Total.ICMSTot.vNF = Currency(-1); }},
  };
  TVORuNFe comp;
  for (Caso &c : casos) {
    TNFe n = notaContingencia();
    c.mudar(n);
    EXPECT_THROW(comp.GerarChaveContingencia(n), EVORuNFeException) << c.nome;
  }
  EXPECT_THROW(TVORuNFe::CalcularDigitoContingencia(QStringLiteral("1234567890123456789012345678901234X")),
               EVORuNFeException);
  EXPECT_THROW(TVORuNFe::CalcularDigitoContingencia(QStringLiteral("4120001234567890900000000123456")),
               EVORuNFeException);
}
