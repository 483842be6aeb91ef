#include "dfe/core/pcnsignature.h"
#include "dfe/core/vorusignature.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlreader.h"
#include "dfe/core/voruxmltexto.h"
#include "dfe/core/voruxmlwriter.h"

#include "qstringprint.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dfe;

namespace {

const char *const kSkeleton =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"%1><SignedInfo>"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
    "<Reference URI=\"%2\"><Transforms>"
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
    "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
    "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
    "<DigestValue>%3</DigestValue></Reference></SignedInfo>"
    "<SignatureValue%4>%5</SignatureValue>"
    "<KeyInfo><X509Data><X509Certificate>%6</X509Certificate></X509Data></KeyInfo></Signature>";

TSignature sample() {
  TSignature s;
  s.URI = QStringLiteral("#NFe35240512345678000195550010000012341000012345");
  s.DigestValue = QStringLiteral("dGVzdGUgZGlnZXN0");
  s.SignatureValue = QStringLiteral("c2lnbmF0dXJl+/=");
  s.X509Certificate = QStringLiteral("Q0VSVElGSUNBRE8=");
  return s;
}

class TTestWriter : public TVORuXmlWriter {
public:
  bool GerarXml() override { return true; }

protected:
  std::unique_ptr<TVORuXmlWriterOptions> CreateOptions() override { return std::make_unique<TVORuXmlWriterOptions>(); }
};

} // namespace

TEST(Signature, TextOfTheNewerBlock) {
  TSignature empty;
  EXPECT_EQ(empty.GerarXML(),
            QString::fromLatin1(kSkeleton).arg(QString(), QString(), QString(), QString(), QString(), QString()));

  TSignature s = sample();
  s.IdSignature = QStringLiteral(" Id=\"Ass1\"");
  s.IdSignatureValue = QStringLiteral(" Id=\"Val1\"");
  EXPECT_EQ(s.GerarXML(), QString::fromLatin1(kSkeleton).arg(s.IdSignature, s.URI, s.DigestValue, s.IdSignatureValue,
                                                             s.SignatureValue, s.X509Certificate));

  // Values are data: markup in them cannot leave their element.
  TSignature hostile;
  hostile.DigestValue = QStringLiteral("</DigestValue><x>");
  hostile.URI = QStringLiteral("#a\"b");
  TVORuXmlDocument doc;
  doc.LoadFromXml(hostile.GerarXML());
  TSignature back;
  LerSignature(doc.Root(), back);
  EXPECT_EQ(back.DigestValue, hostile.DigestValue);
  EXPECT_EQ(back.URI, hostile.URI);

  TSignature copy;
  copy.Assign(s);
  EXPECT_EQ(copy.GerarXML(), s.GerarXML());
  copy.Clear();
  EXPECT_EQ(copy.GerarXML(), empty.GerarXML());
}

TEST(Signature, ReadsPrefixedAndPlainBlocksAlike) {
  const TSignature s = sample();
  QString prefixed = s.GerarXML();
  prefixed.replace(QStringLiteral("<Signature xmlns="), QStringLiteral("<ds:Signature xmlns:ds="));
  prefixed.replace(QRegularExpression(QStringLiteral("<(/?)(?!ds:)([A-Za-z])")), QStringLiteral("<\\1ds:\\2"));
  for (const QString &xml : {s.GerarXML(), prefixed}) {
    TVORuXmlDocument doc;
    doc.LoadFromXml(xml);
    TSignature read;
    read.IdSignature = QStringLiteral("kept");
    LerSignature(doc.Root(), read);
    EXPECT_EQ(read.URI, s.URI) << xml.toStdString();
    EXPECT_EQ(read.DigestValue, s.DigestValue);
    EXPECT_EQ(read.SignatureValue, s.SignatureValue);
    EXPECT_EQ(read.X509Certificate, s.X509Certificate);
    EXPECT_EQ(read.IdSignature, QStringLiteral("kept"));
  }
  TSignature untouched = s;
  LerSignature(nullptr, untouched);
  EXPECT_EQ(untouched.DigestValue, s.DigestValue);
}

TEST(Signature, TreeWriterOlderGeneratorAndTextAgree) {
  const TSignature s = sample();
  TTestWriter w;
  w.PrefixoPadrao = QStringLiteral("ns2"); // does not apply to the block
  w.Document()->SetRoot(w.GerarSignature(s));
  const QByteArray tree = w.Document()->Xml();

  pcn::TSignature older;
  older.URI = s.URI;
  older.DigestValue = s.DigestValue;
  older.SignatureValue = s.SignatureValue;
  older.X509Certificate = s.X509Certificate;
  EXPECT_TRUE(older.GerarXML());

  // The three forms parse to the same serialisation.
  for (const QString &text : {s.GerarXML(), older.Gerador.ArquivoFormatoXML}) {
    TVORuXmlDocument doc;
    doc.SetSaveOptions(TSaveOptions(soNoDecl) | soNoEmptyTags);
    doc.LoadFromXml(text);
    EXPECT_EQ(doc.Xml(), tree) << text.toStdString();
  }
  EXPECT_TRUE(tree.startsWith("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"));
}

TEST(Signature, OlderBlockIndentsAndReportsLongCertificates) {
  pcn::TSignature older;
  older.URI = QStringLiteral("#ID1");
  older.Gerador.Opcoes.IdentarXML = true;
  older.Gerador.Opcoes.TamanhoIdentacao = 1;
  older.GerarXML();
  const QStringList lines = older.Gerador.ArquivoFormatoXML.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  QStringList indents;
  for (const QString &line : lines)
    indents << QString::number(line.size() - line.trimmed().size()) +
                   line.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('>'), 0, 0);
  EXPECT_EQ(
      indents.join(QLatin1Char(',')),
      QStringLiteral("0<Signature,1<SignedInfo,2<CanonicalizationMethod,2<SignatureMethod,2<Reference,3<Transforms,"
                     "4<Transform,4<Transform,3</Transforms,3<DigestMethod,4<DigestValue,2</Reference,1</SignedInfo,"
                     "1<SignatureValue,1<KeyInfo,2<X509Data,3<X509Certificate,2</X509Data,1</KeyInfo,0</Signature"));

  pcn::TSignature big;
  big.X509Certificate = QString(1000, QLatin1Char('A'));
  EXPECT_FALSE(big.GerarXML());
  ASSERT_EQ(big.Gerador.ListaDeAlertas.size(), 1);
  EXPECT_TRUE(big.Gerador.ListaDeAlertas.first().contains(
      QStringLiteral("XS21/X509Certificate(X509 Certificate) - Tamanho maior")));
}

TEST(XmlTextHelpers, Table) {
  struct Row {
    const char *name;
    QString (*helper)(const QString &);
    QString input;
    QString expected;
  };
  const Row rows[] = {
      {"tighten", RetirarEspacosEntreTags, QStringLiteral("<a>\r\n   <b>1</b>\r\n</a>"),
       QStringLiteral("<a><b>1</b></a>")},
      {"tighten empty", RetirarEspacosEntreTags, QString(), QString()},
      {"tighten keeps inner blanks", RetirarEspacosEntreTags, QStringLiteral("<a>x  y</a>  \n  <b/>"),
       QStringLiteral("<a>x  y</a><b/>")},
      {"escape", EscaparTagsXml, QStringLiteral("<a x=\"1\">A &amp; B</a>"),
       QStringLiteral("&lt;a x=\"1\"&gt;A &amp;amp; B&lt;/a&gt;")},
      {"unescape", DesescaparTagsXml, QStringLiteral("&lt;a x=&quot;1&quot;&gt;A &amp; B&lt;/a&gt;"),
       QStringLiteral("<a x=\"1\">A &amp; B</a>")},
      {"cdata", EnvolverEmCDATA, QStringLiteral("<a/>"), QStringLiteral("<![CDATA[<a/>]]>")},
      {"no cdata", RetirarCDATA, QStringLiteral("x<![CDATA[<a/>]]>y<![CDATA[z]]>"), QStringLiteral("x<a/>yz")},
      {"prefixes", RetirarPrefixosPadrao,
       QStringLiteral("<ns2:retorno xmlns:ns2=\"u\"><ns2:cod>1</ns2:cod></ns2:retorno>"),
       QStringLiteral("<retorno xmlns:ns2=\"u\"><cod>1</cod></retorno>")},
      {"prefixes of services", RetirarPrefixosPadrao, QStringLiteral("<nfse:a><tc:b/><s01:c/></nfse:a>"),
       QStringLiteral("<a><b/><c/></a>")},
      {"clean formatting", LimparFormatacaoXml, QStringLiteral("a<br>b\r\n"), QStringLiteral("a;b")},
      {"clean formatting entities", LimparFormatacaoXml, QStringLiteral("a&#xD;<br >b</br>\tc&#13;&amp;lt;"),
       QStringLiteral("a;b;c")},
  };
  for (const auto &r : rows)
    EXPECT_EQ(r.helper(r.input), r.expected) << r.name;
  EXPECT_EQ(RetirarPrefixos(QStringLiteral("<p:a></p:a>"), {QStringLiteral("p:")}), QStringLiteral("<a></a>"));
  EXPECT_EQ(RetirarPrefixos(QString(), {QStringLiteral("p:")}), QString());
  // An escaped document comes back whole.
  const QString doc = QStringLiteral("<a t=\"x\">R &amp; S &lt; T</a>");
  TVORuXmlDocument outer;
  outer.LoadFromXml(QStringLiteral("<env>") + EscaparTagsXml(doc) + QStringLiteral("</env>"));
  EXPECT_EQ(outer.Root()->Content(), doc);
}
