#pragma once
// The XML-signature back end over xmlsec1 (OpenSSL): the same document work
// as the libxml2 back end, with the digests, the RSA signature and their
// check made by xmlsec1 with the company key.
#include "dfe/core/vorudfexslibxml2.h"

namespace dfe {

class TDFeSSLXmlSignXmlSec : public TDFeSSLXmlSignLibXml2 {
public:
  explicit TDFeSSLXmlSignXmlSec(TDFeSSL *ADFeSSL) : TDFeSSLXmlSignLibXml2(ADFeSSL) {}

  QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignXmlSec"); }
  QString Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                  const QString &SignatureNode, const QString &SelectionNamespaces, const QString &IdSignature,
                  const QString &IdAttr, const QString &IdSignatureValue) override;
  bool VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro, const QString &infElement,
                           const QString &SignatureNode, const QString &SelectionNamespaces, const QString &IdSignature,
                           const QString &IdAttr) override;

private:
  void InicializarXmlSec();
};

} // namespace dfe
