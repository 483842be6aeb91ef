#pragma once
// The situation query of one access key (consSitNFe): the authorisation
// protocol, an old-style cancellation and the events registered for the
// document. A loaded document with that key gets its protocol attached and
// its processed XML (nfeProc) rebuilt and saved; the document and its
// events can be written together (key + "-NFeDFe.xml") and the events one
// file each.
#include "dfe/core/voruprocdfe.h"
#include "dfe/nfe/pcnprocnfe.h"
#include "dfe/nfe/pcnretenvevento.h"
#include "dfe/nfe/vorunfewebservices.h"

#include <QDateTime>
#include <QString>

namespace nfe {

class TConsSitNFe {
public:
  dfe::TVORuTipoAmbiente tpAmb = dfe::taHomologacao;
  QString chNFe;
  QString Versao;

  QString GerarXML() const;
  // The key without its prefix followed by "-ped-sit.xml".
  QString ObterNomeArquivo() const;
};

struct TRetCancNFe {
  QString versao;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  QDateTime dhRecbto;
  int cStat = 0;
  int cUF = 0;
  QString chNFE;
  QString verAplic;
  QString nProt;
  QString xMotivo;
};

class TRetConsSitNFe {
public:
  explicit TRetConsSitNFe(const QString &AVersao = QStringLiteral("4.00"));

  QString versao;
  dfe::TVORuTipoAmbiente tpAmb = dfe::taProducao;
  QString verAplic;
  int cStat = 0;
  QString xMotivo;
  int cUF = 0;
  QDateTime dhRecbto;
  QString chNfe;
  dfe::TProcDFe protNFe;
  TRetCancNFe retCancNFe;
  QString nRec;
  QString XMLprotNFe;
  TRetEventoNFeCollection procEventoNFe;
  QString XmlRetorno;

  // False for an empty or unreadable text.
  bool LerXml();
};

class TNFeConsulta : public TNFeWebService {
public:
  TNFeConsulta(TVORuNFe &AOwner, TNotasFiscais &ANotasFiscais);
  QString ClassName() const override { return QStringLiteral("TNFeConsulta"); }
  void Clear() override;

  const QString &NFeChave() const { return FNFeChave; }
  // Takes a valid key, prefix allowed, and keeps its 44 digits; anything
  // else raises "Chave "<value>" inválida.".
  void setNFeChave(const QString &AValue);
  bool ExtrairEventos = false;

  const QString &Protocolo() const { return FProtocolo; }
  const QDateTime &DhRecbto() const { return FDhRecbto; }
  const QString &XMotivo() const { return FXMotivo; }
  const QString &versao() const { return Fversao; }
  dfe::TVORuTipoAmbiente TpAmb() const { return FTpAmb; }
  const QString &verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  int cUF() const { return FcUF; }
  const QString &RetNFeDFe() const { return FRetNFeDFe; }
  const TProcNFe &protNFe() const { return FprotNFe; }
  const TRetCancNFe &retCancNFe() const { return FretCancNFe; }
  const TRetEventoNFeCollection &procEventoNFe() const { return FprocEventoNFe; }

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosIntegrador() override;
  void DefinirDadosMsg() override;
  QString GerarUFSoap() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarPrefixoArquivo() override;

private:
  void SalvarEventos(QString AEventos, const QString &AVersaoEvento);

  TNotasFiscais &FNotasFiscais;
  QString FNFeChave;
  QString FProtocolo;
  QDateTime FDhRecbto;
  QString FXMotivo;
  QString Fversao;
  dfe::TVORuTipoAmbiente FTpAmb = dfe::taHomologacao;
  QString FverAplic;
  int FcStat = 0;
  int FcUF = 0;
  QString FRetNFeDFe;
  TProcNFe FprotNFe;
  TRetCancNFe FretCancNFe;
  TRetEventoNFeCollection FprocEventoNFe;
};

} // namespace nfe
