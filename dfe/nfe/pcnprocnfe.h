#pragma once
// The authorisation protocol of one NF-e, and the builder of the NF-e with
// protocol (nfeProc): the signed NFe followed by its protNFe.
#include "dfe/core/pcngerador.h"
#include "dfe/core/vorudfeconversao.h"

#include <QDateTime>
#include <QString>

namespace nfe {

class TProcNFe {
public:
  TProcNFe() = default;
  // Copies every field but the generator, which stays this object's own.
  TProcNFe(const TProcNFe &Source) { Assign(Source); }
  TProcNFe &operator=(const TProcNFe &Source) {
    Assign(Source);
    return *this;
  }
  void Assign(const TProcNFe &Source);
  bool operator==(const TProcNFe &o) const;

  pcn::TGerador &Gerador() { return FGerador; }
  const pcn::TGerador &Gerador() const { return FGerador; }

  QString PathNFe;
  QString PathRetConsReciNFe;
  QString PathRetConsSitNFe;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic;
  QString chNFe;
  QDateTime dhRecbto;
  QString nProt;
  QString digVal;
  int cStat = 0;
  QString xMotivo;
  QString Versao;
  int cMsg = 0;
  QString xMsg;
  QString XML_NFe;
  QString XML_prot;

  // Builds the nfeProc into Gerador().ArquivoFormatoXML; true when the
  // generator ends without alerts. A missing NF-e or protocol is an alert,
  // and nothing is written then.
  bool GerarXML();

private:
  pcn::TGerador FGerador;
};

// The UTC offset ("-03:00") of a state at a moment by the process-wide
// time-zone setting: the computer's own, the state's, or the fixed text.
QString OffsetFusoConfigurado(const QString &UF, const QDateTime &Momento);

} // namespace nfe
