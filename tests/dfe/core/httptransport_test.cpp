// The HTTPS transport of the certificate facade against the fake server.
#include "dfe/core/vorudfessl.h"
#include "dfesslfixture.h"
#include "fakes/fakehttpserver.h"

#include "qstringprint.h"

#include <QElapsedTimer>

using namespace dfe;
using fakes::FakeAnswer;
using fakes::FakeHttpServer;

namespace {

FakeHttpServer::Options https(bool exigeCertificado) {
  FakeHttpServer::Options o;
  o.tls = true;
  o.requireClientCertificate = exigeCertificado;
  return o;
}

const QString kEnvelope =
    QStringLiteral("<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
                   "<nfeDadosMsg><consStatServ versao=\"4.00\"><tpAmb>2</tpAmb></consStatServ></nfeDadosMsg>"
                   "</soap12:Body></soap12:Envelope>");

} // namespace

TEST(DFeSSLHttp, SoapCallReachesTheServerWithTheCompanyCertificate) {
  FakeHttpServer server(https(true));
  server.answer("POST", QStringLiteral("/ws/status"),
                FakeAnswer{200, {}, "<retConsStatServ><cStat>107</cStat></retConsStatServ>", "application/soap+xml"});
  auto ssl = facadeComCertificado();
  ssl->SetSSLHttpLib(httpOpenSSL);
  const QString resposta = ssl->Enviar(kEnvelope, server.url(QStringLiteral("/ws/status")),
                                       QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4"));
  EXPECT_EQ(resposta, QStringLiteral("<retConsStatServ><cStat>107</cStat></retConsStatServ>"));
  EXPECT_EQ(ssl->HTTPResultCode(), 200);
  ASSERT_EQ(server.requests().size(), 1);
  const auto r = server.requests().first();
  EXPECT_EQ(r.method, QByteArray("POST"));
  EXPECT_EQ(r.body, kEnvelope.toUtf8());
  EXPECT_TRUE(r.clientSubject.contains(QStringLiteral("EMPRESA TESTE LTDA:12345678000195")))
      << r.clientSubject.toStdString();
  EXPECT_EQ(r.header("Content-Type"), QByteArray("application/soap+xml; charset=utf-8"));
  EXPECT_EQ(r.header("SOAPAction"), QByteArray("\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\""));
  EXPECT_FALSE(r.hasHeader("Authorization"));
}

TEST(DFeSSLHttp, StatusPolicyAndTheCompositeErrorMessage) {
  struct Case {
    int status;
    bool valida;
    bool falha;
  };
  const Case cases[] = {{200, true, false}, {202, true, false},  {203, true, true}, {404, true, true},
                        {500, true, true},  {500, false, false}, {0, true, true}};
  FakeHttpServer server;
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->SetSSLHttpLib(httpOpenSSL);
  ssl->UseCertificateHTTP = false;
  for (const Case &c : cases) {
    // Status 0 stands for a port where nobody listens.
    const QString url = c.status ? server.url(QStringLiteral("/s")) : QStringLiteral("http://127.0.0.1:1/s");
    server.answer("POST", QStringLiteral("/s"), FakeAnswer{c.status, {}, "corpo do servidor"});
    if (!c.falha) {
      EXPECT_EQ(ssl->Enviar(QStringLiteral("<x/>"), url, QString(), QString(), QString(), c.valida),
                QStringLiteral("corpo do servidor"));
      continue;
    }
    const QString m =
        mensagemDe([&] { ssl->Enviar(QStringLiteral("<x/>"), url, QString(), QString(), QString(), c.valida); });
    const QStringList linhas = m.split(QStringLiteral("\r\n"));
    ASSERT_GE(linhas.size(), 5) << m.toStdString();
    EXPECT_EQ(linhas.at(1), QStringLiteral("Erro HTTP: %1").arg(c.status));
    EXPECT_EQ(linhas.at(2), QStringLiteral("URL: ") + url);
    if (c.status) {
      EXPECT_EQ(linhas.at(0), QStringLiteral("Erro Interno: 0"));
      EXPECT_EQ(linhas.last(), QStringLiteral("corpo do servidor")) << "a rejected answer shows the server's body";
    } else {
      EXPECT_EQ(linhas.at(0), QStringLiteral("Erro Interno: 7")) << "libcurl could not connect";
      EXPECT_FALSE(linhas.at(3).isEmpty()) << "the transport says why";
    }
  }
}

TEST(DFeSSLHttp, EmptyContentIsAGetAndAuthorizationGoesToTheServer) {
  FakeHttpServer server;
  server.answer("GET", QStringLiteral("/r"), FakeAnswer{200, {}, "{\"ok\":true}"});
  TDFeSSL ssl;
  ssl.SetSSLHttpLib(httpWinINet);
  ssl.SSLHttpClass()->URL = QStringLiteral("http://antes");
  ssl.SetSSLHttpLib(httpWinINet);
  EXPECT_EQ(ssl.SSLHttpClass()->URL, QStringLiteral("http://antes")) << "the same choice keeps its transport";
  ssl.SetSSLHttpLib(httpWinHttp);
  EXPECT_TRUE(ssl.SSLHttpClass()->URL.isEmpty()) << "a new transport for a new choice";
  ssl.UseCertificateHTTP = false;
  EXPECT_EQ(ssl.Enviar(QString(), server.url(QStringLiteral("/r")), QString(), QStringLiteral("application/json"),
                       QStringLiteral("Bearer abc")),
            QStringLiteral("{\"ok\":true}"));
  const auto r = server.requests().first();
  EXPECT_EQ(r.method, QByteArray("GET"));
  EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer abc"));
  EXPECT_FALSE(r.hasHeader("SOAPAction"));
}

TEST(DFeSSLHttp, ServersAreVerifiedAndOldProtocolsAreNotOffered) {
  FakeHttpServer server(https(false));
  server.answer("POST", QStringLiteral("/s"), FakeAnswer{200, {}, "ok"});
  TDFeSSL ssl;
  ssl.SetSSLHttpLib(httpOpenSSL);
  ssl.UseCertificateHTTP = false;
  // Without the test authority the server's certificate is not trusted.
  EXPECT_TRUE(mensagemDe([&] {
                ssl.Enviar(QStringLiteral("<x/>"), server.url(QStringLiteral("/s")), QString());
              }).startsWith(QStringLiteral("Erro Interno: 60\r\n")));
  ssl.CertificadosCA = fakes::TestPki::shared().authorityPem();
  for (TSSLType t : {LT_all, LT_TLSv1_2, LT_TLSv1_3})
    EXPECT_EQ((ssl.SSLType = t, ssl.Enviar(QStringLiteral("<x/>"), server.url(QStringLiteral("/s")), QString())),
              QStringLiteral("ok"));
  for (TSSLType t : {LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1}) {
    ssl.SSLType = t;
    const QString m =
        mensagemDe([&] { ssl.Enviar(QStringLiteral("<x/>"), server.url(QStringLiteral("/s")), QString()); });
    EXPECT_TRUE(m.contains(QStringLiteral(", não suporta ") + TSSLTypeToStr(t))) << m.toStdString();
  }
  EXPECT_EQ(server.requests().size(), 3);
}

TEST(DFeSSLHttp, SendOnItsOwnThreadAnswersOrTimesOut) {
  FakeHttpServer server;
  server.answer("POST", QStringLiteral("/rapido"), FakeAnswer{200, {}, "resposta"});
  server.answer("POST", QStringLiteral("/lento"), FakeAnswer{200, {}, "tarde", "text/plain", 3000});
  server.answer("POST", QStringLiteral("/erro"), FakeAnswer{500, {}, "falhou"});
  TDFeSSL ssl;
  ssl.SetSSLHttpLib(httpOpenSSL);
  ssl.UseCertificateHTTP = false;
  ssl.TimeOutPorThread = true;
  ssl.TimeOut = 5000;
  EXPECT_EQ(ssl.Enviar(QStringLiteral("<x/>"), server.url(QStringLiteral("/rapido")), QString(), QString(),
                       QStringLiteral("Basic dXNlcjpwdw==")),
            QStringLiteral("resposta"));
  EXPECT_EQ(server.requests().first().header("Authorization"), QByteArray("Basic dXNlcjpwdw=="));
  EXPECT_TRUE(mensagemDe([&] {
                ssl.Enviar(QStringLiteral("<x/>"), server.url(QStringLiteral("/erro")), QString());
              }).startsWith(QStringLiteral("Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500")));
  EXPECT_EQ(mensagemDe([&] { ssl.Enviar(QString(), server.url(QStringLiteral("/rapido")), QString()); }),
            QStringLiteral("TDFeSendThread, parâmetros inválidos"));

  ssl.TimeOut = 1500;
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(mensagemDe([&] { ssl.Enviar(QStringLiteral("<x/>"), server.url(QStringLiteral("/lento")), QString()); }),
            QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
  EXPECT_LT(t.elapsed(), 2500) << "the caller is released at its deadline";
  EXPECT_GE(t.elapsed(), 900);
  ssl.TimeOut = 999;
  EXPECT_EQ(mensagemDe([&] { ssl.Enviar(QStringLiteral("<x/>"), server.url(QStringLiteral("/lento")), QString()); }),
            QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
}

TEST(DFeSSLHttp, NeutralTransportSendsNothing) {
  FakeHttpServer server;
  TDFeSSL ssl;
  ssl.UseCertificateHTTP = false;
  const QString m =
      mensagemDe([&] { ssl.Enviar(QStringLiteral("<x/>"), server.url(QStringLiteral("/s")), QString()); });
  EXPECT_TRUE(m.startsWith(QStringLiteral("Erro Interno: 0\r\nErro HTTP: 0\r\n"))) << m.toStdString();
  EXPECT_TRUE(ssl.HTTPGet(server.url(QStringLiteral("/s"))).isEmpty());
  EXPECT_EQ(ssl.HTTPResultCode(), 0);
  EXPECT_TRUE(server.requests().isEmpty());
}
