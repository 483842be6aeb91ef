#pragma once
// The template of every SOAP web-service call of the fiscal-document
// families: address, envelope, saved request, send (the caller's hook, the
// fiscal Integrador or HTTPS), answer, saved answer, log and errors. A
// family's call overrides only the steps that differ.
#include <QString>
#include <exception>
#include <functional>

namespace pcn {
class TGeradorOpcoes;
}

namespace dfe {

class TVORuDFe;
class TConfiguracoes;
class TVORuXmlWriterOptions;

class TDFeWebService {
public:
  explicit TDFeWebService(TVORuDFe &AOwner);
  virtual ~TDFeWebService();
  TDFeWebService(const TDFeWebService &) = delete;
  TDFeWebService &operator=(const TDFeWebService &) = delete;

  QString SoapVersion = QStringLiteral("soap12");
  QString SoapEnvelopeAtributtes = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                                  "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                                  "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
  QString HeaderElement = QStringLiteral("nfeCabecMsg");
  QString BodyElement = QStringLiteral("nfeDadosMsg");
  QString CabMsg;
  QString DadosMsg;
  QString EnvelopeSoap;
  QString RetornoWS;
  QString RetWS;
  QString Msg;
  QString URL;
  QString VersaoServico;
  QString ArqEnv, ArqResp;
  QString Servico;
  QString SoapAction;
  QString MimeType;
  QString AuthorizationHeader;
  bool ValidateReturnCode = true;

  // Shows a log text to the user when WebServices.Visualizar is on (the
  // program links its modal notice here).
  std::function<void(const QString &)> OnExibirMensagem;

  virtual QString ClassName() const { return QStringLiteral("TDFeWebService"); }
  virtual void Clear();
  bool Executar();

  void ConfigurarOpcoesGerador(pcn::TGeradorOpcoes &AOpcoes) const;
  void ConfigurarOpcoesWriter(TVORuXmlWriterOptions &AOpcoes) const;

protected:
  TVORuDFe &FPDFeOwner;
  TConfiguracoes &FPConfiguracoes;

  virtual void FazerLog(const QString &AMsg, bool Exibir);
  virtual void GerarException(const QString &AMsg, const std::exception *E = nullptr);
  virtual void InicializarServico();
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  virtual void DefinirDadosIntegrador();
  virtual void DefinirEnvelopeSoap();
  virtual void SalvarEnvio();
  virtual void EnviarDados();
  virtual bool TratarResposta();
  virtual void SalvarResposta();
  virtual void FinalizarServico() {}
  virtual void VerificarSemResposta();
  virtual QString GetUrlWsd();
  virtual void AssinarXML(const QString &AXML, const QString &docElement, const QString &infElement,
                          const QString &MsgErro, const QString &SignatureNode = QString(),
                          const QString &SelectionNamespaces = QString(), const QString &IdSignature = QString());
  virtual QString GerarMsgLog() { return QString(); }
  virtual QString GerarMsgErro(const std::exception &) { return QString(); }
  virtual QString GerarCabecalhoSoap();
  virtual QString GerarVersaoDadosSoap();
  virtual QString GerarUFSoap();
  virtual QString GerarPrefixoArquivo();

private:
  QString NaoImplementado(const QString &AOperacao) const;
  void EnviarPeloIntegrador();
};

} // namespace dfe
