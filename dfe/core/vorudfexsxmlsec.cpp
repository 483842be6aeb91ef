#include "dfe/core/vorudfexsxmlsec.h"

#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeopenssl.h"
#include "dfe/core/voruxmlseguro.h"

#include <libxml/c14n.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keys.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/nodeset.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <openssl/evp.h>

#include <mutex>
#include <vector>

namespace dfe {

namespace {

struct DsigFree {
  void operator()(xmlSecDSigCtx *c) const { xmlSecDSigCtxDestroy(c); }
};

// The element holding attribute `nome` with value `valor` becomes an ID, so
// that the Reference "#valor" resolves.
bool registrarId(xmlNode *no, const QByteArray &nome, const QByteArray &valor) {
  for (; no; no = no->next) {
    if (no->type != XML_ELEMENT_NODE) continue;
    if (xmlAttr *a = xmlHasProp(no, reinterpret_cast<const xmlChar *>(nome.constData()))) {
      xmlChar *v = xmlNodeListGetString(no->doc, a->children, 1);
      const bool igual = v && valor == reinterpret_cast<const char *>(v);
      if (igual && !xmlGetID(no->doc, v)) xmlAddID(nullptr, no->doc, v, a);
      xmlFree(v);
      if (igual) return true;
    }
    if (registrarId(no->children, nome, valor)) return true;
  }
  return false;
}

// References resolve inside the document only: an address or a file name
// in a Reference URI is never followed.
void somenteNoDocumento(xmlSecDSigCtx *ctx) {
  ctx->enabledReferenceUris = xmlSecTransformUriType(xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument);
}

QByteArray conteudoNo(xmlNode *no) {
  xmlChar *c = no ? xmlNodeGetContent(no) : nullptr;
  QByteArray r = c ? QByteArray(reinterpret_cast<const char *>(c)).trimmed() : QByteArray();
  xmlFree(c);
  return r;
}

// ---- C14N transforms of our own for inclusive and exclusive C14N 1.0
// without comments. xmlsec1's own ones ask xmlsec1, for every node of the
// document (the whole document even for SignedInfo), whether it belongs to
// the node set, walking its ancestors through libxml2's node-set lookups;
// that test costs more than the canonical form itself. These write the same
// canonical form through libxml2 and take the place of xmlsec1's among the
// transforms it knows.

// What a transform of ours holds after xmlsec1's own part.
struct PrivadoC14N {
  xmlChar *prefixos; // the PrefixList of exclusive C14N, as written
};

PrivadoC14N *privado(xmlSecTransformPtr t) {
  return reinterpret_cast<PrivadoC14N *>(reinterpret_cast<xmlSecByte *>(t) + sizeof(xmlSecTransform));
}

_xmlSecTransformKlass c14nInclusivo, c14nExclusivo;

int c14nIniciar(xmlSecTransformPtr t) {
  privado(t)->prefixos = nullptr;
  return 0;
}

void c14nFinalizar(xmlSecTransformPtr t) {
  xmlFree(privado(t)->prefixos);
  privado(t)->prefixos = nullptr;
}

// The InclusiveNamespaces child of an exclusive C14N transform; any other
// child is refused.
int c14nLerNo(xmlSecTransformPtr t, xmlNodePtr no, xmlSecTransformCtxPtr) {
  xmlNodePtr c = xmlSecGetNextElementNode(no->children);
  if (c && xmlSecCheckNodeName(c, xmlSecNodeInclusiveNamespaces, xmlSecNsExcC14N)) {
    xmlFree(privado(t)->prefixos);
    privado(t)->prefixos = xmlGetProp(c, xmlSecAttrPrefixList);
    if (!privado(t)->prefixos) return -1;
    c = xmlSecGetNextElementNode(c->next);
  }
  return c ? -1 : 0;
}

int c14nModo(xmlSecTransformPtr t) { return t->id == &c14nInclusivo ? XML_C14N_1_0 : XML_C14N_EXCLUSIVE_1_0; }

int c14nEmpurrarXml(xmlSecTransformPtr t, xmlSecNodeSetPtr nodes, xmlSecTransformCtxPtr ctx) {
  if (t->status == xmlSecTransformStatusWorking || t->status == xmlSecTransformStatusFinished) return 0;
  if (t->status != xmlSecTransformStatusNone || !nodes) return -1;
  t->status = xmlSecTransformStatusWorking;
  QByteArray saida;
  if (!TDFeSSLXmlSignXmlSec::CanonicalizarConjunto(nodes, c14nModo(t), privado(t)->prefixos, saida)) return -1;
  const auto *dados = reinterpret_cast<const xmlSecByte *>(saida.constData());
  const auto tamanho = static_cast<xmlSecSize>(saida.size());
  const int r = t->next ? xmlSecTransformPushBin(t->next, dados, tamanho, 1, ctx)
                        : xmlSecBufferAppend(&t->outBuf, dados, tamanho);
  t->status = xmlSecTransformStatusFinished;
  return r < 0 ? -1 : 0;
}

// The signature contexts push the node set into the transform; this only
// makes xmlsec1 take the transform's output as binary. Pulling from it is
// refused (it fails the signature, never passes one).
int c14nPuxarBin(xmlSecTransformPtr, xmlSecByte *, xmlSecSize, xmlSecSize *, xmlSecTransformCtxPtr) { return -1; }

void montarC14N(_xmlSecTransformKlass &k, xmlSecTransformId original, bool exclusivo) {
  k = _xmlSecTransformKlass{};
  k.klassSize = sizeof(_xmlSecTransformKlass);
  k.objSize = sizeof(xmlSecTransform) + sizeof(PrivadoC14N);
  k.name = original->name;
  k.href = original->href;
  k.usage = original->usage;
  k.initialize = &c14nIniciar;
  k.finalize = &c14nFinalizar;
  k.readNode = exclusivo ? &c14nLerNo : nullptr;
  k.getDataType = &xmlSecTransformDefaultGetDataType;
  k.popBin = &c14nPuxarBin;
  k.pushXml = &c14nEmpurrarXml;
}

// Ours take the place of xmlsec1's two C14N 1.0 transforms among those it
// knows, so that the Algorithm names of SignedInfo and of the References
// find them.
bool montarTransformacoes() {
  montarC14N(c14nInclusivo, xmlSecTransformInclC14NId, false);
  montarC14N(c14nExclusivo, xmlSecTransformExclC14NId, true);
  xmlSecPtrListPtr todas = xmlSecTransformIdsGet();
  int trocadas = 0;
  for (xmlSecSize i = 0; i < xmlSecPtrListGetSize(todas); ++i) {
    const auto id = static_cast<xmlSecTransformId>(xmlSecPtrListGetItem(todas, i));
    _xmlSecTransformKlass *nosso = id == xmlSecTransformInclC14NId   ? &c14nInclusivo
                                   : id == xmlSecTransformExclC14NId ? &c14nExclusivo
                                                                     : nullptr;
    if (nosso && xmlSecPtrListSet(todas, nosso, i) >= 0) ++trocadas;
  }
  return trocadas == 2;
}

// The one node of a node set, when it holds a single element.
xmlNode *unico(xmlSecNodeSetPtr c) {
  if (!c->nodes || c->nodes->nodeNr != 1 || !c->nodes->nodeTab) return nullptr;
  xmlNode *n = c->nodes->nodeTab[0];
  return n && n->type == XML_ELEMENT_NODE && n->doc == c->doc ? n : nullptr;
}

bool arvore(xmlSecNodeSetPtr c) { return c->type == xmlSecNodeSetTree || c->type == xmlSecNodeSetTreeWithoutComments; }

} // namespace

bool TDFeSSLXmlSignXmlSec::CanonicalizarConjunto(_xmlSecNodeSet *nodes, int modo, const unsigned char *prefixos,
                                                 QByteArray &saida) {
  // The whole document or a subtree of it, less at most another subtree,
  // as sets met one after another (each one intersected with those before).
  xmlNode *dentro = nullptr, *fora = nullptr;
  bool simples = !prefixos;
  xmlSecNodeSetPtr c = nodes;
  do {
    const bool invertida = c->type == xmlSecNodeSetTreeInvert || c->type == xmlSecNodeSetTreeWithoutCommentsInvert;
    xmlNode *no = unico(c);
    if (c->type == xmlSecNodeSetNormal && !c->nodes && c->op == xmlSecNodeSetIntersection)
      ; // every node
    else if (arvore(c) && no && !dentro && c->op == xmlSecNodeSetIntersection)
      dentro = no;
    else if (no && !fora &&
             ((invertida && c->op == xmlSecNodeSetIntersection) || (arvore(c) && c->op == xmlSecNodeSetSubtraction)))
      fora = no;
    else
      simples = false;
    c = c->next;
  } while (simples && c != nodes);
  // The left-out subtree must not hold the chosen one.
  for (xmlNode *a = dentro; simples && a; a = a->parent)
    simples = a != fora;
  if (simples) {
    try {
      saida = dentro && !fora ? CanonicalizarPequeno(nodes->doc, dentro, modo)
                              : Canonicalizar(nodes->doc, dentro, fora, modo);
      return true;
    } catch (const EVORuDFeException &) {
      // Written again below, where libxml2's reason reaches the caller.
    }
  }
  std::vector<QByteArray> lista;
  std::vector<xmlChar *> ponteiros;
  if (prefixos) {
    for (const QByteArray &p : QByteArray(reinterpret_cast<const char *>(prefixos)).simplified().split(' '))
      if (!p.isEmpty()) lista.push_back(p);
    for (QByteArray &p : lista)
      ponteiros.push_back(reinterpret_cast<xmlChar *>(p.data()));
    ponteiros.push_back(nullptr);
  }
  xmlOutputBufferPtr buf = xmlAllocOutputBuffer(nullptr);
  if (!buf) return false;
  const int r = xmlC14NExecute(nodes->doc, reinterpret_cast<xmlC14NIsVisibleCallback>(&xmlSecNodeSetContains), nodes,
                               modo, ponteiros.empty() ? nullptr : ponteiros.data(), 0, buf);
  if (r >= 0)
    saida = QByteArray(reinterpret_cast<const char *>(xmlOutputBufferGetContent(buf)),
                       qsizetype(xmlOutputBufferGetSize(buf)));
  xmlOutputBufferClose(buf);
  return r >= 0;
}

TDFeSSLXmlSignXmlSec::~TDFeSSLXmlSignXmlSec() {
  LiberarChave();
  if (gerenciador_) xmlSecKeysMngrDestroy(gerenciador_);
}

void TDFeSSLXmlSignXmlSec::LiberarChave() {
  if (chave_) xmlSecKeyDestroy(chave_);
  chave_ = nullptr;
  if (chaveOrigem_) EVP_PKEY_free(chaveOrigem_);
  chaveOrigem_ = nullptr;
  pfxOrigem_.clear();
}

void TDFeSSLXmlSignXmlSec::InicializarXmlSec() {
  InicializarLibXml2();
  static std::once_flag once;
  static bool pronto = false;
  std::call_once(once, [] {
    xmlSecErrorsDefaultCallbackEnableOutput(0);
    // Base64 on one line: the result must carry no line breaks.
    xmlSecBase64SetDefaultLineSize(0);
    pronto = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecCryptoAppInit(nullptr) >= 0 &&
             xmlSecCryptoInit() >= 0 && montarTransformacoes();
  });
  if (!pronto) throw EVORuDFeException(QStringLiteral("Erro ao inicializar a Biblioteca XMLSec"));
}

xmlSecKeysMngr *TDFeSSLXmlSignXmlSec::Gerenciador() {
  if (!gerenciador_) {
    xmlSecKeysMngrPtr m = xmlSecKeysMngrCreate();
    if (!m || xmlSecCryptoAppDefaultKeysMngrInit(m) < 0) {
      if (m) xmlSecKeysMngrDestroy(m);
      throw EVORuDFeException(QStringLiteral("Erro ao criar o gerenciador de chaves do XMLSec"));
    }
    gerenciador_ = m;
  }
  return gerenciador_;
}

xmlSecKey *TDFeSSLXmlSignXmlSec::ChaveAssinatura() {
  FpDFeSSL->CarregarCertificadoSeNecessario();
  auto *openssl = dynamic_cast<TDFeOpenSSL *>(FpDFeSSL->SSLCryptClass());
  if (openssl && openssl->ChavePrivada()) {
    EVP_PKEY *k = openssl->ChavePrivada();
    // The reference kept on the source key keeps its address from being reused by another key.
    if (chave_ && chaveOrigem_ == k) return chave_;
    LiberarChave();
    EVP_PKEY_up_ref(k);
    xmlSecKeyDataPtr dados = xmlSecOpenSSLEvpKeyAdopt(k);
    if (!dados) {
      EVP_PKEY_free(k);
      throw EVORuDFeException(QStringLiteral("Erro ao carregar a chave privada do Certificado no XMLSec"));
    }
    xmlSecKeyPtr chave = xmlSecKeyCreate();
    if (!chave || xmlSecKeySetValue(chave, dados) < 0) {
      if (chave) xmlSecKeyDestroy(chave);
      xmlSecKeyDataDestroy(dados);
      throw EVORuDFeException(QStringLiteral("Erro ao carregar a chave privada do Certificado no XMLSec"));
    }
    EVP_PKEY_up_ref(k);
    chaveOrigem_ = k;
    chave_ = chave;
    return chave_;
  }
  const QByteArray pfx = FpDFeSSL->SSLCryptClass()->CertPFXData();
  if (chave_ && !chaveOrigem_ && pfx == pfxOrigem_) return chave_;
  LiberarChave();
  QByteArray senha = FpDFeSSL->Senha();
  xmlSecKeyPtr chave = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte *>(pfx.constData()),
                                                    static_cast<xmlSecSize>(pfx.size()), xmlSecKeyDataFormatPkcs12,
                                                    senha.constData(), nullptr, nullptr);
  std::fill(senha.begin(), senha.end(), '\0');
  if (!chave) throw EVORuDFeException(QStringLiteral("Erro ao carregar a chave privada do Certificado no XMLSec"));
  chave_ = chave;
  pfxOrigem_ = pfx;
  return chave_;
}

QString TDFeSSLXmlSignXmlSec::Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                                      const QString &, const QString &, const QString &IdSignature,
                                      const QString &IdAttr, const QString &IdSignatureValue) {
  InicializarXmlSec();
  Preparado p = PrepararAssinatura(ConteudoXML, docElement, infElement, IdSignature, IdAttr, IdSignatureValue);
  if (!p.uri.isEmpty())
    registrarId(xmlDocGetRootElement(p.doc.get()), (IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr).toUtf8(),
                p.uri.toUtf8());
  xmlSecKeyPtr chave = xmlSecKeyDuplicate(ChaveAssinatura());
  if (!chave) throw EVORuDFeException(QStringLiteral("Erro ao carregar a chave privada do Certificado no XMLSec"));

  // xmlsec1 writes no KeyInfo of its own: the certificate goes in as this program writes it.
  xmlNode *keyInfo = LocalizarNo(p.assinatura, QStringLiteral("KeyInfo"));
  xmlNode *guardados = keyInfo ? keyInfo->children : nullptr;
  if (keyInfo) {
    for (xmlNode *c = guardados; c; c = c->next)
      c->parent = nullptr;
    keyInfo->children = keyInfo->last = nullptr;
  }
  const auto devolver = [&] {
    if (!keyInfo) return;
    for (xmlNode *c = guardados; c; c = c->next)
      c->parent = keyInfo;
    keyInfo->children = guardados;
    xmlNode *ultimo = guardados;
    while (ultimo && ultimo->next)
      ultimo = ultimo->next;
    keyInfo->last = ultimo;
    keyInfo = nullptr;
  };

  std::unique_ptr<xmlSecDSigCtx, DsigFree> ctx(xmlSecDSigCtxCreate(nullptr));
  if (!ctx) {
    xmlSecKeyDestroy(chave);
    devolver();
    throw EVORuDFeException(QStringLiteral("Erro ao criar o contexto de assinatura do XMLSec"));
  }
  ctx->signKey = chave;
  somenteNoDocumento(ctx.get());
  CapturaErrosLibXml2 captura;
  const int r = xmlSecDSigCtxSign(ctx.get(), p.assinatura);
  devolver();
  if (r < 0) throw EVORuDFeException(captura.texto(QStringLiteral("Erro ao assinar o XML com o XMLSec")));
  const QByteArray digest = conteudoNo(LocalizarNo(p.assinatura, QStringLiteral("DigestValue")));
  const QByteArray valor = conteudoNo(LocalizarNo(p.assinatura, QStringLiteral("SignatureValue")));
  return ConcluirAssinatura(p, digest, valor, FpDFeSSL->DadosCertificado().DERBase64.toLatin1());
}

bool TDFeSSLXmlSignXmlSec::VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro, const QString &infElement,
                                               const QString &, const QString &, const QString &,
                                               const QString &IdAttr) {
  InicializarXmlSec();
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
  xmlBufferPtr buf = xmlBufferCreate();
  xmlNodeDump(buf, doc.get(), assinatura, 0, 0);
  const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(buf)));
  xmlBufferFree(buf);
  // Raises for a missing or unsupported algorithm, as the libxml2 back end does.
  ObterDigestAlgoritmo(texto);
  if (xmlNode *ref = LocalizarNo(assinatura, QStringLiteral("Reference"))) {
    xmlChar *uri = xmlGetProp(ref, reinterpret_cast<const xmlChar *>("URI"));
    if (uri && uri[0] == '#')
      registrarId(raiz, (IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr).toUtf8(),
                  QByteArray(reinterpret_cast<const char *>(uri) + 1));
    xmlFree(uri);
  }

  std::unique_ptr<xmlSecDSigCtx, DsigFree> ctx(xmlSecDSigCtxCreate(Gerenciador()));
  if (!ctx) throw EVORuDFeException(QStringLiteral("Erro ao criar o contexto de assinatura do XMLSec"));
  // The key comes from the document's own certificate; its chain is not judged here.
  ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
  somenteNoDocumento(ctx.get());
  CapturaErrosLibXml2 captura;
  if (xmlSecDSigCtxVerify(ctx.get(), assinatura) < 0) {
    MsgErro = QStringLiteral("Erro: Falha ao verificar a assinatura \"xmlSecDSigCtxVerify\"");
    return false;
  }
  if (ctx->status == xmlSecDSigStatusSucceeded) return true;
  for (xmlSecSize i = 0; i < xmlSecPtrListGetSize(&ctx->signedInfoReferences); ++i) {
    auto *ref = static_cast<xmlSecDSigReferenceCtxPtr>(xmlSecPtrListGetItem(&ctx->signedInfoReferences, i));
    if (ref && ref->status != xmlSecDSigStatusSucceeded) {
      MsgErro = QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado").arg(infElement);
      return false;
    }
  }
  return false;
}

} // namespace dfe
