#pragma once
// The NF-e event batch the component sends: its events and the request
// text built from them.
#include "dfe/nfe/pcnenveventonfe.h"
#include "dfe/nfe/pcnevento.h"

#include <QString>

namespace nfe {

// Correction letters waiting to be sent.
class TCartaCorrecao {
public:
  TEventoNFe CCe;
};

} // namespace nfe
