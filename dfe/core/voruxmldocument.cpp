#include "dfe/core/voruxmldocument.h"

#include "dfe/core/voruxmlseguro.h"

#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QStringDecoder>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>

namespace dfe {

namespace {

// libxml2 is initialised once per process, before the first document.
void ensureLibXml() { PrepararLibXml2(); }

const xmlChar *bx(const QByteArray &b) { return reinterpret_cast<const xmlChar *>(b.constData()); }

// The UTF-8 of a text for one libxml2 call: a short ASCII text (names,
// numbers, codes) is narrowed on the stack instead of in a new array.
class Utf8 {
public:
  explicit Utf8(const QString &s) {
    const qsizetype n = s.size();
    if (n < qsizetype(sizeof curto_)) {
      const QChar *c = s.constData();
      qsizetype i = 0;
      for (; i < n && c[i].unicode() < 0x80; ++i)
        curto_[i] = char(c[i].unicode());
      if (i == n) {
        curto_[n] = 0;
        p_ = curto_;
        size_ = n;
        return;
      }
    }
    longo_ = s.toUtf8();
    p_ = longo_.constData();
    size_ = longo_.size();
  }
  const xmlChar *x() const { return reinterpret_cast<const xmlChar *>(p_); }
  qsizetype size() const { return size_; }

private:
  char curto_[96];
  QByteArray longo_;
  const char *p_;
  qsizetype size_;
};

QString fromXmlChars(const xmlChar *s) { return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString(); }

bool ascii(const char *s, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

// Text read back from libxml2: UTF-8, or 8-bit text when the bytes are not UTF-8.
QString decodeBytes(const char *s, qsizetype n) {
  // Most fields are plain ASCII, which needs no decoder.
  if (ascii(s, n)) return QString::fromLatin1(s, n);
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder.decode(QByteArrayView(s, n));
  if (decoder.hasError()) return QString::fromLatin1(s, n);
  return text;
}

QString decodeContent(const xmlChar *s) {
  if (!s) return QString();
  const char *c = reinterpret_cast<const char *>(s);
  return decodeBytes(c, qsizetype(std::strlen(c)));
}

QString takeContent(xmlChar *s) {
  QString text = decodeContent(s);
  xmlFree(s);
  return text;
}

QString lastErrorMessage(const xmlError *error) {
  if (error && error->message) return QString::fromUtf8(error->message);
  return QStringLiteral("Erro desconhecido da LibXml2.\n");
}

// Links a node as last child without libxml2's merging of adjacent texts,
// which would free a node that a wrapper still holds.
void linkLastChild(xmlNodePtr parent, xmlNodePtr cur) {
  xmlUnlinkNode(cur);
  cur->parent = parent;
  cur->prev = parent->last;
  cur->next = nullptr;
  if (parent->last)
    parent->last->next = cur;
  else
    parent->children = cur;
  parent->last = cur;
}

const char *localPart(const char *name) {
  const char *colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}

} // namespace

// ---------------------------------------------------------------- lists

TVORuXMLNodeList::~TVORuXMLNodeList() { clear(); }

// Called once the libxml2 subtree is someone else's to free. The blocks go
// back in the reverse of the order a walk takes them (an element's children
// together, parents before children), so the pool hands them out again in
// address order to the next document.
void TVORuXMLNodeList::clear() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    (*it)->forgetXml();
    (*it)->childrens_.clear();
  }
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    delete *it;
  items_.clear();
}
TVORuXMLAttributeList::~TVORuXMLAttributeList() = default;
TVORuXMLNamespaceList::~TVORuXMLNamespaceList() = default;

// Only elements carry declarations, attributes and children of their own; an
// entity reference's children belong to the entity.
void TVORuXMLNodeList::load() const {
  loaded_ = true;
  const xmlNodePtr element = parent_->xmlNode_;
  if (!element || element->type != XML_ELEMENT_NODE) return;
  qsizetype count = 0;
  for (xmlNodePtr c = element->children; c; c = c->next)
    ++count;
  if (items_.isEmpty()) {
    items_.reserve(count);
    for (xmlNodePtr c = element->children; c; c = c->next)
      items_.push_back(std::make_unique<TVORuXmlNode>(parent_->document_, c).release());
    return;
  }
  // Children appended before the list was first asked for already have
  // their wrappers, in document order; the others get theirs now.
  Wrappers all;
  all.reserve(count);
  qsizetype j = 0;
  for (xmlNodePtr c = element->children; c; c = c->next) {
    if (j < items_.size() && items_[j]->xmlNode_ == c)
      all.push_back(items_[j++]);
    else
      all.push_back(std::make_unique<TVORuXmlNode>(parent_->document_, c).release());
  }
  // A wrapper whose node left the element keeps its place at the end, as an
  // appended one did before.
  for (; j < items_.size(); ++j)
    all.push_back(items_[j]);
  items_ = std::move(all);
}

void TVORuXMLAttributeList::load() const {
  loaded_ = true;
  const xmlNodePtr element = parent_->xmlNode();
  if (!element || element->type != XML_ELEMENT_NODE) return;
  for (xmlAttrPtr a = element->properties; a; a = a->next)
    items_.push_back(std::make_unique<TVORuXmlAttribute>(parent_, a));
}

void TVORuXMLNamespaceList::load() const {
  loaded_ = true;
  const xmlNodePtr element = parent_->xmlNode();
  if (!element || element->type != XML_ELEMENT_NODE) return;
  for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next)
    items_.push_back(std::make_unique<TVORuXmlNamespace>(parent_, ns));
}

TVORuXmlNode *TVORuXMLNodeList::Find(const QString &name) const {
  const QByteArray key = name.toUtf8();
  for (const auto &item : wrappers()) {
    const xmlChar *n = item->xmlNode_ ? item->xmlNode_->name : nullptr;
    if (n && key == reinterpret_cast<const char *>(n)) return item;
  }
  return nullptr;
}

TVORuXmlNodeArray TVORuXMLNodeList::FindAll(const QString &name) const {
  TVORuXmlNodeArray result;
  const QByteArray key = name.toUtf8();
  for (const auto &item : wrappers()) {
    const xmlChar *n = item->xmlNode_ ? item->xmlNode_->name : nullptr;
    if (n && key == reinterpret_cast<const char *>(n)) result.push_back(item);
  }
  return result;
}

namespace {
// Whether a libxml2 name (UTF-8) equals a name asked for. An ASCII key is
// compared without converting it: bytes of 0x80 and above never match it.
bool sameName(const char *n, const QString &key, const QByteArray &utf8) {
  if (utf8.isNull()) return QLatin1StringView(n) == key;
  return utf8 == n;
}
QByteArray keyBytes(const QString &name) {
  for (const QChar c : name)
    if (c.unicode() >= 0x80) return name.toUtf8();
  return QByteArray();
}
} // namespace

TVORuXmlNode *TVORuXMLNodeList::FindAnyNs(const QString &name) const {
  const QByteArray key = keyBytes(name);
  for (const auto &item : wrappers()) {
    const xmlChar *n = item->xmlNode_ ? item->xmlNode_->name : nullptr;
    if (n && sameName(localPart(reinterpret_cast<const char *>(n)), name, key)) return item;
  }
  return nullptr;
}

TVORuXmlNodeArray TVORuXMLNodeList::FindAllAnyNs(const QString &name) const {
  TVORuXmlNodeArray result;
  const QByteArray key = keyBytes(name);
  for (const auto &item : wrappers()) {
    const xmlChar *n = item->xmlNode_ ? item->xmlNode_->name : nullptr;
    if (n && sameName(localPart(reinterpret_cast<const char *>(n)), name, key)) result.push_back(item);
  }
  return result;
}

void TVORuXMLNodeList::Remove(TVORuXmlNode *item) {
  Wrappers &items = wrappers();
  auto it = std::find(items.begin(), items.end(), item);
  if (it == items.end()) throw EVORuXmlException(QStringLiteral("Item não se encontra na lista."));
  items.erase(it);
  delete item;
}

std::unique_ptr<TVORuXMLListEnumerator<TVORuXMLNodeList, TVORuXmlNode>> TVORuXMLNodeList::GetEnumerator() const {
  return std::make_unique<TVORuXMLListEnumerator<TVORuXMLNodeList, TVORuXmlNode>>(this);
}

TVORuXmlAttribute *TVORuXMLAttributeList::Items(const QString &name) const {
  const QByteArray key = name.toUtf8();
  for (const auto &item : wrappers())
    if (item->attr_ && key == reinterpret_cast<const char *>(item->attr_->name)) return item.get();
  return nullptr;
}

void TVORuXMLAttributeList::Remove(TVORuXmlAttribute *item) {
  Wrappers &items = wrappers();
  auto it = std::find_if(items.begin(), items.end(), [item](const auto &p) { return p.get() == item; });
  if (it == items.end()) throw EVORuXmlException(QStringLiteral("Item não se encontra na lista."));
  items.erase(it);
}

std::unique_ptr<TVORuXMLListEnumerator<TVORuXMLAttributeList, TVORuXmlAttribute>>
TVORuXMLAttributeList::GetEnumerator() const {
  return std::make_unique<TVORuXMLListEnumerator<TVORuXMLAttributeList, TVORuXmlAttribute>>(this);
}

TVORuXmlNamespace *TVORuXMLNamespaceList::Add(const QString &aNamespace, const QString &aPrefix) {
  Wrappers &items = wrappers();
  xmlNodePtr node = parent_->xmlNode();
  const QByteArray href = aNamespace.toUtf8();
  const QByteArray prefix = aPrefix.toUtf8();
  xmlNsPtr ns = xmlNewNs(node, bx(href), aPrefix.isEmpty() ? nullptr : bx(prefix));
  if (!ns) throw EVORuXmlException(QStringLiteral("Erro ao adicionar namespace"));
  xmlSetNs(node, ns);
  items.push_back(std::make_unique<TVORuXmlNamespace>(parent_, ns));
  return items.back().get();
}

void TVORuXMLNamespaceList::Remove(TVORuXmlNamespace *item) {
  Wrappers &items = wrappers();
  auto it = std::find_if(items.begin(), items.end(), [item](const auto &p) { return p.get() == item; });
  if (it == items.end()) throw EVORuXmlException(QStringLiteral("Item não se encontra na lista."));
  items.erase(it);
}

std::unique_ptr<TVORuXMLListEnumerator<TVORuXMLNamespaceList, TVORuXmlNamespace>>
TVORuXMLNamespaceList::GetEnumerator() const {
  return std::make_unique<TVORuXMLListEnumerator<TVORuXMLNamespaceList, TVORuXmlNamespace>>(this);
}

// ---------------------------------------------------------------- node

namespace {

// Fixed-size blocks for node wrappers, kept per thread. Slabs are never given
// back, so a wrapper freed on another thread than the one that made it is
// safe: its block joins that thread's free list.
class NodePool {
public:
  // The class is final, so every request is sizeof(TVORuXmlNode), which
  // fits a block; blocks are padded to the strictest alignment.
  void *take(std::size_t size) {
    Q_ASSERT(size <= blockSize_);
    (void)size;
    if (!head_) return grow();
    Free *p = head_;
    head_ = p->next;
    return p;
  }
  void give(void *p) {
    Free *f = static_cast<Free *>(p);
    f->next = head_;
    head_ = f;
  }

private:
  struct Free {
    Free *next;
  };
  void *grow() {
    constexpr std::size_t kBlocks = 512;
    char *slab = static_cast<char *>(::operator new(blockSize_ *kBlocks));
    for (std::size_t i = 1; i < kBlocks; ++i)
      give(slab + i * blockSize_);
    return slab;
  }
  static constexpr std::size_t blockSize_ =
      (sizeof(TVORuXmlNode) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
  Free *head_ = nullptr;
};
static_assert(std::is_trivially_destructible_v<NodePool>);

// Trivially destructible: the slabs outlive the thread on purpose.
constinit thread_local NodePool pool;

NodePool &nodePool() { return pool; }

} // namespace

void *TVORuXmlNode::operator new(std::size_t size) { return nodePool().take(size); }

void TVORuXmlNode::operator delete(void *p) noexcept {
  if (p) nodePool().give(p);
}

TVORuXmlNode::TVORuXmlNode(TVORuXmlDocument *xmlDoc, _xmlNode *xmlNode)
    : document_(xmlDoc), xmlNode_(xmlNode), namespaces_(this), childrens_(this), attributes_(this) {
  if (!xmlDoc) throw EVORuXmlException(QStringLiteral("XmlDocument não pode ser nulo."));
  if (!xmlNode) throw EVORuXmlException(QStringLiteral("XmlNode não pode ser nulo."));
}

void TVORuXmlNode::forgetXml() {
  for (auto &c : childrens_.items_)
    c->xmlNode_ = nullptr;
  for (auto &a : attributes_.items_)
    a->attr_ = nullptr;
  for (auto &n : namespaces_.items_)
    n->ns_ = nullptr;
}

TVORuXmlNode::~TVORuXmlNode() {
  enumerators_.reset();
  // The whole libxml2 subtree goes below in one call, so the wrappers under
  // this one are released without unlinking their nodes one by one.
  forgetXml();
  childrens_.clear();
  attributes_.items_.clear();
  namespaces_.items_.clear();
  if (xmlNode_) {
    xmlUnlinkNode(xmlNode_);
    xmlFreeNode(xmlNode_);
  }
}

QString TVORuXmlNode::Name() const { return fromXmlChars(xmlNode_->name); }

void TVORuXmlNode::SetName(const QString &name) {
  if (name.isEmpty()) throw EVORuXmlException(QStringLiteral("O nome do nó não pode ser vazio."));
  xmlNodeSetName(xmlNode_, bx(name.toUtf8()));
}

QString TVORuXmlNode::LocalName() const {
  if (!xmlNode_->name) return QString();
  const char *local = localPart(reinterpret_cast<const char *>(xmlNode_->name));
  const qsizetype n = qsizetype(std::strlen(local));
  return ascii(local, n) ? QString::fromLatin1(local, n) : QString::fromUtf8(local, n);
}

QString ConteudoXml(const _xmlNode *node) {
  // An element holding one text node, as almost every field does: its text
  // is read where it lies instead of being copied out first.
  const xmlNode *c = node->type == XML_ELEMENT_NODE ? node->children : nullptr;
  if (c && !c->next && c->type == XML_TEXT_NODE && c->content) return decodeContent(c->content);
  return takeContent(xmlNodeGetContent(node));
}

QString ConteudoAtributoXml(const _xmlAttr *attr) {
  return takeContent(xmlNodeGetContent(reinterpret_cast<const xmlNode *>(attr)));
}

QString TVORuXmlNode::Content() const { return ConteudoXml(xmlNode_); }

void TVORuXmlNode::SetContent(const QString &value) {
  static const QString open = QStringLiteral("<![CDATA[");
  static const QString close = QStringLiteral("]]>");
  const int start = value.indexOf(open);
  if (start >= 0) {
    const int from = start + open.size();
    const int end = value.indexOf(close, from);
    AppendChild(document_->CreateCDATA(end < 0 ? QString() : value.mid(from, end - from)));
    return;
  }
  // The text added here gets no wrapper of its own: the children are listed
  // as they stand before it.
  childrens_.wrappers();
  xmlNodeAddContent(xmlNode_, Utf8(value).x());
}

QString TVORuXmlNode::OuterXml() const {
  xmlBufferPtr buf = xmlBufferCreate();
  xmlNodeDump(buf, document_->xmlDoc(), xmlNode_, 0, 0);
  QString text = QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
  xmlBufferFree(buf);
  return text;
}

QString TVORuXmlNode::InnerXml() const {
  QString text;
  for (const TVORuXmlNode *c : childrens_)
    text += c->OuterXml();
  return text;
}

TVORuXmlNodeType TVORuXmlNode::NodeType() const {
  const int t = int(xmlNode_->type);
  return (t >= 1 && t <= 21) ? TVORuXmlNodeType(t) : ntUnknown;
}

TVORuXmlNode *TVORuXmlNode::AddChild(const QString &aName, const QString &aNamespace, const QString &aPrefix) {
  return AppendChild(document_->CreateElement(aName, aNamespace, aPrefix));
}

TVORuXmlNode *TVORuXmlNode::AppendChild(std::unique_ptr<TVORuXmlNode> aNode) {
  if (!aNode || !aNode->xmlNode_) return nullptr;
  // The list is not made here: a written document is seldom walked, and
  // when it is, the wrappers appended so far are taken over.
  TVORuXMLNodeList::Wrappers &items = childrens_.items_;
  linkLastChild(xmlNode_, aNode->xmlNode_);
  aNode->document_ = document_;
  items.push_back(aNode.get());
  return aNode.release();
}

void TVORuXmlNode::AddTextChild(const char *aName, const char *aText, qsizetype aLength) {
  // A document written field by field keeps its element names once, in a
  // dictionary of its own as a parsed document does, instead of a copy per
  // element; libxml2 frees each name by whether the dictionary holds it.
  const xmlChar *nome = document_->nomeInterno(aName);
  xmlNodePtr element = nome ? xmlNewDocNodeEatName(document_->xmlDoc(), nullptr, const_cast<xmlChar *>(nome), nullptr)
                            : nullptr;
  if (!element) throw EVORuXmlException(QStringLiteral("XmlNode não pode ser nulo."));
  if (aLength > 0) {
    xmlNodePtr text = nullptr;
    if (aLength < qsizetype(2 * sizeof(void *))) {
      // A short text lies in the node itself, in the two pointers a text
      // node does not use, as libxml2's own parser keeps it; every libxml2
      // call that frees or replaces a text knows that form.
      text = xmlNewDocText(document_->xmlDoc(), nullptr);
      if (text) {
        xmlChar *inline_ = reinterpret_cast<xmlChar *>(&text->properties);
        std::memcpy(inline_, aText, size_t(aLength));
        inline_[aLength] = 0;
        text->content = inline_;
      }
    } else {
      text = xmlNewDocTextLen(document_->xmlDoc(), reinterpret_cast<const xmlChar *>(aText), int(aLength));
    }
    if (!text) {
      xmlFreeNode(element);
      throw EVORuXmlException(QStringLiteral("XmlNode não pode ser nulo."));
    }
    text->parent = element;
    element->children = element->last = text;
  }
  linkLastChild(xmlNode_, element);
  if (childrens_.loaded_) childrens_.items_.push_back(new TVORuXmlNode(document_, element));
}

void TVORuXmlNode::SetAttribute(const QString &aName, const QString &aContent) {
  TVORuXMLAttributeList::Wrappers &items = attributes_.wrappers();
  xmlAttrPtr attr = xmlSetProp(xmlNode_, Utf8(aName).x(), Utf8(aContent).x());
  if (!attr) throw EVORuXmlException(QStringLiteral("Erro ao adicionar atributo"));
  for (const auto &a : items)
    if (a->attr_ == attr) return;
  items.push_back(std::make_unique<TVORuXmlAttribute>(this, attr));
}

void TVORuXmlNode::SetNamespace(const QString &aHref, const QString &aPrefix) {
  const QString href = aHref.trimmed();
  if (href.isEmpty()) throw EVORuXmlException(QStringLiteral("Erro Namespace não pode ser vazio ou nulo"));
  const QByteArray hrefBytes = href.toUtf8();
  const QByteArray prefixBytes = aPrefix.toUtf8();
  TVORuXMLNamespaceList::Wrappers &items = namespaces_.wrappers();
  xmlNsPtr ns = xmlNewNs(xmlNode_, bx(hrefBytes), aPrefix.trimmed().isEmpty() ? nullptr : bx(prefixBytes));
  if (!ns) throw EVORuXmlException(QStringLiteral("Erro ao adicionar namespace"));
  items.push_back(std::make_unique<TVORuXmlNamespace>(this, ns));
}

void TVORuXmlNode::SetText(const QString &aContent) {
  for (TVORuXmlNode *c : childrens_) {
    if (c->NodeType() == ntText) {
      childrens_.Remove(c);
      break;
    }
  }
  xmlNodePtr text = xmlNewDocText(document_->xmlDoc(), bx(aContent.toUtf8()));
  AppendChild(std::make_unique<TVORuXmlNode>(document_, text));
}

void TVORuXmlNode::ImportXml(const QString &aXmlString) {
  if (aXmlString.isEmpty()) return;
  const QByteArray wrapped = "<a>" + aXmlString.toUtf8() + "</a>";
  QString message;
  xmlDocPtr temp = LerXmlSeguro(wrapped, nullptr, 0, message);
  if (!temp) throw EVORuXmlException(message);
  for (xmlNodePtr c = xmlDocGetRootElement(temp)->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    xmlNodePtr copy = xmlDocCopyNode(c, document_->xmlDoc(), 1);
    AppendChild(std::make_unique<TVORuXmlNode>(document_, copy));
  }
  xmlFreeDoc(temp);
}

TVORuXmlNode::Enumerators &TVORuXmlNode::enumerators() {
  if (!enumerators_)
    enumerators_.reset(
        new Enumerators{childrens_.GetEnumerator(), attributes_.GetEnumerator(), namespaces_.GetEnumerator()});
  return *enumerators_;
}

bool TVORuXmlNode::GetNextChild(TVORuXmlNode *&aNode) {
  auto &e = enumerators().children;
  if (!e->MoveNext()) return false;
  aNode = e->Current();
  return true;
}

bool TVORuXmlNode::GetNextAttribute(TVORuXmlAttribute *&aAttribute) {
  auto &e = enumerators().attributes;
  if (!e->MoveNext()) return false;
  aAttribute = e->Current();
  return true;
}

bool TVORuXmlNode::GetNextNamespace(TVORuXmlNamespace *&aNamespace) {
  auto &e = enumerators().namespaces;
  if (!e->MoveNext()) return false;
  aNamespace = e->Current();
  return true;
}

int TVORuXmlNode::AsInteger() const {
  const QString text = Content();
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return value;
}

double TVORuXmlNode::AsDouble() const {
  const QString text = Content();
  bool ok = false;
  const double value = QLocale::system().toDouble(text, &ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  return value;
}

QDateTime TVORuXmlNode::AsDateTime(const QString &format) const {
  const QString text = Content();
  const QDateTime value = QDateTime::fromString(text, format);
  if (!value.isValid()) throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
  return value;
}

// ---------------------------------------------------------------- attribute

TVORuXmlAttribute::~TVORuXmlAttribute() {
  if (attr_) xmlRemoveProp(attr_);
}

QString TVORuXmlAttribute::Name() const { return fromXmlChars(attr_->name); }

void TVORuXmlAttribute::SetName(const QString &name) {
  if (name.isEmpty()) throw EVORuXmlException(QStringLiteral("O nome do atributo não pode ser vazio."));
  const QByteArray value = Content().toUtf8();
  xmlNodePtr element = node_->xmlNode();
  xmlRemoveProp(attr_);
  attr_ = xmlSetProp(element, bx(name.toUtf8()), bx(value));
}

QString TVORuXmlAttribute::Content() const { return ConteudoAtributoXml(attr_); }

void TVORuXmlAttribute::SetContent(const QString &value) {
  // Set as text, so that markup characters are escaped on output.
  xmlChar *escaped = xmlEncodeSpecialChars(attr_->doc, bx(value.toUtf8()));
  xmlNodeSetContent(reinterpret_cast<xmlNodePtr>(attr_), escaped);
  xmlFree(escaped);
}

// ---------------------------------------------------------------- namespace

TVORuXmlNamespace::~TVORuXmlNamespace() {
  if (!ns_) return;
  xmlNodePtr element = node_->xmlNode();
  xmlNsPtr *link = &element->nsDef;
  while (*link && *link != ns_)
    link = &(*link)->next;
  if (*link) *link = ns_->next;
  if (element->ns == ns_) element->ns = nullptr;
  xmlFreeNs(ns_);
}

QString TVORuXmlNamespace::Prefixo() const { return fromXmlChars(ns_->prefix); }

QString TVORuXmlNamespace::Content() const { return decodeContent(ns_->href); }

void TVORuXmlNamespace::replace(const QByteArray &href, const QByteArray &prefix, bool hasPrefix) {
  xmlNodePtr element = node_->xmlNode();
  // libxml2 refuses a second declaration of one prefix on an element.
  for (xmlNsPtr other = element->nsDef; other; other = other->next) {
    if (other == ns_) continue;
    const bool same =
        hasPrefix ? (other->prefix && prefix == reinterpret_cast<const char *>(other->prefix)) : !other->prefix;
    if (same) return;
  }
  xmlNsPtr fresh = xmlNewNs(nullptr, bx(href), hasPrefix ? bx(prefix) : nullptr);
  if (!fresh) return;
  xmlNsPtr *link = &element->nsDef;
  while (*link && *link != ns_)
    link = &(*link)->next;
  fresh->next = ns_->next;
  if (*link) *link = fresh;
  if (element->ns == ns_) element->ns = fresh;
  xmlFreeNs(ns_);
  ns_ = fresh;
}

void TVORuXmlNamespace::SetPrefixo(const QString &prefix) {
  const QByteArray href(reinterpret_cast<const char *>(ns_->href));
  replace(href, prefix.toUtf8(), !prefix.isEmpty());
}

void TVORuXmlNamespace::SetContent(const QString &uri) {
  const QByteArray prefix = ns_->prefix ? QByteArray(reinterpret_cast<const char *>(ns_->prefix)) : QByteArray();
  replace(uri.toUtf8(), prefix, ns_->prefix != nullptr);
}

// ---------------------------------------------------------------- document

TVORuXmlDocument::TVORuXmlDocument(const QString &aName, const QString &aNamespace, const QString &aPrefix) {
  ensureLibXml();
  doc_ = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
  if (!aName.isEmpty()) {
    SetRoot(CreateElement(aName));
    if (!aNamespace.isEmpty()) root_->SetNamespace(aNamespace, aPrefix);
  }
}

TVORuXmlDocument::~TVORuXmlDocument() {
  // xmlFreeDoc frees the whole tree; the wrappers just go.
  if (root_) {
    root_->forgetXml();
    root_->xmlNode_ = nullptr;
  }
  root_.reset();
  if (doc_) xmlFreeDoc(doc_);
}

std::unique_ptr<TVORuXmlNode> TVORuXmlDocument::CreateElement(const QString &aName, const QString &aNamespace,
                                                              const QString &aPrefix) {
  xmlNodePtr node = doc_ ? xmlNewDocNode(doc_, nullptr, Utf8(aName).x(), nullptr) : nullptr;
  auto wrapper = std::make_unique<TVORuXmlNode>(this, node);
  if (!aNamespace.isEmpty()) wrapper->SetNamespace(aNamespace, aPrefix);
  return wrapper;
}

std::unique_ptr<TVORuXmlNode> TVORuXmlDocument::CreateCDATA(const QString &aContent) {
  const QByteArray bytes = aContent.toUtf8();
  xmlNodePtr node = doc_ ? xmlNewCDataBlock(doc_, bx(bytes), bytes.size()) : nullptr;
  return std::make_unique<TVORuXmlNode>(this, node);
}

void TVORuXmlDocument::freeRoot() { root_.reset(); }

void TVORuXmlDocument::Clear() { freeRoot(); }

void TVORuXmlDocument::SetRoot(std::unique_ptr<TVORuXmlNode> root) {
  freeRoot();
  if (!root) return;
  xmlUnlinkNode(root->xmlNode_);
  xmlDocSetRootElement(doc_, root->xmlNode_);
  root_ = std::move(root);
}

QString TVORuXmlDocument::Name() const { return doc_ && doc_->name ? QString::fromUtf8(doc_->name) : QString(); }

namespace {

// The text of a document grown in place, without libxml2's buffers and the
// copy out of them.
class SaidaXml {
public:
  explicit SaidaXml(QByteArray &bytes) : bytes_(bytes) {
    bytes_.resize(1 << 16);
    p_ = bytes_.data();
    fim_ = p_ + bytes_.size();
  }
  void put(const char *s, std::size_t n) {
    if (std::size_t(fim_ - p_) < n) grow(n);
    std::memcpy(p_, s, n);
    p_ += n;
  }
  template <std::size_t N> void lit(const char (&s)[N]) { put(s, N - 1); }
  void put(char c) {
    if (p_ == fim_) grow(1);
    *p_++ = c;
  }
  // Copied as it is read: names and short texts need no length first.
  void str(const xmlChar *s) {
    const char *c = reinterpret_cast<const char *>(s);
    for (;;) {
      while (p_ != fim_) {
        if (!*c) return;
        *p_++ = *c++;
      }
      grow(1);
    }
  }
  void finish() { bytes_.resize(p_ - bytes_.data()); }

private:
  void grow(std::size_t n) {
    const qsizetype used = p_ - bytes_.data();
    qsizetype cap = bytes_.size();
    while (cap - used < qsizetype(n))
      cap *= 2;
    bytes_.resize(cap);
    p_ = bytes_.data() + used;
    fim_ = bytes_.data() + cap;
  }
  QByteArray &bytes_;
  char *p_;
  char *fim_;
};

// Escapes a text as libxml2 does: in element content < > & and CR; in an
// attribute value (the document's encoding set) also the quote, the line
// feed and the tab.
void escapar(SaidaXml &o, const xmlChar *s, bool atributo) {
  const char *c = reinterpret_cast<const char *>(s);
  const char *run = c;
  for (;; ++c) {
    const char ch = *c;
    if (ch != 0 && ch != '<' && ch != '>' && ch != '&' && ch != '\r' &&
        (!atributo || (ch != '"' && ch != '\n' && ch != '\t')))
      continue;
    if (c != run) o.put(run, std::size_t(c - run));
    switch (ch) {
    case 0:
      return;
    case '<':
      o.lit("&lt;");
      break;
    case '>':
      o.lit("&gt;");
      break;
    case '&':
      o.lit("&amp;");
      break;
    case '"':
      o.lit("&quot;");
      break;
    case '\n':
      o.lit("&#10;");
      break;
    case '\r':
      o.lit("&#13;");
      break;
    default:
      o.lit("&#9;");
      break;
    }
    run = c + 1;
  }
}

void nomeElemento(SaidaXml &o, xmlNodePtr cur) {
  if (cur->ns && cur->ns->prefix) {
    o.str(cur->ns->prefix);
    o.put(':');
  }
  o.str(cur->name);
}

// Writes the subtree as xmlSaveDoc does in UTF-8 without indentation; false
// at the first node of a kind left to libxml2 itself.
bool escreverNo(SaidaXml &o, xmlNodePtr cur, xmlDocPtr doc, bool semVazias) {
  switch (cur->type) {
  case XML_TEXT_NODE:
    if (cur->name == xmlStringTextNoenc) return false;
    if (cur->content) escapar(o, cur->content, false);
    return true;
  case XML_CDATA_SECTION_NODE:
    if (!cur->content || !*cur->content) {
      o.lit("<![CDATA[]]>");
      return true;
    }
    if (std::strstr(reinterpret_cast<const char *>(cur->content), "]]>")) return false;
    o.lit("<![CDATA[");
    o.str(cur->content);
    o.lit("]]>");
    return true;
  case XML_ELEMENT_NODE:
    break;
  default:
    return false;
  }
  o.put('<');
  nomeElemento(o, cur);
  for (xmlNsPtr ns = cur->nsDef; ns; ns = ns->next) {
    if (ns->type != XML_LOCAL_NAMESPACE || !ns->href) continue;
    if (ns->prefix && std::strcmp(reinterpret_cast<const char *>(ns->prefix), "xml") == 0) continue;
    // A quote in the address changes libxml2's quoting.
    if (std::strchr(reinterpret_cast<const char *>(ns->href), '"')) return false;
    if (ns->prefix) {
      o.lit(" xmlns:");
      o.str(ns->prefix);
    } else {
      o.lit(" xmlns");
    }
    o.lit("=\"");
    o.str(ns->href);
    o.put('"');
  }
  for (xmlAttrPtr a = cur->properties; a; a = a->next) {
    // Another document's attribute would be written by that one's encoding.
    if (a->type != XML_ATTRIBUTE_NODE || a->doc != doc) return false;
    o.put(' ');
    if (a->ns && a->ns->prefix) {
      o.str(a->ns->prefix);
      o.put(':');
    }
    o.str(a->name);
    o.lit("=\"");
    for (xmlNodePtr t = a->children; t; t = t->next) {
      if (t->type != XML_TEXT_NODE) return false;
      if (t->content) escapar(o, t->content, true);
    }
    o.put('"');
  }
  if (!cur->children) {
    if (semVazias) {
      o.lit("></");
      nomeElemento(o, cur);
      o.put('>');
    } else {
      o.lit("/>");
    }
    return true;
  }
  o.put('>');
  for (xmlNodePtr c = cur->children; c; c = c->next)
    if (!escreverNo(o, c, doc, semVazias)) return false;
  o.lit("</");
  nomeElemento(o, cur);
  o.put('>');
  return true;
}

} // namespace

QByteArray TVORuXmlDocument::Xml() const {
  // The writers' form (no declaration, no indentation) is written here in
  // one pass; any other form or node kind goes through libxml2.
  const TSaveOptions proprio = TSaveOptions(soNoDecl) | soNoEmptyTags;
  if (doc_ && doc_->children && (saveOptions_ & soNoDecl) && !(saveOptions_ & ~proprio)) {
    QByteArray bytes;
    SaidaXml o(bytes);
    bool ok = true;
    for (xmlNodePtr c = doc_->children; c && ok; c = c->next) {
      ok = c->type == XML_ELEMENT_NODE && escreverNo(o, c, doc_, saveOptions_.testFlag(soNoEmptyTags));
      o.put('\n');
    }
    if (ok) {
      o.finish();
      return bytes;
    }
  }
  CapturaErrosLibXml2 captured;
  xmlBufferPtr buf = xmlBufferCreate();
  xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(buf, "UTF-8", int(saveOptions_.toInt()));
  const long saved = xmlSaveDoc(ctxt, doc_);
  xmlSaveClose(ctxt);
  if (saved == -1) {
    xmlBufferFree(buf);
    throw EVORuXmlException(captured.codigo() ? captured.mensagem() : lastErrorMessage(xmlGetLastError()));
  }
  QByteArray bytes(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
  xmlBufferFree(buf);
  return bytes;
}

void TVORuXmlDocument::SaveToFile(const QString &aFilename) const {
  CapturaErrosLibXml2 captured;
  const auto message = [&] { return captured.codigo() ? captured.mensagem() : lastErrorMessage(xmlGetLastError()); };
  xmlSaveCtxtPtr ctxt = xmlSaveToFilename(QFile::encodeName(aFilename).constData(), "UTF-8", int(saveOptions_.toInt()));
  if (!ctxt) throw EVORuXmlException(message());
  const long saved = xmlSaveDoc(ctxt, doc_);
  const int closed = xmlSaveClose(ctxt);
  if (saved == -1 || closed == -1) throw EVORuXmlException(message());
}

void TVORuXmlDocument::SaveToStream(QIODevice &aStream) const { aStream.write(Xml()); }

const unsigned char *TVORuXmlDocument::nomeInterno(const char *literal) {
  if (!doc_->dict) {
    doc_->dict = xmlDictCreate();
    if (!doc_->dict) return nullptr;
  }
  if (nomes_.empty()) nomes_.assign(256, NomeInterno{nullptr, nullptr});
  const std::size_t mascara = nomes_.size() - 1;
  std::size_t i = (reinterpret_cast<std::uintptr_t>(literal) >> 3) & mascara;
  for (;; i = (i + 1) & mascara) {
    NomeInterno &n = nomes_[i];
    if (n.literal == literal) return n.nome;
    if (!n.literal) break;
  }
  const xmlChar *nome = xmlDictLookup(doc_->dict, reinterpret_cast<const xmlChar *>(literal), -1);
  if (!nome) return nullptr;
  // Kept at most half full; past that the table starts over.
  if (++nomesUsados_ > int(nomes_.size() / 2)) {
    nomes_.assign(nomes_.size() * 2, NomeInterno{nullptr, nullptr});
    nomesUsados_ = 1;
    i = (reinterpret_cast<std::uintptr_t>(literal) >> 3) & (nomes_.size() - 1);
    while (nomes_[i].literal)
      i = (i + 1) & (nomes_.size() - 1);
  }
  nomes_[i] = NomeInterno{literal, nome};
  return nome;
}

void TVORuXmlDocument::replaceWith(_xmlDoc *parsed) {
  if (!xmlDocGetRootElement(parsed)) {
    const QString message = lastErrorMessage(xmlGetLastError());
    xmlFreeDoc(parsed);
    throw EVORuXmlException(message);
  }
  if (root_) {
    root_->forgetXml();
    root_->xmlNode_ = nullptr;
    root_.reset();
  }
  if (doc_) xmlFreeDoc(doc_);
  doc_ = parsed;
  nomes_.clear();
  nomesUsados_ = 0;
  root_ = std::make_unique<TVORuXmlNode>(this, xmlDocGetRootElement(doc_));
}

void TVORuXmlDocument::LoadFromXml(const QByteArray &aXmlDocument) {
  QString message;
  // Short texts, most of a fiscal document's fields, are kept inside their
  // nodes rather than allocated apart.
  xmlDocPtr parsed = LerXmlSeguro(aXmlDocument, nullptr, XML_PARSE_COMPACT, message);
  if (!parsed) throw EVORuXmlException(message);
  replaceWith(parsed);
}

// Read here rather than by libxml2, whose loader of outside resources
// refuses every file.
void TVORuXmlDocument::LoadFromFile(const QString &aFilename) {
  QFile file(aFilename);
  if (!file.open(QIODevice::ReadOnly))
    throw EVORuXmlException(QStringLiteral("failed to load external entity \"%1\"\n").arg(aFilename));
  LoadFromXml(file.readAll());
}

void TVORuXmlDocument::LoadFromStream(QIODevice &aStream) { LoadFromXml(aStream.readAll()); }

} // namespace dfe
