// The service-address tables and schema packages that travel with the
// program: every state reaches a real address, and the schemas beside the
// program are found by version and validate a real document.
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeconfiguracoes.h"
#include "dfe/core/vorudfeconversao.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/voruservicos.h"
#include "platform/rtl/textcodec.h"

#include "../../support/tempdir.h"
#include "qstringprint.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dfe;

namespace {

QStringList recurso(const char *nome) {
  return fromWindows1252(LerRecursoServicos(QLatin1String(nome))).split(QRegularExpression(QStringLiteral("\r?\n")));
}

const char *ambiente(TVORuTipoAmbiente amb) { return amb == taProducao ? "P" : "H"; }

// Every main service of a family, for every state and both environments,
// ends at an https address and at the family's layout version.
void esperarServicosHttps(const char *tabela, const QStringList &modelos, const QStringList &servicos, double versao) {
  TServicosDFe t;
  t.Carregar(recurso(tabela));
  for (const QString &modelo : modelos)
    for (int i = 0; i < DFeUFCount; ++i)
      for (const TVORuTipoAmbiente amb : {taProducao, taHomologacao})
        for (const QString &servico : servicos) {
          const QString onde =
              QStringLiteral("%1 %2 %3 %4").arg(modelo, QLatin1String(DFeUF[i]), QLatin1String(ambiente(amb)), servico);
          try {
            const TServicoDFe r =
                t.LerServico(modelo, QLatin1String(DFeUF[i]), amb, servico, versao, QLatin1String(tabela));
            EXPECT_TRUE(r.URL.startsWith(QLatin1String("https://")))
                << onde.toStdString() << " " << r.URL.toStdString();
            EXPECT_DOUBLE_EQ(r.Versao, versao) << onde.toStdString();
          } catch (const EVORuDFeException &e) {
            ADD_FAILURE() << onde.toStdString() << ": " << e.message().toStdString();
          }
        }
}

TEST(TabelasEmbutidas, EveryStateReachesAnHttpsAddressForEachMainService) {
  esperarServicosHttps("VORuNFeServicos", {QStringLiteral("NFe"), QStringLiteral("NFCe")},
                       {QStringLiteral("NfeStatusServico"), QStringLiteral("NFeAutorizacao"),
                        QStringLiteral("NFeRetAutorizacao"), QStringLiteral("NfeConsultaProtocolo"),
                        QStringLiteral("NfeInutilizacao"), QStringLiteral("RecepcaoEvento")},
                       4.00);
  esperarServicosHttps("VORuCTeServicos", {QStringLiteral("CTe")},
                       {QStringLiteral("CTeStatusServico"), QStringLiteral("CTeRecepcaoSinc"),
                        QStringLiteral("CTeConsultaProtocolo"), QStringLiteral("RecepcaoEvento")},
                       4.00);
  esperarServicosHttps("VORuMDFeServicos", {QStringLiteral("MDFe")},
                       {QStringLiteral("MDFeStatusServico"), QStringLiteral("MDFeRecepcaoSinc"),
                        QStringLiteral("MDFeRecepcao"), QStringLiteral("MDFeRetRecepcao"),
                        QStringLiteral("MDFeConsultaProtocolo"), QStringLiteral("RecepcaoEvento"),
                        QStringLiteral("MDFeConsNaoEnc")},
                       3.00);
}

TEST(TabelasEmbutidas, EveryStateHasItsNFCeQRCodeAndConsultationAddresses) {
  TServicosDFe t;
  t.Carregar(recurso("VORuNFeServicos"));
  const QRegularExpression endereco(QStringLiteral("^(https?://)?[A-Za-z0-9.-]+(:[0-9]+)?(/\\S*)?$"));
  for (int i = 0; i < DFeUFCount; ++i)
    for (const TVORuTipoAmbiente amb : {taProducao, taHomologacao})
      for (const auto &[servico, versao] :
           {std::pair{QStringLiteral("URL-QRCode"), 0.0}, std::pair{QStringLiteral("URL-ConsultaNFCe"), 2.00}}) {
        const QString onde =
            QStringLiteral("%1 %2 %3").arg(QLatin1String(DFeUF[i]), QLatin1String(ambiente(amb)), servico);
        const TServicoDFe r =
            t.LerServico(QStringLiteral("NFCe"), QLatin1String(DFeUF[i]), amb, servico, versao, "VORuNFeServicos");
        EXPECT_TRUE(endereco.match(r.URL).hasMatch()) << onde.toStdString() << " " << r.URL.toStdString();
      }
}

// An NFC-e-only company queries the registry where its NF-e would: the same
// address for each state and environment, or no address for both.
TEST(TabelasEmbutidas, NFCeRegistryQueryGoesWhereTheNFeOneGoes) {
  TServicosDFe t;
  t.Carregar(recurso("VORuNFeServicos"));
  const auto cadastro = [&](const char *modelo, const QString &uf, TVORuTipoAmbiente amb) {
    try {
      return t
          .LerServico(QLatin1String(modelo), uf, amb, QStringLiteral("NfeConsultaCadastro"), 4.00,
                      QStringLiteral("VORuNFeServicos"))
          .URL;
    } catch (const EVORuDFeException &) {
      return QString();
    }
  };
  int comEndereco = 0;
  for (int i = 0; i < DFeUFCount; ++i)
    for (const TVORuTipoAmbiente amb : {taProducao, taHomologacao}) {
      const QString uf = QLatin1String(DFeUF[i]);
      const QString nfe = cadastro("NFe", uf, amb);
      const QString nfce = cadastro("NFCe", uf, amb);
      // PR publishes a registry service on its NFC-e host; everywhere else it is the NF-e one.
      if (uf == QLatin1String("PR"))
        EXPECT_TRUE(nfce.startsWith(QLatin1String("https://")) && nfce.contains(QLatin1String("nfce.sefa.pr.gov.br")));
      else
        EXPECT_EQ(nfce, nfe) << DFeUF[i] << " " << ambiente(amb);
      comEndereco += nfe.isEmpty() ? 0 : 1;
    }
  // Only AM, MA (both environments) and RS homologation publish no 4.00 registry service.
  EXPECT_EQ(comEndereco, 2 * DFeUFCount - 5);
  EXPECT_EQ(cadastro("NFCe", QStringLiteral("BA"), taProducao),
            QStringLiteral("https://nfe.sefaz.ba.gov.br/webservices/CadConsultaCadastro4/CadConsultaCadastro4.asmx"));
}

TEST(TabelasEmbutidas, NationalEventServiceAnswersItsOwnSoapAction) {
  TServicosDFe t;
  t.Carregar(recurso("VORuNFeServicos"));
  for (const TVORuTipoAmbiente amb : {taProducao, taHomologacao}) {
    const TServicoDFe an = t.LerServico(QStringLiteral("NFe"), QStringLiteral("AN"), amb,
                                        QStringLiteral("RecepcaoEvento"), 4.00, QStringLiteral("VORuNFeServicos"));
    EXPECT_TRUE(an.URL.startsWith(QLatin1String("https://"))) << an.URL.toStdString();
    EXPECT_EQ(an.SoapAction,
              QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4/nfeRecepcaoEventoNF"));
    // Distribution keeps the family's default action (none from the table).
    EXPECT_TRUE(t.LerServico(QStringLiteral("NFe"), QStringLiteral("AN"), amb, QStringLiteral("NFeDistribuicaoDFe"),
                             1.00, QStringLiteral("VORuNFeServicos"))
                    .SoapAction.isEmpty());
  }
  // A state's event service is not given the national action.
  EXPECT_TRUE(t.LerServico(QStringLiteral("NFe"), QStringLiteral("SP"), taProducao, QStringLiteral("RecepcaoEvento"),
                           4.00, QStringLiteral("VORuNFeServicos"))
                  .SoapAction.isEmpty());
}

class ComponenteEmbutido : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // No table file beside the program: the built-in one answers.
    dfe.Configuracoes().Arquivos().setIniServicos(path(QStringLiteral("nenhum.ini")));
  }
  TVORuDFe dfe;
};

TEST_F(ComponenteEmbutido, VersionRulePicksTheFamiliesLayouts) {
  struct Row {
    const char *tabela, *modelo, *servico;
    double pedida, versao;
  } rows[] = {{"VORuNFeServicos", "NFe", "NFeAutorizacao", 4.00, 4.00},
              {"VORuNFeServicos", "NFe", "NFeAutorizacao", 4.10, 4.00},
              {"VORuNFeServicos", "NFCe", "NfeStatusServico", 4.00, 4.00},
              {"VORuMDFeServicos", "MDFe", "MDFeRecepcaoSinc", 3.00, 3.00},
              {"VORuMDFeServicos", "MDFe", "MDFeStatusServico", 3.10, 3.00},
              {"VORuCTeServicos", "CTe", "CTeRecepcaoSinc", 4.00, 4.00}};
  for (const Row &r : rows) {
    TVORuDFe d;
    d.Configuracoes().Arquivos().setIniServicos(path(QStringLiteral("nenhum.ini")));
    d.Configuracoes().WebServices().ResourceName = QLatin1String(r.tabela);
    EXPECT_DOUBLE_EQ(d.LerVersaoDeParams(QLatin1String(r.modelo), QStringLiteral("PR"), taProducao,
                                         QLatin1String(r.servico), r.pedida),
                     r.versao)
        << r.tabela << " " << r.servico << " " << r.pedida;
  }
}

QString pastaSchemas(const char *familia) { return QStringLiteral(TARVENDO_SCHEMAS_DIR "/") + QLatin1String(familia); }

TEST_F(ComponenteEmbutido, InstalledSchemasAreFoundByVersion) {
  struct Row {
    const char *familia, *schema;
    double pedida;
    const char *arquivo;
    double versao;
  } rows[] = {{"NFe", "nfe", 4.00, "nfe_v4.00.xsd", 4.00},
              {"NFe", "nfe", 4.50, "nfe_v4.00.xsd", 4.00},
              {"NFe", "consStatServ", 4.00, "consStatServ_v4.00.xsd", 4.00},
              {"NFe", "procNFe", 3.50, "procNFe_v3.10.xsd", 3.10},
              {"NFe_PL_010", "nfe", 4.00, "nfe_v4.00.xsd", 4.00},
              {"CTe", "cte", 4.00, "cte_v4.00.xsd", 4.00},
              {"CTe", "procCTe", 4.00, "procCTe_v4.00.xsd", 4.00},
              {"MDFe", "mdfe", 3.00, "mdfe_v3.00.xsd", 3.00},
              {"MDFe", "enviMDFe", 3.10, "enviMDFe_v3.00.xsd", 3.00}};
  for (const Row &r : rows) {
    dfe.Configuracoes().Arquivos().setPathSchemas(pastaSchemas(r.familia));
    double v = r.pedida;
    const QString arquivo = dfe.LerVersaoDoSchema(QLatin1String(r.schema), v);
    EXPECT_EQ(arquivo, pastaSchemas(r.familia) + QLatin1Char('/') + QLatin1String(r.arquivo)) << r.familia;
    EXPECT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    EXPECT_DOUBLE_EQ(v, r.versao) << r.familia << " " << r.schema;
  }
  // The tax-reform package is the one that knows the IBS/CBS groups.
  QFile pl010(pastaSchemas("NFe_PL_010") + QStringLiteral("/DFeTiposBasicos_v1.00.xsd"));
  EXPECT_TRUE(pl010.exists());
  EXPECT_FALSE(QFile::exists(pastaSchemas("NFe") + QStringLiteral("/DFeTiposBasicos_v1.00.xsd")));
}

TEST_F(ComponenteEmbutido, RealNFeValidatesAgainstTheShippedSchema) {
  QFile f(testSourcePath(QStringLiteral("dfe/core/fixtures/nfe_layout4.xml")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(f.readAll());
  dfe.SSL().SetSSLXmlSignLib(xsLibXml2);
  dfe.Configuracoes().Arquivos().setPathSchemas(pastaSchemas("NFe"));
  double v = 4.00;
  const QString schema = dfe.LerVersaoDoSchema(QStringLiteral("nfe"), v);
  QString erro;
  EXPECT_TRUE(dfe.SSL().Validar(xml, schema, erro)) << erro.toStdString();
  // The same document with its issuer's tax number removed no longer passes.
  const QString semCnpj = QString(xml).remove(QRegularExpression(QStringLiteral("<CNPJ>[0-9]+</CNPJ>")));
  ASSERT_NE(semCnpj, xml);
  erro.clear();
  EXPECT_FALSE(dfe.SSL().Validar(semCnpj, schema, erro));
  EXPECT_FALSE(erro.isEmpty());
}

} // namespace
