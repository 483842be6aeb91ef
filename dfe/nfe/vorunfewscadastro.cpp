#include "dfe/nfe/vorunfewscadastro.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/core/voruservicos.h"
#include "dfe/core/voruutil.h"
#include "dfe/nfe/vorunfe.h"

namespace nfe {

TNFeConsultaCadastro::TNFeConsultaCadastro(TVORuNFe &AOwner)
    : TNFeWebService(AOwner), retConsCad_(std::make_unique<pcn::TRetConsCad>()) {
  Clear();
}

void TNFeConsultaCadastro::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeCadastro;
  FPLayout = LayNfeCadastro;
  ArqEnv = QStringLiteral("ped-cad");
  ArqResp = QStringLiteral("cad");
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  DhCons = QDateTime();
  cUF = FPConfiguracoes.WebServices().UFCodigo();
  retConsCad_ = std::make_unique<pcn::TRetConsCad>();
}

void TNFeConsultaCadastro::setIE(const QString &AValue) {
  ie_ = AValue;
  if (!AValue.isEmpty()) {
    cnpj_.clear();
    cpf_.clear();
  }
}

void TNFeConsultaCadastro::setCNPJ(const QString &AValue) {
  cnpj_ = AValue;
  if (!AValue.isEmpty()) {
    ie_.clear();
    cpf_.clear();
  }
}

void TNFeConsultaCadastro::setCPF(const QString &AValue) {
  cpf_ = AValue;
  if (!AValue.isEmpty()) {
    ie_.clear();
    cnpj_.clear();
  }
}

bool TNFeConsultaCadastro::consultaMT() const {
  return FPConfiguracoesNFe.Geral().VersaoDF() == ve400 && UF.toUpper() == QLatin1String("MT");
}

void TNFeConsultaCadastro::InicializarServico() {
  TNFeWebService::InicializarServico();
  oldBodyElement_ = BodyElement;
  // Mato Grosso's 4.00 registry service names its body element so.
  if (consultaMT()) BodyElement = QStringLiteral("consultaCadastro");
}

void TNFeConsultaCadastro::DefinirURL() {
  const TConfiguracoesNFe &c = FPConfiguracoesNFe;
  if (UF.isEmpty()) UF = c.WebServices().UF();
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  double versao = VersaoDFToDbl(c.Geral().VersaoDF());
  FPVORuNFe.LerServicoDeParams(FPVORuNFe.GetNomeModeloDFe(), UF, c.WebServices().Ambiente, LayOutToServico(FPLayout),
                               versao, URL, Servico, SoapAction);
  VersaoServico = dfe::FormatarVersaoDFe(versao);
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
  if (FPConfiguracoesNFe.Geral().VersaoDF() != ve400) {
    Servico = GetUrlWsd() + QStringLiteral("CadConsultaCadastro2");
    SoapAction = Servico;
    return;
  }
  if (Servico.isEmpty()) Servico = GetUrlWsd() + QStringLiteral("CadConsultaCadastro4");
  if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/consultaCadastro");
}

void TNFeConsultaCadastro::DefinirDadosIntegrador() {
  TNFeWebService::DefinirDadosIntegrador();
  dfe::TVORuIntegrador *i = FPVORuNFe.Integrador();
  if (!i) return;
  i->SetParametro(QStringLiteral("versaoDados"), VersaoDFToStr(FPConfiguracoesNFe.Geral().VersaoDF()));
  i->SetNomeMetodo(QStringLiteral("CadConsultaCadastro2Soap12"),
                   FPConfiguracoes.WebServices().Ambiente == dfe::taHomologacao);
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
  pcn::TConsCad cons;
  cons.UF = UF;
  cons.IE = ie_;
  cons.CNPJ = cnpj_;
  cons.CPF = cpf_;
  cons.Versao = VersaoServico;
  DadosMsg = cons.GerarXML();
  if (consultaMT()) DadosMsg = QStringLiteral("<nfeDadosMsg>") + DadosMsg + QStringLiteral("</nfeDadosMsg>");
}

QString TNFeConsultaCadastro::GerarUFSoap() {
  return QStringLiteral("<cUF>") + QString::number(pcn::UFtoCUF(UF)) + QStringLiteral("</cUF>");
}

bool TNFeConsultaCadastro::TratarResposta() {
  RetWS = ExtrairResultado({QStringLiteral("consultaCadastroResult"), QStringLiteral("consultaCadastro2Result"),
                            QStringLiteral("nfeResultMsg"), QStringLiteral("consultaCadastro4Result")});
  VerificarSemResposta();
  pcn::TRetConsCad &r = *retConsCad_;
  r.XmlRetorno = RetWS;
  r.LerXML();
  versao = r.versao;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  DhCons = r.dhCons;
  cUF = r.cUF;
  Msg = xMotivo;
  return cStat == 111 || cStat == 112;
}

void TNFeConsultaCadastro::FinalizarServico() {
  TNFeWebService::FinalizarServico();
  BodyElement = oldBodyElement_;
}

QString TNFeConsultaCadastro::GerarMsgLog() {
  const pcn::TRetConsCad &r = *retConsCad_;
  const QString fim = QStringLiteral("\r\n");
  return QStringLiteral("Versão Layout: %1 ").arg(r.versao) + fim +
         QStringLiteral("Versão Aplicativo: %1 ").arg(r.verAplic) + fim +
         QStringLiteral("Status Código: %1 ").arg(r.cStat) + fim +
         QStringLiteral("Status Descrição: %1 ").arg(r.xMotivo) + fim +
         QStringLiteral("UF: %1 ").arg(pcn::CUFtoUF(r.cUF)) + fim +
         QStringLiteral("Consulta: %1 ")
             .arg(r.dhCons.isValid() ? r.dhCons.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString()) +
         fim;
}

} // namespace nfe
