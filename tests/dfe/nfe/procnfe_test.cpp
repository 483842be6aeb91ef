#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/pcnprocnfe.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace nfe;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kChave = QStringLiteral("35240511222333000181550010000010011123456780");
const QString kNFe = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe") + kChave +
                     QStringLiteral("\" versao=\"4.00\"><ide/></infNFe></NFe>");
const QString kProt = QStringLiteral("<protNFe versao=\"4.00\"><infProt><nProt>135</nProt></infProt></protNFe>");

class ProcNFeTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fuso_ = dfe::TimeZoneConfGlobal();
    dfe::TimeZoneConfGlobal().setModoDeteccao(dfe::tzManual);
    dfe::TimeZoneConfGlobal().setTimeZoneStr(QStringLiteral("-03:00"));
  }
  void TearDown() override {
    dfe::TimeZoneConfGlobal() = fuso_;
    TempDirTest::TearDown();
  }
  dfe::TTimeZoneConf fuso_;
};

} // namespace

TEST_F(ProcNFeTest, TextosDadosGeramNfeProcComUmaDeclaracao) {
  TProcNFe p;
  p.Versao = QStringLiteral("4.00");
  p.XML_NFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kNFe;
  p.XML_prot = kProt;
  ASSERT_TRUE(p.GerarXML());
  EXPECT_EQ(p.Gerador().ArquivoFormatoXML,
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                           "xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                kNFe + kProt + QStringLiteral("</nfeProc>"));
  EXPECT_EQ(p.Gerador().ArquivoFormatoXML.count(QLatin1String("<?xml")), 1);
}

// A document without protocol, or the reverse, is an error and nothing is written.
TEST_F(ProcNFeTest, FaltaDeDocumentoOuProtocoloEhErro) {
  const struct {
    QString nfe, prot, alerta;
  } casos[] = {{kNFe, QString(), QStringLiteral("Protocolo da NFe")},
               {QString(), kProt, QStringLiteral("XML da NFe")},
               {QStringLiteral("<outro/>"), kProt, QStringLiteral("Elemento NFe não encontrado")}};
  for (const auto &caso : casos) {
    TProcNFe p;
    p.Versao = QStringLiteral("4.00");
    p.XML_NFe = caso.nfe;
    p.XML_prot = caso.prot;
    EXPECT_FALSE(p.GerarXML());
    EXPECT_TRUE(p.Gerador().ArquivoFormatoXML.isEmpty());
    ASSERT_EQ(p.Gerador().ListaDeAlertas.size(), 1);
    EXPECT_TRUE(p.Gerador().ListaDeAlertas[0].contains(caso.alerta)) << p.Gerador().ListaDeAlertas[0].toStdString();
  }
}

TEST_F(ProcNFeTest, ProtocoloMontadoDosCampos) {
  const QString arquivo =
      writeFile(QStringLiteral("nfe.xml"), (QStringLiteral("<?xml version=\"1.0\"?>") + kNFe).toUtf8());
  const struct {
    QString versao, nProt, id, dhRecbto;
  } casos[] = {
      {QStringLiteral("4.00"), QStringLiteral("135240000000001"), QStringLiteral("ID135240000000001"),
       QStringLiteral("2024-05-17T14:03:59-03:00")},
      {QStringLiteral("3.10"), QStringLiteral("ID135"), QStringLiteral("ID135"),
       QStringLiteral("2024-05-17T14:03:59-03:00")},
      {QStringLiteral("3.00"), QStringLiteral("135"), QStringLiteral("ID135"), QStringLiteral("2024-05-17T14:03:59")},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.versao.toStdString());
    TProcNFe p;
    p.PathNFe = arquivo;
    p.Versao = caso.versao;
    p.tpAmb = dfe::taHomologacao;
    p.verAplic = QStringLiteral("SP_NFE_PL009_V4");
    p.dhRecbto = QDateTime(QDate(2024, 5, 17), QTime(14, 3, 59));
    p.nProt = caso.nProt;
    p.digVal = QStringLiteral("abc=");
    p.cStat = 100;
    p.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(p.chNFe, kChave);
    EXPECT_EQ(p.XML_prot, QStringLiteral("<protNFe versao=\"%1\"><infProt Id=\"%2\"><tpAmb>2</tpAmb>"
                                         "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>%3</chNFe>"
                                         "<dhRecbto>%4</dhRecbto><nProt>%5</nProt><digVal>abc=</digVal>"
                                         "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                                         "<cMsg>0</cMsg><xMsg></xMsg></infProt></protNFe>")
                              .arg(caso.versao, caso.id, kChave, caso.dhRecbto, caso.nProt));
    EXPECT_TRUE(p.Gerador().ArquivoFormatoXML.contains(kNFe + p.XML_prot + QStringLiteral("</nfeProc>")));
  }
}

TEST_F(ProcNFeTest, RespostaDeSituacaoCanceladaUsaInfCanc) {
  const QString nfe = writeFile(QStringLiteral("nfe.xml"), kNFe.toUtf8());
  const QString sit =
      writeFile(QStringLiteral("sit.xml"),
                QStringLiteral("<retConsSitNFe><tpAmb>2</tpAmb><verAplic>SP1</verAplic><cStat>101</cStat>"
                               "<xMotivo>Cancelamento homologado</xMotivo><chNFe>%1</chNFe>"
                               "<protNFe><infProt><dhRecbto>2024-01-01T10:00:00-03:00</dhRecbto><nProt>111</nProt>"
                               "</infProt></protNFe><retCancNFe><infCanc><dhRecbto>2024-01-02T10:00:00-03:00</dhRecbto>"
                               "<nProt>222</nProt></infCanc></retCancNFe></retConsSitNFe>")
                    .arg(kChave)
                    .toUtf8());
  TProcNFe p;
  p.PathNFe = nfe;
  p.PathRetConsSitNFe = sit;
  p.Versao = QStringLiteral("4.00");
  ASSERT_TRUE(p.GerarXML());
  EXPECT_TRUE(p.XML_prot.startsWith(QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID222\">")));
  EXPECT_TRUE(p.XML_prot.contains(QStringLiteral("<dhRecbto>2024-01-02T10:00:00-03:00</dhRecbto><nProt>222</nProt>")));
  EXPECT_TRUE(p.XML_prot.contains(QStringLiteral("<cStat>101</cStat>")));
  EXPECT_TRUE(p.XML_prot.contains(QStringLiteral("<cMsg></cMsg><xMsg></xMsg>")));
}

TEST_F(ProcNFeTest, RespostaDeReciboAchaOProtocoloDaChave) {
  const QString nfe = writeFile(QStringLiteral("nfe.xml"), kNFe.toUtf8());
  const QString outra = QString(44, QLatin1Char('9'));
  const QString rec = writeFile(
      QStringLiteral("rec.xml"),
      QStringLiteral("<retConsReciNFe><protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><nProt></nProt></infProt>"
                     "</protNFe><protNFe versao=\"4.00\"><infProt><chNFe>%2</chNFe><nProt>333</nProt></infProt>"
                     "</protNFe></retConsReciNFe>")
          .arg(outra, kChave)
          .toUtf8());
  TProcNFe p;
  p.PathNFe = nfe;
  p.PathRetConsReciNFe = rec;
  p.Versao = QStringLiteral("4.00");
  ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(p.nProt, "333");
  EXPECT_TRUE(p.XML_prot.contains(QStringLiteral("<infProt Id=\"ID333\"><chNFe>%1</chNFe>").arg(kChave)));
}

TEST_F(ProcNFeTest, ArquivosAusentesOuDuasOrigensSaoAlertas) {
  TProcNFe semArquivo;
  semArquivo.PathNFe = path(QStringLiteral("nao-existe.xml"));
  semArquivo.nProt = QStringLiteral("1");
  EXPECT_FALSE(semArquivo.GerarXML());
  EXPECT_TRUE(semArquivo.Gerador().ListaDeAlertas.join(QLatin1Char('\n')).contains(QLatin1String("XR04")));
  EXPECT_TRUE(semArquivo.Gerador().ArquivoFormatoXML.isEmpty());

  const QString nfe = writeFile(QStringLiteral("nfe.xml"), kNFe.toUtf8());
  TProcNFe duas;
  duas.PathNFe = nfe;
  duas.PathRetConsReciNFe = writeFile(QStringLiteral("a.xml"), "<a/>");
  duas.PathRetConsSitNFe = writeFile(QStringLiteral("b.xml"), "<b/>");
  EXPECT_FALSE(duas.GerarXML());
  EXPECT_TRUE(duas.Gerador().ArquivoFormatoXML.isEmpty());
}

TEST(ProcNFe, AssignCopiaTudoMenosOGerador) {
  TProcNFe a;
  a.nProt = QStringLiteral("1");
  a.cStat = 100;
  a.dhRecbto = QDateTime(QDate(2024, 1, 1), QTime(1, 2, 3));
  a.XML_prot = QStringLiteral("<p/>");
  a.Gerador().ArquivoFormatoXML = QStringLiteral("x");
  TProcNFe b;
  b.Assign(a);
  EXPECT_TRUE(b == a);
  EXPECT_TRUE(b.Gerador().ArquivoFormatoXML.isEmpty());
}
