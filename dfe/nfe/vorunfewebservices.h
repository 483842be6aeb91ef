#pragma once
// The NF-e web services: the base every NF-e SOAP call derives from (the
// endpoint and version from the NF-e service-address table, no SOAP header
// from layout 4.00 on, the component's status during the call, NF-e calls
// never through the fiscal Integrador), the service status query and the
// component's set of service objects.
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorudfewebservices.h"
#include "dfe/nfe/pcnconversaonfe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace nfe {

class TVORuNFe;
class TConfiguracoesNFe;
class TNotasFiscais;
class TNFeInutilizacao;
class TNFeEnvEvento;
class TNFeRecepcao;
class TNFeRetRecepcao;
class TNFeRecibo;
class TNFeConsulta;
class TNFeConsultaCadastro;
class TAdministrarCSCNFCe;
class TDistribuicaoDFe;
class TNFeEnvioWebService;

class TNFeWebService : public dfe::TDFeWebService {
public:
  explicit TNFeWebService(TVORuNFe &AOwner);
  QString ClassName() const override { return QStringLiteral("TNFeWebService"); }
  void Clear() override;

  TStatusVORuNFe Status() const { return FPStatus; }
  TLayOut Layout() const { return FPLayout; }
  // The model of an access key (prefix allowed): the configured model when
  // the key is empty or its model code is none of ours.
  TpcnModeloDF ExtrairModeloDFChave(const QString &AChave) const;

protected:
  TVORuNFe &FPVORuNFe;
  TConfiguracoesNFe &FPConfiguracoesNFe;
  TStatusVORuNFe FPStatus = stIdle;
  TLayOut FPLayout = LayNfeStatusServico;

  void InicializarServico() override;
  void DefinirURL() override;
  void DefinirDadosIntegrador() override;
  void EnviarDados() override;
  void FinalizarServico() override;
  QString GerarVersaoDadosSoap() override;

  // The trimmed content of the first of these elements found in RetornoWS
  // (names without regard to case, any namespace prefix); empty when none.
  QString ExtrairResultado(const QStringList &ANomes) const;

private:
  dfe::TSSLType FOldSSLType = dfe::LT_TLSv1_2;
  QString FOldHeaderElement;
};

// Service status of the configured authoriser: True on 107.
class TNFeStatusServico : public TNFeWebService {
public:
  explicit TNFeStatusServico(TVORuNFe &AOwner);
  QString ClassName() const override { return QStringLiteral("TNFeStatusServico"); }
  void Clear() override;

  const QString &versao() const { return Fversao; }
  dfe::TVORuTipoAmbiente tpAmb() const { return FtpAmb; }
  const QString &verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  const QString &xMotivo() const { return FxMotivo; }
  int cUF() const { return FcUF; }
  const QDateTime &dhRecbto() const { return FdhRecbto; }
  int TMed() const { return FTMed; }
  const QDateTime &dhRetorno() const { return FdhRetorno; }
  const QString &xObs() const { return FxObs; }

  // The local clock the SVRS time correction compares with; now by default.
  std::function<QDateTime()> Relogio;
  // What in the endpoint address marks the SVRS virtual authoriser.
  QString HostSVRS = QStringLiteral("svrs.rs.gov.br");

protected:
  void DefinirServicoEAction() override;
  void DefinirDadosIntegrador() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString GerarMsgLog() override;
  QString GerarMsgErro(const std::exception &E) override;

private:
  QString Fversao;
  dfe::TVORuTipoAmbiente FtpAmb = dfe::taHomologacao;
  QString FverAplic;
  int FcStat = 0;
  QString FxMotivo;
  int FcUF = 0;
  QDateTime FdhRecbto;
  int FTMed = 0;
  QDateTime FdhRetorno;
  QString FxObs;
};

// The component's NF-e services, one object per service, reused call after call.
class TWebServices {
public:
  explicit TWebServices(TVORuNFe &AOwner);
  ~TWebServices();
  TWebServices(const TWebServices &) = delete;
  TWebServices &operator=(const TWebServices &) = delete;

  TVORuNFe &VORuNFe() const { return FVORuNFe; }

  TNFeStatusServico &StatusServico() const { return *FStatusServico; }
  TNFeInutilizacao &Inutilizacao() const { return *FInutilizacao; }
  TNFeEnvEvento &EnvEvento() const { return *FEnvEvento; }
  // Batch, receipt polling and single receipt query, made on first use.
  TNFeRecepcao &Enviar() const;
  TNFeRetRecepcao &Retorno() const;
  TNFeRecibo &Recibo() const;
  TNFeConsulta &Consulta() const { return *FConsulta; }
  // Made at first use, then reused.
  TNFeConsultaCadastro &ConsultaCadastro() const;
  TAdministrarCSCNFCe &AdministrarCSCNFCe() const;
  TDistribuicaoDFe &DistribuicaoDFe() const;
  TNFeEnvioWebService &EnvioWebService() const;

  // Sends a batch and, unless a synchronous answer settles it, polls its receipt.
  bool Envia(const QString &ALote, bool ASincrono = false, bool AZipado = false);
  bool Envia(qint64 ALote, bool ASincrono = false, bool AZipado = false);
  // Disables a range of numbers; raises on an invalid document, a short
  // justification or an answer other than 102.
  void Inutiliza(const QString &ACNPJ, const QString &AJustificativa, int Ano, int Modelo, int Serie,
                 int NumeroInicial, int NumeroFinal);

private:
  TVORuNFe &FVORuNFe;
  std::unique_ptr<TNFeStatusServico> FStatusServico;
  std::unique_ptr<TNFeInutilizacao> FInutilizacao;
  std::unique_ptr<TNFeEnvEvento> FEnvEvento;
  mutable std::unique_ptr<TNFeRecepcao> FEnviar;
  mutable std::unique_ptr<TNFeRetRecepcao> FRetorno;
  mutable std::unique_ptr<TNFeRecibo> FRecibo;
  std::unique_ptr<TNFeConsulta> FConsulta;
  mutable std::unique_ptr<TNFeConsultaCadastro> FConsultaCadastro;
  mutable std::unique_ptr<TAdministrarCSCNFCe> FAdministrarCSCNFCe;
  mutable std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
  mutable std::unique_ptr<TNFeEnvioWebService> FEnvioWebService;
};

} // namespace nfe
