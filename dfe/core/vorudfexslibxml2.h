#pragma once
// The XML-signature back end over libxml2: enveloped signatures whose
// canonical forms come from libxml2 and whose digests and RSA signatures
// come from the facade's crypto back end; schema validation.
#include "dfe/core/vorudfessl.h"

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace dfe {

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
  explicit TDFeSSLXmlSignLibXml2(TDFeSSL *ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

  QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignLibXml2"); }
  QString Assinar(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                  const QString &SignatureNode, const QString &SelectionNamespaces, const QString &IdSignature,
                  const QString &IdAttr, const QString &IdSignatureValue) override;
  bool Validar(const QString &ConteudoXML, const QString &ArqSchema, QString &MsgErro) override;
  bool VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro, const QString &infElement,
                           const QString &SignatureNode, const QString &SelectionNamespaces, const QString &IdSignature,
                           const QString &IdAttr) override;
  virtual void AjustarNoAssinatura(QString &SignatureNode, QString &SelectionNamespaces);

protected:
  // What signing does before the digests: the document with the template in
  // place, the Signature element, and the canonical signed content.
  struct Preparado {
    xmlDoc *doc = nullptr;
    xmlNode *assinatura = nullptr;
    QByteArray canonico;
    QString uri;
    bool declaracaoAdicionada = false;
  };
  void InicializarLibXml2();
  Preparado PrepararAssinatura(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                               const QString &IdSignature, const QString &IdAttr, const QString &IdSignatureValue);
  QString FinalizarAssinatura(Preparado &p);

  static QString ErroLibXml(const QString &prefixo);
  static xmlDoc *LerXml(const QByteArray &xml, QString &erro);
  static xmlNode *LocalizarNo(xmlNode *inicio, const QString &nome, const QString &ns = QString());
  xmlNode *LocalizarNoAssinatura(xmlDoc *doc, const QString &infElement);
  QByteArray CanonicalizarElemento(xmlDoc *doc, const QString &nome);
  QByteArray CanonicalizarNo(xmlDoc *doc, xmlNode *no);
  static xmlNode *InserirAssinatura(xmlDoc *doc, const QString &modelo, const QString &docElement);
  static QString SemPrefixo(const QString &nome);

  bool FLibXml2Inicializada = false;
};

} // namespace dfe
