#include "dfe/nfe/vorunfewscsc.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/nfe/vorunfe.h"

namespace nfe {

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TVORuNFe &AOwner)
    : TNFeWebService(AOwner), retAdmCSCNFCe_(std::make_unique<TRetAdmCSCNFCe>()) {
  Clear();
}

void TAdministrarCSCNFCe::Clear() {
  TNFeWebService::Clear();
  FPStatus = stAdmCSCNFCe;
  FPLayout = LayAdministrarCSCNFCe;
  // No name parts: the template saves nothing of a call without them.
  ArqEnv.clear();
  ArqResp.clear();
  retAdmCSCNFCe_ = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::InicializarServico() {
  TNFeWebService::InicializarServico();
  // This service keeps its SOAP header with layout 4.00 too.
  HeaderElement = QStringLiteral("nfeCabecMsg");
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
  Servico = GetUrlWsd() + QStringLiteral("CscNFCe");
  SoapAction = Servico + QStringLiteral("/admCscNFCe");
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
  TAdmCSCNFCe adm;
  adm.tpAmb = FPConfiguracoes.WebServices().Ambiente;
  adm.raizCNPJ = RaizCNPJ;
  adm.indOP = indOP;
  adm.idCsc = idCsc;
  adm.codigoCsc = codigoCsc;
  adm.Versao = VersaoServico;
  DadosMsg = adm.GerarXML();
}

bool TAdministrarCSCNFCe::TratarResposta() {
  RetWS = ExtrairResultado({QStringLiteral("admCscNFCeResult")});
  VerificarSemResposta();
  TRetAdmCSCNFCe &r = *retAdmCSCNFCe_;
  r.XmlRetorno = RetWS;
  r.LerXml();
  Msg = r.xMotivo;
  return r.cStat >= 150 && r.cStat <= 153;
}

void TAdministrarCSCNFCe::VerificarSemResposta() {
  // The usual error quotes the whole answer, which here may hold tokens and
  // would reach the log.
  if (RetWS.isEmpty()) throw dfe::EVORuDFeException(QStringLiteral("Erro ao obter resposta do webservice."));
}

void TAdministrarCSCNFCe::EnviarDados() {
  try {
    TNFeWebService::EnviarDados();
  } catch (const dfe::EVORuDFeExceptionTimeOut &) {
    throw;
  } catch (const dfe::EVORuDFeException &e) {
    // A transport error quotes what the server sent, which may echo the
    // request or carry codes: only its first lines (codes, address, cause)
    // go on to the caller and the log.
    QStringList linhas = e.message().split(QStringLiteral("\r\n")).mid(0, 4);
    linhas.removeIf([this](const QString &l) {
      return l.contains(QLatin1Char('<')) || (!codigoCsc.isEmpty() && l.contains(codigoCsc));
    });
    throw dfe::EVORuDFeException(linhas.join(QStringLiteral("\r\n")).trimmed());
  }
}

QString TAdministrarCSCNFCe::GerarMsgLog() {
  const TRetAdmCSCNFCe &r = *retAdmCSCNFCe_;
  const QString fim = QStringLiteral("\r\n");
  return QStringLiteral("Versão Layout: %1 ").arg(r.versao) + fim +
         QStringLiteral("Ambiente: %1 ").arg(pcn::TpAmbToStr(r.tpAmb)) + fim +
         QStringLiteral("Status Código: %1 ").arg(r.cStat) + fim +
         QStringLiteral("Status Descrição: %1 ").arg(r.xMotivo) + fim;
}

QString TAdministrarCSCNFCe::GerarMsgErro(const std::exception &) {
  return QStringLiteral("WebService Administrar CSC da NFC-e:") + QStringLiteral("\r\n") +
         QStringLiteral("- Inativo ou Inoperante tente novamente.");
}

} // namespace nfe
