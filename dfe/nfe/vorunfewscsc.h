#pragma once
// The NFC-e security-code (CSC) administration service: query the active
// codes, ask for a new one, or revoke one. Its messages can carry tokens, so
// neither its request nor its answer is ever saved, and nothing of them goes
// into the log.
#include "dfe/nfe/pcnadmcscnfce.h"
#include "dfe/nfe/vorunfewebservices.h"

#include <memory>

namespace nfe {

class TAdministrarCSCNFCe : public TNFeWebService {
public:
  explicit TAdministrarCSCNFCe(TVORuNFe &AOwner);
  QString ClassName() const override { return QStringLiteral("TAdministrarCSCNFCe"); }
  void Clear() override;

  QString RaizCNPJ;
  TpcnIndOperacao indOP = ioConsultaCSC;
  int idCsc = 0;
  QString codigoCsc;
  TRetAdmCSCNFCe &retAdmCSCNFCe() const { return *retAdmCSCNFCe_; }

protected:
  void InicializarServico() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  void VerificarSemResposta() override;
  void EnviarDados() override;
  QString GerarMsgLog() override;
  QString GerarMsgErro(const std::exception &E) override;

private:
  std::unique_ptr<TRetAdmCSCNFCe> retAdmCSCNFCe_;
};

} // namespace nfe
