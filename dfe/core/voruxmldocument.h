#pragma once
// The small object model over libxml2 that every fiscal document is built
// and read through: a document, its element wrappers with their children,
// attributes and namespace declarations.
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <memory>
#include <utility>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
struct _xmlNs;
class QIODevice;

namespace dfe {

class EVORuXmlException : public Exception {
public:
  using Exception::Exception;
};

// Ordinals from ntElement on are libxml2's node-type numbers.
enum TVORuXmlNodeType {
  ntUnknown,
  ntElement,
  ntAttribute,
  ntText,
  ntCData,
  ntEntityRef,
  ntEntity,
  ntProcessingInstr,
  ntComment,
  ntDocument,
  ntDocType,
  ntDocFragment,
  ntNotation,
  ntHtmlDocument,
  ntDtd,
  ntElementDeclaration,
  ntAttributeDeclaration,
  ntEntityDeclaration,
  ntNamespaceDeclaration,
  ntXIncludeStart,
  ntXIncludeEnd,
  ntDocbDocument
};

// The members are libxml2's save-option flag values themselves.
enum TSaveOption {
  soFormat = 1,
  soNoDecl = 2,
  soNoEmptyTags = 4,
  soNoXhtml = 8,
  soXhtml = 16,
  soAsXml = 32,
  soAsHtml = 64,
  soWsNonSig = 128
};
Q_DECLARE_FLAGS(TSaveOptions, TSaveOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSaveOptions)

class TVORuXmlDocument;
class TVORuXmlNode;
class TVORuXmlAttribute;
class TVORuXmlNamespace;

// The text of a libxml2 node as TVORuXmlNode::Content gives it, and an
// attribute's value as TVORuXmlAttribute::Content: for readers that walk
// libxml2's nodes without making wrappers.
QString ConteudoXml(const _xmlNode *node);
QString ConteudoAtributoXml(const _xmlAttr *attr);

// References into the tree; the nodes are owned by their lists.
using TVORuXmlNodeArray = std::vector<TVORuXmlNode *>;

template <class List, class Item> class TVORuXMLListEnumerator {
public:
  explicit TVORuXMLListEnumerator(const List *aList) : list_(aList) {}
  bool MoveNext() {
    if (index_ < list_->Count() - 1) {
      ++index_;
      return true;
    }
    index_ = -1;
    return false;
  }
  Item *Current() const { return list_->Items(index_); }

private:
  const List *list_;
  int index_ = -1;
};

class TVORuXMLNodeList {
public:
  explicit TVORuXMLNodeList(TVORuXmlNode *parent) : parent_(parent) {}
  TVORuXMLNodeList(const TVORuXMLNodeList &) = delete;
  TVORuXMLNodeList &operator=(const TVORuXMLNodeList &) = delete;
  ~TVORuXMLNodeList();

  TVORuXmlNode *Items(int index) const { return wrappers()[index]; }
  int Count() const { return int(wrappers().size()); }
  TVORuXmlNode *Parent() const { return parent_; }

  TVORuXmlNode *Find(const QString &name) const;
  TVORuXmlNodeArray FindAll(const QString &name) const;
  // Compares local names, so prefixed and unprefixed documents read alike.
  TVORuXmlNode *FindAnyNs(const QString &name) const;
  TVORuXmlNodeArray FindAllAnyNs(const QString &name) const;
  // Frees the item, deleting its subtree from the document.
  void Remove(TVORuXmlNode *item);
  std::unique_ptr<TVORuXMLListEnumerator<TVORuXMLNodeList, TVORuXmlNode>> GetEnumerator() const;

  auto begin() const { return std::as_const(wrappers()).begin(); }
  auto end() const { return std::as_const(wrappers()).end(); }

private:
  friend class TVORuXmlNode;
  using Wrappers = QVarLengthArray<TVORuXmlNode *, 1>;
  // The wrappers of the element's children, made on first use: most of a
  // loaded document is only written out again, never walked.
  Wrappers &wrappers() const {
    if (!loaded_) load();
    return items_;
  }
  void load() const;
  void clear();

  TVORuXmlNode *parent_;
  // Owned. Most elements hold one text child, which stays inline: a walked
  // document then makes one allocation per node instead of two.
  mutable Wrappers items_;
  mutable bool loaded_ = false;
};

class TVORuXMLAttributeList {
public:
  explicit TVORuXMLAttributeList(TVORuXmlNode *parent) : parent_(parent) {}
  TVORuXMLAttributeList(const TVORuXMLAttributeList &) = delete;
  TVORuXMLAttributeList &operator=(const TVORuXMLAttributeList &) = delete;
  ~TVORuXMLAttributeList();

  // The attribute of that exact name, or null.
  TVORuXmlAttribute *Items(const QString &name) const;
  TVORuXmlAttribute *operator[](const QString &name) const { return Items(name); }
  TVORuXmlAttribute *Items(int index) const { return wrappers()[size_t(index)].get(); }
  int Count() const { return int(wrappers().size()); }
  TVORuXmlNode *Parent() const { return parent_; }
  void Remove(TVORuXmlAttribute *item);
  std::unique_ptr<TVORuXMLListEnumerator<TVORuXMLAttributeList, TVORuXmlAttribute>> GetEnumerator() const;

private:
  friend class TVORuXmlNode;
  using Wrappers = std::vector<std::unique_ptr<TVORuXmlAttribute>>;
  // Made on first use, like the children.
  Wrappers &wrappers() const {
    if (!loaded_) load();
    return items_;
  }
  void load() const;

  TVORuXmlNode *parent_;
  mutable Wrappers items_;
  mutable bool loaded_ = false;
};

class TVORuXMLNamespaceList {
public:
  explicit TVORuXMLNamespaceList(TVORuXmlNode *parent) : parent_(parent) {}
  TVORuXMLNamespaceList(const TVORuXMLNamespaceList &) = delete;
  TVORuXMLNamespaceList &operator=(const TVORuXMLNamespaceList &) = delete;
  ~TVORuXMLNamespaceList();

  TVORuXmlNamespace *Items(int index) const { return wrappers()[size_t(index)].get(); }
  int Count() const { return int(wrappers().size()); }
  TVORuXmlNode *Parent() const { return parent_; }
  // Declares the namespace and puts the element itself into it.
  TVORuXmlNamespace *Add(const QString &aNamespace, const QString &aPrefix);
  void Remove(TVORuXmlNamespace *item);
  std::unique_ptr<TVORuXMLListEnumerator<TVORuXMLNamespaceList, TVORuXmlNamespace>> GetEnumerator() const;

private:
  friend class TVORuXmlNode;
  using Wrappers = std::vector<std::unique_ptr<TVORuXmlNamespace>>;
  // Made on first use, like the children.
  Wrappers &wrappers() const {
    if (!loaded_) load();
    return items_;
  }
  void load() const;

  TVORuXmlNode *parent_;
  mutable Wrappers items_;
  mutable bool loaded_ = false;
};

class TVORuXmlNode final {
public:
  // Wraps a node of a document; the wrappers of its children, attributes and
  // namespace declarations are made when first asked for, so even reading
  // one document from two threads at once needs a lock.
  TVORuXmlNode(TVORuXmlDocument *xmlDoc, _xmlNode *xmlNode);
  TVORuXmlNode(const TVORuXmlNode &) = delete;
  TVORuXmlNode &operator=(const TVORuXmlNode &) = delete;
  // Deletes the wrapped subtree from the document.
  ~TVORuXmlNode();

  TVORuXmlDocument *Document() const { return document_; }
  TVORuXMLNamespaceList &Namespaces() { return namespaces_; }
  TVORuXMLNodeList &Childrens() { return childrens_; }
  TVORuXMLAttributeList &Attributes() { return attributes_; }
  const TVORuXMLNodeList &Childrens() const { return childrens_; }
  const TVORuXMLAttributeList &Attributes() const { return attributes_; }
  const TVORuXMLNamespaceList &Namespaces() const { return namespaces_; }

  bool FloatIsIntString() const { return floatIsIntString_; }
  void SetFloatIsIntString(bool value) { floatIsIntString_ = value; }

  QString Name() const;
  void SetName(const QString &name);
  QString LocalName() const;
  QString Content() const;
  void SetContent(const QString &value);
  QString OuterXml() const;
  QString InnerXml() const;
  TVORuXmlNodeType NodeType() const;

  TVORuXmlNode *AddChild(const QString &aName, const QString &aNamespace = QString(),
                         const QString &aPrefix = QString());
  // Takes ownership; returns the appended node (null when ignored).
  TVORuXmlNode *AppendChild(std::unique_ptr<TVORuXmlNode> aNode);
  // Appends an element holding only text (UTF-8, taken as it is; none when
  // aLength is 0) straight into the tree: its wrapper is made only if the
  // children are walked. The writers' fast path for simple fields. aName is
  // a string literal: the document remembers it by its address.
  void AddTextChild(const char *aName, const char *aText, qsizetype aLength);
  void SetAttribute(const QString &aName, const QString &aContent);
  void SetNamespace(const QString &aHref, const QString &aPrefix = QString());
  void SetText(const QString &aContent);
  void ImportXml(const QString &aXmlString);

  bool GetNextChild(TVORuXmlNode *&aNode);
  bool GetNextAttribute(TVORuXmlAttribute *&aAttribute);
  bool GetNextNamespace(TVORuXmlNamespace *&aNamespace);

  QString AsString() const { return Content(); }
  int AsInteger() const;
  double AsDouble() const;
  QDateTime AsDateTime(const QString &format) const;
  QDateTime AsDate(const QString &format) const { return AsDateTime(format); }
  QDateTime AsTime(const QString &format) const { return AsDateTime(format); }

  _xmlNode *xmlNode() const { return xmlNode_; }

  // Wrappers come from a pool: walking a loaded document makes one per node.
  static void *operator new(std::size_t size);
  static void operator delete(void *p) noexcept;

private:
  friend class TVORuXMLNodeList;
  friend class TVORuXmlDocument;
  // Destroys the wrappers below this node without touching libxml2: the
  // caller frees the libxml2 subtree in one go.
  void forgetXml();

  TVORuXmlDocument *document_;
  _xmlNode *xmlNode_;
  bool floatIsIntString_ = false;
  TVORuXMLNamespaceList namespaces_;
  TVORuXMLNodeList childrens_;
  TVORuXMLAttributeList attributes_;
  // The built-in enumerators of GetNextChild, GetNextAttribute and
  // GetNextNamespace, made on first use.
  struct Enumerators {
    std::unique_ptr<TVORuXMLListEnumerator<TVORuXMLNodeList, TVORuXmlNode>> children;
    std::unique_ptr<TVORuXMLListEnumerator<TVORuXMLAttributeList, TVORuXmlAttribute>> attributes;
    std::unique_ptr<TVORuXMLListEnumerator<TVORuXMLNamespaceList, TVORuXmlNamespace>> namespaces;
  };
  Enumerators &enumerators();
  std::unique_ptr<Enumerators> enumerators_;
};

class TVORuXmlAttribute {
public:
  TVORuXmlAttribute(TVORuXmlNode *node, _xmlAttr *attr) : node_(node), attr_(attr) {}
  TVORuXmlAttribute(const TVORuXmlAttribute &) = delete;
  TVORuXmlAttribute &operator=(const TVORuXmlAttribute &) = delete;
  ~TVORuXmlAttribute();

  TVORuXmlNode *Node() const { return node_; }
  QString Name() const;
  // Keeps the value; the attribute moves to the end of the element's list.
  void SetName(const QString &name);
  QString Content() const;
  void SetContent(const QString &value);
  _xmlAttr *xmlAttr() const { return attr_; }

private:
  friend class TVORuXMLAttributeList;
  friend class TVORuXmlNode;
  TVORuXmlNode *node_;
  _xmlAttr *attr_;
};

class TVORuXmlNamespace {
public:
  TVORuXmlNamespace(TVORuXmlNode *node, _xmlNs *ns) : node_(node), ns_(ns) {}
  TVORuXmlNamespace(const TVORuXmlNamespace &) = delete;
  TVORuXmlNamespace &operator=(const TVORuXmlNamespace &) = delete;
  ~TVORuXmlNamespace();

  TVORuXmlNode *Node() const { return node_; }
  QString Prefixo() const;
  void SetPrefixo(const QString &prefix);
  QString Content() const;
  void SetContent(const QString &uri);
  _xmlNs *xmlNs() const { return ns_; }

private:
  friend class TVORuXMLNamespaceList;
  friend class TVORuXmlNode;
  void replace(const QByteArray &href, const QByteArray &prefix, bool hasPrefix);
  TVORuXmlNode *node_;
  _xmlNs *ns_;
};

class TVORuXmlDocument {
public:
  explicit TVORuXmlDocument(const QString &aName = QString(), const QString &aNamespace = QString(),
                            const QString &aPrefix = QString());
  TVORuXmlDocument(const TVORuXmlDocument &) = delete;
  TVORuXmlDocument &operator=(const TVORuXmlDocument &) = delete;
  ~TVORuXmlDocument();

  // A detached element of this document; the caller appends it.
  std::unique_ptr<TVORuXmlNode> CreateElement(const QString &aName, const QString &aNamespace = QString(),
                                              const QString &aPrefix = QString());
  std::unique_ptr<TVORuXmlNode> CreateCDATA(const QString &aContent);
  void Clear();

  TVORuXmlNode *Root() const { return root_.get(); }
  void SetRoot(std::unique_ptr<TVORuXmlNode> root);

  TSaveOptions SaveOptions() const { return saveOptions_; }
  void SetSaveOptions(TSaveOptions options) { saveOptions_ = options; }
  QString Name() const;
  // The serialised document (UTF-8 bytes).
  QByteArray Xml() const;

  void SaveToFile(const QString &aFilename) const;
  void SaveToStream(QIODevice &aStream) const;
  // Parses and replaces the document; a failed parse leaves it as it was.
  void LoadFromXml(const QByteArray &aXmlDocument);
  void LoadFromXml(const QString &aXmlDocument) { LoadFromXml(aXmlDocument.toUtf8()); }
  void LoadFromFile(const QString &aFilename);
  void LoadFromStream(QIODevice &aStream);

  _xmlDoc *xmlDoc() const { return doc_; }

private:
  void replaceWith(_xmlDoc *parsed);
  void freeRoot();

  friend class TVORuXmlNode;
  // The name of AddTextChild's literal in the document's dictionary.
  const unsigned char *nomeInterno(const char *literal);

  _xmlDoc *doc_ = nullptr;
  // Literal addresses and their dictionary names, open addressing; emptied
  // when the document (and so its dictionary) is replaced.
  struct NomeInterno {
    const char *literal;
    const unsigned char *nome;
  };
  std::vector<NomeInterno> nomes_;
  int nomesUsados_ = 0;
  std::unique_ptr<TVORuXmlNode> root_;
  TSaveOptions saveOptions_ = TSaveOptions(soFormat) | soAsXml;
};

} // namespace dfe
