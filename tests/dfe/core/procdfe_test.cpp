// The authorised document's file: the signed document joined with its
// protocol, from the object's values or from a saved answer.
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/voruprocdfe.h"
#include "dfe/core/voruxmltexto.h"
#include "dfesslfixture.h"

#include "../../support/tempdir.h"
#include "qstringprint.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dfe;

namespace {

const QString kNsNFe = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
const QString kChave = QStringLiteral("43180906929383000163550010000000261000010301");

class ProcDFeTest : public TempDirTest {
protected:
  // The real NF-e fixture signed anew with the test company certificate.
  QString nfeAssinada() {
    QFile f(testSourcePath(QStringLiteral("dfe/core/fixtures/nfe_layout4.xml")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    xml.remove(
        QRegularExpression(QStringLiteral("<Signature.*</Signature>"), QRegularExpression::DotMatchesEverythingOption));
    // Documents are signed compact, as the writers produce them.
    xml = RetirarEspacosEntreTags(xml);
    auto ssl = facadeComCertificado();
    ssl->SetSSLXmlSignLib(xsXmlSec);
    return ssl->Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
  }
  // xmlsec1 checks the signature inside the file against the test authority.
  bool xmlsecVerifica(const QString &arquivo) {
    const QString ca = writeFile(QStringLiteral("ca.pem"), fakes::TestPki::shared().authorityPem());
    QProcess p;
    p.start(QStringLiteral("xmlsec1"),
            {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), ca, QStringLiteral("--id-attr:Id"),
             QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe"), arquivo});
    EXPECT_TRUE(p.waitForFinished(10000));
    saidaXmlsec = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  QString saidaXmlsec;
};

TEST_F(ProcDFeTest, ProtocolFromTheValuesKeepsTheSignatureValid) {
  const QString assinada = nfeAssinada();
  ASSERT_TRUE(assinada.contains(QLatin1String("<SignatureValue>")));
  EXPECT_TRUE(xmlsecVerifica(writeFile(QStringLiteral("assinada.xml"), assinada.toUtf8())))
      << saidaXmlsec.toStdString();
  TProcDFe p(QStringLiteral("4.00"), kNsNFe, QStringLiteral("nfeProc"), QStringLiteral("NFe"));
  p.PathDFe = writeFile(QStringLiteral("nfe.xml"), assinada.toUtf8() + "\r\n");
  p.tpAmb = taHomologacao;
  p.verAplic = QStringLiteral("RS20180925");
  p.dhRecbto = QDateTime(QDate(2018, 9, 25), QTime(10, 20, 30));
  p.nProt = QStringLiteral("143 1800-0000.1234");
  p.digVal = QStringLiteral("EqYTTcw4JWqY8+nKOnqSvYh+LXA=");
  p.cStat = 100;
  p.xMotivo = QStringLiteral("Autorizado o uso da NF-e <a>&");
  p.cMsg = 1;
  p.xMsg = QStringLiteral("Mensagem");
  const QString proc = p.GerarXML();
  EXPECT_EQ(p.chDFe, kChave);
  EXPECT_TRUE(proc.startsWith(QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                             "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">")));
  EXPECT_TRUE(proc.contains(QStringLiteral("</NFe><protNFe versao=\"4.00\"><infProt Id=\"ID143180000001234\">"
                                           "<tpAmb>2</tpAmb><verAplic>RS20180925</verAplic><chNFe>") +
                            kChave + QStringLiteral("</chNFe><dhRecbto>2018-09-25T10:20:30-03:00</dhRecbto>")))
      << proc.toStdString();
  EXPECT_TRUE(proc.contains(QLatin1String("<xMotivo>Autorizado o uso da NF-e &lt;a&gt;&amp;</xMotivo>")));
  EXPECT_TRUE(proc.endsWith(QLatin1String("</infProt></protNFe></nfeProc>")));

  TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(xsLibXml2);
  QString erro;
  EXPECT_TRUE(ssl.Validar(proc, QStringLiteral(TARVENDO_SCHEMAS_DIR "/NFe/procNFe_v4.00.xsd"), erro))
      << erro.toStdString();

  EXPECT_TRUE(xmlsecVerifica(writeFile(QStringLiteral("proc.xml"), proc.toUtf8()))) << saidaXmlsec.toStdString();
  QString alterada = proc;
  alterada.replace(QStringLiteral("<vNF>500.00</vNF>"), QStringLiteral("<vNF>501.00</vNF>"));
  ASSERT_NE(alterada, proc);
  EXPECT_FALSE(xmlsecVerifica(writeFile(QStringLiteral("alterada.xml"), alterada.toUtf8())))
      << "the check must be able to fail";
}

TEST_F(ProcDFeTest, ProtocolFromSavedAnswers) {
  const QString nfe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<NFe "
                                     "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe") +
                      kChave + QStringLiteral("\" versao=\"4.00\"><ide/></infNFe></NFe>\r\n");
  const QString doc = writeFile(QStringLiteral("nfe.xml"), nfe.toUtf8());
  const QString recibo =
      QStringLiteral("<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><cStat>104</cStat>"
                     "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>%1</chNFe><nProt>143180000001234</nProt>"
                     "<cStat>100</cStat></infProt></protNFe></retConsReciNFe>");

  TProcDFe p(QStringLiteral("4.00"), kNsNFe, QStringLiteral("nfeProc"), QStringLiteral("NFe"));
  p.PathDFe = doc;
  p.PathRetConsReciDFe = writeFile(QStringLiteral("rec.xml"), recibo.arg(kChave).toUtf8());
  const QString proc = p.GerarXML();
  EXPECT_EQ(p.nProt, QStringLiteral("143180000001234"));
  EXPECT_TRUE(
      proc.contains(QLatin1String("<protNFe versao=\"4.00\"><infProt Id=\"ID143180000001234\"><tpAmb>2</tpAmb>")))
      << proc.toStdString();
  EXPECT_TRUE(proc.contains(QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe") +
                            kChave + QStringLiteral("\" versao=\"4.00\"><ide/></infNFe></NFe><protNFe")))
      << "only the element, without the declaration and the line breaks";

  TProcDFe outra(QStringLiteral("4.00"), kNsNFe, QStringLiteral("nfeProc"), QStringLiteral("NFe"));
  outra.PathDFe = doc;
  outra.PathRetConsReciDFe = writeFile(QStringLiteral("rec2.xml"), recibo.arg(QString(44, QLatin1Char('9'))).toUtf8());
  EXPECT_TRUE(outra.GerarXML().isEmpty()) << "the protocol of another key";

  TProcDFe cancelada(QStringLiteral("4.00"), kNsNFe, QStringLiteral("nfeProc"), QStringLiteral("NFe"));
  cancelada.PathDFe = doc;
  cancelada.PathRetConsSitDFe = writeFile(
      QStringLiteral("sit.xml"),
      QStringLiteral("<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>RS1</verAplic><cStat>101</cStat>"
                     "<xMotivo>Cancelamento homologado</xMotivo><chNFe>%1</chNFe><infProt><dhRecbto>2018-01-01T00:00:00"
                     "-03:00</dhRecbto><nProt>111</nProt></infProt><infCanc><dhRecbto>2018-02-02T00:00:00-03:00"
                     "</dhRecbto><nProt>222</nProt></infCanc></retConsSitNFe>")
          .arg(kChave)
          .toUtf8());
  const QString c = cancelada.GerarXML();
  EXPECT_TRUE(c.contains(QLatin1String("<infProt Id=\"ID222\"><tpAmb>2</tpAmb><verAplic>RS1</verAplic>")))
      << c.toStdString();
  EXPECT_TRUE(c.contains(QLatin1String("<dhRecbto>2018-02-02T00:00:00-03:00</dhRecbto><nProt>222</nProt>")));
  EXPECT_TRUE(c.contains(QLatin1String("<cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo><cMsg></cMsg>")));

  TProcDFe ambos(QStringLiteral("4.00"), kNsNFe, QStringLiteral("nfeProc"), QStringLiteral("NFe"));
  ambos.PathDFe = doc;
  ambos.PathRetConsReciDFe = p.PathRetConsReciDFe;
  ambos.PathRetConsSitDFe = cancelada.PathRetConsSitDFe;
  EXPECT_TRUE(ambos.GerarXML().isEmpty());

  TProcDFe textos(QStringLiteral("4.00"), kNsNFe, QStringLiteral("nfeProc"), QStringLiteral("NFe"));
  textos.PathDFe = path(QStringLiteral("nao-existe.xml"));
  textos.XML_DFe = nfe;
  textos.XML_prot = QStringLiteral("<protNFe/>");
  EXPECT_TRUE(textos.GerarXML().endsWith(QLatin1String("</NFe><protNFe/></nfeProc>")));

  TProcDFe semArquivo(QStringLiteral("4.00"), kNsNFe, QStringLiteral("nfeProc"), QStringLiteral("NFe"));
  semArquivo.PathDFe = path(QStringLiteral("nao-existe.xml"));
  EXPECT_EQ(mensagemDe([&] { semArquivo.GerarXML(); }), QStringLiteral("Arquivo não encontrado"));
  TProcDFe semChave(QStringLiteral("4.00"), kNsNFe, QStringLiteral("nfeProc"), QStringLiteral("NFe"));
  semChave.PathDFe = writeFile(QStringLiteral("semchave.xml"), "<NFe xmlns=\"x\"><infNFe/></NFe>");
  EXPECT_EQ(mensagemDe([&] { semChave.GerarXML(); }), QStringLiteral("Numero da chave da DFe:Nenhum valor informado"));
}

} // namespace
