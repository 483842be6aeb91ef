#include "dfe/core/vorusignature.h"

#include "dfe/core/voruutil.h"
#include "dfe/core/voruxmldocument.h"
#include "dfe/core/voruxmlreader.h"

namespace dfe {

void TSignature::Clear() { *this = TSignature(); }

QString TSignature::GerarXML() const {
  // The values are data: escaped, so none of them can close an element early.
  // Base64 texts carry no character that changes.
  const QString alg = QStringLiteral("Algorithm=\"");
  return QStringLiteral("<Signature xmlns=\"") + QLatin1String(NAME_SPACE_DSIG) + QLatin1Char('"') + IdSignature +
         QStringLiteral("><SignedInfo>") + QStringLiteral("<CanonicalizationMethod ") + alg + QLatin1String(ALG_C14N) +
         QStringLiteral("\" />") + QStringLiteral("<SignatureMethod ") + alg + QLatin1String(ALG_RSA_SHA1) +
         QStringLiteral("\" />") + QStringLiteral("<Reference URI=\"") + EscaparXml(URI) + QStringLiteral("\">") +
         QStringLiteral("<Transforms>") + QStringLiteral("<Transform ") + alg + QLatin1String(ALG_ENVELOPED) +
         QStringLiteral("\" />") + QStringLiteral("<Transform ") + alg + QLatin1String(ALG_C14N) +
         QStringLiteral("\" />") + QStringLiteral("</Transforms>") + QStringLiteral("<DigestMethod ") + alg +
         QLatin1String(ALG_SHA1) + QStringLiteral("\"/>") + QStringLiteral("<DigestValue>") + EscaparXml(DigestValue) +
         QStringLiteral("</DigestValue></Reference></SignedInfo>") + QStringLiteral("<SignatureValue") +
         IdSignatureValue + QLatin1Char('>') + EscaparXml(SignatureValue) + QStringLiteral("</SignatureValue>") +
         QStringLiteral("<KeyInfo><X509Data><X509Certificate>") + EscaparXml(X509Certificate) +
         QStringLiteral("</X509Certificate></X509Data></KeyInfo></Signature>");
}

namespace {
const TVORuXmlNode *child(const TVORuXmlNode *node, const char *name) {
  return node ? node->Childrens().FindAnyNs(QLatin1String(name)) : nullptr;
}
} // namespace

void LerSignature(const TVORuXmlNode *ANode, TSignature &ASignature) {
  if (!ANode) return;
  const TVORuXmlNode *ref = child(child(ANode, "SignedInfo"), "Reference");
  if (ref) {
    ASignature.URI = LerConteudoAtributo(const_cast<TVORuXmlNode *>(ref)->Attributes()[QStringLiteral("URI")]);
    ASignature.DigestValue = LerConteudoNode(child(ref, "DigestValue"), tcStr).toString();
  }
  ASignature.SignatureValue = LerConteudoNode(child(ANode, "SignatureValue"), tcStr).toString();
  ASignature.X509Certificate =
      LerConteudoNode(child(child(child(ANode, "KeyInfo"), "X509Data"), "X509Certificate"), tcStr).toString();
}

} // namespace dfe
