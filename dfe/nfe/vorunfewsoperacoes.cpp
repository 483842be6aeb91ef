// The registry, CSC, distribution and pass-through services in the
// component's service set, and the component's operations that run them.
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

bool TVORuNFe::AdministrarCSC(const QString &ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC, const QString &ACodigoCSC) {
  TAdministrarCSCNFCe &s = WebServices().AdministrarCSCNFCe();
  s.RaizCNPJ = ARaizCNPJ;
  s.indOP = AIndOP;
  s.idCsc = AIdCSC;
  s.codigoCsc = ACodigoCSC;
  const bool ok = s.Executar();
  if (!ok) GerarException(s.Msg);
  return ok;
}

bool TVORuNFe::DistribuicaoDFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU, const QString &ANSU,
                               const QString &AchNFe) {
  TDistribuicaoDFe &s = WebServices().DistribuicaoDFe();
  s.cUFAutor = AcUFAutor;
  s.CNPJCPF = ACNPJCPF;
  s.ultNSU = AultNSU;
  s.NSU = ANSU;
  s.chNFe = AchNFe;
  const bool ok = s.Executar();
  if (!ok) GerarException(s.Msg);
  return ok;
}

bool TVORuNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, QString(), QString());
}

bool TVORuNFe::DistribuicaoDFePorNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &ANSU) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), ANSU, QString());
}

bool TVORuNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AchNFe) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), QString(), AchNFe);
}

} // namespace nfe
