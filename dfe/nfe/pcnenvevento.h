#pragma once
// The NF-e event batch the component sends: its events and the request
// text built from them.
#include "dfe/nfe/pcnevento.h"

#include <QString>

namespace nfe {

class TEventoNFe {
public:
  qint64 idLote = 0;
  QString Versao = QStringLiteral("1.00");
  TInfEventoCollection Evento;
  // The request text last built for the batch.
  QString XmlEnvio;
};

// Correction letters waiting to be sent.
class TCartaCorrecao {
public:
  TEventoNFe CCe;
};

} // namespace nfe
