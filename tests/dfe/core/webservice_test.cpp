// The web-service call template end to end: the envelope, the saved files,
// the HTTPS send with the company certificate, the caller's hooks and the
// errors, against the fake server.
#include "dfe/core/vorudfe.h"
#include "dfe/core/vorudfeconfiguracoes.h"
#include "dfe/core/vorudfeexception.h"
#include "dfe/core/vorudfessl.h"
#include "dfe/core/vorudfewebservices.h"
#include "fakes/fakehttpserver.h"
#include "fakes/testpki.h"

#include "../../support/tempdir.h"
#include "qstringprint.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dfe;
using fakes::FakeAnswer;
using fakes::FakeHttpServer;

namespace {

const QString kNsStatus = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
const QString kConsulta = QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                         "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
const QByteArray kRetorno = "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                            "<tpAmb>2</tpAmb><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo>"
                            "</retConsStatServ>";

QByteArray soap(const QByteArray &corpo) {
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
         "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" +
         corpo + "</nfeResultMsg></soap:Body></soap:Envelope>";
}

// A status call as a family writes one: only the steps that differ.
class TStatusTeste : public TDFeWebService {
public:
  using TDFeWebService::TDFeWebService;
  QString Endereco;
  QString Acao = kNsStatus + QStringLiteral("/nfeStatusServicoNF");
  int Tratadas = 0;
  bool Assinado = false;
  QString ClassName() const override { return QStringLiteral("TStatusTeste"); }

protected:
  void DefinirURL() override {
    URL = Endereco;
    VersaoServico = QStringLiteral("4.00");
  }
  void DefinirServicoEAction() override {
    Servico = kNsStatus;
    SoapAction = Acao;
  }
  void DefinirDadosMsg() override {
    DadosMsg =
        Assinado ? kConsulta + QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/>") : kConsulta;
    ArqEnv = QStringLiteral("ped-sta");
    ArqResp = QStringLiteral("sta");
  }
  QString GerarVersaoDadosSoap() override { return QStringLiteral("<versaoDados>4.00</versaoDados>"); }
  bool TratarResposta() override {
    ++Tratadas;
    const QRegularExpression re(QStringLiteral("<retConsStatServ.*</retConsStatServ>"),
                                QRegularExpression::DotMatchesEverythingOption);
    RetWS = re.match(RetornoWS).captured(0);
    VerificarSemResposta();
    return RetWS.contains(QLatin1String("<cStat>107</cStat>"));
  }
};

class WebServiceTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    TConfiguracoes &c = dfe.Configuracoes();
    c.Arquivos().setPathSalvar(dir() + QStringLiteral("/salvos"));
    c.Geral().Salvar = true;
    c.WebServices().Salvar = true;
    c.WebServices().setUF(QStringLiteral("SP"));
    c.Geral().setSSLCryptLib(cryOpenSSL);
    c.Geral().setSSLHttpLib(httpOpenSSL);
    c.Certificados().setDadosPFX(fakes::TestPki::shared().companyPkcs12());
    c.Certificados().setSenha("1234");
    dfe.SSL().CertificadosCA = fakes::TestPki::shared().authorityPem();
    dfe.OnGerarLog = [this](const QString &linha, bool &tratado) {
      log << linha;
      tratado = tratar;
    };
  }
  QStringList salvos() const { return QDir(dir() + QStringLiteral("/salvos")).entryList(QDir::Files, QDir::Name); }
  // The saved file whose name ends so, after the 14-digit time prefix.
  QByteArray salvo(const QString &sufixo) const {
    for (const QString &n : salvos())
      if (QRegularExpression(QStringLiteral("^\\d{14}-") + QRegularExpression::escape(sufixo) + QLatin1Char('$'))
              .match(n)
              .hasMatch())
        return readFile(QStringLiteral("salvos/") + n);
    ADD_FAILURE() << "no saved file " << sufixo.toStdString() << " in " << salvos().join(u' ').toStdString();
    return QByteArray();
  }
  TVORuDFe dfe;
  QStringList log;
  bool tratar = false;
};

const QString kEnvelopeEsperado =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                   "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
                   "<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
                   "<cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg></soap12:Header>"
                   "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">") +
    kConsulta + QStringLiteral("</nfeDadosMsg></soap12:Body></soap12:Envelope>");

TEST_F(WebServiceTest, Soap12CallWithTheCompanyCertificateSavesTheFourFiles) {
  FakeHttpServer::Options o;
  o.tls = true;
  o.requireClientCertificate = true;
  FakeHttpServer server(o);
  server.answer("POST", QStringLiteral("/ws/NfeStatusServico4.asmx"),
                FakeAnswer{200, {}, soap(kRetorno), "application/soap+xml"});
  TStatusTeste ws(dfe);
  ws.Endereco = server.url(QStringLiteral("/ws/NfeStatusServico4.asmx"));
  QByteArray transmitido;
  int codigo = 0;
  dfe.OnTransmitted = [&](const QByteArray &xml, int http) {
    transmitido = xml;
    codigo = http;
  };

  EXPECT_TRUE(ws.Executar());

  ASSERT_EQ(server.requests().size(), 1);
  const auto r = server.requests().first();
  EXPECT_EQ(QString::fromUtf8(r.body), kEnvelopeEsperado);
  EXPECT_EQ(r.header("SOAPAction"), "\"" + (kNsStatus + QStringLiteral("/nfeStatusServicoNF")).toUtf8() + "\"");
  EXPECT_TRUE(r.clientSubject.contains(QStringLiteral("EMPRESA TESTE LTDA:12345678000195")));
  EXPECT_EQ(ws.RetWS.toUtf8(), kRetorno);
  EXPECT_EQ(transmitido, kEnvelopeEsperado.toUtf8());
  EXPECT_EQ(codigo, 200);
  EXPECT_EQ(log.first(), QStringLiteral("Inicio TStatusTeste"));

  EXPECT_EQ(salvos().size(), 4) << salvos().join(u' ').toStdString();
  EXPECT_TRUE(salvo(QStringLiteral("ped-sta.xml")).endsWith(kConsulta.toUtf8()));
  EXPECT_TRUE(salvo(QStringLiteral("ped-sta-soap.xml")).endsWith(kEnvelopeEsperado.mid(38).toUtf8()));
  EXPECT_TRUE(salvo(QStringLiteral("sta.xml")).endsWith(kRetorno));
  EXPECT_TRUE(salvo(QStringLiteral("sta-soap.xml")).endsWith(soap(kRetorno)));
}

TEST_F(WebServiceTest, FailuresRaiseTheirErrorAndSaveWhatWasReceived) {
  FakeHttpServer server;
  struct Row {
    const char *what;
    FakeAnswer resposta;
    QString mensagem; // start of the message
    bool timeOut;
    QByteArray recebido; // saved as the -soap answer; empty: no answer file
  } rows[] = {
      {"500", FakeAnswer{500, {}, "<erro>falha interna</erro>"}, QStringLiteral("Erro Interno: 0\r\nErro HTTP: 500"),
       false, "<erro>falha interna</erro>"},
      {"time-out", FakeAnswer{200, {}, soap(kRetorno), "text/xml", 2000}, QStringLiteral("Connection Time Out"), true,
       QByteArray()},
      {"malformed", FakeAnswer{200, {}, "isto nao e uma resposta"},
       QStringLiteral("Erro ao obter resposta do webservice.\r\nisto nao e uma resposta"), false,
       "isto nao e uma resposta"},
  };
  dfe.Configuracoes().Certificados().setDadosPFX(QByteArray());
  dfe.SSL().UseCertificateHTTP = false;
  dfe.SSL().TimeOut = 300;
  for (const Row &row : rows) {
    QDir(dir() + QStringLiteral("/salvos")).removeRecursively();
    log.clear();
    server.answer("POST", QStringLiteral("/ws"), row.resposta);
    TStatusTeste ws(dfe);
    ws.Endereco = server.url(QStringLiteral("/ws"));
    QString mensagem;
    bool foiTimeOut = false;
    try {
      ws.Executar();
      ADD_FAILURE() << row.what;
    } catch (const EVORuDFeExceptionTimeOut &e) {
      foiTimeOut = true;
      mensagem = e.message();
    } catch (const EVORuDFeException &e) {
      mensagem = e.message();
    }
    EXPECT_TRUE(mensagem.startsWith(row.mensagem)) << row.what << ": " << mensagem.toStdString();
    EXPECT_EQ(foiTimeOut, row.timeOut) << row.what;
    EXPECT_TRUE(log.contains(QStringLiteral("ERRO: ") + mensagem)) << row.what;
    EXPECT_TRUE(salvo(QStringLiteral("ped-sta-soap.xml")).endsWith(kEnvelopeEsperado.mid(38).toUtf8())) << row.what;
    if (row.recebido.isEmpty()) {
      EXPECT_EQ(salvos().size(), 2) << row.what;
    } else {
      EXPECT_TRUE(salvo(QStringLiteral("sta-soap.xml")).endsWith(row.recebido)) << row.what;
    }
  }
  // A handled log entry stops the exception; the call reports failure.
  tratar = true;
  server.answer("POST", QStringLiteral("/ws"), FakeAnswer{500, {}, "x"});
  TStatusTeste ws(dfe);
  ws.Endereco = server.url(QStringLiteral("/ws"));
  EXPECT_FALSE(ws.Executar());
}

TEST_F(WebServiceTest, TransmitErrorHookRetriesOrEndsTheCallAsAFailure) {
  FakeHttpServer server;
  server.answer("POST", QStringLiteral("/ws"), FakeAnswer{503, {}, "ocupado"});
  dfe.Configuracoes().Certificados().setDadosPFX(QByteArray());
  dfe.SSL().UseCertificateHTTP = false;
  TStatusTeste ws(dfe);
  ws.Endereco = server.url(QStringLiteral("/ws"));
  int chamadas = 0;
  QList<int> codigos;
  dfe.OnTransmitError = [&](int http, int, const QString &url, const QString &dados, const QString &acao,
                            bool &retentar, bool &tratado) {
    ++chamadas;
    codigos << http;
    EXPECT_EQ(url, ws.Endereco);
    EXPECT_TRUE(dados.endsWith(QLatin1String("</soap12:Envelope>")));
    EXPECT_EQ(acao, ws.Acao);
    retentar = chamadas < 3;
    tratado = true;
  };
  // Handled without retry: the empty answer is not read as a success.
  EXPECT_FALSE(ws.Executar());
  EXPECT_EQ(chamadas, 3);
  EXPECT_EQ(server.requests().size(), 3);
  EXPECT_EQ(codigos, (QList<int>{503, 503, 503}));
  EXPECT_EQ(ws.Tratadas, 0);
  EXPECT_TRUE(ws.RetWS.isEmpty());
}

TEST_F(WebServiceTest, EnvelopeShapesThroughTheCallersTransport) {
  dfe.Configuracoes().Certificados().setDadosPFX(QByteArray());
  struct Enviado {
    QString dados, url, acao;
  } enviado;
  int erroInterno = 0;
  dfe.OnTransmit = [&](const QString &dados, const QString &url, const QString &acao, const QString &,
                       QString &resposta, int &http, int &interno) {
    enviado = {dados, url, acao};
    resposta = QString::fromUtf8(soap(kRetorno));
    http = 200;
    interno = erroInterno;
  };
  TStatusTeste ws(dfe);
  ws.Endereco = QStringLiteral("https://exemplo/ws");
  ws.Acao = QStringLiteral("*");
  ws.HeaderElement.clear();
  EXPECT_TRUE(ws.Executar());
  EXPECT_TRUE(enviado.acao.isEmpty()) << "\"*\" sends no SOAP action";
  EXPECT_FALSE(enviado.dados.contains(QLatin1String("Header")));
  EXPECT_EQ(enviado.url, QStringLiteral("https://exemplo/ws"));
  EXPECT_TRUE(enviado.dados.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope ")));

  // A signed envelope goes as built, without a declaration in front.
  ws.Assinado = true;
  EXPECT_TRUE(ws.Executar());
  EXPECT_TRUE(enviado.dados.startsWith(QLatin1String("<soap12:Envelope "))) << enviado.dados.toStdString();
  ws.Assinado = false;

  // The caller's transport reporting an internal error.
  erroInterno = 5;
  try {
    ws.Executar();
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro ao Transmitir"));
  }

  // Missing address, service or action.
  erroInterno = 0;
  ws.Endereco.clear();
  try {
    ws.Executar();
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("URL não definida para: TStatusTeste"));
  }
  ws.Endereco = QStringLiteral("https://exemplo/ws");
  ws.Acao.clear();
  try {
    ws.Executar();
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_EQ(e.message(), QStringLiteral("SoapAction não definido para: TStatusTeste"));
  }
}

TEST_F(WebServiceTest, ExpiredCertificateStopsTheCallBeforeAnySend) {
  dfe.Configuracoes().Certificados().setDadosPFX(
      fakes::TestPki::shared().companyPkcs12(fakes::CompanyCertificateOptions::expired()));
  int enviados = 0;
  dfe.OnTransmit = [&](const QString &, const QString &, const QString &, const QString &, QString &resposta, int &,
                       int &) {
    ++enviados;
    resposta = QString::fromUtf8(soap(kRetorno));
  };
  TStatusTeste ws(dfe);
  ws.Endereco = QStringLiteral("https://exemplo/ws");
  try {
    ws.Executar();
    ADD_FAILURE();
  } catch (const EVORuDFeException &e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Data de Validade do Certificado já expirou: ")))
        << e.message().toStdString();
  }
  EXPECT_EQ(enviados, 0);
  dfe.Configuracoes().Certificados().VerificarValidade = false;
  EXPECT_TRUE(ws.Executar());
  EXPECT_EQ(enviados, 1);
}

TEST_F(WebServiceTest, OnlyTheSoapFilesWhenOnlyTheWebServiceSavingIsOn) {
  dfe.Configuracoes().Certificados().setDadosPFX(QByteArray());
  dfe.Configuracoes().Geral().Salvar = false;
  dfe.OnTransmit = [&](const QString &, const QString &, const QString &, const QString &, QString &resposta, int &,
                       int &) { resposta = QString::fromUtf8(soap(kRetorno)); };
  TStatusTeste ws(dfe);
  ws.Endereco = QStringLiteral("https://exemplo/ws");
  EXPECT_TRUE(ws.Executar());
  const QStringList s = salvos();
  ASSERT_EQ(s.size(), 2) << s.join(u' ').toStdString();
  EXPECT_TRUE(s.at(0).endsWith(QLatin1String("-ped-sta-soap.xml")) || s.at(0).endsWith(QLatin1String("-sta-soap.xml")));
  EXPECT_TRUE(s.at(1).endsWith(QLatin1String("-soap.xml")));
}

} // namespace
