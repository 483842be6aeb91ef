#include "dfe/core/voruxmldocument.h"

#include "qstringprint.h"
#include "support/tempdir.h"

#include <QBuffer>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

using namespace dfe;

namespace {

// A document set up the way the writers use it: no declaration, no indentation.
std::unique_ptr<TVORuXmlDocument> writerDoc(const QString &root) {
  auto doc = std::make_unique<TVORuXmlDocument>(root);
  doc->SetSaveOptions(TSaveOptions(soNoDecl) | soNoEmptyTags);
  return doc;
}

QString messageOf(const std::function<void()> &f) {
  try {
    f();
  } catch (const Exception &e) {
    return e.message();
  }
  return QStringLiteral("<no exception>");
}

} // namespace

TEST(VORuXmlDocument, SerialisesWithAndWithoutDeclaration) {
  TVORuXmlDocument doc(QStringLiteral("a"));
  doc.Root()->AddChild(QStringLiteral("b"));
  EXPECT_EQ(doc.Xml(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b/>\n</a>\n"));

  auto w = writerDoc(QStringLiteral("a"));
  w->Root()->AddChild(QStringLiteral("b"));
  EXPECT_EQ(w->Xml(), QByteArray("<a><b></b></a>\n"));

  TVORuXmlDocument empty;
  EXPECT_EQ(empty.Root(), nullptr);
  EXPECT_EQ(empty.Xml(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
}

TEST(VORuXmlDocument, EscapesTextAndAttributesAndKeepsNonAscii) {
  struct Case {
    QString text;
    QByteArray element;
  };
  const Case cases[] = {
      {QStringLiteral("a<b"), "<x>a&lt;b</x>"},
      {QStringLiteral("A & B"), "<x>A &amp; B</x>"},
      {QStringLiteral("x>y"), "<x>x&gt;y</x>"},
      {QStringLiteral("\"q\" 'a'"), "<x>\"q\" 'a'</x>"},
      {QStringLiteral("São João çã"), "<x>S\xC3\xA3o Jo\xC3\xA3o \xC3\xA7\xC3\xA3</x>"},
      {QStringLiteral("&amp;"), "<x>&amp;amp;</x>"},
      {QString(), "<x></x>"},
  };
  for (const auto &c : cases) {
    auto doc = writerDoc(QStringLiteral("x"));
    doc->Root()->SetContent(c.text);
    EXPECT_EQ(doc->Xml(), c.element + "\n") << c.text.toStdString();
    EXPECT_EQ(doc->Root()->Content(), c.text);

    auto attr = writerDoc(QStringLiteral("x"));
    attr->Root()->SetAttribute(QStringLiteral("v"), c.text);
    TVORuXmlDocument back;
    back.LoadFromXml(attr->Xml());
    EXPECT_EQ(back.Root()->Attributes()[QStringLiteral("v")]->Content(), c.text);
  }
  auto quoted = writerDoc(QStringLiteral("x"));
  quoted->Root()->SetAttribute(QStringLiteral("v"), QStringLiteral("a\"<&>"));
  EXPECT_EQ(quoted->Xml(), QByteArray("<x v=\"a&quot;&lt;&amp;&gt;\"></x>\n"));
  quoted->Root()->Attributes()[QStringLiteral("v")]->SetContent(QStringLiteral("&lt;"));
  EXPECT_EQ(quoted->Root()->Attributes()[QStringLiteral("v")]->Content(), QStringLiteral("&lt;"));
}

// The writers' form is written in one pass; every kind of node and every
// escape gives the text libxml2 itself gives for the same tree, and forms or
// nodes that pass are left to libxml2.
TEST(VORuXmlDocument, WritersFormIsLibXml2sText) {
  const auto libxml2 = [](const TVORuXmlDocument &d) {
    xmlBufferPtr buf = xmlBufferCreate();
    xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(buf, "UTF-8", int(d.SaveOptions().toInt()));
    xmlSaveDoc(ctxt, d.xmlDoc());
    xmlSaveClose(ctxt);
    QByteArray b(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    return b;
  };
  const QByteArray texto = QByteArray("<r xmlns=\"urn:a\" xmlns:p=\"urn:p\" xmlns:xml=\"http://www.w3.org/XML/1998/namespace\">"
                                      "<p:e a=\"1\" p:b=\"x&#10;&#13;&#9;&quot;&lt;&gt;&amp;'\xc3\xa7\">"
                                      "t&amp;&lt;&gt;&#13;\n\xc3\xa7\xe2\x82\xac\"'</p:e>"
                                      "<v/><w></w><c><![CDATA[<b>]]></c><c2><![CDATA[]]></c2></r>");
  for (const TSaveOptions opcoes : {TSaveOptions(soNoDecl) | soNoEmptyTags, TSaveOptions(soNoDecl),
                                    TSaveOptions(soNoDecl) | soFormat, TSaveOptions(soAsXml)}) {
    TVORuXmlDocument d;
    d.LoadFromXml(texto);
    d.SetSaveOptions(opcoes);
    d.Root()->AddTextChild("n", "12", 2);
    d.Root()->AddChild(QStringLiteral("ns2:q"))->SetAttribute(QStringLiteral("k"), QStringLiteral("é\t"));
    EXPECT_EQ(d.Xml(), libxml2(d)) << opcoes.toInt();
  }
  // Kinds left to libxml2: a comment, a CDATA section holding its end mark,
  // an entity reference in an attribute, a DTD.
  for (const char *outro : {"<r><!--c--></r>", "<r><?pi x?></r>"}) {
    TVORuXmlDocument d;
    d.LoadFromXml(QByteArray(outro));
    d.SetSaveOptions(TSaveOptions(soNoDecl) | soNoEmptyTags);
    EXPECT_EQ(d.Xml(), libxml2(d)) << outro;
  }
  auto d = writerDoc(QStringLiteral("r"));
  d->Root()->AppendChild(d->CreateCDATA(QStringLiteral("a]]>b")));
  xmlSetProp(d->Root()->xmlNode(), BAD_CAST "k", BAD_CAST "v");
  xmlAddChild(reinterpret_cast<xmlNodePtr>(d->Root()->xmlNode()->properties), xmlNewReference(d->xmlDoc(), BAD_CAST "&amp;"));
  EXPECT_EQ(d->Xml(), libxml2(*d));
  auto comDtd = writerDoc(QStringLiteral("r"));
  xmlCreateIntSubset(comDtd->xmlDoc(), BAD_CAST "r", nullptr, nullptr);
  EXPECT_EQ(comDtd->Xml(), libxml2(*comDtd));
}

TEST(VORuXmlDocument, ContentAppendsAndCDataTakesOnlyTheMarkedSection) {
  struct Case {
    QStringList writes;
    QByteArray xml;
    int cdataSections;
  };
  const Case cases[] = {
      {{QStringLiteral("abc"), QStringLiteral("def")}, "<x>abcdef</x>", 0},
      {{QStringLiteral("x<![CDATA[<b>y</b>]]>z")}, "<x><![CDATA[<b>y</b>]]></x>", 1},
      {{QStringLiteral("<![CDATA[abc")}, "<x><![CDATA[]]></x>", 1},
  };
  for (const auto &c : cases) {
    auto doc = writerDoc(QStringLiteral("x"));
    for (const auto &w : c.writes)
      doc->Root()->SetContent(w);
    EXPECT_EQ(doc->Xml(), c.xml + "\n");
    EXPECT_EQ(doc->Root()->Childrens().Count(), c.cdataSections);
    if (c.cdataSections) {
      EXPECT_EQ(doc->Root()->Childrens().Items(0)->NodeType(), ntCData);
    }
  }
}

TEST(VORuXmlDocument, ParsedTreeHasAWrapperForEveryNode) {
  TVORuXmlDocument doc;
  doc.LoadFromXml(QByteArray("<a>x<b/><!--c--><![CDATA[d]]></a>"));
  auto &kids = doc.Root()->Childrens();
  ASSERT_EQ(kids.Count(), 4);
  EXPECT_EQ(kids.Items(0)->Name(), QStringLiteral("text"));
  EXPECT_EQ(kids.Items(0)->NodeType(), ntText);
  EXPECT_EQ(kids.Items(1)->Name(), QStringLiteral("b"));
  EXPECT_EQ(kids.Items(1)->NodeType(), ntElement);
  EXPECT_EQ(kids.Items(2)->NodeType(), ntComment);
  EXPECT_EQ(kids.Items(3)->NodeType(), ntCData);
  EXPECT_EQ(doc.Root()->Content(), QStringLiteral("xd"));
  EXPECT_EQ(doc.Root()->InnerXml(), QStringLiteral("x<b/><!--c--><![CDATA[d]]>"));
  EXPECT_EQ(kids.Items(1)->OuterXml(), QStringLiteral("<b/>"));

  // Text written through Content has no wrapper.
  auto w = writerDoc(QStringLiteral("a"));
  w->Root()->SetContent(QStringLiteral("t"));
  EXPECT_EQ(w->Root()->Childrens().Count(), 0);
}

TEST(VORuXmlDocument, FindsWithAndWithoutPrefix) {
  TVORuXmlDocument parsed;
  parsed.LoadFromXml(QByteArray("<nfe:NFe xmlns:nfe=\"http://www.portalfiscal.inf.br/nfe\">"
                                "<nfe:infNFe Id=\"1\"/><nfe:infNFe Id=\"2\"/><outro/></nfe:NFe>"));
  auto &kids = parsed.Root()->Childrens();
  ASSERT_NE(kids.Find(QStringLiteral("infNFe")), nullptr);
  EXPECT_EQ(kids.Find(QStringLiteral("infNFe"))->Attributes()[QStringLiteral("Id")]->Content(), QStringLiteral("1"));
  EXPECT_EQ(kids.FindAll(QStringLiteral("infNFe")).size(), 2u);
  EXPECT_EQ(kids.Find(QStringLiteral("nfe:infNFe")), nullptr);
  EXPECT_EQ(kids.Find(QStringLiteral("InfNFe")), nullptr);
  EXPECT_EQ(parsed.Root()->Namespaces().Count(), 1);
  EXPECT_EQ(parsed.Root()->Namespaces().Items(0)->Prefixo(), QStringLiteral("nfe"));
  EXPECT_EQ(parsed.Root()->Namespaces().Items(0)->Content(), QStringLiteral("http://www.portalfiscal.inf.br/nfe"));

  auto built = writerDoc(QStringLiteral("NFe"));
  built->Root()->AddChild(QStringLiteral("ns2:infNFe"));
  built->Root()->AddChild(QStringLiteral("infNFe"));
  auto &b = built->Root()->Childrens();
  EXPECT_EQ(b.Find(QStringLiteral("infNFe")), b.Items(1));
  EXPECT_EQ(b.FindAnyNs(QStringLiteral("infNFe")), b.Items(0));
  EXPECT_EQ(b.FindAllAnyNs(QStringLiteral("infNFe")).size(), 2u);
  EXPECT_EQ(b.FindAll(QStringLiteral("nada")).size(), 0u);
  EXPECT_EQ(b.FindAnyNs(QStringLiteral("nada")), nullptr);
}

TEST(VORuXmlDocument, LocalNameCutsAtTheFirstColon) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("a:b:c"), QStringLiteral("b:c")},
      {QStringLiteral("abc"), QStringLiteral("abc")},
      {QStringLiteral("ns2:infNFe"), QStringLiteral("infNFe")},
  };
  TVORuXmlDocument doc(QStringLiteral("r"));
  for (const auto &[name, local] : cases)
    EXPECT_EQ(doc.Root()->AddChild(name)->LocalName(), local);
}

TEST(VORuXmlDocument, NamespacesAreDeclaredAndRefusedAsTheLayerSays) {
  auto doc = writerDoc(QStringLiteral("NFe"));
  doc->Root()->SetNamespace(QStringLiteral("http://www.portalfiscal.inf.br/nfe"));
  EXPECT_EQ(doc->Xml(), QByteArray("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"></NFe>\n"));
  EXPECT_EQ(messageOf([&] { doc->Root()->SetNamespace(QStringLiteral("urn:x")); }),
            QStringLiteral("Erro ao adicionar namespace"));
  EXPECT_EQ(messageOf([&] { doc->Root()->SetNamespace(QStringLiteral("   ")); }),
            QStringLiteral("Erro Namespace não pode ser vazio ou nulo"));

  auto pre = writerDoc(QStringLiteral("a"));
  pre->Root()->SetNamespace(QStringLiteral("urn:p"), QStringLiteral("p"));
  EXPECT_EQ(pre->Xml(), QByteArray("<a xmlns:p=\"urn:p\"></a>\n"));
  pre->Root()->Namespaces().Items(0)->SetPrefixo(QStringLiteral("q"));
  pre->Root()->Namespaces().Items(0)->SetContent(QStringLiteral("urn:q"));
  EXPECT_EQ(pre->Xml(), QByteArray("<a xmlns:q=\"urn:q\"></a>\n"));

  // The list's Add also moves the element into the namespace.
  auto moved = writerDoc(QStringLiteral("a"));
  moved->Root()->Namespaces().Add(QStringLiteral("urn:m"), QStringLiteral("m"));
  EXPECT_EQ(moved->Xml(), QByteArray("<m:a xmlns:m=\"urn:m\"></m:a>\n"));
  moved->Root()->Namespaces().Remove(moved->Root()->Namespaces().Items(0));
  EXPECT_EQ(moved->Xml(), QByteArray("<a></a>\n"));

  TVORuXmlDocument withNs(QStringLiteral("CTe"), QStringLiteral("http://www.portalfiscal.inf.br/cte"),
                          QStringLiteral("cte"));
  withNs.SetSaveOptions(TSaveOptions(soNoDecl));
  EXPECT_EQ(withNs.Xml(), QByteArray("<CTe xmlns:cte=\"http://www.portalfiscal.inf.br/cte\"/>\n"));
}

TEST(VORuXmlDocument, AttributesKeepOneEntryPerNameAndRename) {
  auto doc = writerDoc(QStringLiteral("infNFe"));
  TVORuXmlNode *root = doc->Root();
  root->SetAttribute(QStringLiteral("versao"), QStringLiteral("4.00"));
  root->SetAttribute(QStringLiteral("Id"), QStringLiteral("NFe1"));
  root->SetAttribute(QStringLiteral("versao"), QStringLiteral("4.01"));
  EXPECT_EQ(root->Attributes().Count(), 2);
  EXPECT_EQ(doc->Xml(), QByteArray("<infNFe versao=\"4.01\" Id=\"NFe1\"></infNFe>\n"));
  EXPECT_EQ(root->Attributes()[QStringLiteral("ID")], nullptr);

  root->Attributes()[QStringLiteral("versao")]->SetName(QStringLiteral("v"));
  EXPECT_EQ(doc->Xml(), QByteArray("<infNFe Id=\"NFe1\" v=\"4.01\"></infNFe>\n"));
  EXPECT_EQ(messageOf([&] { root->Attributes()[QStringLiteral("v")]->SetName(QString()); }),
            QStringLiteral("O nome do atributo não pode ser vazio."));

  root->Attributes().Remove(root->Attributes()[QStringLiteral("Id")]);
  EXPECT_EQ(doc->Xml(), QByteArray("<infNFe v=\"4.01\"></infNFe>\n"));
  EXPECT_EQ(root->Attributes().Count(), 1);

  auto other = writerDoc(QStringLiteral("o"));
  other->Root()->SetAttribute(QStringLiteral("k"), QStringLiteral("1"));
  EXPECT_EQ(messageOf([&] { root->Attributes().Remove(other->Root()->Attributes()[QStringLiteral("k")]); }),
            QStringLiteral("Item não se encontra na lista."));
}

TEST(VORuXmlDocument, RemoveDeletesTheSubtreeAndKeepsTheOrder) {
  TVORuXmlDocument doc;
  doc.SetSaveOptions(TSaveOptions(soNoDecl));
  doc.LoadFromXml(QByteArray("<r><a><x/></a><b/><c/></r>"));
  auto &kids = doc.Root()->Childrens();
  kids.Remove(kids.Items(0));
  ASSERT_EQ(kids.Count(), 2);
  EXPECT_EQ(kids.Items(0)->Name(), QStringLiteral("b"));
  EXPECT_EQ(kids.Items(1)->Name(), QStringLiteral("c"));
  EXPECT_EQ(doc.Xml(), QByteArray("<r><b/><c/></r>\n"));

  TVORuXmlDocument other(QStringLiteral("o"));
  TVORuXmlNode *stranger = other.Root()->AddChild(QStringLiteral("s"));
  EXPECT_EQ(messageOf([&] { kids.Remove(stranger); }), QStringLiteral("Item não se encontra na lista."));
  EXPECT_EQ(messageOf([&] { doc.Root()->Namespaces().Remove(nullptr); }),
            QStringLiteral("Item não se encontra na lista."));
}

TEST(VORuXmlDocument, TextChildrenAddedStraightJoinTheListInDocumentOrder) {
  auto doc = writerDoc(QStringLiteral("r"));
  TVORuXmlNode *root = doc->Root();
  // Short texts lie in the text node itself, long ones apart: both kinds
  // read, change and free alike.
  const QByteArray longo(40, 'L');
  root->AddTextChild("a", "1.00", 4);
  TVORuXmlNode *g = root->AddChild(QStringLiteral("g"));
  g->AddTextChild("b", "", 0);
  root->AddTextChild("c", longo.constData(), longo.size());
  root->AddTextChild("d", "x&<y", 4);
  TVORuXmlNode *h = root->AddChild(QStringLiteral("h"));
  EXPECT_EQ(doc->Xml(), "<r><a>1.00</a><g><b></b></g><c>" + longo + "</c><d>x&amp;&lt;y</d><h></h></r>\n");

  auto &kids = root->Childrens();
  ASSERT_EQ(kids.Count(), 5);
  const char *names[] = {"a", "g", "c", "d", "h"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(kids.Items(i)->Name(), QLatin1String(names[i])) << i;
  // The wrappers appended before the walk are the ones listed.
  EXPECT_EQ(kids.Items(1), g);
  EXPECT_EQ(kids.Items(4), h);
  EXPECT_EQ(kids.Items(0)->Content(), QStringLiteral("1.00"));
  EXPECT_EQ(kids.Items(2)->Content(), QString::fromLatin1(longo));
  EXPECT_EQ(g->Childrens().Count(), 1);

  // Added after the walk: listed at once.
  root->AddTextChild("e", "5", 1);
  ASSERT_EQ(kids.Count(), 6);
  EXPECT_EQ(kids.Items(5)->Content(), QStringLiteral("5"));

  // Many names: each is looked up once and found again by its address.
  static char nomes[300][8];
  auto muitos = writerDoc(QStringLiteral("m"));
  for (int rodada = 1; rodada <= 2; ++rodada)
    for (int i = 0; i < 300; ++i) {
      std::snprintf(nomes[i], sizeof nomes[i], "n%d", i);
      muitos->Root()->AddTextChild(nomes[i], rodada == 1 ? "1" : "2", 1);
    }
  const QByteArray m = muitos->Xml();
  EXPECT_TRUE(m.startsWith("<m><n0>1</n0><n1>1</n1>")) << m.left(40).constData();
  EXPECT_TRUE(m.endsWith("<n298>2</n298><n299>2</n299></m>\n"));
  EXPECT_EQ(m.count("<n150>"), 2);

  kids.Items(0)->SetText(QStringLiteral("2.00"));
  kids.Items(3)->SetContent(QStringLiteral("z"));
  kids.Remove(kids.Items(2));
  EXPECT_EQ(doc->Xml(), "<r><a>2.00</a><g><b></b></g><d>x&amp;&lt;yz</d><h></h><e>5</e></r>\n");
}

TEST(VORuXmlDocument, SetTextReplacesTheFirstTextChild) {
  TVORuXmlDocument doc;
  doc.SetSaveOptions(TSaveOptions(soNoDecl));
  doc.LoadFromXml(QByteArray("<a>old<b/></a>"));
  doc.Root()->SetText(QStringLiteral("new"));
  EXPECT_EQ(doc.Xml(), QByteArray("<a><b/>new</a>\n"));
  ASSERT_EQ(doc.Root()->Childrens().Count(), 2);
  EXPECT_EQ(doc.Root()->Childrens().Items(1)->Content(), QStringLiteral("new"));
  // A following Content write merges into that text node; its wrapper stays valid.
  doc.Root()->SetContent(QStringLiteral("er"));
  EXPECT_EQ(doc.Root()->Childrens().Items(1)->Content(), QStringLiteral("newer"));
}

TEST(VORuXmlDocument, RenamesNodesAndRefusesAnEmptyName) {
  TVORuXmlDocument doc(QStringLiteral("a"));
  doc.Root()->SetName(QStringLiteral("z"));
  EXPECT_EQ(doc.Root()->Name(), QStringLiteral("z"));
  EXPECT_EQ(messageOf([&] { doc.Root()->SetName(QString()); }), QStringLiteral("O nome do nó não pode ser vazio."));
  EXPECT_EQ(messageOf([&] { TVORuXmlNode n(nullptr, doc.Root()->xmlNode()); }),
            QStringLiteral("XmlDocument não pode ser nulo."));
  EXPECT_EQ(messageOf([&] { TVORuXmlNode n(&doc, nullptr); }), QStringLiteral("XmlNode não pode ser nulo."));
}

TEST(VORuXmlDocument, EnumeratorsRestartAfterTheLastItem) {
  TVORuXmlDocument doc;
  doc.LoadFromXml(QByteArray("<a p=\"1\" q=\"2\"><b/><c/></a>"));
  TVORuXmlNode *n = nullptr;
  EXPECT_TRUE(doc.Root()->GetNextChild(n));
  EXPECT_EQ(n->Name(), QStringLiteral("b"));
  EXPECT_TRUE(doc.Root()->GetNextChild(n));
  EXPECT_EQ(n->Name(), QStringLiteral("c"));
  EXPECT_FALSE(doc.Root()->GetNextChild(n));
  EXPECT_TRUE(doc.Root()->GetNextChild(n));
  EXPECT_EQ(n->Name(), QStringLiteral("b"));

  TVORuXmlAttribute *a = nullptr;
  QStringList names;
  while (doc.Root()->GetNextAttribute(a))
    names << a->Name();
  EXPECT_EQ(names, QStringList({QStringLiteral("p"), QStringLiteral("q")}));
  TVORuXmlNamespace *ns = nullptr;
  EXPECT_FALSE(doc.Root()->GetNextNamespace(ns));
}

TEST(VORuXmlDocument, MalformedTextRaisesLibXmlMessageAndKeepsTheDocument) {
  TVORuXmlDocument doc;
  doc.LoadFromXml(QByteArray("<ok>1</ok>"));
  const QByteArray broken[] = {"", "not xml", "<a><b></a>", "<a>", "<a x=1/>", "<a>&undefined;</a>", "\xff\xfe<"};
  for (const auto &text : broken) {
    const QString message = messageOf([&] { doc.LoadFromXml(text); });
    EXPECT_NE(message, QStringLiteral("<no exception>")) << text.toStdString();
    EXPECT_TRUE(message.endsWith(QLatin1Char('\n'))) << message.toStdString();
    EXPECT_EQ(doc.Root()->Name(), QStringLiteral("ok"));
    EXPECT_EQ(doc.Root()->Content(), QStringLiteral("1"));
  }
  EXPECT_EQ(messageOf([&] { doc.LoadFromXml(QByteArray("<a></b>")); }),
            QStringLiteral("Opening and ending tag mismatch: a line 1 and b\n"));
}

TEST(VORuXmlDocument, LoadingASecondDocumentReplacesTheFirst) {
  TVORuXmlDocument doc;
  doc.LoadFromXml(QByteArray("<a><b>1</b></a>"));
  doc.LoadFromXml(QString::fromUtf8("<c><d>ção</d></c>"));
  EXPECT_EQ(doc.Root()->Name(), QStringLiteral("c"));
  EXPECT_EQ(doc.Root()->Childrens().Find(QStringLiteral("d"))->Content(), QString::fromUtf8("ção"));

  // A declared 8-bit encoding is honoured.
  doc.LoadFromXml(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><e>S\xe3o</e>"));
  EXPECT_EQ(doc.Root()->Content(), QString::fromUtf8("São"));
}

TEST(VORuXmlDocument, ImportXmlCopiesOnlyElements) {
  auto doc = writerDoc(QStringLiteral("r"));
  doc->Root()->ImportXml(QString());
  doc->Root()->ImportXml(QStringLiteral("<a>1</a>texto<!--c--><b x=\"2\"/>"));
  EXPECT_EQ(doc->Root()->Childrens().Count(), 2);
  EXPECT_EQ(doc->Xml(), QByteArray("<r><a>1</a><b x=\"2\"></b></r>\n"));
}

TEST(VORuXmlDocument, TypedAccessors) {
  TVORuXmlDocument doc;
  doc.LoadFromXml(QByteArray("<r><i>42</i><s>abc</s><d>2024-05-13T10:20:30</d></r>"));
  auto &k = doc.Root()->Childrens();
  EXPECT_EQ(k.Find(QStringLiteral("i"))->AsInteger(), 42);
  EXPECT_EQ(k.Find(QStringLiteral("i"))->AsString(), QStringLiteral("42"));
  EXPECT_THROW(k.Find(QStringLiteral("s"))->AsInteger(), EConvertError);
  EXPECT_THROW(k.Find(QStringLiteral("s"))->AsDouble(), EConvertError);
  EXPECT_EQ(k.Find(QStringLiteral("d"))->AsDateTime(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
            QDateTime(QDate(2024, 5, 13), QTime(10, 20, 30)));
  EXPECT_THROW(k.Find(QStringLiteral("s"))->AsDate(QStringLiteral("yyyy-MM-dd")), EConvertError);
}

TEST(VORuXmlDocument, RootReplacementAndClear) {
  TVORuXmlDocument doc(QStringLiteral("a"));
  doc.SetSaveOptions(TSaveOptions(soNoDecl));
  doc.SetRoot(doc.CreateElement(QStringLiteral("b")));
  EXPECT_EQ(doc.Xml(), QByteArray("<b/>\n"));
  doc.Clear();
  EXPECT_EQ(doc.Root(), nullptr);
  EXPECT_FALSE(doc.Xml().contains("<b"));
  // A detached element that is dropped takes nothing with it.
  { auto detached = doc.CreateElement(QStringLiteral("d")); }
  doc.SetRoot(doc.CreateElement(QStringLiteral("e")));
  EXPECT_EQ(doc.Xml(), QByteArray("<e/>\n"));
}

TEST(VORuXmlDocument, FreedWrappersAreReused) {
  // A loaded document makes a wrapper per node; their memory must come back
  // for the next document instead of piling up.
  TVORuXmlDocument doc;
  const void *first = nullptr;
  {
    auto a = doc.CreateElement(QStringLiteral("a"));
    first = a.get();
  }
  auto b = doc.CreateElement(QStringLiteral("b"));
  EXPECT_EQ(b.get(), first);
}

class VORuXmlDocumentFiles : public TempDirTest {};

TEST_F(VORuXmlDocumentFiles, SavesAndLoadsFilesAndStreams) {
  auto doc = writerDoc(QStringLiteral("a"));
  doc->Root()->AddChild(QStringLiteral("b"))->SetContent(QStringLiteral("Ação"));
  doc->SaveToFile(path(QStringLiteral("x.xml")));
  EXPECT_EQ(readFile(QStringLiteral("x.xml")), doc->Xml());

  TVORuXmlDocument back;
  back.LoadFromFile(path(QStringLiteral("x.xml")));
  EXPECT_EQ(back.Root()->Childrens().Find(QStringLiteral("b"))->Content(), QStringLiteral("Ação"));

  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  buffer.write("lixo");
  doc->SaveToStream(buffer);
  buffer.seek(4);
  TVORuXmlDocument fromStream;
  fromStream.LoadFromStream(buffer);
  EXPECT_EQ(fromStream.Root()->Name(), QStringLiteral("a"));

  EXPECT_THROW(back.LoadFromFile(path(QStringLiteral("missing.xml"))), EVORuXmlException);
  EXPECT_THROW(doc->SaveToFile(path(QStringLiteral("no/such/folder/x.xml"))), EVORuXmlException);
}

namespace {
TVORuXmlNode *find(TVORuXmlNode &root, const char *name) { return root.Childrens().Find(QLatin1String(name)); }
} // namespace

// A loaded document keeps short texts inside their nodes: every change of
// such a text must still own, grow and free it correctly.
TEST(VORuXmlDocument, ShortTextsOfALoadedDocumentCanBeChanged) {
  struct Case {
    const char *what;
    void (*change)(TVORuXmlNode &root);
    QByteArray xml;
  };
  const Case cases[] = {
      {"append to the element", [](TVORuXmlNode &r) { find(r, "a")->SetContent(QStringLiteral("3")); },
       "<r><a>123</a><b>xy</b></r>\n"},
      {"append to the text node",
       [](TVORuXmlNode &r) { find(r, "b")->Childrens().Items(0)->SetContent(QStringLiteral("z-mais-longo-que-16")); },
       "<r><a>12</a><b>xyz-mais-longo-que-16</b></r>\n"},
      {"replace the text", [](TVORuXmlNode &r) { find(r, "b")->SetText(QStringLiteral("novo")); },
       "<r><a>12</a><b>novo</b></r>\n"},
      {"remove the text node",
       [](TVORuXmlNode &r) {
         TVORuXmlNode *b = find(r, "b");
         b->Childrens().Remove(b->Childrens().Items(0));
       },
       "<r><a>12</a><b/></r>\n"},
      {"remove the element", [](TVORuXmlNode &r) { r.Childrens().Remove(find(r, "a")); }, "<r><b>xy</b></r>\n"},
  };
  for (const Case &c : cases) {
    TVORuXmlDocument doc;
    doc.SetSaveOptions(TSaveOptions(soNoDecl));
    doc.LoadFromXml(QByteArray("<r><a>12</a><b>xy</b></r>"));
    c.change(*doc.Root());
    EXPECT_EQ(doc.Xml(), c.xml) << c.what;
    doc.LoadFromXml(QByteArray("<r/>"));
  }
}
