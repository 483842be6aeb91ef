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

  TStatusVORuNFe Status = stIdle;
  TLayOut Layout = LayNfeStatusServico;

  void Clear() override;
  TpcnModeloDF ExtrairModeloDFChave(const QString &AChave) const;

  // The trimmed content of the first of those elements found in the text,
  // whatever its prefix; empty when none is.
  static QString SepararDados(const QString &ATexto, const QStringList &AElementos);

protected:
  TVORuNFe &FPNFeOwner;
  TConfiguracoesNFe &ConfiguracoesNFe() const;

  void InicializarServico() override;
  void DefinirURL() override;
  void FinalizarServico() override;
  QString GerarVersaoDadosSoap() override;

private:
  QString oldHeaderElement_;
};

} // namespace nfe
