// Enveloped XML signatures made and checked by both signature back ends,
// checked again by the xmlsec1 command-line tool, and schema validation.
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/vorudfexslibxml2.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlseguro.h"
#include "dfesslfixture.h"
#include "support/tempdir.h"

#include "qstringprint.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

using namespace dfe;
using fakes::TestPki;

namespace {

const char *const kNFe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe35240112345678000195550010000000011000000010\" "
    "versao=\"4.00\"><ide><cUF>35</cUF><natOp>VENDA DE MERCADORIA</natOp></ide>"
    "<emit><CNPJ>12345678000195</CNPJ><xNome>EMPRESA TESTE LTDA</xNome></emit>"
    "<det nItem=\"1\"><prod><xProd>CAFÉ TORRADO</xProd><vProd>10.50</vProd></prod></det></infNFe></NFe>";

QString nfe() { return QString::fromUtf8(kNFe); }

int contar(const QString &texto, const QString &parte) { return int(texto.count(parte)); }

// Every NF-e and NFC-e kept in the tests, as other programs saved them:
// indented, some with CR LF, some carrying an old signature.
const char *const kAmostras[] = {"nfe_layout4.xml",
                                 "nfe_4.0.xml",
                                 "NFe.xml",
                                 "2017protocoled.xml",
                                 "2017nfe_antiga_v310.xml",
                                 "nfce.xml",
                                 "nfce_sem_qrcode.xml",
                                 "nfe_layout4_contingencia_sem_assinatura.xml"};

QByteArray amostra(const char *nome) {
  QFile f(testSourcePath(QStringLiteral("dfe/core/amostras/")) + QString::fromLatin1(nome));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Name and text of every element without element children, in document
// order, the Signature blocks left out: what a reader takes from the document.
void folhas(xmlNode *no, QStringList &saida) {
  for (; no; no = no->next) {
    if (no->type != XML_ELEMENT_NODE || xmlStrEqual(no->name, BAD_CAST "Signature")) continue;
    bool temFilho = false;
    for (xmlNode *c = no->children; c && !temFilho; c = c->next)
      temFilho = c->type == XML_ELEMENT_NODE;
    if (temFilho) {
      folhas(no->children, saida);
    } else {
      xmlChar *t = xmlNodeGetContent(no);
      saida << QString::fromUtf8(reinterpret_cast<const char *>(no->name)) + QLatin1Char('=') +
                   QString::fromUtf8(reinterpret_cast<const char *>(t));
      xmlFree(t);
    }
  }
}

QStringList folhas(const QByteArray &xml) {
  QStringList r;
  xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET);
  if (!doc) return {QStringLiteral("nao interpretado")};
  folhas(xmlDocGetRootElement(doc), r);
  xmlFreeDoc(doc);
  return r;
}

// What f writes on the standard error while it runs.
template <typename F> QByteArray saidaDeErro(F &&f) {
  std::fflush(stderr);
  char nome[] = "/tmp/tarvendo-stderr-XXXXXX";
  const int arquivo = mkstemp(nome);
  const int antes = dup(2);
  dup2(arquivo, 2);
  f();
  std::fflush(stderr);
  dup2(antes, 2);
  close(antes);
  QFile lido(QString::fromLatin1(nome));
  lido.open(QIODevice::ReadOnly);
  const QByteArray r = lido.readAll();
  close(arquivo);
  unlink(nome);
  return r;
}

} // namespace

class XmlSign : public TempDirTest, public ::testing::WithParamInterface<TSSLXmlSignLib> {
protected:
  std::unique_ptr<TDFeSSL> ssl = facadeComCertificado();
  void SetUp() override {
    TempDirTest::SetUp();
    ssl->SetSSLXmlSignLib(GetParam());
  }
  // Runs the xmlsec1 tool on a signed document; true when it reports OK.
  bool xmlsec1Confere(const QString &xml) {
    const QString arquivo = writeFile(QStringLiteral("assinado.xml"), xml.toUtf8());
    const QString ca = writeFile(QStringLiteral("ca.pem"), TestPki::shared().authorityPem());
    QProcess p;
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"),
                                        QStringLiteral("infNFe"), QStringLiteral("--trusted-pem"), ca, arquivo});
    if (!p.waitForFinished(20000)) return false;
    const QByteArray saida = p.readAllStandardOutput() + p.readAllStandardError();
    if (p.exitCode() != 0) std::cerr << saida.toStdString();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && saida.contains("OK");
  }
};

TEST_P(XmlSign, SignedNFeVerifiesHereAndWithTheXmlsecTool) {
  for (TSSLDgst d : {dgstSHA1, dgstSHA256}) {
    ssl->SSLDgst = d;
    const QString assinado = ssl->Assinar(nfe(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_FALSE(assinado.contains(QLatin1Char('\n')) || assinado.contains(QLatin1Char('\r')));
    EXPECT_TRUE(assinado.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe")));
    EXPECT_TRUE(
        assinado.contains(QStringLiteral("<Reference URI=\"#NFe35240112345678000195550010000000011000000010\">")));
    EXPECT_TRUE(assinado.endsWith(QStringLiteral("</Signature></NFe>"))) << "the Signature is the last child of NFe";
    const bool sha256 = d == dgstSHA256;
    EXPECT_EQ(assinado.contains(QStringLiteral("xmldsig-more#rsa-sha256")), sha256);
    EXPECT_EQ(assinado.contains(QStringLiteral("xmlenc#sha256")), sha256);
    EXPECT_EQ(assinado.contains(QStringLiteral("xmldsig#rsa-sha1")), !sha256);

    // The digest is that of the canonical infNFe, which carries the namespace of NFe.
    const QString infNFe =
        QStringLiteral("<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                       "Id=\"NFe35240112345678000195550010000000011000000010\" versao=\"4.00\">") +
        nfe().section(QStringLiteral("versao=\"4.00\">"), 1).section(QStringLiteral("</infNFe>"), 0, 0) +
        QStringLiteral("</infNFe>");
    const QByteArray esperado =
        QCryptographicHash::hash(infNFe.toUtf8(), sha256 ? QCryptographicHash::Sha256 : QCryptographicHash::Sha1)
            .toBase64();
    EXPECT_TRUE(assinado.contains(QStringLiteral("<DigestValue>%1</DigestValue>").arg(QString::fromLatin1(esperado))))
        << assinado.toStdString();
    EXPECT_TRUE(assinado.contains(QStringLiteral("<X509Certificate>") + ssl->DadosCertificado().DERBase64 +
                                  QStringLiteral("</X509Certificate>")));

    QString msg;
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << msg.toStdString();
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_FALSE(ssl->CertificadoLido()) << "the check unloads the certificate";
    EXPECT_TRUE(xmlsec1Confere(assinado)) << assinado.toStdString();
  }
}

TEST_P(XmlSign, AChangedCharacterFailsWithDigestValueNaoConfere) {
  const QString assinado = ssl->Assinar(nfe(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
  QString alterado = assinado;
  alterado.replace(QStringLiteral("10.50"), QStringLiteral("10.51"));
  QString msg;
  EXPECT_FALSE(ssl->VerificarAssinatura(alterado, msg, QStringLiteral("infNFe")));
  EXPECT_EQ(msg, QStringLiteral("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"));
  EXPECT_FALSE(xmlsec1Confere(alterado));

  // A changed signature value fails the RSA check with no message.
  const QRegularExpression valor(QStringLiteral("<SignatureValue>(.)"));
  const QString primeiro = valor.match(assinado).captured(1);
  QString outraAssinatura = assinado;
  outraAssinatura.replace(valor, QStringLiteral("<SignatureValue>") +
                                     (primeiro == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A")));
  EXPECT_FALSE(ssl->VerificarAssinatura(outraAssinatura, msg, QStringLiteral("infNFe")));
  EXPECT_TRUE(msg.isEmpty()) << msg.toStdString();
}

TEST_P(XmlSign, SigningAgainReplacesTheSignatureAndTheOtherBackEndAgrees) {
  const QString uma = ssl->Assinar(nfe(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
  const QString duas = ssl->Assinar(uma, QStringLiteral("NFe"), QStringLiteral("infNFe"));
  EXPECT_EQ(contar(duas, QStringLiteral("<Signature ")), 1);
  TDFeSSL outro;
  outro.SetSSLCryptLib(cryOpenSSL);
  outro.SetSSLXmlSignLib(GetParam() == xsLibXml2 ? xsXmlSec : xsLibXml2);
  QString msg;
  EXPECT_TRUE(outro.VerificarAssinatura(duas, msg, QStringLiteral("infNFe"))) << msg.toStdString();
}

TEST_P(XmlSign, DeclarationsAreKeptOrLeftOutAsGiven) {
  struct Case {
    QString entrada;
    QString inicio;
  };
  const QString corpo = nfe().section(QStringLiteral("?>"), 1);
  const Case cases[] = {
      {corpo, QStringLiteral("<NFe ")},
      {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + corpo, QStringLiteral("<NFe ")},
      {QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>") + corpo,
       QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><NFe ")},
  };
  for (const Case &c : cases) {
    const QString assinado = ssl->Assinar(c.entrada, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_TRUE(assinado.startsWith(c.inicio)) << assinado.left(80).toStdString();
    QString msg;
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << msg.toStdString();
  }
}

TEST_P(XmlSign, ElementWithoutIdIsSignedAsTheWholeDocument) {
  const QString xml = QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                     "<tpAmb>2</tpAmb><cUF>35</cUF></consStatServ>");
  const QString assinado = ssl->Assinar(xml, QStringLiteral("consStatServ"), QString());
  EXPECT_TRUE(assinado.contains(QStringLiteral("<Reference URI=\"\">")));
  QString msg;
  EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg)) << msg.toStdString();
  QString alterado = assinado;
  alterado.replace(QStringLiteral("<cUF>35"), QStringLiteral("<cUF>33"));
  EXPECT_FALSE(ssl->VerificarAssinatura(alterado, msg));
  EXPECT_TRUE(msg.startsWith(QStringLiteral("DigestValue não confere")));
}

TEST_P(XmlSign, SigningFailuresGiveTheirMessages) {
  EXPECT_EQ(mensagemDe([&] { ssl->Assinar(nfe(), QStringLiteral("NaoExiste"), QStringLiteral("infNFe")); }),
            QStringLiteral("Nenhum elemento encontrado"));
  EXPECT_TRUE(mensagemDe([&] {
                ssl->Assinar(QStringLiteral("<NFe><infNFe Id=\"a\"></NFe>"), QStringLiteral("NFe"),
                             QStringLiteral("infNFe"));
              }).startsWith(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ")));
  // libxml2's C14N refuses a relative namespace URI; its reason goes into the
  // message and nothing is printed.
  QString c14n;
  EXPECT_TRUE(saidaDeErro([&] {
                c14n = mensagemDe([&] {
                  ssl->Assinar(QStringLiteral("<NFe xmlns=\"nfe\"><infNFe Id=\"NFe1\"><a>1</a></infNFe></NFe>"),
                               QStringLiteral("NFe"), QStringLiteral("infNFe"));
                });
              }).isEmpty());
  EXPECT_TRUE(c14n.startsWith(GetParam() == xsLibXml2 ? QStringLiteral("Erro ao aplicar transformação C14N --> ")
                                                      : QStringLiteral("Erro ao assinar o XML com o XMLSec --> ")) &&
              c14n.contains(QStringLiteral("elative namespace")))
      << c14n.toStdString();
  for (TSSLDgst d : {dgstMD5, dgstSHA, dgstRMD160}) {
    ssl->SSLDgst = d;
    EXPECT_EQ(mensagemDe([&] { ssl->Assinar(nfe(), QStringLiteral("NFe"), QStringLiteral("infNFe")); }),
              QStringLiteral("Digest Algorithm, \"%1\" não suportado").arg(TSSLDgstToStr(d)));
  }
}

TEST_P(XmlSign, CheckingFailuresGiveTheirMessages) {
  const QString assinado = ssl->Assinar(nfe(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
  QString sha384 = assinado;
  sha384.replace(QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1"),
                 QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha384"));
  QString msg;
  EXPECT_EQ(mensagemDe([&] { ssl->VerificarAssinatura(sha384, msg, QStringLiteral("infNFe")); }),
            QStringLiteral("Digest Algorithm, \"rsa-sha384\" não suportado"));
  EXPECT_FALSE(ssl->VerificarAssinatura(nfe(), msg, QStringLiteral("infNFe")));
  EXPECT_EQ(msg, QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
  EXPECT_FALSE(ssl->VerificarAssinatura(QStringLiteral("<a>"), msg, QStringLiteral("infNFe")));
  EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"")));
}

TEST_P(XmlSign, RealDocumentsAsSavedAreSignedAndVerifiedByTheXmlsecTool) {
  for (const char *nome : kAmostras) {
    const QByteArray salvo = amostra(nome);
    ASSERT_FALSE(salvo.isEmpty()) << nome;
    for (TSSLDgst d : {dgstSHA1, dgstSHA256}) {
      ssl->SSLDgst = d;
      const QString assinado = ssl->Assinar(QString::fromUtf8(salvo), QStringLiteral("NFe"), QStringLiteral("infNFe"));
      EXPECT_FALSE(assinado.contains(QLatin1Char('\n')) || assinado.contains(QLatin1Char('\r'))) << nome;
      EXPECT_EQ(
          contar(assinado, QStringLiteral("<SignatureValue>")),
          1 + contar(QString::fromUtf8(salvo).section(QStringLiteral("</NFe>"), 1), QStringLiteral("<SignatureValue>")))
          << nome << ": the old signature of the NF-e is replaced";
      EXPECT_EQ(folhas(assinado.toUtf8()), folhas(salvo)) << nome << ": every value is sent as it was";
      QString msg;
      EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << nome << msg.toStdString();
      TDFeSSL outro;
      outro.SetSSLCryptLib(cryOpenSSL);
      outro.SetSSLXmlSignLib(GetParam() == xsLibXml2 ? xsXmlSec : xsLibXml2);
      EXPECT_TRUE(outro.VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << nome << msg.toStdString();
      EXPECT_TRUE(xmlsec1Confere(assinado)) << nome;
    }
  }
}

TEST_P(XmlSign, LineBreaksInsideValuesAreSignedAsTheyStand) {
  // Indented with CR LF, a line break inside a value and a value of blanks.
  QString xml = nfe();
  xml.replace(QStringLiteral("CAFÉ TORRADO"), QStringLiteral("CAFÉ\nTORRADO\r\n  500 G"));
  xml.replace(QStringLiteral("EMPRESA TESTE LTDA"), QStringLiteral("  "));
  xml.replace(QStringLiteral("><"), QStringLiteral(">\r\n    <"));
  for (TSSLDgst d : {dgstSHA1, dgstSHA256}) {
    ssl->SSLDgst = d;
    const QString assinado = ssl->Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_FALSE(assinado.contains(QLatin1Char('\n')) || assinado.contains(QLatin1Char('\r')));
    const QStringList valores = folhas(assinado.toUtf8());
    EXPECT_TRUE(valores.contains(QStringLiteral("xProd=CAFÉ\nTORRADO\n  500 G"))) << valores.join('|').toStdString();
    EXPECT_TRUE(valores.contains(QStringLiteral("xNome=  ")));
    EXPECT_TRUE(assinado.contains(QStringLiteral("</cUF><natOp>"))) << "formatting between elements is gone";
    QString msg;
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << msg.toStdString();
    EXPECT_TRUE(xmlsec1Confere(assinado)) << assinado.toStdString();
  }
}

TEST_P(XmlSign, NamespacesCommentsAndCDataCanonicaliseAsTheToolReadsThem) {
  // Unused prefixes above and inside the signed element, an inherited
  // xml:lang, a comment, a CDATA section and an attribute value with line
  // breaks, indented with CR LF.
  const QString xml =
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                     "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:x=\"urn:x\"%1>\r\n"
                     "  <infNFe Id=\"NFe35240112345678000195550010000000011000000010\" versao=\"4.00\">\r\n"
                     "    <!-- emitido\r\n em teste -->\r\n"
                     "    <ide y:a=\"um\r\ndois\" xmlns:y=\"urn:y\"><cUF>35</cUF></ide>\r\n"
                     "    <infAdic><infCpl><![CDATA[linha 1\r\nlinha 2]]></infCpl></infAdic>\r\n"
                     "  </infNFe>\r\n"
                     "</NFe>\r\n");
  for (const QString &lang : {QString(), QStringLiteral(" xml:lang=\"pt-BR\"")})
    for (TSSLC14NMode modo : {cmC14N_1_0, cmC14N_EXCLUSIVE}) {
      ssl->SSLC14NMode = modo;
      const QString assinado = ssl->Assinar(xml.arg(lang), QStringLiteral("NFe"), QStringLiteral("infNFe"));
      EXPECT_FALSE(assinado.contains(QLatin1Char('\n')) || assinado.contains(QLatin1Char('\r')));
      EXPECT_TRUE(folhas(assinado.toUtf8()).contains(QStringLiteral("infCpl=linha 1\nlinha 2")));
      QString msg;
      EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << msg.toStdString();
      EXPECT_TRUE(xmlsec1Confere(assinado)) << assinado.toStdString();
    }
}

// Signs with a digest and a signature value that do not belong to the document.
class AssinaturaTrocada : public TDFeSSLXmlSignLibXml2 {
public:
  using TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2;
  QString Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement, const QString &,
                  const QString &, const QString &IdSignature, const QString &IdAttr,
                  const QString &IdSignatureValue) override {
    Preparado p = PrepararAssinatura(ConteudoXML, docElement, infElement, IdSignature, IdAttr, IdSignatureValue);
    const QByteArray outro = QByteArrayLiteral("outro conteúdo");
    return ConcluirAssinatura(p, FpDFeSSL->CalcHash(outro, FpDFeSSL->SSLDgst, outBase64, false),
                              FpDFeSSL->CalcHash(outro, FpDFeSSL->SSLDgst, outBase64, true),
                              FpDFeSSL->DadosCertificado().DERBase64.toLatin1());
  }
};

TEST(XmlSignSelfCheck, ASignatureThatWouldNotVerifyIsAnError) {
  auto ssl = facadeComCertificado();
  AssinaturaTrocada errada(ssl.get());
  EXPECT_EQ(mensagemDe([&] {
              errada.Assinar(nfe(), QStringLiteral("NFe"), QStringLiteral("infNFe"), QString(), QString(), QString(),
                             QString(), QString());
            }),
            QStringLiteral("Erro: a assinatura gerada não confere com o certificado; o XML não foi assinado"));
}

// Lets a test see the tree the back end keeps for the text it signed.
class ArvoreExposta : public TDFeSSLXmlSignLibXml2 {
public:
  using TDFeSSLXmlSignLibXml2::ArvoreDoAssinado;
  using TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2;
};

// Every node of a tree, comments included, in canonical form.
QByteArray canonico(xmlDoc *doc) {
  xmlChar *saida = nullptr;
  const int n = doc ? xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 1, &saida) : -1;
  const QByteArray r = n < 0 ? QByteArray("falhou") : QByteArray(reinterpret_cast<const char *>(saida), n);
  xmlFree(saida);
  return r;
}

TEST(XmlSignKeptTree, TheKeptTreeIsTheReadingOfTheReturnedTextAndOfNothingElse) {
  auto ssl = facadeComCertificado();
  ArvoreExposta assinador(ssl.get());
  const QString semDeclaracao = nfe().mid(nfe().indexOf(QLatin1String("<NFe")));
  const QString entradas[] = {nfe(), semDeclaracao, QString::fromUtf8(amostra("NFe.xml")),
                              QString::fromUtf8(amostra("nfe_layout4.xml")),
                              QString::fromUtf8(amostra("2017protocoled.xml"))};
  QStringList assinados;
  for (const QString &entrada : entradas) {
    const QString assinado = assinador.Assinar(entrada, QStringLiteral("NFe"), QStringLiteral("infNFe"), QString(),
                                               QString(), QString(), QString(), QString());
    assinados << assinado;
    xmlDoc *guardado = assinador.ArvoreDoAssinado(assinado);
    ASSERT_NE(guardado, nullptr) << assinado.toStdString();
    QString erro;
    xmlDoc *lido = LerXmlSeguro(assinado.toUtf8(), "UTF-8", XML_PARSE_COMPACT, erro);
    EXPECT_EQ(canonico(guardado), canonico(lido)) << assinado.toStdString();
    xmlFreeDoc(lido);
    // A text that differs by one character, or by its declaration, has none.
    QString outro = assinado;
    const qsizetype v = outro.indexOf(QLatin1String("<SignatureValue>")) + 16;
    outro[v] = outro.at(v) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_EQ(assinador.ArvoreDoAssinado(outro), nullptr);
    EXPECT_EQ(assinador.ArvoreDoAssinado(assinado.startsWith(QLatin1String("<?xml"))
                                             ? assinado.mid(assinado.indexOf(QLatin1String("?>")) + 2)
                                             : QStringLiteral("<?xml version=\"1.0\"?>") + assinado),
              nullptr);
  }
  // Only the last few are kept; the newest are still there.
  EXPECT_EQ(assinador.ArvoreDoAssinado(assinados.first()), nullptr);
  EXPECT_NE(assinador.ArvoreDoAssinado(assinados.last()), nullptr);
}

class CanonicoExposto : public TDFeSSLXmlSignLibXml2 {
public:
  using TDFeSSLXmlSignLibXml2::CanonicoDireto;
};

struct Subconjunto {
  xmlNode *no, *excluido;
};

int dentroDoSubconjunto(void *dados, xmlNodePtr n, xmlNodePtr pai) {
  const auto *v = static_cast<const Subconjunto *>(dados);
  for (xmlNodePtr x = n->type == XML_NAMESPACE_DECL ? pai : n; x; x = x->parent) {
    if (x == v->excluido) return 0;
    if (x == v->no) return 1;
  }
  return 0;
}

QByteArray c14nDaLibXml2(xmlDoc *doc, xmlNode *no, xmlNode *excluido) {
  Subconjunto v{no, excluido};
  xmlOutputBufferPtr buf = xmlAllocOutputBuffer(nullptr);
  const int r = xmlC14NExecute(doc, &dentroDoSubconjunto, &v, XML_C14N_1_0, nullptr, 0, buf);
  const QByteArray saida = r < 0 ? QByteArray("recusado")
                                 : QByteArray(reinterpret_cast<const char *>(xmlOutputBufferGetContent(buf)),
                                              qsizetype(xmlOutputBufferGetSize(buf)));
  xmlOutputBufferClose(buf);
  return saida;
}

void elementos(xmlNode *no, std::vector<xmlNode *> &saida) {
  for (; no; no = no->next)
    if (no->type == XML_ELEMENT_NODE) {
      saida.push_back(no);
      elementos(no->children, saida);
    }
}

TEST(XmlSignCanonicalForm, TheDirectWalkWritesWhatLibxml2WritesOrLeavesItToLibxml2) {
  // Every element of each document, alone and with a child left out as the
  // enveloped signature is: the canonical form written straight from the
  // tree is byte for byte libxml2's; the shapes it does not take on are
  // handed back (and must not be taken on where listed).
  struct Case {
    QByteArray xml;
    bool todosDiretos;
  };
  const Case cases[] = {
      {QByteArray(kNFe), true},
      {amostra("NFe.xml"), true},
      {amostra("nfe_layout4.xml"), true},
      {amostra("2017protocoled.xml"), true},
      {amostra("nfce.xml"), true},
      {"<r xmlns=\"urn:a\" xmlns:b=\"urn:b\"><b:x b:z=\"1\" a=\"2\" xmlns:c=\"urn:c\" c:y=\"&lt;&quot;&#9;&#10;&#13;"
       "&amp;>'\" z=\"\" b=\"\xc3\xa9\">t&amp;&lt;&gt;&#13;\"'<![CDATA[c<d>\r]]><?pi  dados\r?><?vazio?><!--c-->"
       "<e xmlns=\"\"><f xmlns=\"urn:a\"/><g xmlns=\"\"/></e><b:g xmlns:b=\"urn:b\"/><b:h xmlns:b=\"urn:b2\" "
       "xmlns:a=\"urn:a\" xmlns=\"urn:z\"><i/></b:h></b:x><k c:q=\"1\" xmlns:c=\"urn:c\" b:q=\"2\" p=\"3\"/></r>",
       true},
      {"<r xmlns:x=\"urn:x\"><s xmlns=\"\"><t/></s><x:u xmlns:x=\"urn:y\"><v x:a=\"1\"/></x:u></r>", true},
      {"<r><muitos s=\"1\" r=\"2\" q=\"3\" p=\"4\" o=\"5\" n=\"6\" m=\"7\" l=\"8\" k=\"9\" j=\"10\" i=\"11\" "
       "h=\"12\" g=\"13\" f=\"14\" e=\"15\" d=\"16\" c=\"17\" b=\"18\" a=\"19\"/></r>",
       true},
      {"<r xml:lang=\"pt\"><s><t/></s></r>", false},
      {"<r xmlns:a=\"relativo\"><s/></r>", false},
  };
  for (const Case &c : cases) {
    QString erro;
    xmlDoc *doc = LerXmlSeguro(c.xml, "UTF-8", XML_PARSE_COMPACT, erro);
    ASSERT_NE(doc, nullptr) << erro.toStdString();
    std::vector<xmlNode *> todos;
    elementos(xmlDocGetRootElement(doc), todos);
    int diretos = 0, tentativas = 0;
    for (xmlNode *no : todos) {
      xmlNode *filho = no->children;
      while (filho && filho->type != XML_ELEMENT_NODE)
        filho = filho->next;
      for (xmlNode *excluido : {static_cast<xmlNode *>(nullptr), filho}) {
        ++tentativas;
        QByteArray direto;
        if (!CanonicoExposto::CanonicoDireto(no, excluido, direto)) continue;
        ++diretos;
        ASSERT_EQ(direto, c14nDaLibXml2(doc, no, excluido)) << c.xml.left(200).toStdString() << "\nno "
                                                            << reinterpret_cast<const char *>(no->name);
      }
    }
    if (c.todosDiretos)
      EXPECT_EQ(diretos, tentativas) << c.xml.left(200).toStdString();
    else
      EXPECT_LT(diretos, tentativas) << c.xml.left(200).toStdString();
    xmlFreeDoc(doc);
  }
}

TEST(XmlSignMutations, EverySignedResultVerifiesAndEveryOtherInputRaises) {
  // Seeded mutations of documents: signing either gives a text whose
  // signature checks, or raises; it never crashes nor hands back a signature
  // that would not verify.
  auto ssl = facadeComCertificado();
  const QByteArray sementes[] = {QByteArray(kNFe), amostra("NFe.xml"), amostra("nfce_sem_qrcode.xml")};
  const char *const pedacos[] = {"\r\n",
                                 "\n  ",
                                 " ",
                                 "\t",
                                 "<!--c\r\nd-->",
                                 "<![CDATA[a\nb]]>",
                                 "&amp;",
                                 "&#10;",
                                 "<",
                                 ">",
                                 "</",
                                 "/>",
                                 "\"",
                                 "'",
                                 "=",
                                 "<Signature>",
                                 "<x:a xmlns:x=\"urn:x\"/>",
                                 "<?p d?>",
                                 "<!DOCTYPE",
                                 "\xc3",
                                 "]]>",
                                 "<b>\n</b>"};
  std::mt19937 rng(20261217);
  QElapsedTimer relogio;
  relogio.start();
  int assinados = 0, casos = 0;
  for (; casos < 400 && relogio.elapsed() < 2000; ++casos) {
    ssl->SetSSLXmlSignLib(casos % 2 ? xsXmlSec : xsLibXml2);
    QByteArray x = sementes[rng() % std::size(sementes)];
    for (int passos = 1 + int(rng() % 3); passos > 0; --passos) {
      const int pos = int(rng() % (x.size() + 1));
      if (rng() % 3 == 0)
        x.remove(pos, int(rng() % 6));
      else
        x.insert(pos, pedacos[rng() % std::size(pedacos)]);
    }
    QString assinado;
    try {
      assinado = ssl->Assinar(QString::fromUtf8(x), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    } catch (const EVORuDFeException &) {
      continue;
    }
    ++assinados;
    QString msg;
    ASSERT_TRUE(ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << msg.toStdString() << "\n"
                                                                                   << x.toStdString();
    ASSERT_FALSE(assinado.contains(QLatin1Char('\n')) || assinado.contains(QLatin1Char('\r')))
        << x.toStdString() << "\n=>\n"
        << assinado.toStdString();
  }
  EXPECT_GT(assinados, 0);
  RecordProperty("signed", assinados);
  RecordProperty("inputs", casos);
}

TEST(XmlSignXmlSec, TheKeptKeyFollowsTheCertificate) {
  // The back end keeps its key between calls; another certificate brings its own.
  auto ssl = facadeComCertificado();
  ssl->SetSSLXmlSignLib(xsXmlSec);
  TestPki outra;
  for (const QByteArray &pfx : {TestPki::shared().companyPkcs12(), outra.companyPkcs12(), outra.companyPkcs12()}) {
    ssl->SetDadosPFX(pfx);
    ssl->SetSenha("1234");
    ssl->CarregarCertificado();
    const QString der = ssl->DadosCertificado().DERBase64;
    const QString assinado = ssl->Assinar(nfe(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_TRUE(assinado.contains(QStringLiteral("<X509Certificate>") + der + QStringLiteral("</X509Certificate>")));
    QString msg;
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << msg.toStdString();
  }
}

TEST_P(XmlSign, DocumentsFromOutsideCannotPullInFiles) {
  // Each case carries a marker that only a file read or an entity can bring in.
  writeFile(QStringLiteral("segredo.txt"), "MARCA-ARQUIVO");
  writeFile(QStringLiteral("padrao.dtd"), "<!ATTLIST infNFe marca CDATA \"MARCA-DTD\">");
  writeFile(QStringLiteral("parametro.ent"), "<!ENTITY y \"MARCA-PARAMETRO\">");
  const QString corpo = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" "
                                       "versao=\"4.00\"><a>%1</a></infNFe></NFe>");
  const struct {
    QString doctype;
    QString uso;
  } cases[] = {
      {QStringLiteral("<!DOCTYPE NFe [<!ENTITY x SYSTEM \"file://%1\">]>").arg(path(QStringLiteral("segredo.txt"))),
       QStringLiteral("&x;")},
      {QStringLiteral("<!DOCTYPE NFe SYSTEM \"file://%1\">").arg(path(QStringLiteral("padrao.dtd"))), QString()},
      {QStringLiteral("<!DOCTYPE NFe SYSTEM \"%1\">").arg(path(QStringLiteral("padrao.dtd"))), QString()},
      {QStringLiteral("<!DOCTYPE NFe [<!ENTITY % p SYSTEM \"file://%1\"> %p;]>")
           .arg(path(QStringLiteral("parametro.ent"))),
       QStringLiteral("&y;")},
      {QStringLiteral("<!DOCTYPE NFe [<!ENTITY z \"MARCA-INTERNA\">]>"), QStringLiteral("&z;")},
  };
  const QString xsd = writeFile(QStringLiteral("a.xsd"), "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                                         "<xs:element name=\"NFe\"/></xs:schema>");
  for (const auto &c : cases) {
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + c.doctype + corpo.arg(c.uso);
    QString assinado, msg;
    const QByteArray erros = saidaDeErro([&] {
      try {
        assinado = ssl->Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
      } catch (const EVORuDFeException &e) {
        EXPECT_EQ(e.message(), MsgXmlComDoctype()) << c.doctype.toStdString();
      }
      EXPECT_FALSE(ssl->VerificarAssinatura(xml, msg, QStringLiteral("infNFe")));
      EXPECT_EQ(msg, MsgXmlComDoctype());
      EXPECT_FALSE(ssl->Validar(xml, xsd, msg));
      EXPECT_EQ(msg, MsgXmlComDoctype());
      TVORuXmlDocument documento;
      try {
        documento.LoadFromXml(xml);
        ADD_FAILURE() << "the document layer read " << c.doctype.toStdString();
      } catch (const EVORuXmlException &e) {
        EXPECT_EQ(e.message(), MsgXmlComDoctype());
      }
    });
    EXPECT_TRUE(assinado.isEmpty()) << assinado.toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.toStdString();
  }
}

TEST_P(XmlSign, TextThatWasNotValidUtf8IsRefused) {
  const QString xml = QString::fromUtf8(QByteArray(kNFe).replace("CAFÉ", "CAF\xC3\x28"));
  const QString esperado = QStringLiteral("XML com caracteres inválidos: o conteúdo não é UTF-8 válido (posição %1)")
                               .arg(xml.indexOf(QChar(0xFFFD)) + 1);
  EXPECT_EQ(mensagemDe([&] { ssl->Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe")); }), esperado);
  QString sozinho = nfe();
  sozinho.replace(QStringLiteral("CAFÉ"), QStringLiteral("CAF") + QChar(0xD800));
  EXPECT_TRUE(mensagemDe([&] {
                ssl->Assinar(sozinho, QStringLiteral("NFe"), QStringLiteral("infNFe"));
              }).startsWith(QStringLiteral("XML com caracteres inválidos")));
  QString msg;
  EXPECT_FALSE(ssl->VerificarAssinatura(xml, msg, QStringLiteral("infNFe")));
  EXPECT_EQ(msg, esperado);
}

TEST(XmlSignUnicode, EveryUnsoundCharacterIsFoundWhereverItStands) {
  // The text is looked at in blocks: what sits at a block's edge, or a pair
  // split across two blocks, counts as it does anywhere else.
  const QChar alto(char16_t(0xD83D)), baixo(char16_t(0xDE00));
  for (const qsizetype pos : {qsizetype(0), qsizetype(62), qsizetype(63), qsizetype(64), qsizetype(127),
                              qsizetype(128), qsizetype(250), qsizetype(298)}) {
    const QString base(300, QLatin1Char('a'));
    const auto com = [&](const QString &parte) { return QString(base).insert(pos, parte); };
    const QString erro = QStringLiteral("XML com caracteres inválidos: o conteúdo não é UTF-8 válido (posição %1)")
                             .arg(pos + 1);
    EXPECT_EQ(TDFeSSLXmlSignLibXml2::VerificarTextoUnicode(com(QChar(0xFFFD))), erro) << pos;
    EXPECT_EQ(TDFeSSLXmlSignLibXml2::VerificarTextoUnicode(com(alto)), erro) << pos;
    EXPECT_EQ(TDFeSSLXmlSignLibXml2::VerificarTextoUnicode(com(baixo)), erro) << pos;
    EXPECT_EQ(TDFeSSLXmlSignLibXml2::VerificarTextoUnicode(com(QString(baixo) + alto)), erro) << pos;
    EXPECT_TRUE(TDFeSSLXmlSignLibXml2::VerificarTextoUnicode(com(QString(alto) + baixo)).isEmpty()) << pos;
  }
  EXPECT_TRUE(TDFeSSLXmlSignLibXml2::VerificarTextoUnicode(QString()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BackEnds, XmlSign, ::testing::Values(xsLibXml2, xsXmlSec),
                         [](const auto &info) { return info.param == xsLibXml2 ? "LibXml2" : "XmlSec"; });

TEST(XmlSignFacade, HookNeutralBackEndAndTemplate) {
  auto ssl = facadeComCertificado();
  EXPECT_EQ(mensagemDe([&] { ssl->Assinar(nfe(), QStringLiteral("NFe"), QStringLiteral("infNFe")); }),
            QStringLiteral("TDFeSSLXmlSignClass.Assinar, não implementado"));
  QString msg;
  EXPECT_EQ(mensagemDe([&] { ssl->VerificarAssinatura(nfe(), msg); }),
            QStringLiteral("\"ValidarAssinatura\" não suportado em: TDFeSSLXmlSignClass"));

  ssl->AntesDeAssinar = [](QString &xml, const QString &doc, const QString &inf, const QString &, const QString &,
                           const QString &) { xml = QStringLiteral("<assinado por=\"%1/%2\"/>").arg(doc, inf); };
  EXPECT_EQ(ssl->Assinar(nfe(), QStringLiteral("NFe"), QStringLiteral("infNFe")),
            QStringLiteral("<assinado por=\"NFe/infNFe\"/>"));

  const QString modelo = GerarModeloAssinatura(QStringLiteral("ID1"), false, QStringLiteral(" Id=\"S\""),
                                               cmC14N_EXCLUSIVE, QStringLiteral(" Id=\"V\""), dgstSHA512);
  EXPECT_TRUE(modelo.startsWith(QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S\">")));
  EXPECT_TRUE(modelo.contains(
      QStringLiteral("<CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\" />")));
  EXPECT_TRUE(modelo.contains(QStringLiteral("xmldsig-more#rsa-sha512\" />")));
  EXPECT_TRUE(modelo.contains(QStringLiteral("<SignatureValue Id=\"V\"></SignatureValue><KeyInfo></KeyInfo>")));
  EXPECT_EQ(ExtrairURI(nfe(), QStringLiteral("infNFe")),
            QStringLiteral("NFe35240112345678000195550010000000011000000010"));
  EXPECT_EQ(ExtrairURI(QStringLiteral("<a><b/></a>"), QStringLiteral("a")), QString());
  EXPECT_EQ(mensagemDe([&] { ExtrairURI(QStringLiteral("<a Id=x>"), QStringLiteral("a")); }),
            QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
}

class XmlSchema : public TempDirTest {
protected:
  std::unique_ptr<TDFeSSL> ssl = std::make_unique<TDFeSSL>();
  QString xsd;
  void SetUp() override {
    TempDirTest::SetUp();
    ssl->SetSSLXmlSignLib(xsLibXml2);
    xsd = writeFile(QStringLiteral("pedido.xsd"),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns=\"urn:teste\" "
                    "targetNamespace=\"urn:teste\" elementFormDefault=\"qualified\">"
                    "<xs:include schemaLocation=\"tipos.xsd\"/>"
                    "<xs:element name=\"pedido\"><xs:complexType><xs:sequence>"
                    "<xs:element name=\"numero\" type=\"TNumero\"/><xs:element name=\"cliente\" type=\"xs:string\"/>"
                    "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    writeFile(QStringLiteral("tipos.xsd"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:teste\">"
              "<xs:simpleType name=\"TNumero\"><xs:restriction base=\"xs:string\">"
              "<xs:pattern value=\"[0-9]{1,9}\"/></xs:restriction></xs:simpleType></xs:schema>");
  }
};

TEST_F(XmlSchema, DocumentsAreCheckedAgainstTheSchemaWithReadableMessages) {
  struct Case {
    const char *xml;
    bool valido;
    const char *trecho;
  };
  const Case cases[] = {
      {"<pedido xmlns=\"urn:teste\"><numero>123</numero><cliente>Ana</cliente></pedido>", true, ""},
      {"<pedido xmlns=\"urn:teste\"><numero>12a</numero><cliente>Ana</cliente></pedido>", false,
       "'12a' is not accepted by the pattern"},
      {"<pedido xmlns=\"urn:teste\"><cliente>Ana</cliente></pedido>", false, "This element is not expected"},
      {"<pedido xmlns=\"urn:teste\"><numero>1</numero>", false,
       "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> "},
  };
  for (const Case &c : cases) {
    QString msg = QStringLiteral("lixo anterior");
    EXPECT_EQ(ssl->Validar(QString::fromUtf8(c.xml), xsd, msg), c.valido) << c.xml;
    if (c.valido) {
      EXPECT_TRUE(msg.isEmpty());
    } else {
      EXPECT_TRUE(msg.contains(QString::fromUtf8(c.trecho))) << msg.toStdString();
    }
  }
  QString msg;
  ssl->Validar(QString::fromUtf8(cases[1].xml), xsd, msg);
  EXPECT_TRUE(msg.startsWith(QStringLiteral(" --> 1839 - Element '{urn:teste}numero'"))) << msg.toStdString();
}

TEST_F(XmlSchema, SchemaProblemsGiveTheirMessages) {
  QString msg;
  EXPECT_EQ(mensagemDe([&] { ssl->Validar(QStringLiteral("<a/>"), QString(), msg); }),
            QStringLiteral("Arquivo de Schema não especificado"));
  EXPECT_EQ(mensagemDe([&] { ssl->Validar(QStringLiteral("<a/>"), path(QStringLiteral("falta.xsd")), msg); }),
            QStringLiteral("Arquivo \n%1\nNão encontrado").arg(path(QStringLiteral("falta.xsd"))));
  const QString naoXsd = writeFile(QStringLiteral("nao.xsd"), "<html><body>nada</body></html>");
  EXPECT_FALSE(ssl->Validar(QStringLiteral("<a/>"), naoXsd, msg));
  EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro: Schema inválido"))) << msg.toStdString();
  TDFeSSL neutro;
  EXPECT_EQ(mensagemDe([&] { neutro.Validar(QStringLiteral("<a/>"), xsd, msg); }),
            QStringLiteral("\"Validar\" não suportado em: TDFeSSLXmlSignClass"));
}

TEST_F(XmlSchema, EachTextIsJudgedOnItsOwnContentRightAfterSigning) {
  // The texts just signed are validated from the tree kept when signing;
  // one changed afterwards is read anew and judged on what it says.
  const QString comAssinatura = writeFile(
      QStringLiteral("assinado.xsd"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns=\"urn:teste\" "
      "targetNamespace=\"urn:teste\" elementFormDefault=\"qualified\">"
      "<xs:include schemaLocation=\"tipos.xsd\"/>"
      "<xs:element name=\"pedido\"><xs:complexType><xs:sequence>"
      "<xs:element name=\"numero\" type=\"TNumero\"/><xs:element name=\"cliente\" type=\"xs:string\"/>"
      "<xs:any namespace=\"##other\" processContents=\"skip\" minOccurs=\"0\"/>"
      "</xs:sequence><xs:attribute name=\"Id\" type=\"xs:ID\"/></xs:complexType></xs:element></xs:schema>");
  auto assinante = facadeComCertificado();
  assinante->SetSSLXmlSignLib(xsLibXml2);
  const auto assinar = [&](const char *numero) {
    return assinante->Assinar(QStringLiteral("<pedido xmlns=\"urn:teste\" Id=\"P1\"><numero>%1</numero>"
                                             "<cliente>Ana</cliente></pedido>")
                                  .arg(QLatin1String(numero)),
                              QStringLiteral("pedido"), QStringLiteral("pedido"));
  };
  const QString bom = assinar("123"), ruim = assinar("12a");
  QString corrigido = ruim, estragado = bom;
  corrigido.replace(QStringLiteral(">12a<"), QStringLiteral(">123<"));
  estragado.replace(QStringLiteral(">123<"), QStringLiteral(">12a<"));
  struct Case {
    QString xml;
    bool valido;
  };
  const Case cases[] = {{bom, true}, {ruim, false}, {estragado, false}, {corrigido, true}, {bom, true}};
  for (const Case &c : cases) {
    QString msg;
    EXPECT_EQ(assinante->Validar(c.xml, comAssinatura, msg), c.valido) << c.xml.toStdString() << msg.toStdString();
    EXPECT_EQ(msg.contains(QStringLiteral("'12a' is not accepted by the pattern")), !c.valido) << msg.toStdString();
  }
}
