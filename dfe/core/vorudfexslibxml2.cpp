#include "dfe/core/vorudfexslibxml2.h"

#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeutil.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <mutex>

namespace dfe {

namespace {

const char *const dsigNs = "http://www.w3.org/2000/09/xmldsig#";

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

struct DocFree {
  void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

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
    if (n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar *>(nome)) == 0) return n;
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

} // namespace

void TDFeSSLXmlSignLibXml2::InicializarLibXml2() {
  if (FLibXml2Inicializada) return;
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
  FLibXml2Inicializada = true;
}

void TDFeSSLXmlSignLibXml2::AjustarNoAssinatura(QString &SignatureNode, QString &SelectionNamespaces) {
  SignatureNode = QStringLiteral("Signature");
  SelectionNamespaces = QString::fromLatin1(dsigNs);
}

QString TDFeSSLXmlSignLibXml2::ErroLibXml(const QString &prefixo) {
  ErroGuardado e;
  if (const xmlError *ultimo = xmlGetLastError()) {
    e.codigo = ultimo->code;
    e.mensagem = QString::fromUtf8(ultimo->message);
  }
  return textoErro(prefixo, e);
}

xmlDoc *TDFeSSLXmlSignLibXml2::LerXml(const QByteArray &xml, QString &erro) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  // No entity substitution and no network: documents from outside cannot pull in files.
  xmlDoc *doc = ctxt ? xmlCtxtReadMemory(ctxt, xml.constData(), int(xml.size()), nullptr, "UTF-8",
                                         XML_PARSE_DTDATTR | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)
                     : nullptr;
  if (!doc) {
    ErroGuardado e;
    if (const xmlError *ultimo = ctxt ? xmlCtxtGetLastError(ctxt) : nullptr) {
      e.codigo = ultimo->code;
      e.mensagem = QString::fromUtf8(ultimo->message);
    }
    erro = textoErro(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""), e);
  }
  xmlFreeParserCtxt(ctxt);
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
    if (no->type == XML_ELEMENT_NODE && xmlStrEqual(no->name, reinterpret_cast<const xmlChar *>(n.constData())) &&
        (ns.isEmpty() || (no->ns && xmlStrEqual(no->ns->href, reinterpret_cast<const xmlChar *>(u.constData())))))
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

xmlNode *TDFeSSLXmlSignLibXml2::LocalizarNoAssinatura(xmlDoc *doc, const QString &infElement) {
  xmlNode *raiz = xmlDocGetRootElement(doc);
  if (!raiz) return nullptr;
  QString nome, ns;
  AjustarNoAssinatura(nome, ns);
  const QByteArray n = nome.toUtf8(), u = ns.toUtf8();
  const auto ehAssinatura = [&](xmlNode *x) {
    return x && x->type == XML_ELEMENT_NODE && xmlStrEqual(x->name, reinterpret_cast<const xmlChar *>(n.constData())) &&
           x->ns && xmlStrEqual(x->ns->href, reinterpret_cast<const xmlChar *>(u.constData()));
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

QByteArray TDFeSSLXmlSignLibXml2::CanonicalizarElemento(xmlDoc *doc, const QString &nome) {
  const QString n = SemPrefixo(nome);
  xmlNode *no = nullptr;
  if (!n.isEmpty()) {
    xmlNode *raiz = xmlDocGetRootElement(doc);
    if (!raiz) throw EVORuDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
    no = LocalizarNo(raiz, n);
    if (!no) throw EVORuDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
  }
  return CanonicalizarNo(doc, no);
}

QByteArray TDFeSSLXmlSignLibXml2::CanonicalizarNo(xmlDoc *doc, xmlNode *no) {
  xmlChar *saida = nullptr;
  int tam = -1;
  if (!no || no == xmlDocGetRootElement(doc)) {
    tam = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 0, &saida);
  } else {
    DocPtr novo(xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")));
    xmlNode *copia = novo ? xmlDocCopyNode(no, novo.get(), 1) : nullptr;
    if (!copia) throw EVORuDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
    xmlDocSetRootElement(novo.get(), copia);
    // Namespaces the copy uses that were declared above it.
    xmlReconciliateNs(novo.get(), copia);
    // The root's namespaces, unless the copy already declares that prefix.
    xmlNode *raiz = xmlDocGetRootElement(doc);
    const auto declara = [&](xmlNs *ns) {
      for (xmlNs *d = copia->nsDef; d; d = d->next)
        if (xmlStrEqual(d->prefix, ns->prefix)) return;
      xmlNewNs(copia, ns->href, ns->prefix);
    };
    if (raiz->ns) declara(raiz->ns);
    for (xmlNs *ns = raiz->nsDef; ns; ns = ns->next)
      declara(ns);
    const int modo = FpDFeSSL->SSLC14NMode == cmC14N_EXCLUSIVE ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0;
    tam = xmlC14NDocDumpMemory(novo.get(), nullptr, modo, nullptr, 0, &saida);
  }
  if (tam <= 0 || !saida) {
    xmlFree(saida);
    throw EVORuDFeException(QStringLiteral("Erro ao aplicar transformação C14N"));
  }
  const QByteArray r(reinterpret_cast<const char *>(saida), tam);
  xmlFree(saida);
  return r;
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
  Preparado p;
  QString xml = ConteudoXML;
  if (!declaraUTF8(xml)) {
    xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + semDeclaracao(xml);
    p.declaracaoAdicionada = true;
  }
  p.uri = ExtrairURI(xml, docElement, IdAttr);
  QString erro;
  p.doc = LerXml(xml.toUtf8(), erro);
  if (!p.doc) throw EVORuDFeException(erro);
  try {
    if (xmlNode *velha = LocalizarNoAssinatura(p.doc, infElement)) {
      xmlUnlinkNode(velha);
      xmlFreeNode(velha);
    }
    p.canonico = p.uri.isEmpty() ? CanonicalizarNo(p.doc, nullptr) : CanonicalizarElemento(p.doc, infElement);
    const QString modelo =
        GerarModeloAssinatura(p.uri, true, IdSignature, FpDFeSSL->SSLC14NMode, IdSignatureValue, dgst);
    p.assinatura = InserirAssinatura(p.doc, modelo, docElement);
  } catch (...) {
    xmlFreeDoc(p.doc);
    throw;
  }
  return p;
}

QString TDFeSSLXmlSignLibXml2::FinalizarAssinatura(Preparado &p) {
  xmlBufferPtr buf = xmlBufferCreate();
  xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_EMPTY);
  xmlSaveDoc(ctx, p.doc);
  xmlSaveClose(ctx);
  QString r = texto(xmlBufferContent(buf));
  xmlBufferFree(buf);
  if (p.declaracaoAdicionada) r = semDeclaracao(r);
  if (!r.trimmed().isEmpty()) {
    r.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    r.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    r.remove(QLatin1Char('\n'));
  }
  return r;
}

QString TDFeSSLXmlSignLibXml2::Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                                       const QString &, const QString &, const QString &IdSignature,
                                       const QString &IdAttr, const QString &IdSignatureValue) {
  Preparado p = PrepararAssinatura(ConteudoXML, docElement, infElement, IdSignature, IdAttr, IdSignatureValue);
  DocPtr dono(p.doc);
  const TSSLDgst dgst = FpDFeSSL->SSLDgst;
  xmlNode *digest = LocalizarNo(p.assinatura, QStringLiteral("DigestValue"));
  if (!digest) throw EVORuDFeException(QStringLiteral("Node DigestValue não encontrado"));
  xmlNodeSetContent(
      digest, reinterpret_cast<const xmlChar *>(FpDFeSSL->CalcHash(p.canonico, dgst, outBase64, false).constData()));
  xmlNode *signedInfo = LocalizarNo(p.assinatura, QStringLiteral("SignedInfo"));
  if (!signedInfo) throw EVORuDFeException(QStringLiteral("Node SignedInfo não encontrado"));
  const QByteArray si = CanonicalizarNo(p.doc, signedInfo);
  xmlNode *valor = LocalizarNo(p.assinatura, QStringLiteral("SignatureValue"));
  if (!valor) throw EVORuDFeException(QStringLiteral("Node SignatureValue não encontrado"));
  xmlNodeSetContent(valor,
                    reinterpret_cast<const xmlChar *>(FpDFeSSL->CalcHash(si, dgst, outBase64, true).constData()));
  xmlNode *cert = LocalizarNo(p.assinatura, QStringLiteral("X509Certificate"));
  if (!cert) throw EVORuDFeException(QStringLiteral("Node X509Certificate não encontrado"));
  xmlNodeSetContent(cert,
                    reinterpret_cast<const xmlChar *>(FpDFeSSL->DadosCertificado().DERBase64.toLatin1().constData()));
  return FinalizarAssinatura(p);
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro, const QString &infElement,
                                                const QString &, const QString &, const QString &, const QString &) {
  InicializarLibXml2();
  struct Descarregar {
    TDFeSSL *ssl;
    ~Descarregar() { ssl->DescarregarCertificado(); }
  } descarregar{FpDFeSSL};
  DocPtr doc(LerXml(ConteudoXML.toUtf8(), MsgErro));
  if (!doc) return false;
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

  QByteArray canonico;
  if (!uri.isEmpty()) {
    canonico = CanonicalizarElemento(doc.get(), infElement);
  } else {
    xmlUnlinkNode(assinatura);
    try {
      canonico = CanonicalizarNo(doc.get(), nullptr);
    } catch (...) {
      xmlFreeNode(assinatura);
      throw;
    }
    xmlAddChild(raiz, assinatura);
  }
  if (!FpDFeSSL->ValidarHash(canonico, alg, digestValue.isEmpty() ? QByteArray(1, '\0') : digestValue, false)) {
    MsgErro = QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado").arg(infElement);
    return false;
  }
  FpDFeSSL->CarregarCertificadoPublico(conteudo(primeiroSemCaixa(assinatura, "X509Certificate")));
  const QByteArray signedInfo = CanonicalizarElemento(doc.get(), QStringLiteral("SignedInfo"));
  const QByteArray valor = QByteArray::fromBase64(conteudo(primeiroSemCaixa(assinatura, "SignatureValue")).toLatin1());
  return FpDFeSSL->ValidarHash(signedInfo, alg, valor.isEmpty() ? QByteArray(1, '\0') : valor, true);
}

bool TDFeSSLXmlSignLibXml2::Validar(const QString &ConteudoXML, const QString &ArqSchema, QString &MsgErro) {
  InicializarLibXml2();
  MsgErro.clear();
  DocPtr doc(LerXml(ConteudoXML.toUtf8(), MsgErro));
  if (!doc) return false;
  if (!xmlDocGetRootElement(doc.get())) {
    MsgErro = QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    return false;
  }
  ErroGuardado erro;
  const QByteArray arquivo = ArqSchema.toLocal8Bit();
  xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(arquivo.constData());
  if (!pctx) {
    MsgErro = textoErro(QStringLiteral("Error: não foi possivel criar um contexto de validação para o Schema"), erro);
    return false;
  }
  xmlSchemaSetParserStructuredErrors(pctx, reinterpret_cast<xmlStructuredErrorFunc>(&guardarErro), &erro);
  xmlSchemaPtr schema = xmlSchemaParse(pctx);
  bool ok = false;
  if (!schema) {
    MsgErro = textoErro(QStringLiteral("Erro: Schema inválido"), erro);
  } else if (xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema); !vctx) {
    MsgErro = textoErro(QStringLiteral("Erro: Não foi possivel criar um contexto para o Schema"), erro);
  } else {
    xmlSchemaSetValidStructuredErrors(vctx, reinterpret_cast<xmlStructuredErrorFunc>(&guardarErro), &erro);
    ok = xmlSchemaValidateDoc(vctx, doc.get()) == 0;
    if (!ok)
      MsgErro = erro.codigo ? textoErro(QString(), erro)
                            : QStringLiteral("Erro indefinido, ao validar o Documento com o Schema");
    xmlSchemaFreeValidCtxt(vctx);
  }
  if (schema) xmlSchemaFree(schema);
  xmlSchemaFreeParserCtxt(pctx);
  return ok;
}

} // namespace dfe
