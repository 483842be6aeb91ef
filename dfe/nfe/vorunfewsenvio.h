#pragma once
// The pass-through call: a message the caller built (and signed where
// needed) sent to the endpoint and action the caller names, through the
// common template; the answer's SOAP body comes back as it is.
#include "dfe/nfe/vorunfewebservices.h"

namespace nfe {

class TNFeEnvioWebService : public TNFeWebService {
public:
  explicit TNFeEnvioWebService(TVORuNFe &AOwner);
  QString ClassName() const override { return QStringLiteral("TNFeEnvioWebService"); }
  void Clear() override;

  // The first versao attribute of XMLEnvio, taken when the message is prepared.
  const QString &Versao() const { return versao_; }
  QString XMLEnvio;
  QString URLEnvio;
  QString SoapActionEnvio;

protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString GerarMsgErro(const std::exception &E) override;
  QString GerarVersaoDadosSoap() override;

private:
  QString versao_;
};

} // namespace nfe
