#pragma once
// The signature block of the older, text-building layer, written through
// its own generator.
#include "dfe/core/pcngerador.h"

namespace pcn {

class TSignature {
public:
  TGerador Gerador;
  QString URI;
  QString DigestValue;
  QString SignatureValue;
  QString X509Certificate;

  void Clear();
  void Assign(const TSignature &Source);
  // Writes into Gerador.ArquivoFormatoXML; true when Gerador holds no alert.
  bool GerarXML();
};

} // namespace pcn
