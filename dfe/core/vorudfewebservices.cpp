#include "dfe/core/vorudfewebservices.h"

#include "dfe/core/pcngerador.h"
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeconfiguracoes.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorudfeutil.h"
#include "dfe/core/voruintegrador.h"
#include "dfe/core/vorutimezone.h"
#include "dfe/core/voruxmlwriter.h"
#include "platform/rtl/exception.h"

#include <QDateTime>
#include <QRegularExpression>

namespace dfe {

namespace {

// The socket time-out of the original transport and libcurl's time-out.
constexpr int ErroTimeOutSocket = 10060;
constexpr int ErroTimeOutCurl = 28;

bool base64Valido(const QString &s) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
  return s.size() % 4 == 0 && re.match(s).hasMatch();
}

// A transport error that the caller's error hook marked handled.
struct TDFeEnvioTratado {};

QString semDeclaracao(const QString &AXml) {
  static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
  return QString(AXml).remove(decl);
}

} // namespace

TDFeWebService::TDFeWebService(TVORuDFe &AOwner) : FPDFeOwner(AOwner), FPConfiguracoes(AOwner.Configuracoes()) {
  Clear();
}

TDFeWebService::~TDFeWebService() = default;

QString TDFeWebService::NaoImplementado(const QString &AOperacao) const {
  return AOperacao + QStringLiteral(" não implementado para: ") + ClassName();
}

void TDFeWebService::Clear() {
  DadosMsg.clear();
  RetornoWS.clear();
  RetWS.clear();
  Msg.clear();
  if (TVORuIntegrador *i = FPDFeOwner.Integrador()) i->Clear();
}

void TDFeWebService::FazerLog(const QString &AMsg, bool Exibir) {
  if (AMsg.isEmpty()) return;
  bool tratado = false;
  FPDFeOwner.FazerLog(AMsg, tratado);
  if (!tratado && Exibir && FPConfiguracoes.WebServices().Visualizar && OnExibirMensagem) OnExibirMensagem(AMsg);
}

void TDFeWebService::GerarException(const QString &AMsg, const std::exception *E) {
  FPDFeOwner.GerarException(AMsg, E);
}

void TDFeWebService::InicializarServico() {
  Clear();
  DefinirURL();
  if (URL.isEmpty()) GerarException(QStringLiteral("URL não definida para: ") + ClassName());
  DefinirServicoEAction();
  if (Servico.isEmpty()) GerarException(QStringLiteral("Servico não definido para: ") + ClassName());
  if (SoapAction.isEmpty()) GerarException(QStringLiteral("SoapAction não definido para: ") + ClassName());
  if (SoapAction == QLatin1String("*")) SoapAction.clear();
}

void TDFeWebService::DefinirURL() { GerarException(NaoImplementado(QStringLiteral("DefinirURL"))); }

void TDFeWebService::DefinirServicoEAction() {
  Servico.clear();
  SoapAction.clear();
  GerarException(NaoImplementado(QStringLiteral("DefinirServicoEAction")));
}

void TDFeWebService::DefinirDadosMsg() {
  DadosMsg.clear();
  GerarException(NaoImplementado(QStringLiteral("DefinirDadosMsg")));
}

bool TDFeWebService::TratarResposta() {
  GerarException(NaoImplementado(QStringLiteral("TratarResposta")));
  return false;
}

QString TDFeWebService::GerarVersaoDadosSoap() {
  GerarException(NaoImplementado(QStringLiteral("GerarVersaoDadosSoap")));
  return QString();
}

void TDFeWebService::DefinirDadosIntegrador() {
  TVORuIntegrador *i = FPDFeOwner.Integrador();
  if (!i) return;
  i->Clear();
  i->SetParametro(QStringLiteral("versaoDados"), VersaoServico);
  i->SetParametro(QStringLiteral("cUF"), QString::number(FPConfiguracoes.WebServices().UFCodigo()));
}

QString TDFeWebService::GerarCabecalhoSoap() { return GerarUFSoap() + GerarVersaoDadosSoap(); }

QString TDFeWebService::GerarUFSoap() {
  return QStringLiteral("<cUF>") + QString::number(FPConfiguracoes.WebServices().UFCodigo()) + QStringLiteral("</cUF>");
}

QString TDFeWebService::GetUrlWsd() { return FPDFeOwner.GetNameSpaceURI() + QStringLiteral("/wsdl/"); }

QString TDFeWebService::GerarPrefixoArquivo() {
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
}

void TDFeWebService::DefinirEnvelopeSoap() {
  const QString &p = SoapVersion;
  QString t = QLatin1Char('<') + p + QStringLiteral(":Envelope ") + SoapEnvelopeAtributtes + QLatin1Char('>');
  if (!HeaderElement.isEmpty())
    t += QLatin1Char('<') + p + QStringLiteral(":Header>") + QLatin1Char('<') + HeaderElement +
         QStringLiteral(" xmlns=\"") + Servico + QStringLiteral("\">") + GerarCabecalhoSoap() + QStringLiteral("</") +
         HeaderElement + QLatin1Char('>') + QStringLiteral("</") + p + QStringLiteral(":Header>");
  t += QLatin1Char('<') + p + QStringLiteral(":Body>") + QLatin1Char('<') + BodyElement + QStringLiteral(" xmlns=\"") +
       Servico + QStringLiteral("\">") + DadosMsg + QStringLiteral("</") + BodyElement + QLatin1Char('>') +
       QStringLiteral("</") + p + QStringLiteral(":Body>") + QStringLiteral("</") + p + QStringLiteral(":Envelope>");
  EnvelopeSoap = t;
}

void TDFeWebService::SalvarEnvio() {
  if (ArqEnv.isEmpty()) return;
  if (FPConfiguracoes.Geral().Salvar)
    FPDFeOwner.Gravar(GerarPrefixoArquivo() + QLatin1Char('-') + ArqEnv + QStringLiteral(".xml"), DadosMsg, QString(),
                      XmlEstaAssinado(DadosMsg));
  if (FPConfiguracoes.WebServices().Salvar)
    FPDFeOwner.Gravar(GerarPrefixoArquivo() + QLatin1Char('-') + ArqEnv + QStringLiteral("-soap.xml"), EnvelopeSoap,
                      QString(), XmlEstaAssinado(EnvelopeSoap));
}

void TDFeWebService::SalvarResposta() {
  if (ArqResp.isEmpty()) return;
  if (FPConfiguracoes.Geral().Salvar)
    FPDFeOwner.Gravar(GerarPrefixoArquivo() + QLatin1Char('-') + ArqResp + QStringLiteral(".xml"), RetWS, QString(),
                      true);
  if (FPConfiguracoes.WebServices().Salvar)
    FPDFeOwner.Gravar(GerarPrefixoArquivo() + QLatin1Char('-') + ArqResp + QStringLiteral("-soap.xml"), RetornoWS,
                      QString(), true);
}

void TDFeWebService::VerificarSemResposta() {
  if (!RetWS.isEmpty()) return;
  QString m = QStringLiteral("Erro ao obter resposta do webservice.");
  if (!RetornoWS.isEmpty()) m += QStringLiteral("\r\n") + RetornoWS;
  throw EVORuDFeException(m);
}

void TDFeWebService::AssinarXML(const QString &AXML, const QString &docElement, const QString &infElement,
                                const QString &MsgErro, const QString &SignatureNode,
                                const QString &SelectionNamespaces, const QString &IdSignature) {
  try {
    DadosMsg = FPDFeOwner.SSL().Assinar(AXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
  } catch (const std::exception &e) {
    const QString causa =
        dynamic_cast<const Exception *>(&e) ? static_cast<const Exception &>(e).message() : QString::fromUtf8(e.what());
    GerarException(MsgErro + (MsgErro.isEmpty() ? QString() : QStringLiteral("\r\n")) + causa);
  }
}

void TDFeWebService::ConfigurarOpcoesGerador(pcn::TGeradorOpcoes &AOpcoes) const {
  const TGeralConf &g = FPConfiguracoes.Geral();
  AOpcoes.FormatoAlerta = g.FormatoAlerta();
  AOpcoes.RetirarAcentos = g.RetirarAcentos;
  AOpcoes.RetirarEspacos = g.RetirarEspacos;
  AOpcoes.IdentarXML = g.IdentarXML;
  AOpcoes.QuebraLinha = FPConfiguracoes.WebServices().QuebradeLinha;
  TimeZoneConfGlobal().Assign(FPConfiguracoes.WebServices().TimeZoneConf());
}

void TDFeWebService::ConfigurarOpcoesWriter(TVORuXmlWriterOptions &AOpcoes) const {
  const TGeralConf &g = FPConfiguracoes.Geral();
  AOpcoes.FormatoAlerta = g.FormatoAlerta();
  AOpcoes.RetirarAcentos = g.RetirarAcentos;
  AOpcoes.RetirarEspacos = g.RetirarEspacos;
  AOpcoes.IdentarXML = g.IdentarXML;
  AOpcoes.QuebraLinha = FPConfiguracoes.WebServices().QuebradeLinha;
  TimeZoneConfGlobal().Assign(FPConfiguracoes.WebServices().TimeZoneConf());
}

void TDFeWebService::EnviarPeloIntegrador() {
  TVORuIntegrador &i = *FPDFeOwner.Integrador();
  i.SetParametro(QStringLiteral("dados"), QString::fromLatin1(EnvelopeSoap.toUtf8().toBase64()));
  i.Enviar(true);
  const QStringList &partes = i.Respostas;
  if (partes.size() < 2) throw EVORuDFeException(QStringLiteral("Resposta do Integrador inválida"));
  if (partes.size() >= 3 && partes.size() <= 5) throw EVORuDFeException(partes.at(2));
  if (partes.size() < 7)
    throw EVORuDFeException(QStringLiteral("Resposta do Integrador inválida: %1 partes").arg(partes.size()));
  const QString resposta = partes.at(6);
  RetornoWS = base64Valido(resposta) ? QString::fromUtf8(QByteArray::fromBase64(resposta.toLatin1())) : resposta;
}

void TDFeWebService::EnviarDados() {
  RetWS.clear();
  RetornoWS.clear();
  TDFeSSL &ssl = FPDFeOwner.SSL();
  const TCertificadosConf &cert = FPConfiguracoes.Certificados();
  if ((!cert.NumeroSerie().isEmpty() || !cert.DadosPFX().isEmpty() || !cert.ArquivoPFX().isEmpty()) &&
      cert.VerificarValidade) {
    const QDateTime vencimento = ssl.CertDataVenc();
    if (QDateTime::currentDateTime() > vencimento)
      throw EVORuDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ") +
                              vencimento.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
  }
  if ((MimeType.isEmpty() || MimeType.contains(QLatin1String("xml"), Qt::CaseInsensitive)) && !EnvelopeSoap.isEmpty() &&
      !EnvelopeSoap.contains(QLatin1String("<signature"), Qt::CaseInsensitive))
    EnvelopeSoap = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + semDeclaracao(EnvelopeSoap);

  for (;;) {
    bool retentar = false, tratado = false;
    int codigoHttp = 0, erroInterno = 0;
    RetWS.clear();
    RetornoWS.clear();
    try {
      if (FPDFeOwner.OnTransmit) {
        FPDFeOwner.OnTransmit(EnvelopeSoap, URL, SoapAction, MimeType, RetornoWS, codigoHttp, erroInterno);
        if (erroInterno != 0) throw EVORuDFeException(QStringLiteral("Erro ao Transmitir"));
      } else if (FPDFeOwner.Integrador()) {
        EnviarPeloIntegrador();
      } else {
        try {
          RetornoWS = ssl.Enviar(EnvelopeSoap, URL, SoapAction, MimeType, AuthorizationHeader, ValidateReturnCode);
        } catch (...) {
          codigoHttp = ssl.HTTPResultCode();
          erroInterno = ssl.InternalErrorCode();
          // Whatever the server sent with its error status is kept and saved.
          if (ssl.SSLHttpClass()) RetornoWS = QString::fromUtf8(ssl.SSLHttpClass()->DataResp);
          throw;
        }
        codigoHttp = ssl.HTTPResultCode();
        erroInterno = ssl.InternalErrorCode();
      }
      return;
    } catch (const std::exception &) {
      if (FPDFeOwner.OnTransmitError)
        FPDFeOwner.OnTransmitError(codigoHttp, erroInterno, URL, EnvelopeSoap, SoapAction, retentar, tratado);
      if (retentar) continue;
      if (tratado) throw TDFeEnvioTratado();
      if (erroInterno == ErroTimeOutSocket || erroInterno == ErroTimeOutCurl)
        throw EVORuDFeExceptionTimeOut(QStringLiteral("Connection Time Out"));
      throw;
    }
  }
}

bool TDFeWebService::Executar() {
  FazerLog(QStringLiteral("Inicio ") + ClassName(), false);
  InicializarServico();
  bool resultado = false;
  struct Finalizar {
    TDFeWebService *ws;
    ~Finalizar() { ws->FinalizarServico(); }
  } finalizar{this};

  DefinirDadosMsg();
  if (FPDFeOwner.Integrador()) DefinirDadosIntegrador();
  DefinirEnvelopeSoap();
  SalvarEnvio();

  try {
    try {
      EnviarDados();
    } catch (const TDFeEnvioTratado &) {
      // The transport error was handled by the caller: the call ends here as
      // a failure instead of reading an empty answer as if it had succeeded.
      FazerLog(QStringLiteral("ERRO: Sem resposta do webservice (envio não concluído)"), false);
      SalvarResposta();
      return false;
    } catch (...) {
      // What the server sent with its error is saved before the error goes on.
      if (!RetornoWS.isEmpty()) SalvarResposta();
      throw;
    }
    try {
      resultado = TratarResposta();
      if (FPDFeOwner.OnTransmitted) FPDFeOwner.OnTransmitted(EnvelopeSoap.toUtf8(), FPDFeOwner.SSL().HTTPResultCode());
    } catch (...) {
      FazerLog(GerarMsgLog(), true);
      SalvarResposta();
      throw;
    }
    FazerLog(GerarMsgLog(), true);
    SalvarResposta();
  } catch (const EVORuDFeException &e) {
    bool tratado = false;
    FPDFeOwner.FazerLog(QStringLiteral("ERRO: ") + e.message(), tratado);
    if (!tratado) throw;
    return resultado;
  } catch (const std::exception &e) {
    resultado = false;
    GerarException(GerarMsgErro(e), &e);
  }
  return resultado;
}

} // namespace dfe
