#pragma once
// Reader of NF-e event XML: the event service's answer (retEnvEvento), a
// processed event (procEventoNFe), a bare event (evento), a request batch
// (envEvento) and a processed event wrapped in NFeDFe. It only reads: it
// neither validates nor checks signatures.
#include "dfe/nfe/pcnevento.h"

#include <QByteArray>
#include <QString>

namespace dfe {
class TVORuXmlNode;
}

namespace nfe {

struct TRetInfEventoCollectionItem {
  TRetInfEvento RetInfEvento;
  EVENTO_GRUPO(TRetInfEventoCollectionItem)
};
using TRetInfEventoCollection = TVORuObjectList<TRetInfEventoCollectionItem>;

class TRetEventoNFe {
public:
  qint64 idLote = 0;
  QString versao;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic;
  int cStat = 0;
  int cOrgao = 0;
  QString xMotivo;
  TRetInfEventoCollection retEvento;
  TInfEvento InfEvento;
  dfe::TSignature signature;
  // Not set by the reader: the situation query keeps the processed event here.
  QByteArray XML;
  // The text to read, set before LerXml.
  QString XmlRetorno;

  // Reads XmlRetorno; nothing is cleared first, so use a fresh object per
  // text. False when the text is empty, unreadable, lacks a required
  // element, has a code outside its table or has a root that is none of
  // the event forms; what was read before a failure stays.
  bool LerXml();

  EVENTO_GRUPO(TRetEventoNFe)

private:
  using No = const dfe::TVORuXmlNode *;
  void LerRetEnvEvento(No ANode);
  void LerRetInfEvento(No ANode);
  void LerchNFePend(No ANode, TRetInfEvento &ARetInfEvento);
  void LerInfEvento(No ANode);
  void LerDetEvento(No ANode);
  void LerDest(No ANode);
  void LerautXML(No ANode);
  void LeritemPedido(No ANode);
  void LerdetPag(No ANode);
  void LergCredPres(No ANode, int AItem);
  void LergConsumo(No ANode, int AItem);
  void LergConsumoZFM(No ANode, int AItem);
  void LergPerecimento(No ANode, int AItem);
  void LergPerecimentoForn(No ANode, int AItem);
  void LergItemNaoFornecido(No ANode, int AItem);
  void LergImobilizacao(No ANode, int AItem);
  void LergConsumoComb(No ANode, int AItem);
  void LergCredito(No ANode, int AItem);
};

struct TRetEventoNFeCollectionItem {
  TRetEventoNFe RetEventoNFe;
  EVENTO_GRUPO(TRetEventoNFeCollectionItem)
};
using TRetEventoNFeCollection = TVORuObjectList<TRetEventoNFeCollectionItem>;

} // namespace nfe
