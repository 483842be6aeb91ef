#pragma once
// The XML-signature back end over xmlsec1 (OpenSSL): the same document work
// as the libxml2 back end, with the digests, the RSA signature and their
// check made by xmlsec1 with the company key. The key manager and the
// signing key are made once and kept across calls.
#include "dfe/core/vorudfexslibxml2.h"

struct _xmlSecKeysMngr;
struct _xmlSecKey;
struct _xmlSecNodeSet;
struct evp_pkey_st;

namespace dfe {

class TDFeSSLXmlSignXmlSec : public TDFeSSLXmlSignLibXml2 {
public:
  explicit TDFeSSLXmlSignXmlSec(TDFeSSL *ADFeSSL) : TDFeSSLXmlSignLibXml2(ADFeSSL) {}
  ~TDFeSSLXmlSignXmlSec() override;

  QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignXmlSec"); }
  QString Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                  const QString &SignatureNode, const QString &SelectionNamespaces, const QString &IdSignature,
                  const QString &IdAttr, const QString &IdSignatureValue) override;
  bool VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro, const QString &infElement,
                           const QString &SignatureNode, const QString &SelectionNamespaces, const QString &IdSignature,
                           const QString &IdAttr) override;

  // The canonical form (libxml2 C14N `modo`, without comments) of a node set
  // as xmlsec1 hands it to its C14N transforms. The sets a Reference to an
  // element or SignedInfo give (a subtree, less the enveloped signature)
  // are written without xmlsec1's per-node membership test; any other set
  // (or an exclusive PrefixList) goes through that test. False on failure,
  // with libxml2's reason left for the caller's capture.
  static bool CanonicalizarConjunto(_xmlSecNodeSet *nodes, int modo, const unsigned char *prefixos, QByteArray &saida);

private:
  void InicializarXmlSec();
  // The company key as xmlsec1 holds it, made again only when the
  // certificate loaded in the facade changes.
  _xmlSecKey *ChaveAssinatura();
  _xmlSecKeysMngr *Gerenciador();
  void LiberarChave();

  _xmlSecKeysMngr *gerenciador_ = nullptr;
  _xmlSecKey *chave_ = nullptr;
  evp_pkey_st *chaveOrigem_ = nullptr; // held with a reference of ours
  QByteArray pfxOrigem_;
};

} // namespace dfe
