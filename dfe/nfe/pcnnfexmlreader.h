#pragma once
// The NF-e/NFC-e XML reader: a bare NFe (any root name), or the processed
// forms nfeProc and procNFe with their protocol; the identity and version
// of infNFe, the NFC-e supplementary group, infPAA, the signature and the
// closing groups infRespTec and protNFe. The groups of ide, parties, items,
// totals, transport, billing and additional information join LerInfNFe
// with their own readers.
#include "dfe/core/voruxmlreader.h"
#include "dfe/nfe/pcnnfe.h"

namespace nfe {

class TNFeXmlReader : public dfe::TVORuXmlReader {
public:
  // The document is not owned.
  explicit TNFeXmlReader(TNFe *AOwner) : NFe(AOwner) {}

  TNFe *NFe;

  // Reads Arquivo into a cleared NFe: a document read twice into one object
  // is that document, not two merged. True when it returns.
  bool LerXml() override;

protected:
  void LerInfNFe(const dfe::TVORuXmlNode *ANode);
  void LerInfNFeSupl(const dfe::TVORuXmlNode *ANode);
  void LerInfPAA(const dfe::TVORuXmlNode *ANode, TinfPAA &AinfPAA);
  void LerInfRespTec(const dfe::TVORuXmlNode *ANode);
  void LerProtNFe(const dfe::TVORuXmlNode *ANode);
};

} // namespace nfe
