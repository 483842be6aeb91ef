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
  // The groups are read on libxml2's nodes themselves: a whole document is
  // walked and a wrapper per element would cost more than the reading.
  using No = const _xmlNode *;
  void LerInfNFe(No ANode);
  void LerInfNFeSupl(No ANode);
  void LerInfPAA(No ANode, TinfPAA &AinfPAA);
  void LerInfRespTec(No ANode);
  void LerProtNFe(No ANode);
  void LerIde(No ANode);
  void LerNFref(No ANode);
  void LerEmit(No ANode);
  void LerEndereco(No ANode, TEndereco &AEndereco);
  void LerAvulsa(No ANode);
  void LerDest(No ANode);
  void LerLocal(No ANode, TLocal &ALocal);
  void LerDet(No ANode);
  void LerProd(TDetCollectionItem &AItem, No ANode);
  void LerVeicProd(TDetCollectionItem &AItem, No ANode);
  void LerComb(TDetCollectionItem &AItem, No ANode);
  void LerImposto(TDetCollectionItem &AItem, No ANode);
  void LerGrupoICMS(TICMS &AICMS, No AIcms, const char *NomeGrupo);
  void LerIS(No ANode, TgIS &AIS);
  void LerIBSCBS(No ANode, TIBSCBS &AIBSCBS);
  void LerCompraGov(No ANode);
  void LerPagAntecipado(No ANode);
  void LerTotal(No ANode);
  void LerIBSCBSTot(No ANode, TIBSCBSTot &ATotal);
  void LerTransp(No ANode);
  void LerCobrPag(No AInfNFe);
  void LerInfIntermed(No ANode);
  void LerInfAdic(No ANode);
  void LerExporta(No ANode);
  void LerCompra(No ANode);
  void LerCana(No ANode);
  void LerAgropecuario(No ANode);
};

} // namespace nfe
