// The registry, CSC, distribution and pass-through services in the
// component's service set.
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfewebservices.h"
#include "dfe/nfe/vorunfewscadastro.h"
#include "dfe/nfe/vorunfewscsc.h"
#include "dfe/nfe/vorunfewsdistribuicao.h"
#include "dfe/nfe/vorunfewsenvio.h"

namespace nfe {

namespace {

template <class T> T &criado(std::unique_ptr<T> &AServico, TVORuNFe &AOwner) {
  if (!AServico) AServico = std::make_unique<T>(AOwner);
  return *AServico;
}

} // namespace

TNFeConsultaCadastro &TWebServices::ConsultaCadastro() const { return criado(FConsultaCadastro, FVORuNFe); }

TAdministrarCSCNFCe &TWebServices::AdministrarCSCNFCe() const { return criado(FAdministrarCSCNFCe, FVORuNFe); }

TDistribuicaoDFe &TWebServices::DistribuicaoDFe() const { return criado(FDistribuicaoDFe, FVORuNFe); }

TNFeEnvioWebService &TWebServices::EnvioWebService() const { return criado(FEnvioWebService, FVORuNFe); }

} // namespace nfe
