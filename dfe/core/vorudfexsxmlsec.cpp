#include "dfe/core/vorudfexsxmlsec.h"

#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeopenssl.h"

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

struct DocFree {
  void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
struct DsigFree {
  void operator()(xmlSecDSigCtx *c) const { xmlSecDSigCtxDestroy(c); }
};
struct MngrFree {
  void operator()(xmlSecKeysMngr *m) const { xmlSecKeysMngrDestroy(m); }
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

} // namespace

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

QString TDFeSSLXmlSignXmlSec::Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                                      const QString &, const QString &, const QString &IdSignature,
                                      const QString &IdAttr, const QString &IdSignatureValue) {
  InicializarXmlSec();
  Preparado p = PrepararAssinatura(ConteudoXML, docElement, infElement, IdSignature, IdAttr, IdSignatureValue);
  std::unique_ptr<xmlDoc, DocFree> dono(p.doc);
  if (!p.uri.isEmpty())
    registrarId(xmlDocGetRootElement(p.doc), (IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr).toUtf8(),
                p.uri.toUtf8());

  FpDFeSSL->CarregarCertificadoSeNecessario();
  xmlSecKeyPtr chave = nullptr;
  if (auto *openssl = dynamic_cast<TDFeOpenSSL *>(FpDFeSSL->SSLCryptClass()); openssl && openssl->ChavePrivada()) {
    EVP_PKEY *k = openssl->ChavePrivada();
    EVP_PKEY_up_ref(k);
    xmlSecKeyDataPtr dados = xmlSecOpenSSLEvpKeyAdopt(k);
    chave = dados ? xmlSecKeyCreate() : nullptr;
    if (!dados) EVP_PKEY_free(k);
    if (chave && xmlSecKeySetValue(chave, dados) < 0) {
      xmlSecKeyDestroy(chave);
      chave = nullptr;
    } else if (!chave && dados) {
      xmlSecKeyDataDestroy(dados);
    }
  } else {
    const QByteArray pfx = FpDFeSSL->SSLCryptClass()->CertPFXData();
    QByteArray senha = FpDFeSSL->Senha();
    chave = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte *>(pfx.constData()),
                                         static_cast<xmlSecSize>(pfx.size()), xmlSecKeyDataFormatPkcs12,
                                         senha.constData(), nullptr, nullptr);
    std::fill(senha.begin(), senha.end(), '\0');
  }
  if (!chave) throw EVORuDFeException(QStringLiteral("Erro ao carregar a chave privada do Certificado no XMLSec"));

  // The certificate goes in after signing, as this program writes it.
  xmlNode *keyInfo = LocalizarNo(p.assinatura, QStringLiteral("KeyInfo"));
  if (keyInfo)
    while (xmlNode *c = keyInfo->children) {
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    }

  std::unique_ptr<xmlSecDSigCtx, DsigFree> ctx(xmlSecDSigCtxCreate(nullptr));
  if (!ctx) {
    xmlSecKeyDestroy(chave);
    throw EVORuDFeException(QStringLiteral("Erro ao criar o contexto de assinatura do XMLSec"));
  }
  ctx->signKey = chave;
  if (xmlSecDSigCtxSign(ctx.get(), p.assinatura) < 0)
    throw EVORuDFeException(QStringLiteral("Erro ao assinar o XML com o XMLSec"));

  if (keyInfo) {
    xmlNode *x509 = xmlNewChild(keyInfo, keyInfo->ns, reinterpret_cast<const xmlChar *>("X509Data"), nullptr);
    xmlNewTextChild(x509, keyInfo->ns, reinterpret_cast<const xmlChar *>("X509Certificate"),
                    reinterpret_cast<const xmlChar *>(FpDFeSSL->DadosCertificado().DERBase64.toLatin1().constData()));
  }
  return FinalizarAssinatura(p);
}

bool TDFeSSLXmlSignXmlSec::VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro, const QString &infElement,
                                               const QString &, const QString &, const QString &,
                                               const QString &IdAttr) {
  InicializarXmlSec();
  struct Descarregar {
    TDFeSSL *ssl;
    ~Descarregar() { ssl->DescarregarCertificado(); }
  } descarregar{FpDFeSSL};
  std::unique_ptr<xmlDoc, DocFree> doc(LerXml(ConteudoXML.toUtf8(), MsgErro));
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

  std::unique_ptr<xmlSecKeysMngr, MngrFree> mngr(xmlSecKeysMngrCreate());
  if (!mngr || xmlSecCryptoAppDefaultKeysMngrInit(mngr.get()) < 0)
    throw EVORuDFeException(QStringLiteral("Erro ao criar o gerenciador de chaves do XMLSec"));
  std::unique_ptr<xmlSecDSigCtx, DsigFree> ctx(xmlSecDSigCtxCreate(mngr.get()));
  if (!ctx) throw EVORuDFeException(QStringLiteral("Erro ao criar o contexto de assinatura do XMLSec"));
  // The key comes from the document's own certificate; its chain is not judged here.
  ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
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
