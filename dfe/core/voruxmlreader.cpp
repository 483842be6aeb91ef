#include "dfe/core/voruxmlreader.h"

#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "platform/rtl/files.h"
#include "platform/rtl/textcodec.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>

#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace dfe {

namespace {

int part(const QString &t, int from, int len, bool zeroWhenBad = false) {
  bool ok = false;
  const QString p = t.mid(from - 1, len);
  const int v = p.toInt(&ok);
  if (!ok || p.size() != len || p.contains(QLatin1Char('+')) || p.contains(QLatin1Char('-'))) {
    if (zeroWhenBad) return 0;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(p));
  }
  return v;
}

QTime makeTime(int h, int n, int s, const QString &t) {
  const QTime time(h, n, s);
  if (!time.isValid()) throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(t));
  return time;
}

// "YYYY-MM-DD[(T| )hh:nn:ss[.fff][(+|-)hh:mm|Z]]": the clock time as written.
QDateTime lerDataIso(const QString &t) {
  // The compact forms the writers put in CF-e fields read back too.
  static const QRegularExpression compact(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})(?:(\d{2})(\d{2})(\d{2}))?$)"));
  if (const auto c = compact.match(t); c.hasMatch())
    return DataHoraDasPartes(c.captured(1).toInt(), c.captured(2).toInt(), c.captured(3).toInt(), c.captured(4).toInt(),
                             c.captured(5).toInt(), c.captured(6).toInt(), t);
  static const QRegularExpression re(QStringLiteral(
      R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?(?:\.\d+)?(?:Z|[+-]\d{2}:?\d{2})?)?$)"));
  const auto m = re.match(t);
  if (!m.hasMatch()) throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(t));
  return DataHoraDasPartes(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                           m.captured(5).toInt(), m.captured(6).toInt(), t);
}

// Day, month and year in the given order, separated by '/', '-' or '.'.
QDateTime lerDataOrdem(const QString &t, bool mesPrimeiro) {
  static const QRegularExpression re(
      QStringLiteral(R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{2,4})(?:[T ](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
  const auto m = re.match(t);
  if (!m.hasMatch()) throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(t));
  int y = m.captured(3).toInt();
  if (m.captured(3).size() <= 2) y += 2000;
  const int a = m.captured(1).toInt();
  const int b = m.captured(2).toInt();
  return DataHoraDasPartes(y, mesPrimeiro ? a : b, mesPrimeiro ? b : a, m.captured(4).toInt(), m.captured(5).toInt(),
                           m.captured(6).toInt(), t);
}

} // namespace

double LerDecimal(const QString &text, int decimais, bool intString) {
  QString t = text.trimmed();
  if (intString) {
    t = t.rightJustified(decimais, QLatin1Char('0'));
    t.insert(t.size() - decimais, QLatin1Char('.'));
  } else {
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const int last = t.lastIndexOf(QLatin1Char('.'));
    if (last >= 0) t = t.left(last).remove(QLatin1Char('.')) + t.mid(last);
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

namespace {

// The bytes of a node's text as ConteudoXml decodes them: where they lie for
// an element holding one text node, else gathered by libxml2.
class BytesXml {
public:
  explicit BytesXml(const xmlNode *node) {
    if (!node) return;
    const xmlNode *c = node->type == XML_ELEMENT_NODE ? node->children : nullptr;
    if (c && !c->next && c->type == XML_TEXT_NODE && c->content) {
      p_ = reinterpret_cast<const char *>(c->content);
    } else {
      owned_ = xmlNodeGetContent(node);
      if (owned_) p_ = reinterpret_cast<const char *>(owned_);
    }
    n_ = std::strlen(p_);
  }
  BytesXml(const BytesXml &) = delete;
  BytesXml &operator=(const BytesXml &) = delete;
  ~BytesXml() {
    if (owned_) xmlFree(owned_);
  }
  const char *begin() const { return p_; }
  const char *end() const { return p_ + n_; }

private:
  const char *p_ = "";
  std::size_t n_ = 0;
  xmlChar *owned_ = nullptr;
};

// The digits of the text read as one number, every other character dropped
// (OnlyNumber then toInt/toLongLong): 0 when there is none or it overflows.
template <class T> T inteiroDosDigitos(const xmlNode *node) {
  const BytesXml b(node);
  constexpr unsigned long long maximo = static_cast<unsigned long long>(std::numeric_limits<T>::max());
  unsigned long long v = 0;
  bool digito = false;
  for (const char ch : b) {
    if (ch < '0' || ch > '9') continue;
    const unsigned d = unsigned(ch - '0');
    digito = true;
    if (v > (maximo - d) / 10) return 0;
    v = v * 10 + d;
  }
  return digito ? T(v) : T(0);
}

bool mesmoNome(const xmlChar *nome, const char *procurado) {
  const char *n = reinterpret_cast<const char *>(nome);
  return n && n[0] == procurado[0] && std::strcmp(n, procurado) == 0;
}

const xmlChar *parteLocal(const xmlChar *nome) {
  if (!nome) return nullptr;
  const char *colon = std::strchr(reinterpret_cast<const char *>(nome), ':');
  return colon ? reinterpret_cast<const xmlChar *>(colon + 1) : nome;
}

} // namespace

struct NomesXmlAtivos {
  static inline thread_local TNomesXmlInternados *atual = nullptr;
  // Numbers the scopes of a thread, so that a name interned for one
  // document is never taken for another at the same address.
  static inline thread_local std::uint64_t series = 0;

  // The interned name, or null when the document holds no element of that
  // name; false when the node is not of the document being read.
  static bool internar(const xmlNode *no, const char *nome, NomeXmlInternado &cache) {
    const TNomesXmlInternados *n = atual;
    if (!n || no->doc != n->doc_) return false;
    if (cache.escopo != n->serie_) {
      cache.escopo = n->serie_;
      cache.nome = xmlDictExists(n->doc_->dict, reinterpret_cast<const xmlChar *>(nome), -1);
    }
    return true;
  }
};

TNomesXmlInternados::TNomesXmlInternados(const _xmlDoc *doc) : anterior_(NomesXmlAtivos::atual) {
  // Only a parsed document keeps every element name in its dictionary.
  if (doc && doc->dict) {
    doc_ = doc;
    serie_ = ++NomesXmlAtivos::series;
  }
  NomesXmlAtivos::atual = doc_ ? this : nullptr;
}

TNomesXmlInternados::~TNomesXmlInternados() { NomesXmlAtivos::atual = anterior_; }

namespace {

template <class Igual> const xmlNode *primeiroFilho(const xmlNode *no, Igual igual) {
  if (!no || no->type != XML_ELEMENT_NODE) return nullptr;
  for (const xmlNode *c = no->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && igual(c->name)) return c;
  return nullptr;
}

template <class Igual> std::vector<const xmlNode *> todosOsFilhos(const xmlNode *no, Igual igual) {
  std::vector<const xmlNode *> r;
  if (!no || no->type != XML_ELEMENT_NODE) return r;
  for (const xmlNode *c = no->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && igual(c->name)) r.push_back(c);
  return r;
}

} // namespace

const xmlNode *FilhoXml(const xmlNode *ANode, const char *Nome) {
  return primeiroFilho(ANode, [Nome](const xmlChar *n) { return mesmoNome(n, Nome); });
}

const xmlNode *FilhoXml(const xmlNode *ANode, const char *Nome, NomeXmlInternado &Internado) {
  if (ANode && NomesXmlAtivos::internar(ANode, Nome, Internado)) {
    const xmlChar *nome = Internado.nome;
    return nome ? primeiroFilho(ANode, [nome](const xmlChar *n) { return n == nome; }) : nullptr;
  }
  return FilhoXml(ANode, Nome);
}

const xmlNode *FilhoXmlAnyNs(const xmlNode *ANode, const char *Nome) {
  return primeiroFilho(ANode, [Nome](const xmlChar *n) { return mesmoNome(parteLocal(n), Nome); });
}

std::vector<const xmlNode *> FilhosXml(const xmlNode *ANode, const char *Nome) {
  return todosOsFilhos(ANode, [Nome](const xmlChar *n) { return mesmoNome(n, Nome); });
}

std::vector<const xmlNode *> FilhosXml(const xmlNode *ANode, const char *Nome, NomeXmlInternado &Internado) {
  if (ANode && NomesXmlAtivos::internar(ANode, Nome, Internado)) {
    const xmlChar *nome = Internado.nome;
    if (!nome) return {};
    return todosOsFilhos(ANode, [nome](const xmlChar *n) { return n == nome; });
  }
  return FilhosXml(ANode, Nome);
}

std::vector<const xmlNode *> FilhosXmlAnyNs(const xmlNode *ANode, const char *Nome) {
  return todosOsFilhos(ANode, [Nome](const xmlChar *n) { return mesmoNome(parteLocal(n), Nome); });
}

QString LerTextoXml(const xmlNode *ANode) { return ANode ? ConteudoXml(ANode).trimmed() : QString(); }

int LerInteiroXml(const xmlNode *ANode) { return ANode ? inteiroDosDigitos<int>(ANode) : 0; }

qlonglong LerInteiro64Xml(const xmlNode *ANode) { return ANode ? inteiroDosDigitos<qlonglong>(ANode) : 0; }

double LerDecimalXml(const xmlNode *ANode, TVORuTipoCampo Tipo, bool intString) {
  const int decimais = DecimaisDoTipo(Tipo);
  if (decimais < 0) return LerConteudoXml(ANode, Tipo, intString).toDouble();
  if (!ANode) return 0.0;
  if (!intString) {
    // The layout's own form (digits with at most one point, an optional
    // minus) reads straight from the bytes; every other text takes the
    // general rule with its separators.
    const BytesXml b(ANode);
    const char *ini = b.begin();
    if (ini < b.end() && *ini == '-') ++ini;
    bool simples = ini < b.end();
    int pontos = 0;
    for (const char *p = ini; p < b.end() && simples; ++p)
      simples = *p == '.' ? ++pontos == 1 : *p >= '0' && *p <= '9';
    if (simples) {
      double v = 0;
      const auto r = std::from_chars(b.begin(), b.end(), v);
      if (r.ec == std::errc() && r.ptr == b.end() && std::isfinite(v)) return v;
    }
  }
  return LerDecimal(ConteudoXml(ANode), decimais, intString);
}

QVariant LerConteudoXml(const xmlNode *ANode, TVORuTipoCampo Tipo, bool intString) {
  if (DecimaisDoTipo(Tipo) >= 0) return LerDecimalXml(ANode, Tipo, intString);
  switch (Tipo) {
  case tcInt:
    return LerInteiroXml(ANode);
  case tcInt64:
    return LerInteiro64Xml(ANode);
  default:
    break;
  }
  const QString t = LerTextoXml(ANode);
  switch (Tipo) {
  case tcDat:
  case tcDatHor:
  case tcDatCFe:
  case tcDatHorCFe:
    return t.isEmpty() ? DataZero() : lerDataIso(t);
  case tcDatVcto:
    return t.isEmpty() ? DataZero() : lerDataOrdem(t, false);
  case tcDatUSA:
    return t.isEmpty() ? DataZero() : lerDataOrdem(t, true);
  case tcDatBol:
    return t.isEmpty() ? DataZero() : DataHoraDasPartes(part(t, 5, 4), part(t, 3, 2), part(t, 1, 2), 0, 0, 0, t);
  case tcHor:
    return t.isEmpty() ? QTime(0, 0) : makeTime(part(t, 1, 2), part(t, 4, 2), part(t, 7, 2, true), t);
  case tcHorCFe:
    return t.isEmpty() ? QTime(0, 0) : makeTime(part(t, 1, 2), part(t, 3, 2), part(t, 5, 2, true), t);
  case tcBool:
  case tcBoolStr:
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  default:
    return t;
  }
}

QString LerCNPJCPFXml(const xmlNode *ANode) {
  if (!ANode) return QString();
  const QString cnpj = LerTextoXml(FilhoXml(ANode, "CNPJ"));
  if (!cnpj.trimmed().isEmpty()) return cnpj;
  return LerTextoXml(FilhoXml(ANode, "CPF"));
}

QString LerAtributoXml(const xmlNode *ANode, const char *Nome, bool *existe) {
  if (existe) *existe = false;
  if (!ANode || ANode->type != XML_ELEMENT_NODE) return QString();
  for (const xmlAttr *a = ANode->properties; a; a = a->next)
    if (mesmoNome(a->name, Nome)) {
      if (existe) *existe = true;
      return ConteudoAtributoXml(a).trimmed();
    }
  return QString();
}

QVariant LerConteudoNode(const TVORuXmlNode *ANode, TVORuTipoCampo Tipo) {
  return LerConteudoXml(ANode ? ANode->xmlNode() : nullptr, Tipo, ANode && ANode->FloatIsIntString());
}

QString LerCNPJCPF(const TVORuXmlNode *ANode) { return LerCNPJCPFXml(ANode ? ANode->xmlNode() : nullptr); }

QString LerConteudoAtributo(const TVORuXmlAttribute *AAttribute) {
  return AAttribute ? AAttribute->Content().trimmed() : QString();
}

TVORuXmlNode *FilhoNo(const TVORuXmlNode *ANode, const QString &ANome) {
  return ANode ? ANode->Childrens().FindAnyNs(ANome) : nullptr;
}

std::vector<TVORuXmlNode *> FilhosNo(const TVORuXmlNode *ANode, const QString &ANome) {
  return ANode ? ANode->Childrens().FindAllAnyNs(ANome) : std::vector<TVORuXmlNode *>();
}

QVariant LerConteudoFilho(const TVORuXmlNode *ANode, const QString &ANome, TVORuTipoCampo Tipo) {
  return LerConteudoNode(FilhoNo(ANode, ANome), Tipo);
}

QString LerTextoFilho(const TVORuXmlNode *ANode, const QString &ANome) {
  return LerConteudoFilho(ANode, ANome, tcStr).toString();
}

int LerInteiroFilho(const TVORuXmlNode *ANode, const QString &ANome) {
  return LerConteudoFilho(ANode, ANome, tcInt).toInt();
}

QString LerAtributoNo(const TVORuXmlNode *ANode, const QString &ANome) {
  return ANode ? LerConteudoAtributo(ANode->Attributes().Items(ANome)) : QString();
}

TVORuXmlReader::TVORuXmlReader() : document_(std::make_unique<TVORuXmlDocument>()) {}

TVORuXmlReader::~TVORuXmlReader() = default;

QVariant TVORuXmlReader::ObterConteudo(const TVORuXmlNode *ANode, TVORuTipoCampo Tipo) const {
  return LerConteudoNode(ANode, Tipo);
}

bool TVORuXmlReader::CarregarArquivo(const QString &CaminhoArquivo) {
  const QByteArray bytes = readFileBytes(CaminhoArquivo);
  // A byte-order mark chooses the encoding; otherwise UTF-8 when the bytes
  // are UTF-8, else the 8-bit code page of older files.
  auto bom = QStringConverter::encodingForData(bytes);
  QString text;
  if (bom && *bom != QStringConverter::Utf8)
    text = QStringDecoder(*bom).decode(bytes);
  else
    text = decodeTextFile(bytes);
  Arquivo = LinhasCRLF(text);
  return true;
}

bool TVORuXmlReader::CarregarArquivo(QIODevice &Stream) {
  Arquivo = decodeTextFile(Stream.readAll());
  return true;
}

} // namespace dfe
