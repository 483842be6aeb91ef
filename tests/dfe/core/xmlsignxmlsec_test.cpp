// The xmlsec back end checks signatures that the xmlsec1 command-line tool
// made, over every kind of node set a Reference can name: the signed part is
// exactly what the tool signed, no more and no less.
#include "dfe/core/vorudfessl.h"
#include "dfesslfixture.h"
#include "support/tempdir.h"

#include "qstringprint.h"

#include <QProcess>

#include <tuple>

using namespace dfe;
using fakes::TestPki;

namespace {

// A signature template for the tool: one Reference with its transforms, the
// SignedInfo canonicalised as `c14nSignedInfo` says.
QString modelo(const QString &uri, const QString &transformacoes, const QString &c14nSignedInfo) {
  return QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                        "<CanonicalizationMethod Algorithm=\"%3\"/>"
                        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
                        "<Reference URI=\"%1\"><Transforms>%2</Transforms>"
                        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue/>"
                        "</Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data><X509Certificate/>"
                        "</X509Data></KeyInfo></Signature>")
      .arg(uri, transformacoes, c14nSignedInfo);
}

const QString envelopada =
    QStringLiteral("<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>");
const QString inclusiva = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
const QString exclusiva = QStringLiteral("http://www.w3.org/2001/10/xml-exc-c14n#");

QString c14n(const QString &algoritmo) { return QStringLiteral("<Transform Algorithm=\"%1\"/>").arg(algoritmo); }

} // namespace

class XmlSecNodeSets : public TempDirTest {
protected:
  // The template signed by the xmlsec1 tool with the company certificate.
  QString assinadoPelaFerramenta(const QString &xml) {
    const QString entrada = writeFile(QStringLiteral("modelo.xml"), xml.toUtf8());
    const QString pfx = writeFile(QStringLiteral("empresa.p12"), TestPki::shared().companyPkcs12());
    const QString saida = path(QStringLiteral("assinado.xml"));
    QProcess p;
    p.start(QStringLiteral("xmlsec1"),
            {QStringLiteral("--sign"), QStringLiteral("--pkcs12"), pfx, QStringLiteral("--pwd"), QStringLiteral("1234"),
             QStringLiteral("--id-attr:Id"), QStringLiteral("infNFe"), QStringLiteral("--id-attr:Id"),
             QStringLiteral("infEvento"), QStringLiteral("--id-attr:Id"), QStringLiteral("inf"),
             QStringLiteral("--output"), saida, entrada});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
      ADD_FAILURE() << QByteArray(p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
      return QString();
    }
    return QString::fromUtf8(readFile(QStringLiteral("assinado.xml")));
  }
};

TEST_F(XmlSecNodeSets, SignaturesMadeByTheToolCoverWhatTheToolSigned) {
  struct Case {
    const char *nome;
    QString xml;                 // %1: the signature template
    QString infElement;          // the element the Signature follows
    QString dentro, trocaDentro; // a change to the signed part: refused
    QString fora, trocaFora;     // a change outside it: still verifies
  };
  const Case cases[] = {
      {"the NF-e shape: an element beside the signature, inherited prefix and xml:lang, inclusive C14N",
       QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:x=\"urn:x\" xml:lang=\"pt-BR\">"
                      "<infNFe Id=\"NFe1\"><a>1</a></infNFe><outro>fora</outro>%1</NFe>")
           .arg(modelo(QStringLiteral("#NFe1"), envelopada + c14n(inclusiva), inclusiva)),
       QStringLiteral("infNFe"), QStringLiteral("urn:x"), QStringLiteral("urn:y"), QStringLiteral(">fora<"),
       QStringLiteral(">FORA<")},
      {"the signature inside the signed element, exclusive C14N",
       QStringLiteral("<evento xmlns=\"urn:e\"><infEvento Id=\"E1\"><a>1</a><b>2</b>%1</infEvento>"
                      "<depois>x</depois></evento>")
           .arg(modelo(QStringLiteral("#E1"), envelopada + c14n(exclusiva), exclusiva)),
       QStringLiteral("b"), QStringLiteral("<a>1</a>"), QStringLiteral("<a>7</a>"), QStringLiteral("<depois>x"),
       QStringLiteral("<depois>y")},
      {"the whole document, comments left out",
       QStringLiteral("<consStatServ xmlns=\"urn:c\"><!--nota--><tpAmb>2</tpAmb>%1</consStatServ>")
           .arg(modelo(QString(), envelopada + c14n(inclusiva), inclusiva)),
       QString(), QStringLiteral("<tpAmb>2"), QStringLiteral("<tpAmb>1"), QStringLiteral("<!--nota-->"),
       QStringLiteral("<!--outra nota-->")},
      {"exclusive C14N with a PrefixList",
       QStringLiteral("<doc xmlns=\"urn:d\" xmlns:x=\"urn:x\" xmlns:z=\"urn:z\"><inf Id=\"I1\"><a>1</a></inf>%1</doc>")
           .arg(
               modelo(QStringLiteral("#I1"),
                      envelopada + QStringLiteral("<Transform Algorithm=\"%1\"><InclusiveNamespaces "
                                                  "xmlns=\"http://www.w3.org/2001/10/xml-exc-c14n#\" PrefixList=\"x\"/>"
                                                  "</Transform>")
                                       .arg(exclusiva),
                      exclusiva)),
       QStringLiteral("inf"), QStringLiteral("\"urn:x\""), QStringLiteral("\"urn:y\""), QStringLiteral("\"urn:z\""),
       QStringLiteral("\"urn:w\"")},
      {"an XPath filter leaving an element out",
       QStringLiteral("<doc xmlns=\"urn:d\"><inf Id=\"I1\"><a>1</a><b>2</b></inf>%1</doc>")
           .arg(modelo(QStringLiteral("#I1"),
                       QStringLiteral("<Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xpath-19991116\">"
                                      "<XPath>not(ancestor-or-self::*[local-name()='b'])</XPath></Transform>") +
                           c14n(exclusiva),
                       inclusiva)),
       QStringLiteral("inf"), QStringLiteral("<a>1"), QStringLiteral("<a>3"), QStringLiteral("<b>2"),
       QStringLiteral("<b>9")},
  };
  auto ssl = facadeComCertificado();
  ssl->SetSSLXmlSignLib(xsXmlSec);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.nome);
    const QString assinado = assinadoPelaFerramenta(c.xml);
    ASSERT_FALSE(assinado.isEmpty());
    QString msg;
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, c.infElement)) << msg.toStdString();
    for (const auto &[de, para, vale] :
         {std::tuple{c.dentro, c.trocaDentro, false}, std::tuple{c.fora, c.trocaFora, true}}) {
      ASSERT_EQ(assinado.count(de), 1) << de.toStdString();
      QString alterado = assinado;
      alterado.replace(de, para);
      msg.clear();
      EXPECT_EQ(ssl->VerificarAssinatura(alterado, msg, c.infElement), vale) << para.toStdString();
      if (!vale) {
        EXPECT_TRUE(msg.startsWith(QStringLiteral("DigestValue não confere"))) << msg.toStdString();
      }
    }
  }
}
