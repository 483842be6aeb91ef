#pragma once
// Document utilities of the signing path: the empty XML-Signature template
// and the Id a signature references.
#include "dfe/core/vorudfessl.h"

namespace dfe {

// The empty Signature element, on one line, that the signing back end fills.
QString GerarModeloAssinatura(const QString &URI, bool AddX509Data, const QString &IdSignature, TSSLC14NMode C14NMode,
                              const QString &IdSignatureValue, TSSLDgst Digest);
// The value of attribute IdAttr ("Id" when empty) after the first start tag of docElement.
QString ExtrairURI(const QString &AXML, const QString &docElement, const QString &IdAttr = QString());

} // namespace dfe
