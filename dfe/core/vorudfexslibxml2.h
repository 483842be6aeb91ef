#pragma once
// The XML-signature back end over libxml2: enveloped signatures whose
// canonical forms come from libxml2 and whose digests and RSA signatures
// come from the facade's crypto back end; schema validation.
//
// What is signed is what is returned: the document is read, its formatting
// whitespace between elements removed and the signature template put in
// place; that text is read again and the digest and the signature are made
// over this second reading, so the values only fill in the template. Before
// returning, the signature value is checked with the certificate that goes
// into the document.
#include "dfe/core/vorudfessl.h"

#include <QDateTime>
#include <deque>
#include <map>
#include <memory>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;
typedef struct _xmlSchema xmlSchema;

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

  // Text that cannot have come from valid UTF-8 (the replacement character
  // a failed decoding leaves, or a lone surrogate) is refused with this
  // message; empty when the text is sound.
  static QString VerificarTextoUnicode(const QString &xml);

protected:
  struct DocFree {
    void operator()(xmlDoc *d) const;
  };
  using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

  // The document to be signed, read back from the very text that will be
  // returned; only the three values of the signature are left to fill in.
  struct Preparado {
    DocPtr doc;
    xmlNode *assinatura = nullptr;
    xmlNode *referenciado = nullptr; // null: the whole document
    QByteArray texto;                // UTF-8, with the place-holders
    QByteArray marcaDigest, marcaValor, marcaCertificado;
    QString uri;
    bool declaracaoAdicionada = false;
  };
  void InicializarLibXml2();
  Preparado PrepararAssinatura(const QString &ConteudoXML, const QString &docElement, const QString &infElement,
                               const QString &IdSignature, const QString &IdAttr, const QString &IdSignatureValue);
  // Checks the signature value over the canonical SignedInfo with the
  // certificate's public key, fills the values in and gives the text back.
  QString ConcluirAssinatura(Preparado &p, const QByteArray &digest, const QByteArray &valor,
                             const QByteArray &certificado);

  static xmlDoc *LerXml(const QByteArray &xml, QString &erro);
  static xmlNode *LocalizarNo(xmlNode *inicio, const QString &nome, const QString &ns = QString());
  // The element whose attribute `IdAttr` ("Id" when empty) holds `id`.
  static xmlNode *LocalizarPorId(xmlNode *inicio, const QString &IdAttr, const QString &id);
  xmlNode *LocalizarNoAssinatura(xmlDoc *doc, const QString &infElement);
  // Canonical form of `no` where it stands in the document (the whole
  // document when null), leaving out the subtree `excluido` (the enveloped
  // signature). `modo` is libxml2's C14N mode.
  static QByteArray Canonicalizar(xmlDoc *doc, xmlNode *no, xmlNode *excluido, int modo, bool comentarios = false);
  // Inclusive canonical XML 1.0 without comments of the element `no`
  // (`excluido` left out), written from the tree in one walk; false for the
  // rare shapes it leaves to libxml2 (see the implementation). Canonicalizar
  // takes this way first.
  static bool CanonicoDireto(xmlNode *no, xmlNode *excluido, QByteArray &saida);
  // The same for a small element, copied out so that the whole document is not walked.
  static QByteArray CanonicalizarPequeno(xmlDoc *doc, xmlNode *no, int modo, bool comentarios = false);
  int ModoC14N() const;
  static xmlNode *InserirAssinatura(xmlDoc *doc, const QString &modelo, const QString &docElement);
  static QString SemPrefixo(const QString &nome);

  bool FLibXml2Inicializada = false;

  // The tree read from a text this back end returned signed, when that is
  // the exact text given; null otherwise. Schema validation of the text just
  // signed uses it instead of reading the same text once more.
  xmlDoc *ArvoreDoAssinado(const QString &texto) const;

private:
  // Keeps the tree of `p` (now holding the signature values too) as the
  // reading of `texto`, the text returned for it.
  void GuardarAssinado(Preparado &p, const QString &texto, const QByteArray &valor, const QByteArray &certificado);
  struct Assinado {
    QString texto;
    DocPtr doc;
  };
  // The last few signed, newest first: a lot is signed whole before it is
  // validated.
  std::deque<Assinado> assinados_;

  // Compiled schemas by file: compiling the NF-e layout costs several times
  // more than validating a document against it. A file changed on disk is
  // compiled again.
  struct SchemaCompilado {
    QDateTime modificado;
    qint64 tamanho = -1;
    std::shared_ptr<xmlSchema> schema;
  };
  std::map<QString, SchemaCompilado> schemas_;
};

} // namespace dfe
