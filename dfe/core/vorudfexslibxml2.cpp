#include "dfe/core/vorudfexslibxml2.h"

#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruxmlseguro.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

namespace dfe {

namespace {

const char *const dsigNs = "http://www.w3.org/2000/09/xmldsig#";

const xmlChar *bx(const char *s) { return reinterpret_cast<const xmlChar *>(s); }
const xmlChar *bx(const QByteArray &b) { return reinterpret_cast<const xmlChar *>(b.constData()); }

QString texto(const xmlChar *s) { return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString(); }

bool declaraUTF8(const QString &xml) {
  const QString inicio = xml.left(50).toLower();
  const int p = inicio.indexOf(QLatin1String("encoding"));
  return p >= 0 && inicio.indexOf(QLatin1String("utf-8"), p) > p;
}

QString semDeclaracao(const QString &xml) {
  const int i = xml.indexOf(QLatin1String("<?"));
  if (i < 0) return xml;
  const int f = xml.indexOf(QLatin1String("?>"), i);
  if (f < 0) return xml;
  return xml.left(i) + xml.mid(f + 2);
}

struct ErroGuardado {
  int codigo = 0;
  QString mensagem;
};

void guardarErro(void *dados, const xmlError *erro) {
  auto *g = static_cast<ErroGuardado *>(dados);
  g->codigo = erro->code;
  g->mensagem = QString::fromUtf8(erro->message);
}

QString textoErro(const QString &prefixo, const ErroGuardado &e) {
  if (e.codigo == 0) return prefixo;
  QString r = prefixo + QStringLiteral(" --> ") + QString::number(e.codigo);
  if (!e.mensagem.isEmpty()) r += QStringLiteral(" - ") + e.mensagem;
  return r;
}

// Serialises a node alone, without formatting.
QString serializarNo(xmlDoc *doc, xmlNode *no) {
  xmlBufferPtr buf = xmlBufferCreate();
  xmlNodeDump(buf, doc, no, 0, 0);
  const QString r = texto(xmlBufferContent(buf));
  xmlBufferFree(buf);
  return r;
}

// Content of the first element of that local name (any case) under a node.
xmlNode *primeiroSemCaixa(xmlNode *no, const char *nome) {
  for (xmlNode *n = no; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, bx(nome)) == 0) return n;
    if (xmlNode *f = primeiroSemCaixa(n->children, nome)) return f;
  }
  return nullptr;
}

QString conteudo(xmlNode *no) {
  if (!no) return QString();
  xmlChar *c = xmlNodeGetContent(no);
  const QString r = texto(c);
  xmlFree(c);
  return r;
}

// Formatting whitespace: a text of blanks only beside other elements. A
// text value is never touched, even when it is all blanks.
void removerFormatacao(xmlNode *elemento) {
  bool temElemento = false;
  for (xmlNode *c = elemento->children; c && !temElemento; c = c->next)
    temElemento = c->type == XML_ELEMENT_NODE;
  for (xmlNode *c = elemento->children; c;) {
    xmlNode *proximo = c->next;
    if (c->type == XML_ELEMENT_NODE) {
      removerFormatacao(c);
    } else if (temElemento && c->type == XML_TEXT_NODE && xmlIsBlankNode(c)) {
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    }
    c = proximo;
  }
}

bool branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

qsizetype procurar(const char *s, qsizetype i, qsizetype n, const char *fim) {
  const qsizetype t = qsizetype(std::strlen(fim));
  for (qsizetype j = i; j + t <= n; ++j)
    if (s[j] == fim[0] && std::memcmp(s + j, fim, size_t(t)) == 0) return j + t;
  return -1;
}

// The text to be signed, written from the input as it is read: what stays
// as it was is copied in whole runs when something changes, not byte by
// byte (a document this program wrote changes in one place only).
class TextoReescrito {
public:
  TextoReescrito(const QByteArray &entrada, qsizetype extra) : s_(entrada.constData()), n_(entrada.size()) {
    out_.reserve(n_ + extra);
    quebras_ = std::memchr(s_, '\n', size_t(n_)) || std::memchr(s_, '\r', size_t(n_));
  }
  // Where input position i lands in the output.
  qsizetype posicao(qsizetype i) const { return out_.size() + (i - de_); }
  // Every line break (CR LF, CR or LF, one break each) in [i, f) written as `troca`.
  void semQuebras(qsizetype i, qsizetype f, const char *troca) {
    if (!quebras_) return;
    for (; i < f; ++i) {
      if (s_[i] != '\r' && s_[i] != '\n') continue;
      const qsizetype t = (s_[i] == '\r' && i + 1 < f && s_[i + 1] == '\n') ? 2 : 1;
      out_.append(s_ + de_, i - de_);
      out_.append(troca);
      de_ = i + t;
      i += t - 1;
    }
  }
  // [i, f) of the input is left out.
  void pular(qsizetype i, qsizetype f) {
    out_.append(s_ + de_, i - de_);
    de_ = f;
  }
  void inserir(qsizetype i, const QByteArray &texto) {
    out_.append(s_ + de_, i - de_);
    out_.append(texto);
    de_ = i;
  }
  // The output with the ranges `remover` (output positions, sorted, not
  // overlapping) left out.
  void concluir(const std::vector<std::pair<qsizetype, qsizetype>> &remover, QByteArray &saida) {
    out_.append(s_ + de_, n_ - de_);
    de_ = n_;
    if (remover.empty()) {
      saida = std::move(out_);
      return;
    }
    saida.clear();
    saida.reserve(out_.size());
    qsizetype de = 0;
    for (const auto &[ini, fim] : remover) {
      saida.append(out_.constData() + de, ini - de);
      de = fim;
    }
    saida.append(out_.constData() + de, out_.size() - de);
  }

private:
  const char *s_;
  qsizetype n_;
  qsizetype de_ = 0; // input from here on not yet in out_
  bool quebras_;
  QByteArray out_;
};

// One pass over the text of a document that gives the text to be signed:
// - formatting whitespace (text of blanks only in an element that has
//   element children) is removed; a text value is never touched;
// - no raw line break is left and the meaning stays: in text a break becomes
//   a character reference, in CDATA the section is split around one, in an
//   attribute value or a tag it becomes the blank a reader would see, in a
//   comment or a processing instruction (not signed) a blank;
// - `modelo`, when given, goes in as the last child of the first element
//   whose local name is `alvo` (the root when `alvo` is empty).
// False when the text needs a full reading instead: a DOCTYPE, a signature
// already there (when `semAssinaturas`), the target not found or empty, or
// markup this pass does not follow.
bool textoParaAssinar(const QByteArray &entrada, const QByteArray &alvo, const QByteArray &modelo, bool semAssinaturas,
                      QByteArray &saida) {
  const char *s = entrada.constData();
  const qsizetype n = entrada.size();
  TextoReescrito out(entrada, modelo.size() + 256);
  struct Aberto {
    qsizetype nome, tamanho;
    bool temElemento, alvo;
    size_t brancos;
  };
  std::vector<Aberto> pilha;
  std::vector<std::pair<qsizetype, qsizetype>> brancos, remover;
  bool alvoVisto = false, inserido = modelo.isEmpty();
  // The local name (after the first ':') is `outro`. Looked at from the
  // end first: most names differ there.
  const auto nomeLocal = [&](qsizetype nome, qsizetype tamanho, const char *outro, qsizetype tamanhoOutro) {
    if (tamanho < tamanhoOutro || std::memcmp(s + nome + tamanho - tamanhoOutro, outro, size_t(tamanhoOutro)) != 0)
      return false;
    const qsizetype prefixo = tamanho - tamanhoOutro;
    return prefixo == 0 || (s[nome + prefixo - 1] == ':' && !std::memchr(s + nome, ':', size_t(prefixo - 1)));
  };
  qsizetype i = 0;
  while (i < n) {
    if (s[i] != '<') {
      // Values are short: a plain walk to the next '<' beats a call per value.
      qsizetype f = i;
      bool soBrancos = true;
      while (f < n && s[f] != '<') {
        soBrancos = soBrancos && branco(s[f]);
        ++f;
      }
      if (pilha.empty()) {
        if (!soBrancos) return false;
        out.pular(i, f);
      } else {
        const qsizetype ini = out.posicao(i);
        out.semQuebras(i, f, "&#10;");
        if (soBrancos) brancos.emplace_back(ini, out.posicao(f));
      }
      i = f;
      continue;
    }
    qsizetype f;
    if (n - i >= 4 && std::memcmp(s + i, "<!--", 4) == 0) {
      if ((f = procurar(s, i + 4, n, "-->")) < 0) return false;
      out.semQuebras(i, f, " ");
    } else if (n - i >= 9 && std::memcmp(s + i, "<![CDATA[", 9) == 0) {
      if (pilha.empty() || (f = procurar(s, i + 9, n, "]]>")) < 0) return false;
      out.semQuebras(i, f, "]]>&#10;<![CDATA[");
    } else if (n - i >= 2 && s[i + 1] == '?') {
      if ((f = procurar(s, i + 2, n, "?>")) < 0) return false;
      out.semQuebras(i, f, " ");
    } else if (n - i >= 2 && s[i + 1] == '!') {
      return false;
    } else {
      char aspas = 0;
      f = i + 1;
      while (f < n && (aspas || s[f] != '>')) {
        if (aspas && s[f] == aspas)
          aspas = 0;
        else if (!aspas && (s[f] == '"' || s[f] == '\''))
          aspas = s[f];
        ++f;
      }
      if (f >= n) return false;
      ++f;
      const bool fim = s[i + 1] == '/';
      const qsizetype nome = i + (fim ? 2 : 1);
      qsizetype tamanho = 0;
      while (nome + tamanho < f && !branco(s[nome + tamanho]) && s[nome + tamanho] != '>' && s[nome + tamanho] != '/')
        ++tamanho;
      if (tamanho == 0) return false;
      if (fim) {
        if (pilha.empty()) return false;
        Aberto topo = pilha.back();
        if (topo.tamanho != tamanho || std::memcmp(s + topo.nome, s + nome, size_t(tamanho)) != 0) return false;
        if (topo.alvo && !inserido) {
          out.inserir(i, modelo);
          inserido = true;
          topo.temElemento = true;
        }
        if (topo.temElemento) remover.insert(remover.end(), brancos.begin() + qsizetype(topo.brancos), brancos.end());
        brancos.resize(topo.brancos);
        pilha.pop_back();
      } else {
        if (semAssinaturas && nomeLocal(nome, tamanho, "Signature", 9)) return false;
        if (!pilha.empty()) pilha.back().temElemento = true;
        const bool ehAlvo = !alvoVisto && (alvo.isEmpty() ? pilha.empty()
                                                          : nomeLocal(nome, tamanho, alvo.constData(), alvo.size()));
        alvoVisto = alvoVisto || ehAlvo;
        if (s[f - 2] == '/') {
          if (ehAlvo && !inserido) return false;
          if (pilha.empty()) return false;
        } else {
          pilha.push_back({nome, tamanho, false, ehAlvo, brancos.size()});
        }
      }
      out.semQuebras(i, f, " ");
    }
    i = f;
  }
  if (!pilha.empty() || !inserido) return false;
  std::sort(remover.begin(), remover.end());
  out.concluir(remover, saida);
  return true;
}

// A place-holder for one of the values of the signature: letters and digits
// only, like the Base64 value that replaces it, and absent from the document.
QByteArray novaMarca(const char *nome, const QByteArray &documento) {
  for (;;) {
    const QByteArray m = QByteArray("VORu") + nome + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    if (!documento.contains(m)) return m;
  }
}

bool base64Limpo(const QByteArray &v) {
  for (const char c : v)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
          c == '='))
      return false;
  return true;
}

// Searched from the end: the signature is one of the last elements.
xmlNode *elementoComConteudo(xmlNode *no, const xmlChar *nome, const QByteArray &valor) {
  for (; no; no = no->prev) {
    if (no->type != XML_ELEMENT_NODE) continue;
    if (xmlStrEqual(no->name, nome)) {
      xmlChar *c = xmlNodeGetContent(no);
      const bool igual = c && valor == reinterpret_cast<const char *>(c);
      xmlFree(c);
      if (igual) return no;
    }
    if (xmlNode *f = elementoComConteudo(no->last, nome, valor)) return f;
  }
  return nullptr;
}

struct Visibilidade {
  xmlNode *no;
  xmlNode *excluido;
};

// A node is in the canonical form when it lies in the chosen subtree and
// outside the left-out one; a namespace node goes with its element.
int visivel(void *dados, xmlNodePtr n, xmlNodePtr pai) {
  const auto *v = static_cast<const Visibilidade *>(dados);
  for (xmlNodePtr x = n->type == XML_NAMESPACE_DECL ? pai : n; x; x = x->parent) {
    if (x == v->excluido) return 0;
    if (x == v->no) return 1;
  }
  return v->no == nullptr;
}

// libxml2's C14N mode named by an algorithm identifier.
void modoDoAlgoritmo(const QString &algoritmo, int &modo, bool &comentarios) {
  modo = XML_C14N_1_0;
  if (algoritmo.contains(QLatin1String("xml-exc-c14n")))
    modo = XML_C14N_EXCLUSIVE_1_0;
  else if (algoritmo.contains(QLatin1String("xml-c14n11")))
    modo = XML_C14N_1_1;
  comentarios = algoritmo.endsWith(QLatin1String("#WithComments"));
}

QString atributo(xmlNode *no, const char *nome) {
  xmlChar *v = no ? xmlGetProp(no, bx(nome)) : nullptr;
  const QString r = texto(v);
  xmlFree(v);
  return r;
}

// A namespace name libxml2's C14N accepts: absolute (a scheme first) or empty.
bool uriAbsoluta(const xmlChar *href) {
  if (!href || !*href) return true;
  const xmlChar *c = href;
  if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))) return false;
  for (++c; *c && *c != ':'; ++c)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '+' ||
          *c == '-' || *c == '.'))
      return false;
  return *c == ':';
}

int compararPrefixo(const xmlChar *a, const xmlChar *b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  return xmlStrcmp(a, b);
}

// Inclusive canonical XML 1.0 without comments of one element's subtree,
// leaving out `excluido`, written straight from the tree in one walk.
// False, with nothing decided, for what it does not take on: xml:*
// attributes the element would inherit, a namespace name libxml2 refuses,
// an explicit xml namespace, entity references or other node kinds.
class C14NDireto {
public:
  explicit C14NDireto(xmlNode *excluido) : excluido_(excluido) {}

  bool escrever(xmlNode *apice, QByteArray &saida) {
    for (xmlNode *a = apice->parent; a && a->type == XML_ELEMENT_NODE; a = a->parent)
      for (xmlAttr *at = a->properties; at; at = at->next)
        if (at->ns && at->ns->prefix && xmlStrEqual(at->ns->prefix, bx("xml"))) return false;
    // The namespaces in scope where the element stands, nearest first.
    std::vector<xmlNs *> emEscopo;
    for (xmlNode *a = apice->parent; a && a->type == XML_ELEMENT_NODE; a = a->parent)
      for (xmlNs *ns = a->nsDef; ns; ns = ns->next) {
        bool sombreado = false;
        for (xmlNs *v : emEscopo)
          sombreado = sombreado || compararPrefixo(v->prefix, ns->prefix) == 0;
        if (!sombreado) emEscopo.push_back(ns);
      }
    out_.reserve(64 * 1024);
    if (!elemento(apice, &emEscopo)) return false;
    saida = QByteArray(out_.data(), qsizetype(out_.size()));
    return true;
  }

private:
  struct Declarado {
    const xmlChar *prefixo, *href;
  };

  // The value last written for a prefix; null when none (or the empty default).
  const xmlChar *declarado(const xmlChar *prefixo) const {
    for (auto i = declarados_.rbegin(); i != declarados_.rend(); ++i)
      if (compararPrefixo(i->prefixo, prefixo) == 0) return i->href;
    return nullptr;
  }

  void texto(const xmlChar *t, bool atributo) {
    const char *c = reinterpret_cast<const char *>(t);
    if (!c) return;
    const char *de = c;
    for (; *(c += std::strcspn(c, "&<>\"\t\n\r")); ++c) {
      const char *troca = nullptr;
      switch (*c) {
      case '&': troca = "&amp;"; break;
      case '<': troca = "&lt;"; break;
      case '>': troca = atributo ? nullptr : "&gt;"; break;
      case '"': troca = atributo ? "&quot;" : nullptr; break;
      case '\t': troca = atributo ? "&#x9;" : nullptr; break;
      case '\n': troca = atributo ? "&#xA;" : nullptr; break;
      case '\r': troca = "&#xD;"; break;
      default: break;
      }
      if (!troca) continue;
      out_.append(de, c - de);
      out_.append(troca);
      de = c + 1;
    }
    out_.append(de, c - de);
  }

  void nome(const xmlChar *prefixo, const xmlChar *local) {
    if (prefixo) {
      out_.append(reinterpret_cast<const char *>(prefixo));
      out_.push_back(':');
    }
    out_.append(reinterpret_cast<const char *>(local));
  }

  // `acima`: at the top element, the namespaces in scope from above it.
  bool elemento(xmlNode *e, const std::vector<xmlNs *> *acima) {
    const size_t marca = declarados_.size();
    std::vector<Declarado> novos;
    const auto considerar = [&](xmlNs *ns) {
      if (ns->type != XML_NAMESPACE_DECL || !uriAbsoluta(ns->href)) return false;
      if (ns->prefix && xmlStrEqual(ns->prefix, bx("xml"))) return false;
      const xmlChar *href = ns->href && *ns->href ? ns->href : nullptr;
      const xmlChar *atual = declarado(ns->prefix);
      if (href ? (atual && xmlStrEqual(atual, href)) : !atual) return true;
      novos.push_back({ns->prefix, href});
      return true;
    };
    for (xmlNs *ns = e->nsDef; ns; ns = ns->next)
      if (!considerar(ns)) return false;
    if (acima)
      for (xmlNs *ns : *acima) {
        bool proprio = false;
        for (xmlNs *d = e->nsDef; d && !proprio; d = d->next)
          proprio = compararPrefixo(d->prefix, ns->prefix) == 0;
        if (!proprio && !considerar(ns)) return false;
      }
    std::sort(novos.begin(), novos.end(),
              [](const Declarado &a, const Declarado &b) { return compararPrefixo(a.prefixo, b.prefixo) < 0; });

    out_.push_back('<');
    nome(e->ns ? e->ns->prefix : nullptr, e->name);
    for (const Declarado &d : novos) {
      out_.append(" xmlns");
      if (d.prefixo) {
        out_.push_back(':');
        out_.append(reinterpret_cast<const char *>(d.prefixo));
      }
      out_.append("=\"");
      texto(d.href, true);
      out_.push_back('"');
      declarados_.push_back(d);
    }
    xmlAttr *atributos[16];
    std::vector<xmlAttr *> muitos;
    size_t n = 0;
    for (xmlAttr *a = e->properties; a; a = a->next, ++n) {
      if (a->type != XML_ATTRIBUTE_NODE) return false;
      for (xmlNode *c = a->children; c; c = c->next)
        if (c->type != XML_TEXT_NODE) return false;
      if (n < 16)
        atributos[n] = a;
      else {
        if (muitos.empty()) muitos.assign(atributos, atributos + 16);
        muitos.push_back(a);
      }
    }
    xmlAttr **lista = muitos.empty() ? atributos : muitos.data();
    // By namespace name (none first), then by local name.
    std::sort(lista, lista + n, [](xmlAttr *a, xmlAttr *b) {
      const int c = compararPrefixo(a->ns ? a->ns->href : nullptr, b->ns ? b->ns->href : nullptr);
      return c != 0 ? c < 0 : xmlStrcmp(a->name, b->name) < 0;
    });
    for (size_t i = 0; i < n; ++i) {
      xmlAttr *a = lista[i];
      out_.push_back(' ');
      nome(a->ns ? a->ns->prefix : nullptr, a->name);
      out_.append("=\"");
      if (a->children && !a->children->next) {
        texto(a->children->content, true);
      } else {
        for (xmlNode *c = a->children; c; c = c->next)
          texto(c->content, true);
      }
      out_.push_back('"');
    }
    out_.push_back('>');
    for (xmlNode *c = e->children; c; c = c->next) {
      if (c == excluido_) continue;
      switch (c->type) {
      case XML_ELEMENT_NODE:
        if (!elemento(c, nullptr)) return false;
        break;
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        texto(c->content, false);
        break;
      case XML_COMMENT_NODE:
        break;
      case XML_PI_NODE:
        out_.append("<?");
        out_.append(reinterpret_cast<const char *>(c->name));
        if (c->content && *c->content) {
          out_.push_back(' ');
          for (const xmlChar *x = c->content; *x; ++x)
            if (*x == '\r')
              out_.append("&#xD;");
            else
              out_.push_back(char(*x));
        }
        out_.append("?>");
        break;
      default:
        return false;
      }
    }
    out_.append("</");
    nome(e->ns ? e->ns->prefix : nullptr, e->name);
    out_.push_back('>');
    declarados_.resize(marca);
    return true;
  }

  xmlNode *excluido_;
  std::vector<Declarado> declarados_;
  std::string out_;
};

} // namespace

void TDFeSSLXmlSignLibXml2::DocFree::operator()(xmlDoc *d) const { xmlFreeDoc(d); }

bool TDFeSSLXmlSignLibXml2::CanonicoDireto(xmlNode *no, xmlNode *excluido, QByteArray &saida) {
  if (!no || no->type != XML_ELEMENT_NODE) return false;
  return C14NDireto(excluido).escrever(no, saida);
}

void TDFeSSLXmlSignLibXml2::InicializarLibXml2() {
  if (FLibXml2Inicializada) return;
  PrepararLibXml2();
  FLibXml2Inicializada = true;
}

void TDFeSSLXmlSignLibXml2::AjustarNoAssinatura(QString &SignatureNode, QString &SelectionNamespaces) {
  SignatureNode = QStringLiteral("Signature");
  SelectionNamespaces = QString::fromLatin1(dsigNs);
}

QString TDFeSSLXmlSignLibXml2::VerificarTextoUnicode(const QString &xml) {
  const QChar *d = xml.constData();
  const qsizetype n = xml.size();
  // Sound text has no surrogate and no replacement character at all in
  // most documents: blocks free of both are passed over whole.
  constexpr qsizetype bloco = 64;
  const char16_t *u = reinterpret_cast<const char16_t *>(xml.utf16());
  qsizetype inicio = 0;
  for (; inicio + bloco <= n; inicio += bloco) {
    unsigned suspeito = 0;
    for (qsizetype k = 0; k < bloco; ++k) {
      const unsigned c = u[inicio + k];
      suspeito |= unsigned((c - 0xD800u) < 0x800u) | unsigned(c == 0xFFFDu);
    }
    if (suspeito) break;
  }
  for (qsizetype i = inicio; i < n; ++i) {
    const char16_t c = d[i].unicode();
    bool ruim = c == 0xFFFD;
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 < n && QChar::isLowSurrogate(d[i + 1].unicode()))
        ++i;
      else
        ruim = true;
    } else if (QChar::isLowSurrogate(c)) {
      ruim = true;
    }
    if (ruim)
      return QStringLiteral("XML com caracteres inválidos: o conteúdo não é UTF-8 válido (posição %1)").arg(i + 1);
  }
  return QString();
}

xmlDoc *TDFeSSLXmlSignLibXml2::LerXml(const QByteArray &xml, QString &erro) {
  int codigo = 0;
  QString mensagem;
  xmlDoc *doc = LerXmlSeguro(xml, "UTF-8", XML_PARSE_COMPACT, mensagem, &codigo);
  if (!doc) {
    if (mensagem == MsgXmlComDoctype()) {
      erro = mensagem;
    } else {
      ErroGuardado e{codigo, mensagem};
      erro = textoErro(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""), e);
    }
  }
  return doc;
}

QString TDFeSSLXmlSignLibXml2::SemPrefixo(const QString &nome) {
  const int p = nome.indexOf(QLatin1Char(':'));
  return p < 0 ? nome : nome.mid(p + 1);
}

xmlNode *TDFeSSLXmlSignLibXml2::LocalizarNo(xmlNode *inicio, const QString &nome, const QString &ns) {
  if (nome.trimmed().isEmpty()) return inicio;
  const QByteArray n = nome.toUtf8(), u = ns.toUtf8();
  // Depth-first in document order, from the start node itself.
  xmlNode *no = inicio;
  while (no) {
    if (no->type == XML_ELEMENT_NODE && xmlStrEqual(no->name, bx(n)) &&
        (ns.isEmpty() || (no->ns && xmlStrEqual(no->ns->href, bx(u)))))
      return no;
    if (no->children && no->type == XML_ELEMENT_NODE) {
      no = no->children;
      continue;
    }
    while (no && no != inicio && !no->next)
      no = no->parent;
    if (!no || no == inicio) return nullptr;
    no = no->next;
  }
  return nullptr;
}

xmlNode *TDFeSSLXmlSignLibXml2::LocalizarPorId(xmlNode *inicio, const QString &IdAttr, const QString &id) {
  const QByteArray valor = id.toUtf8();
  QList<QByteArray> nomes;
  if (IdAttr.isEmpty())
    nomes = {QByteArrayLiteral("Id"), QByteArrayLiteral("ID"), QByteArrayLiteral("id")};
  else
    nomes = {IdAttr.toUtf8()};
  for (xmlNode *no = inicio; no; no = no->next) {
    if (no->type != XML_ELEMENT_NODE) continue;
    for (xmlAttr *a = no->properties; a; a = a->next) {
      if (!a->children || a->children->next || a->children->type != XML_TEXT_NODE) continue;
      for (const QByteArray &nome : nomes)
        if (xmlStrEqual(a->name, bx(nome)) && xmlStrEqual(a->children->content, bx(valor))) return no;
    }
    if (xmlNode *f = LocalizarPorId(no->children, IdAttr, id)) return f;
  }
  return nullptr;
}

xmlNode *TDFeSSLXmlSignLibXml2::LocalizarNoAssinatura(xmlDoc *doc, const QString &infElement) {
  xmlNode *raiz = xmlDocGetRootElement(doc);
  if (!raiz) return nullptr;
  QString nome, ns;
  AjustarNoAssinatura(nome, ns);
  const QByteArray n = nome.toUtf8(), u = ns.toUtf8();
  const auto ehAssinatura = [&](xmlNode *x) {
    return x && x->type == XML_ELEMENT_NODE && xmlStrEqual(x->name, bx(n)) && x->ns && xmlStrEqual(x->ns->href, bx(u));
  };
  const QString inf = SemPrefixo(infElement);
  if (!inf.isEmpty()) {
    if (xmlNode *e = LocalizarNo(raiz, inf)) {
      if (e->parent && e->parent->type == XML_ELEMENT_NODE)
        for (xmlNode *x = xmlGetLastChild(e->parent); x && x != e; x = x->prev)
          if (ehAssinatura(x)) return x;
      for (xmlNode *x = e->next; x; x = x->next)
        if (ehAssinatura(x)) return x;
    }
  }
  if (xmlNode *ultimo = xmlGetLastChild(raiz); ehAssinatura(ultimo)) return ultimo;
  for (xmlNode *x = raiz->next; x; x = x->next)
    if (ehAssinatura(x)) return x;
  return nullptr;
}

int TDFeSSLXmlSignLibXml2::ModoC14N() const {
  return FpDFeSSL->SSLC14NMode == cmC14N_EXCLUSIVE ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0;
}

QByteArray TDFeSSLXmlSignLibXml2::Canonicalizar(xmlDoc *doc, xmlNode *no, xmlNode *excluido, int modo,
                                                bool comentarios) {
  if (modo == XML_C14N_1_0 && !comentarios) {
    QByteArray direto;
    if (CanonicoDireto(no, excluido, direto)) return direto;
  }
  CapturaErrosLibXml2 captura;
  Visibilidade v{no, excluido};
  // Inclusive C14N is exclusive C14N with every prefix of the document kept
  // inclusively, and libxml2 does the latter much faster. The two differ
  // only in the xml:* attributes an ancestor passes down, so with those the
  // inclusive form itself is used.
  std::vector<QByteArray> prefixos;
  std::vector<xmlChar *> lista;
  if (modo == XML_C14N_1_0) {
    bool herdaXml = false;
    for (xmlNode *a = no ? no->parent : nullptr; a && a->type == XML_ELEMENT_NODE && !herdaXml; a = a->parent)
      for (xmlAttr *at = a->properties; at && !herdaXml; at = at->next)
        herdaXml = at->ns && at->ns->prefix && xmlStrEqual(at->ns->prefix, bx("xml"));
    if (!herdaXml) {
      const auto guardar = [&](xmlNs *ns) {
        const QByteArray prefixo =
            ns->prefix ? QByteArray(reinterpret_cast<const char *>(ns->prefix)) : QByteArrayLiteral("#default");
        if (std::find(prefixos.begin(), prefixos.end(), prefixo) == prefixos.end()) prefixos.push_back(prefixo);
      };
      // The prefixes in scope above the element and those declared inside it.
      xmlNode *apice = no ? no : xmlDocGetRootElement(doc);
      for (xmlNode *a = apice ? apice->parent : nullptr; a && a->type == XML_ELEMENT_NODE; a = a->parent)
        for (xmlNs *ns = a->nsDef; ns; ns = ns->next)
          guardar(ns);
      for (xmlNode *x = apice; x;) {
        for (xmlNs *ns = x->nsDef; ns; ns = ns->next)
          guardar(ns);
        xmlNode *proximo = x->children;
        while (proximo && proximo->type != XML_ELEMENT_NODE)
          proximo = proximo->next;
        for (xmlNode *y = x; !proximo && y != apice; y = y->parent) {
          proximo = y->next;
          while (proximo && proximo->type != XML_ELEMENT_NODE)
            proximo = proximo->next;
        }
        x = proximo;
      }
      if (prefixos.empty()) prefixos.push_back(QByteArrayLiteral("#default"));
      for (QByteArray &p : prefixos)
        lista.push_back(reinterpret_cast<xmlChar *>(p.data()));
      lista.push_back(nullptr);
      modo = XML_C14N_EXCLUSIVE_1_0;
    }
  }
  xmlOutputBufferPtr buf = xmlAllocOutputBuffer(nullptr);
  if (!buf) throw EVORuDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
  const int r =
      xmlC14NExecute(doc, &visivel, &v, modo, lista.empty() ? nullptr : lista.data(), comentarios ? 1 : 0, buf);
  QByteArray saida;
  if (r >= 0)
    saida = QByteArray(reinterpret_cast<const char *>(xmlOutputBufferGetContent(buf)),
                       qsizetype(xmlOutputBufferGetSize(buf)));
  xmlOutputBufferClose(buf);
  if (r < 0 || saida.isEmpty())
    throw EVORuDFeException(captura.texto(QStringLiteral("Erro ao aplicar transformação C14N")));
  return saida;
}

QByteArray TDFeSSLXmlSignLibXml2::CanonicalizarPequeno(xmlDoc *doc, xmlNode *no, int modo, bool comentarios) {
  if (modo == XML_C14N_1_0 && !comentarios) {
    QByteArray direto;
    if (CanonicoDireto(no, nullptr, direto)) return direto;
  }
  // libxml2's C14N walks the whole document whatever part it writes, so a
  // small element (SignedInfo) is copied out with the namespaces in scope
  // where it stands. An xml:* attribute above it would be inherited too:
  // then the element is written in place.
  for (xmlNode *a = no->parent; a && a->type == XML_ELEMENT_NODE; a = a->parent)
    for (xmlAttr *at = a->properties; at; at = at->next)
      if (at->ns && at->ns->prefix && xmlStrEqual(at->ns->prefix, bx("xml")))
        return Canonicalizar(doc, no, nullptr, modo, comentarios);
  DocPtr copia(xmlNewDoc(bx("1.0")));
  xmlNode *raiz = copia ? xmlDocCopyNode(no, copia.get(), 1) : nullptr;
  if (!raiz) throw EVORuDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
  xmlDocSetRootElement(copia.get(), raiz);
  if (xmlNs **emEscopo = xmlGetNsList(doc, no)) {
    for (xmlNs **ns = emEscopo; *ns; ++ns) {
      bool declarado = false;
      for (xmlNs *d = raiz->nsDef; d && !declarado; d = d->next)
        declarado = xmlStrEqual(d->prefix, (*ns)->prefix);
      if (!declarado) xmlNewNs(raiz, (*ns)->href, (*ns)->prefix);
    }
    xmlFree(emEscopo);
  }
  return Canonicalizar(copia.get(), nullptr, nullptr, modo, comentarios);
}

xmlNode *TDFeSSLXmlSignLibXml2::InserirAssinatura(xmlDoc *doc, const QString &modelo, const QString &docElement) {
  const QByteArray envolto = QByteArrayLiteral("<a>") + modelo.toUtf8() + QByteArrayLiteral("</a>");
  QString erro;
  DocPtr temp(LerXml(envolto, erro));
  if (!temp) throw EVORuDFeException(erro);
  xmlNode *raiz = xmlDocGetRootElement(doc);
  xmlNode *alvo = raiz ? LocalizarNo(raiz, SemPrefixo(docElement)) : nullptr;
  if (!alvo) throw EVORuDFeException(QStringLiteral("Nenhum elemento encontrado"));
  xmlNode *primeiro = nullptr;
  for (xmlNode *c = xmlDocGetRootElement(temp.get())->children; c; c = c->next) {
    xmlNode *copia = xmlDocCopyNode(c, doc, 1);
    xmlAddChild(alvo, copia);
    if (!primeiro) primeiro = copia;
  }
  return primeiro;
}

TDFeSSLXmlSignLibXml2::Preparado
TDFeSSLXmlSignLibXml2::PrepararAssinatura(const QString &ConteudoXML, const QString &docElement,
                                          const QString &infElement, const QString &IdSignature, const QString &IdAttr,
                                          const QString &IdSignatureValue) {
  InicializarLibXml2();
  const TSSLDgst dgst = FpDFeSSL->SSLDgst;
  // Only digests the template can name are signed; any other is refused, not passed off as SHA-1.
  if (dgst != dgstSHA1 && dgst != dgstSHA256 && dgst != dgstSHA512)
    throw EVORuDFeException(QStringLiteral("Digest Algorithm, \"%1\" não suportado").arg(TSSLDgstToStr(dgst)));
  if (const QString ruim = VerificarTextoUnicode(ConteudoXML); !ruim.isEmpty()) throw EVORuDFeException(ruim);
  Preparado p;
  QString xml = ConteudoXML;
  if (!declaraUTF8(xml)) {
    xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + semDeclaracao(xml);
    p.declaracaoAdicionada = true;
  }
  // As a reader sees the attribute: each line break or tab a blank.
  p.uri = ExtrairURI(xml, docElement, IdAttr);
  p.uri.replace(QLatin1String("\r\n"), QLatin1String(" "));
  for (const char c : {'\r', '\n', '\t'})
    p.uri.replace(QLatin1Char(c), QLatin1Char(' '));
  const QByteArray bytes = xml.toUtf8();
  p.marcaDigest = novaMarca("DigestValue", bytes);
  p.marcaValor = novaMarca("SignatureValue", bytes);
  p.marcaCertificado = novaMarca("X509Certificate", bytes);
  const QString modelo = GerarModeloAssinatura(p.uri, true, IdSignature, FpDFeSSL->SSLC14NMode, IdSignatureValue, dgst);
  QByteArray marcado = modelo.toUtf8();
  marcado.replace("<DigestValue></DigestValue>", QByteArray("<DigestValue>" + p.marcaDigest + "</DigestValue>"));
  marcado.replace("></SignatureValue>", QByteArray(">" + p.marcaValor + "</SignatureValue>"));
  marcado.replace("<X509Certificate></X509Certificate>",
                  QByteArray("<X509Certificate>" + p.marcaCertificado + "</X509Certificate>"));

  QString erro;
  // Most documents (those this program writes) go straight to the text to be
  // signed; the others (with a signature to replace, or markup the text pass
  // does not follow) are read, changed in the tree and written first.
  if (!textoParaAssinar(bytes, SemPrefixo(docElement).toUtf8(), marcado, true, p.texto)) {
    DocPtr original(LerXml(bytes, erro));
    if (!original) throw EVORuDFeException(erro);
    CapturaErrosLibXml2 captura;
    xmlNode *raiz = xmlDocGetRootElement(original.get());
    if (!raiz) throw EVORuDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
    removerFormatacao(raiz);
    if (xmlNode *velha = LocalizarNoAssinatura(original.get(), infElement)) {
      xmlUnlinkNode(velha);
      xmlFreeNode(velha);
    }
    xmlNode *assinatura = InserirAssinatura(original.get(), modelo, docElement);
    const std::pair<const char *, const QByteArray *> lugares[] = {
        {"DigestValue", &p.marcaDigest}, {"SignatureValue", &p.marcaValor}, {"X509Certificate", &p.marcaCertificado}};
    for (const auto &[nome, marca] : lugares) {
      xmlNode *no = LocalizarNo(assinatura, QString::fromLatin1(nome));
      if (!no) throw EVORuDFeException(QStringLiteral("Node %1 não encontrado").arg(QString::fromLatin1(nome)));
      xmlNodeSetContent(no, bx(*marca));
    }
    xmlBufferPtr buf = xmlBufferCreate();
    xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_EMPTY);
    const long salvo = xmlSaveDoc(ctx, original.get());
    xmlSaveClose(ctx);
    const QByteArray gravado =
        salvo < 0 ? QByteArray()
                  : QByteArray(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    if (salvo < 0 || !textoParaAssinar(gravado, QByteArray(), QByteArray(), false, p.texto))
      throw EVORuDFeException(captura.texto(QStringLiteral("Erro ao gravar o XML")));
  }

  // The reading that a receiver of the text will make.
  p.doc.reset(LerXml(p.texto, erro));
  if (!p.doc) throw EVORuDFeException(erro);
  xmlNode *raiz2 = xmlDocGetRootElement(p.doc.get());
  xmlNode *digest = elementoComConteudo(raiz2, bx("DigestValue"), p.marcaDigest);
  for (xmlNode *x = digest; x && !p.assinatura; x = x->parent)
    if (x->type == XML_ELEMENT_NODE && xmlStrEqual(x->name, bx("Signature"))) p.assinatura = x;
  if (!p.assinatura) throw EVORuDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
  if (!p.uri.isEmpty()) {
    p.referenciado = LocalizarPorId(raiz2, IdAttr, p.uri);
    if (!p.referenciado && !SemPrefixo(infElement).isEmpty())
      p.referenciado = LocalizarNo(raiz2, SemPrefixo(infElement));
    if (!p.referenciado) throw EVORuDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
  }
  return p;
}

QString TDFeSSLXmlSignLibXml2::ConcluirAssinatura(Preparado &p, const QByteArray &digest, const QByteArray &valor,
                                                  const QByteArray &certificado) {
  xmlNode *signedInfo = LocalizarNo(p.assinatura, QStringLiteral("SignedInfo"));
  xmlNode *digestValue = LocalizarNo(p.assinatura, QStringLiteral("DigestValue"));
  if (!signedInfo || !digestValue) throw EVORuDFeException(QStringLiteral("Node SignedInfo não encontrado"));
  xmlNodeSetContent(digestValue, bx(digest));
  // The signature must check with the certificate written beside it.
  const QByteArray si = CanonicalizarPequeno(p.doc.get(), signedInfo, ModoC14N());
  const QByteArray bruto = QByteArray::fromBase64(valor);
  if (bruto.isEmpty() || !FpDFeSSL->ValidarHash(si, FpDFeSSL->SSLDgst, bruto, true))
    throw EVORuDFeException(
        QStringLiteral("Erro: a assinatura gerada não confere com o certificado; o XML não foi assinado"));

  QByteArray &t = p.texto;
  const std::pair<const QByteArray *, const QByteArray *> valores[] = {
      {&p.marcaDigest, &digest}, {&p.marcaValor, &valor}, {&p.marcaCertificado, &certificado}};
  for (const auto &[marca, v] : valores) {
    const qsizetype i = t.indexOf(*marca);
    if (i < 0 || t.indexOf(*marca, i + 1) >= 0 || v->isEmpty() || !base64Limpo(*v))
      throw EVORuDFeException(QStringLiteral("Erro: a assinatura gerada não confere; o XML não foi assinado"));
    t.replace(i, marca->size(), *v);
  }
  QString r = QString::fromUtf8(t);
  if (p.declaracaoAdicionada) r = semDeclaracao(r);
  return r;
}

QString TDFeSSLXmlSignLibXml2::Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                                       const QString &, const QString &, const QString &IdSignature,
                                       const QString &IdAttr, const QString &IdSignatureValue) {
  Preparado p = PrepararAssinatura(ConteudoXML, docElement, infElement, IdSignature, IdAttr, IdSignatureValue);
  const TSSLDgst dgst = FpDFeSSL->SSLDgst;
  const QByteArray canonico = Canonicalizar(p.doc.get(), p.referenciado, p.assinatura, ModoC14N());
  const QByteArray digest = FpDFeSSL->CalcHash(canonico, dgst, outBase64, false);
  xmlNode *digestValue = LocalizarNo(p.assinatura, QStringLiteral("DigestValue"));
  if (!digestValue) throw EVORuDFeException(QStringLiteral("Node DigestValue não encontrado"));
  xmlNodeSetContent(digestValue, bx(digest));
  xmlNode *signedInfo = LocalizarNo(p.assinatura, QStringLiteral("SignedInfo"));
  if (!signedInfo) throw EVORuDFeException(QStringLiteral("Node SignedInfo não encontrado"));
  const QByteArray si = CanonicalizarPequeno(p.doc.get(), signedInfo, ModoC14N());
  const QByteArray valor = FpDFeSSL->CalcHash(si, dgst, outBase64, true);
  const QByteArray certificado = FpDFeSSL->DadosCertificado().DERBase64.toLatin1();
  const QString r = ConcluirAssinatura(p, digest, valor, certificado);
  GuardarAssinado(p, r, valor, certificado);
  return r;
}

void TDFeSSLXmlSignLibXml2::GuardarAssinado(Preparado &p, const QString &texto, const QByteArray &valor,
                                            const QByteArray &certificado) {
  // Only the digest is in the tree yet; the other two values go where their
  // place-holders are, as in the text. Anything else found there and the
  // tree is not kept.
  const std::tuple<const char *, const QByteArray *, const QByteArray *> lugares[] = {
      {"SignatureValue", &p.marcaValor, &valor}, {"X509Certificate", &p.marcaCertificado, &certificado}};
  xmlNode *nos[2] = {};
  int n = 0;
  for (const auto &[nome, marca, v] : lugares) {
    xmlNode *no = LocalizarNo(p.assinatura, QString::fromLatin1(nome));
    if (!no || !no->children || no->children->next || no->children->type != XML_TEXT_NODE ||
        *marca != reinterpret_cast<const char *>(no->children->content))
      return;
    nos[n++] = no;
  }
  n = 0;
  for (const auto &[nome, marca, v] : lugares)
    xmlNodeSetContent(nos[n++], bx(*v));
  while (assinados_.size() >= 4)
    assinados_.pop_back();
  assinados_.push_front(Assinado{texto, std::move(p.doc)});
}

xmlDoc *TDFeSSLXmlSignLibXml2::ArvoreDoAssinado(const QString &texto) const {
  for (const Assinado &a : assinados_)
    if (a.texto == texto) return a.doc.get();
  return nullptr;
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro, const QString &infElement,
                                                const QString &, const QString &, const QString &, const QString &) {
  InicializarLibXml2();
  struct Descarregar {
    TDFeSSL *ssl;
    ~Descarregar() { ssl->DescarregarCertificado(); }
  } descarregar{FpDFeSSL};
  if (const QString ruim = VerificarTextoUnicode(ConteudoXML); !ruim.isEmpty()) {
    MsgErro = ruim;
    return false;
  }
  DocPtr doc(LerXml(ConteudoXML.toUtf8(), MsgErro));
  if (!doc) return false;
  CapturaErrosLibXml2 captura;
  xmlNode *raiz = xmlDocGetRootElement(doc.get());
  if (!raiz) {
    MsgErro = QStringLiteral("Erro: Falha ao localizar o nó Raiz");
    return false;
  }
  xmlNode *assinatura = LocalizarNoAssinatura(doc.get(), infElement);
  if (!assinatura) {
    MsgErro = QStringLiteral("Erro: Falha ao localizar o nó de Assinatura");
    return false;
  }
  const QString textoAssinatura = serializarNo(doc.get(), assinatura);
  QString uri;
  const QString marca = QStringLiteral("Reference URI=\"");
  if (const int p = textoAssinatura.indexOf(marca); p >= 0) {
    const int inicio = p + marca.size();
    const int fim = textoAssinatura.indexOf(QLatin1String("\">"), inicio);
    uri = textoAssinatura.mid(inicio, fim < 0 ? -1 : fim - inicio);
  }
  const QByteArray digestValue =
      QByteArray::fromBase64(conteudo(primeiroSemCaixa(assinatura, "DigestValue")).toLatin1());
  const TSSLDgst alg = ObterDigestAlgoritmo(textoAssinatura);

  // The canonical forms the signature names (the last C14N transform of the
  // reference; its CanonicalizationMethod for SignedInfo).
  xmlNode *signedInfo = LocalizarNo(assinatura, QStringLiteral("SignedInfo"));
  int modoRef = XML_C14N_1_0, modoSI = XML_C14N_1_0;
  bool comentariosRef = false, comentariosSI = false;
  if (xmlNode *ref = LocalizarNo(assinatura, QStringLiteral("Reference")))
    for (xmlNode *t = LocalizarNo(ref, QStringLiteral("Transform")); t; t = t->next)
      if (t->type == XML_ELEMENT_NODE && atributo(t, "Algorithm").contains(QLatin1String("c14n")))
        modoDoAlgoritmo(atributo(t, "Algorithm"), modoRef, comentariosRef);
  if (xmlNode *c = LocalizarNo(assinatura, QStringLiteral("CanonicalizationMethod")))
    modoDoAlgoritmo(atributo(c, "Algorithm"), modoSI, comentariosSI);

  xmlNode *referenciado = nullptr;
  if (!uri.isEmpty()) {
    referenciado = LocalizarPorId(raiz, QString(), uri.startsWith(QLatin1Char('#')) ? uri.mid(1) : uri);
    if (!referenciado && !SemPrefixo(infElement).isEmpty()) referenciado = LocalizarNo(raiz, SemPrefixo(infElement));
    if (!referenciado) throw EVORuDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
  }
  const QByteArray canonico = Canonicalizar(doc.get(), referenciado, assinatura, modoRef, comentariosRef);
  if (!FpDFeSSL->ValidarHash(canonico, alg, digestValue.isEmpty() ? QByteArray(1, '\0') : digestValue, false)) {
    MsgErro = QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado").arg(infElement);
    return false;
  }
  if (!signedInfo) {
    MsgErro = QStringLiteral("Node SignedInfo não encontrado");
    return false;
  }
  FpDFeSSL->CarregarCertificadoPublico(conteudo(primeiroSemCaixa(assinatura, "X509Certificate")));
  const QByteArray si = CanonicalizarPequeno(doc.get(), signedInfo, modoSI, comentariosSI);
  const QByteArray valor = QByteArray::fromBase64(conteudo(primeiroSemCaixa(assinatura, "SignatureValue")).toLatin1());
  return FpDFeSSL->ValidarHash(si, alg, valor.isEmpty() ? QByteArray(1, '\0') : valor, true);
}

bool TDFeSSLXmlSignLibXml2::Validar(const QString &ConteudoXML, const QString &ArqSchema, QString &MsgErro) {
  InicializarLibXml2();
  MsgErro.clear();
  // The text just signed here was checked and read then: its tree is that
  // reading.
  DocPtr lido;
  xmlDoc *doc = ArvoreDoAssinado(ConteudoXML);
  if (!doc) {
    if (const QString ruim = VerificarTextoUnicode(ConteudoXML); !ruim.isEmpty()) {
      MsgErro = ruim;
      return false;
    }
    lido.reset(LerXml(ConteudoXML.toUtf8(), MsgErro));
    if (!lido) return false;
    doc = lido.get();
  }
  if (!xmlDocGetRootElement(doc)) {
    MsgErro = QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    return false;
  }
  CapturaErrosLibXml2 captura;
  ErroGuardado erro;
  const QFileInfo info(ArqSchema);
  const QString chave = info.absoluteFilePath();
  SchemaCompilado &guardado = schemas_[chave];
  if (!guardado.schema || guardado.modificado != info.lastModified() || guardado.tamanho != info.size()) {
    guardado = SchemaCompilado{};
    const QByteArray arquivo = ArqSchema.toLocal8Bit();
    // The schema and the files it includes are read from the disk; nothing
    // else, and nothing from the network.
    PermitirLeituraSchema permitir;
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(arquivo.constData());
    if (!pctx) {
      schemas_.erase(chave);
      MsgErro =
          textoErro(QStringLiteral("Error: não foi possivel criar um contexto de validação para o Schema"), erro);
      return false;
    }
    xmlSchemaSetParserStructuredErrors(pctx, reinterpret_cast<xmlStructuredErrorFunc>(&guardarErro), &erro);
    xmlSchemaPtr schema = xmlSchemaParse(pctx);
    xmlSchemaFreeParserCtxt(pctx);
    if (!schema) {
      schemas_.erase(chave);
      MsgErro = textoErro(QStringLiteral("Erro: Schema inválido"), erro);
      return false;
    }
    guardado.schema.reset(schema, &xmlSchemaFree);
    guardado.modificado = info.lastModified();
    guardado.tamanho = info.size();
  }
  const std::shared_ptr<xmlSchema> schema = guardado.schema;
  bool ok = false;
  if (xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema.get()); !vctx) {
    MsgErro = textoErro(QStringLiteral("Erro: Não foi possivel criar um contexto para o Schema"), erro);
  } else {
    xmlSchemaSetValidStructuredErrors(vctx, reinterpret_cast<xmlStructuredErrorFunc>(&guardarErro), &erro);
    ok = xmlSchemaValidateDoc(vctx, doc) == 0;
    if (!ok)
      MsgErro = erro.codigo ? textoErro(QString(), erro)
                            : QStringLiteral("Erro indefinido, ao validar o Documento com o Schema");
    xmlSchemaFreeValidCtxt(vctx);
  }
  return ok;
}

} // namespace dfe
