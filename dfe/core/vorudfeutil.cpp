#include "dfe/core/vorudfeutil.h"

#include "dfe/core/vorudfeexception.h"

namespace dfe {

QString GerarModeloAssinatura(const QString &URI, bool AddX509Data, const QString &IdSignature, TSSLC14NMode C14NMode,
                              const QString &IdSignatureValue, TSSLDgst Digest) {
  const QString c14n = C14NMode == cmC14N_EXCLUSIVE ? QStringLiteral("http://www.w3.org/2001/10/xml-exc-c14n#")
                                                    : QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
  QString metodo, resumo;
  switch (Digest) {
  case dgstSHA256:
    metodo = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    resumo = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
    break;
  case dgstSHA512:
    metodo = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
    resumo = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");
    break;
  default:
    metodo = QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    resumo = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
    break;
  }
  const QString referencia = URI.isEmpty() ? QString() : QStringLiteral("#") + URI;
  return QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"") + IdSignature +
         QStringLiteral("><SignedInfo><CanonicalizationMethod Algorithm=\"") + c14n +
         QStringLiteral("\" /><SignatureMethod Algorithm=\"") + metodo + QStringLiteral("\" /><Reference URI=\"") +
         referencia +
         QStringLiteral("\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" "
                        "/><Transform Algorithm=\"") +
         c14n + QStringLiteral("\" /></Transforms><DigestMethod Algorithm=\"") + resumo +
         QStringLiteral("\" /><DigestValue></DigestValue></Reference></SignedInfo><SignatureValue") + IdSignatureValue +
         QStringLiteral("></SignatureValue><KeyInfo>") +
         (AddX509Data ? QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>") : QString()) +
         QStringLiteral("</KeyInfo></Signature>");
}

QString ExtrairURI(const QString &AXML, const QString &docElement, const QString &IdAttr) {
  const QString atributo = IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr;
  int inicio = 0;
  if (!docElement.isEmpty()) {
    // A start tag: the name followed by a blank, ">" or "/".
    const QString abre = QLatin1Char('<') + docElement;
    inicio = -1;
    for (int p = AXML.indexOf(abre); p >= 0; p = AXML.indexOf(abre, p + 1)) {
      const int depois = p + abre.size();
      if (depois < AXML.size() &&
          (AXML.at(depois).isSpace() || AXML.at(depois) == QLatin1Char('>') || AXML.at(depois) == QLatin1Char('/'))) {
        inicio = p;
        break;
      }
    }
    if (inicio < 0) return QString();
  }
  int p = AXML.indexOf(atributo, inicio);
  while (p >= 0) {
    int q = p + atributo.size();
    while (q < AXML.size() && AXML.at(q).isSpace())
      ++q;
    if (q < AXML.size() && AXML.at(q) == QLatin1Char('=')) {
      const int aspa1 = AXML.indexOf(QLatin1Char('"'), q);
      if (aspa1 < 0) throw EVORuDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
      const int aspa2 = AXML.indexOf(QLatin1Char('"'), aspa1 + 1);
      if (aspa2 < 0) throw EVORuDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
      return AXML.mid(aspa1 + 1, aspa2 - aspa1 - 1);
    }
    p = AXML.indexOf(atributo, p + 1);
  }
  return QString();
}

} // namespace dfe
