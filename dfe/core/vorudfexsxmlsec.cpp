#include "dfe/core/vorudfexsxmlsec.h"

#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeopenssl.h"
#include "dfe/core/voruxmlseguro.h"

#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keys.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>

#include <openssl/evp.h>

#include <mutex>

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

} // namespace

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
    pronto =
        xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecCryptoAppInit(nullptr) >= 0 && xmlSecCryptoInit() >= 0;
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
