#pragma once
// The NF-e steps of the SOAP call template that the registry, CSC,
// distribution and pass-through services rely on: endpoint by layout from
// the NF-e address table, no SOAP header with layout 4.00, the component's
// status while a call runs, and the model of an access key.
#include "dfe/core/vorudfewebservices.h"
#include "dfe/nfe/pcnconversaonfe.h"

#include <QStringList>

namespace nfe {

class TVORuNFe;
class TConfiguracoesNFe;

class TNFeWebServiceBase : public dfe::TDFeWebService {
public:
  explicit TNFeWebServiceBase(TVORuNFe &AOwner);

  void Clear() override;
  TStatusVORuNFe Status() const { return FPStatus; }
  TLayOut Layout() const { return FPLayout; }
  TpcnModeloDF ExtrairModeloDFChave(const QString &AChave) const;

protected:
  TVORuNFe &FPVORuNFe;
  TConfiguracoesNFe &FPConfiguracoesNFe;
  TStatusVORuNFe FPStatus = stIdle;
  TLayOut FPLayout = LayNfeStatusServico;

  // The trimmed content of the first of these elements found in RetornoWS,
  // whatever its prefix; empty when none is.
  QString ExtrairResultado(const QStringList &ANomes) const;

  void InicializarServico() override;
  void DefinirURL() override;
  void FinalizarServico() override;
  QString GerarVersaoDadosSoap() override;

private:
  QString oldHeaderElement_;
};

} // namespace nfe
