#include "dfe/nfe/vorunfewebservices.h"

#include "dfe/core/pcnconversao.h"
#include "dfe/core/pcnmensagensservico.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/core/voruservicos.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/nfe/vorunfe.h"
#include "dfe/nfe/vorunfeconfiguracoes.h"
#include "dfe/nfe/vorunfewseventos.h"
#include "dfe/nfe/vorunfewsinutilizacao.h"
#include "dfe/nfe/vorunfewsautorizacao.h"
#include "dfe/nfe/vorunfeconsulta.h"
#include "dfe/nfe/vorunfenotasfiscais.h"
#include "dfe/nfe/vorunfewscadastro.h"
#include "dfe/nfe/vorunfewscsc.h"
#include "dfe/nfe/vorunfewsdistribuicao.h"
#include "dfe/nfe/vorunfewsenvio.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace nfe {

using namespace dfe;

namespace {

QString dataHoraLog(const QDateTime &dt) {
  return dt.isValid() && dt != DataZero() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

// Date-times of the answers are taken as written: compare wall clocks.
QDateTime semFuso(const QDateTime &dt) { return QDateTime(dt.date(), dt.time(), Qt::UTC); }

} // namespace

// ---------------------------------------------------------------- TNFeWebService

TNFeWebService::TNFeWebService(TVORuNFe &AOwner)
    : TDFeWebService(AOwner), FPVORuNFe(AOwner), FPConfiguracoesNFe(AOwner.Configuracoes()) {
  SoapVersion = QStringLiteral("soap12");
  HeaderElement = QStringLiteral("nfeCabecMsg");
  BodyElement = QStringLiteral("nfeDadosMsg");
  ValidateReturnCode = true;
  FPLayout = LayNfeStatusServico;
}

void TNFeWebService::Clear() {
  TDFeWebService::Clear();
  FPStatus = stIdle;
  FPDFeOwner.SSL().UseCertificateHTTP = true;
}

TpcnModeloDF TNFeWebService::ExtrairModeloDFChave(const QString &AChave) const {
  const QString chave = AChave.trimmed();
  if (chave.isEmpty()) return FPConfiguracoesNFe.Geral().ModeloDF();
  const QString modelo = ObterChaveSemPrefixo(chave).mid(20, 2);
  if (modelo == QLatin1String("55")) return moNFe;
  if (modelo == QLatin1String("65")) return moNFCe;
  return FPConfiguracoesNFe.Geral().ModeloDF();
}

void TNFeWebService::InicializarServico() {
  TDFeWebService::InicializarServico();
  FOldSSLType = FPDFeOwner.SSL().SSLType;
  FOldHeaderElement = HeaderElement;
  // Layout 4.00 messages carry no SOAP header.
  if (FPConfiguracoesNFe.Geral().VersaoDF() >= ve400) HeaderElement.clear();
  FPVORuNFe.SetStatus(FPStatus);
}

void TNFeWebService::DefinirURL() {
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  double versao = 0;
  FPVORuNFe.LerServicoDeParams(FPLayout, versao, URL, Servico, SoapAction);
  VersaoServico = FormatarVersaoDFe(versao);
}

QString TNFeWebService::GerarVersaoDadosSoap() {
  if (VersaoServico.isEmpty()) VersaoServico = FPVORuNFe.LerVersaoDeParams(FPLayout);
  return QStringLiteral("<versaoDados>") + VersaoServico + QStringLiteral("</versaoDados>");
}

void TNFeWebService::DefinirDadosIntegrador() {
  TDFeWebService::DefinirDadosIntegrador();
  if (TVORuIntegrador *i = FPDFeOwner.Integrador())
    i->NomeComponente =
        FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe ? QStringLiteral("NFCE") : QStringLiteral("NFE");
}

void TNFeWebService::EnviarDados() {
  TVORuIntegrador *integrador = FPDFeOwner.Integrador();
  if (!integrador || FPConfiguracoesNFe.Geral().ModeloDF() != moNFe) {
    TDFeWebService::EnviarDados();
    return;
  }
  // An NF-e call goes straight over HTTPS; the link comes back afterwards,
  // also after a failure.
  FPDFeOwner.setIntegrador(nullptr);
  struct Religar {
    TVORuDFe &dono;
    TVORuIntegrador *i;
    ~Religar() { dono.setIntegrador(i); }
  } religar{FPDFeOwner, integrador};
  TDFeWebService::EnviarDados();
}

void TNFeWebService::FinalizarServico() {
  FPDFeOwner.SSL().SSLType = FOldSSLType;
  HeaderElement = FOldHeaderElement;
  FPVORuNFe.SetStatus(stIdle);
}

QString TNFeWebService::ExtrairResultado(const QStringList &ANomes) const {
  for (const QString &nome : ANomes) {
    const QString n = QRegularExpression::escape(nome);
    const QRegularExpression re(QStringLiteral("<(?:[\\w.-]+:)?") + n +
                                    QStringLiteral("(?:\\s[^>]*)?>(.*?)</(?:[\\w.-]+:)?") + n + QStringLiteral("\\s*>"),
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(RetornoWS);
    if (m.hasMatch()) return m.captured(1).trimmed();
  }
  return QString();
}

// ---------------------------------------------------------------- TNFeStatusServico

TNFeStatusServico::TNFeStatusServico(TVORuNFe &AOwner) : TNFeWebService(AOwner) { Clear(); }

void TNFeStatusServico::Clear() {
  TNFeWebService::Clear();
  FPStatus = stNFeStatusServico;
  FPLayout = LayNfeStatusServico;
  ArqEnv = QStringLiteral("ped-sta");
  ArqResp = QStringLiteral("sta");
  Fversao.clear();
  FverAplic.clear();
  FxMotivo.clear();
  FxObs.clear();
  FcStat = 0;
  FdhRecbto = QDateTime();
  FTMed = 0;
  FdhRetorno = QDateTime();
  FtpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  FcUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

void TNFeStatusServico::DefinirServicoEAction() {
  const TGeralConfNFe &g = FPConfiguracoesNFe.Geral();
  if (g.VersaoDF() >= ve400) {
    if (Servico.isEmpty()) Servico = GetUrlWsd() + QStringLiteral("NFeStatusServico4");
    if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/nfeStatusServicoNF");
    return;
  }
  if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && g.ModeloDF() == moNFe && g.VersaoDF() == ve310 &&
      g.FormaEmissao == teNormal) {
    Servico = GetUrlWsd() + QStringLiteral("NfeStatusServico");
    SoapAction = Servico + QStringLiteral("/NfeStatusServicoNF");
  } else {
    Servico = GetUrlWsd() + QStringLiteral("NfeStatusServico2");
    SoapAction = Servico;
  }
}

void TNFeStatusServico::DefinirDadosIntegrador() {
  TNFeWebService::DefinirDadosIntegrador();
  TVORuIntegrador *i = FPDFeOwner.Integrador();
  if (!i) return;
  i->SetParametro(QStringLiteral("versaoDados"),
                  FormatarVersaoDFe(VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF())));
  i->SetNomeMetodo(QStringLiteral("NfeStatusServico2Soap12"),
                   FPConfiguracoesNFe.WebServices().Ambiente == taHomologacao);
}

void TNFeStatusServico::DefinirDadosMsg() {
  pcn::TConsStatServ cons(VersaoServico, QStringLiteral("xmlns=\"") + FPVORuNFe.GetNameSpaceURI() + QLatin1Char('"'),
                          QString(), true);
  cons.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  cons.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
  DadosMsg = cons.GerarXML();
}

bool TNFeStatusServico::TratarResposta() {
  RetWS = ExtrairResultado({QStringLiteral("nfeStatusServicoNF2Result"), QStringLiteral("NfeStatusServicoNFResult"),
                            QStringLiteral("nfeResultMsg")});
  VerificarSemResposta();

  pcn::TRetConsStatServ ret;
  ret.XmlRetorno = RetWS;
  ret.LerXml();
  Fversao = ret.versao;
  FtpAmb = ret.tpAmb;
  FverAplic = ret.verAplic;
  FcStat = ret.cStat;
  FxMotivo = ret.xMotivo;
  FcUF = ret.cUF;

  FdhRecbto = ret.dhRecbto;
  if (!HostSVRS.isEmpty() && URL.contains(HostSVRS, Qt::CaseInsensitive) && ret.dhRecbto.isValid()) {
    const QDateTime agora = Relogio ? Relogio() : QDateTime::currentDateTime();
    const qint64 diferenca = qAbs(semFuso(ret.dhRecbto).secsTo(semFuso(agora)));
    const QString uf = pcn::CUFtoUF(ret.cUF);
    const QDateTime momento = semFuso(ret.dhRecbto);
    const QDateTime inverno(QDate(momento.date().year(), 7, 1), QTime(12, 0), Qt::UTC);
    const bool emVerao = OffsetMinutos(GetUTCUF(uf, momento)) != OffsetMinutos(GetUTCUF(uf, inverno));
    if (diferenca > 50 * 60 && !emVerao) FdhRecbto = ret.dhRecbto.addSecs(-3600);
  }
  FTMed = ret.tMed;
  FdhRetorno = ret.dhRetorno;
  FxObs = ret.xObs;
  Msg = FxMotivo + QStringLiteral("\r\n") + FxObs;

  if (FPConfiguracoesNFe.WebServices().AjustaAguardaConsultaRet)
    FPConfiguracoesNFe.WebServices().AguardarConsultaRet = unsigned(qMax(0, FTMed) * 1000);
  return FcStat == 107;
}

QString TNFeStatusServico::GerarMsgLog() {
  const QString crlf = QStringLiteral("\r\n");
  return QStringLiteral("Versão Layout: %1 ").arg(Fversao) + crlf +
         QStringLiteral("Ambiente: %1").arg(pcn::TpAmbToStr(FtpAmb)) + crlf +
         QStringLiteral("Versão Aplicativo: %1 ").arg(FverAplic) + crlf +
         QStringLiteral("Status Código: %1").arg(FcStat) + crlf + QStringLiteral("Status Descrição: %1").arg(FxMotivo) +
         crlf + QStringLiteral("UF: %1").arg(pcn::CUFtoUF(FcUF)) + crlf +
         QStringLiteral("Recebimento: %1").arg(dataHoraLog(FdhRecbto)) + crlf +
         QStringLiteral("Tempo Médio: %1").arg(FTMed) + crlf +
         QStringLiteral("Retorno: %1").arg(dataHoraLog(FdhRetorno)) + crlf +
         QStringLiteral("Observação: %1").arg(FxObs) + crlf;
}

QString TNFeStatusServico::GerarMsgErro(const std::exception &) {
  return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---------------------------------------------------------------- TWebServices

TWebServices::TWebServices(TVORuNFe &AOwner)
    : FVORuNFe(AOwner), FStatusServico(std::make_unique<TNFeStatusServico>(AOwner)),
      FInutilizacao(std::make_unique<TNFeInutilizacao>(AOwner)),
      FEnvEvento(std::make_unique<TNFeEnvEvento>(AOwner, AOwner.EventoNFe())),
      FConsulta(std::make_unique<TNFeConsulta>(AOwner, AOwner.NotasFiscais())) {}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(qint64 ALote, bool ASincrono, bool AZipado) {
  return Envia(QString::number(ALote), ASincrono, AZipado);
}

} // namespace nfe
