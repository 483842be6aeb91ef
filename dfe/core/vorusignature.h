#pragma once
// The values of the W3C XML Signature block (2000/09) of the tree-based
// layer; the signing itself happens elsewhere.
#include <QString>

namespace dfe {

class TVORuXmlNode;

inline constexpr const char *NAME_SPACE_DSIG = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char *ALG_C14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr const char *ALG_RSA_SHA1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr const char *ALG_ENVELOPED = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr const char *ALG_SHA1 = "http://www.w3.org/2000/09/xmldsig#sha1";

class TSignature {
public:
  QString URI;
  QString DigestValue;
  QString SignatureValue;
  QString X509Certificate;
  // Attribute text put into the start tag as it stands (" Id=\"...\"").
  QString IdSignature;
  QString IdSignatureValue;

  void Clear();
  void Assign(const TSignature &Source) { *this = Source; }
  bool operator==(const TSignature &) const = default;
  // The whole block as one text, no line breaks.
  QString GerarXML() const;
};

// Reads a Signature element (prefixed or not) into ASignature.
void LerSignature(const TVORuXmlNode *ANode, TSignature &ASignature);

} // namespace dfe
