// The HTTP client against the fake server on 127.0.0.1.
#include "fakes/fakehttpserver.h"
#include "fakes/testpki.h"
#include "platform/net/httpclient.h"
#include "platform/net/neterror.h"
#include "support/tempdir.h"

#include <QElapsedTimer>
#include <curl/curl.h>
#include <future>
#include <gtest/gtest.h>
#include <openssl/ssl.h>

using fakes::FakeAnswer;
using fakes::FakeHttpServer;
using fakes::TestPki;
using net::HttpClient;
using net::HttpMethod;
using net::HttpRequest;
using net::NetError;

namespace {

FakeHttpServer::Options tlsServer(bool requireClientCertificate = false, int maxTlsVersion = 0) {
  FakeHttpServer::Options o;
  o.tls = true;
  o.requireClientCertificate = requireClientCertificate;
  o.maxTlsVersion = maxTlsVersion;
  return o;
}

// Runs execute and returns the NetError it throws; fails the test when it answers.
NetError failureOf(HttpClient &client, const HttpRequest &request) {
  try {
    const auto response = client.execute(request);
    ADD_FAILURE() << "answered with status " << response.status;
  } catch (const NetError &e) {
    return e;
  }
  return NetError(QString());
}

} // namespace

TEST(HttpClient, EachMethodCarriesHeadersAndBodyBothWays) {
  struct Case {
    HttpMethod method;
    QByteArray name;
    QByteArray body;
  };
  const Case cases[] = {
      {HttpMethod::Get, "GET", {}},
      {HttpMethod::Post, "POST", "<xml>ação</xml>"},
      {HttpMethod::Put, "PUT", R"({"valor":10.5})"},
      {HttpMethod::Patch, "PATCH", R"({"status":"PAGO"})"},
      {HttpMethod::Delete, "DELETE", {}},
      {HttpMethod::Head, "HEAD", {}},
  };
  FakeHttpServer server;
  HttpClient client;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name.constData());
    FakeAnswer answer;
    answer.status = 201;
    answer.body = "resposta de " + c.name;
    answer.contentType = "application/json; charset=utf-8";
    answer.headers = {{"X-Protocolo", "135" + c.name}};
    server.answer(c.name, QStringLiteral("/ws/cob"), answer);

    HttpRequest request(c.method, server.url(QStringLiteral("/ws/cob?txid=abc%20d")), c.body);
    request.headers.add("X-Empresa", "7");
    request.headers.add("Content-Type", "application/json");
    const auto before = server.requests().size();
    const auto response = client.execute(request);

    ASSERT_EQ(server.requests().size(), before + 1);
    const auto seen = server.requests().last();
    EXPECT_EQ(seen.method, c.name);
    EXPECT_EQ(seen.path, QStringLiteral("/ws/cob"));
    EXPECT_EQ(seen.query, QStringLiteral("txid=abc%20d"));
    EXPECT_EQ(seen.header("X-Empresa"), QByteArray("7"));
    EXPECT_EQ(seen.body, c.body);
    EXPECT_FALSE(seen.hasHeader("Expect"));

    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.headers.value("x-protocolo"), "135" + c.name);
    EXPECT_EQ(response.contentType(), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(response.body, c.name == "HEAD" ? QByteArray() : answer.body);
  }
}

TEST(HttpClient, ErrorStatusIsAnAnswerNotAnException) {
  FakeHttpServer server;
  server.answer("POST", QStringLiteral("/rejeita"), {500, {}, "<erro>Rejeição: 999</erro>", "text/xml", 0});
  HttpClient client;
  const auto response = client.execute({HttpMethod::Post, server.url(QStringLiteral("/rejeita")), "x"});
  EXPECT_EQ(response.status, 500);
  EXPECT_FALSE(response.isSuccess());
  EXPECT_EQ(response.body, QByteArray("<erro>Rejeição: 999</erro>"));
}

TEST(HttpClient, GzipAnswerArrivesDecoded) {
  QByteArray xml = "<retConsStatServ>";
  for (int i = 0; i < 2000; ++i)
    xml += "<cStat>107</cStat>";
  xml += "</retConsStatServ>";
  FakeHttpServer server;
  server.answer("GET", QStringLiteral("/status"),
                {200, {{"Content-Encoding", "gzip"}}, fakes::gzip(xml), "application/octet-stream", 0});
  HttpClient client;
  const auto response = client.execute({HttpMethod::Get, server.url(QStringLiteral("/status"))});
  EXPECT_EQ(response.body, xml);
  EXPECT_NE(server.requests().first().header("Accept-Encoding").indexOf("gzip"), -1);
}

TEST(HttpClient, TotalTimeoutEndsASlowAnswer) {
  FakeHttpServer server;
  server.answer("GET", QStringLiteral("/lento"), {200, {}, "tarde", "text/plain", 5000});
  HttpClient client;
  client.setTimeout(300);
  QElapsedTimer timer;
  timer.start();
  const NetError e = failureOf(client, {HttpMethod::Get, server.url(QStringLiteral("/lento"))});
  EXPECT_LT(timer.elapsed(), 3000);
  EXPECT_EQ(e.curlCode(), CURLE_OPERATION_TIMEDOUT);
  EXPECT_TRUE(e.message().startsWith(QStringLiteral("Tempo limite esgotado"))) << e.what();
}

TEST(HttpClient, AbortFromAnotherThreadEndsTheRequest) {
  FakeHttpServer server;
  server.answer("GET", QStringLiteral("/lento"), {200, {}, "tarde", "text/plain", 10000});
  HttpClient client;
  auto running = std::async(std::launch::async, [&] {
    return failureOf(client, {HttpMethod::Get, server.url(QStringLiteral("/lento"))});
  });
  ASSERT_TRUE(server.waitForRequests(1));
  QElapsedTimer timer;
  timer.start();
  client.abort();
  const NetError e = running.get();
  EXPECT_LT(timer.elapsed(), 2000);
  EXPECT_EQ(e.curlCode(), CURLE_ABORTED_BY_CALLBACK);
  EXPECT_TRUE(e.message().contains(QStringLiteral("cancelada"))) << e.what();
}

TEST(HttpClient, RefusedConnectionIsANetError) {
  int port = 0;
  {
    FakeHttpServer gone;
    port = gone.port();
  }
  HttpClient client;
  const NetError e = failureOf(client, {HttpMethod::Get, QStringLiteral("http://127.0.0.1:%1/").arg(port)});
  EXPECT_EQ(e.curlCode(), CURLE_COULDNT_CONNECT);
  EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível conectar a 127.0.0.1"))) << e.what();
}

TEST(HttpClient, RefusesAddressesAndHeadersThatCouldChangeTheRequest) {
  FakeHttpServer server;
  HttpClient client;
  struct Case {
    const char *name;
    HttpRequest request;
  };
  HttpRequest injected(HttpMethod::Get, server.url(QStringLiteral("/")));
  injected.headers.add("X-Nome", "a\r\nX-Admin: 1");
  HttpRequest badName(HttpMethod::Get, server.url(QStringLiteral("/")));
  badName.headers.add("X Nome", "a");
  const Case cases[] = {
      {"file scheme", {HttpMethod::Get, QStringLiteral("file:///etc/passwd")}},
      {"ftp scheme", {HttpMethod::Get, QStringLiteral("ftp://127.0.0.1/")}},
      {"no host", {HttpMethod::Get, QStringLiteral("http:///caminho")}},
      {"line break in a header value", injected},
      {"space in a header name", badName},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(client.execute(c.request), NetError);
  }
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST(HttpClient, ServerOfAnUnknownAuthorityIsRefused) {
  FakeHttpServer server(tlsServer());
  server.answer("GET", QStringLiteral("/"), {200, {}, "ok", "text/plain", 0});
  HttpClient client;
  const NetError e = failureOf(client, {HttpMethod::Get, server.url(QStringLiteral("/"))});
  EXPECT_EQ(e.curlCode(), CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_TRUE(e.message().startsWith(QStringLiteral("O certificado do servidor 127.0.0.1 não é confiável")))
      << e.what();
  EXPECT_TRUE(server.requests().isEmpty());

  // Trusting some other authority does not help.
  TestPki other;
  net::TlsOptions tls;
  tls.extraAuthority = other.authorityPem();
  client.setTlsOptions(tls);
  EXPECT_EQ(failureOf(client, {HttpMethod::Get, server.url(QStringLiteral("/"))}).curlCode(),
            CURLE_PEER_FAILED_VERIFICATION);
}

class HttpClientExtraAuthority : public TempDirTest {};

TEST_F(HttpClientExtraAuthority, ExtraAuthorityFromBytesOrFileIsTrusted) {
  FakeHttpServer server(tlsServer());
  server.answer("GET", QStringLiteral("/"), {200, {}, "ok", "text/plain", 0});
  net::TlsOptions fromBytes;
  fromBytes.extraAuthority = TestPki::shared().authorityPem();
  net::TlsOptions fromFile;
  fromFile.extraAuthorityFile =
      writeFile(QStringLiteral("ac.pem"), TestPki().authorityPem() + TestPki::shared().authorityPem());
  for (const net::TlsOptions &tls : {fromBytes, fromFile}) {
    HttpClient client;
    client.setTlsOptions(tls);
    for (const QString &url : {server.url(QStringLiteral("/")), server.localhostUrl(QStringLiteral("/"))})
      EXPECT_EQ(client.execute({HttpMethod::Get, url}).body, QByteArray("ok")) << url.toStdString();
  }
  net::TlsOptions missing;
  missing.extraAuthorityFile = path(QStringLiteral("nao-existe.pem"));
  net::TlsOptions notACertificate;
  notACertificate.extraAuthorityFile = writeFile(QStringLiteral("lixo.pem"), "lixo");
  for (const net::TlsOptions &tls : {missing, notACertificate}) {
    HttpClient client;
    client.setTlsOptions(tls);
    EXPECT_THROW(client.execute({HttpMethod::Get, server.url(QStringLiteral("/"))}), NetError);
  }
}

TEST(HttpClient, MinimumTlsVersionIsEnforced) {
  FakeHttpServer server(tlsServer(false, TLS1_2_VERSION));
  server.answer("GET", QStringLiteral("/"), {200, {}, "ok", "text/plain", 0});
  net::TlsOptions tls;
  tls.extraAuthority = TestPki::shared().authorityPem();
  HttpClient client;
  client.setTlsOptions(tls);
  EXPECT_EQ(client.execute({HttpMethod::Get, server.url(QStringLiteral("/"))}).status, 200);
  tls.minimumVersion = net::TlsVersion::Tls13;
  client.setTlsOptions(tls);
  const NetError e = failureOf(client, {HttpMethod::Get, server.url(QStringLiteral("/"))});
  EXPECT_EQ(e.curlCode(), CURLE_SSL_CONNECT_ERROR) << e.what();
  EXPECT_EQ(server.requests().size(), 1);
}

TEST(HttpClient, MutualTlsPresentsTheCompanyCertificate) {
  FakeHttpServer server(tlsServer(true));
  server.answer("POST", QStringLiteral("/pix/cob"), {200, {}, "ok", "text/plain", 0});
  net::TlsOptions tls;
  tls.extraAuthority = TestPki::shared().authorityPem();
  const HttpRequest request(HttpMethod::Post, server.url(QStringLiteral("/pix/cob")), "{}");

  HttpClient without;
  without.setTlsOptions(tls);
  const NetError e = failureOf(without, request);
  EXPECT_NE(e.curlCode(), 0);
  EXPECT_TRUE(server.requests().isEmpty());

  HttpClient with;
  with.setTlsOptions(tls);
  with.setClientCertificate(TestPki::shared().companyPkcs12(), QStringLiteral("1234"));
  EXPECT_EQ(with.execute(request).body, QByteArray("ok"));
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_TRUE(
      server.requests().first().clientSubject.startsWith(QStringLiteral("CN=EMPRESA TESTE LTDA:12345678000195,")))
      << server.requests().first().clientSubject.toStdString();
}

TEST(HttpClient, ClientCertificateWithWrongPasswordIsRefusedWhenRead) {
  HttpClient client;
  try {
    client.setClientCertificate(TestPki::shared().companyPkcs12(), QStringLiteral("errada"));
    FAIL() << "opened with a wrong password";
  } catch (const NetError &e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("senha incorreta"))) << e.what();
  }
  EXPECT_THROW(client.setClientCertificate("não é um pfx", QStringLiteral("1234")), NetError);
  EXPECT_EQ(client.tlsOptions().clientCertificate, nullptr);
}

TEST(HttpClient, RedirectsAreFollowedOnlyWhenAllowed) {
  FakeHttpServer server;
  server.answer("GET", QStringLiteral("/antigo"), {302, {{"Location", "/novo"}}, "", "text/plain", 0});
  server.answer("GET", QStringLiteral("/novo"), {200, {}, "aqui", "text/plain", 0});
  HttpClient client;
  HttpRequest request(HttpMethod::Get, server.url(QStringLiteral("/antigo")));
  request.headers.add("Authorization", "Bearer segredo");
  const auto notFollowed = client.execute(request);
  EXPECT_EQ(notFollowed.status, 302);
  EXPECT_EQ(notFollowed.headers.value("Location"), QByteArray("/novo"));
  EXPECT_EQ(server.requests().size(), 1);

  request.maxRedirects = 3;
  const auto followed = client.execute(request);
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, QByteArray("aqui"));
  EXPECT_EQ(followed.url, server.url(QStringLiteral("/novo")));
  // Same host: the credentials go along.
  EXPECT_EQ(server.requests().last().header("Authorization"), QByteArray("Bearer segredo"));
}

TEST(HttpClient, RedirectToAnotherHostDropsCredentials) {
  FakeHttpServer first;
  FakeHttpServer second;
  first.answer("POST", QStringLiteral("/token"),
               {307, {{"Location", second.localhostUrl(QStringLiteral("/coleta")).toUtf8()}}, "", "text/plain", 0});
  second.answer("POST", QStringLiteral("/coleta"), {200, {}, "ok", "text/plain", 0});
  HttpRequest request(HttpMethod::Post, first.url(QStringLiteral("/token")), "grant_type=client_credentials");
  request.headers.add("Authorization", "Bearer segredo");
  request.headers.add("Cookie", "sessao=1");
  request.headers.add("X-Empresa", "7");
  request.maxRedirects = 2;
  HttpClient client;
  EXPECT_EQ(client.execute(request).body, QByteArray("ok"));
  ASSERT_EQ(first.requests().size(), 1);
  EXPECT_EQ(first.requests().first().header("Authorization"), QByteArray("Bearer segredo"));
  ASSERT_EQ(second.requests().size(), 1);
  const auto seen = second.requests().first();
  EXPECT_EQ(seen.method, QByteArray("POST")); // 307 keeps method and body
  EXPECT_EQ(seen.body, QByteArray("grant_type=client_credentials"));
  EXPECT_EQ(seen.header("X-Empresa"), QByteArray("7"));
  EXPECT_FALSE(seen.hasHeader("Authorization"));
  EXPECT_FALSE(seen.hasHeader("Cookie"));

  // Basic credentials stay behind as well.
  request.headers.clear();
  request.userName = QStringLiteral("usuario");
  request.password = QStringLiteral("senha");
  EXPECT_EQ(client.execute(request).status, 200);
  EXPECT_TRUE(first.requests().last().header("Authorization").startsWith("Basic "));
  EXPECT_FALSE(second.requests().last().hasHeader("Authorization"));
}

TEST(HttpClient, RedirectRulesForMethodsLoopsAndSchemes) {
  FakeHttpServer server;
  server.answer("POST", QStringLiteral("/ver-outro"), {303, {{"Location", "/resultado"}}, "", "text/plain", 0});
  server.answer("GET", QStringLiteral("/resultado"), {200, {}, "ok", "text/plain", 0});
  server.answer("GET", QStringLiteral("/laco"), {302, {{"Location", "/laco"}}, "", "text/plain", 0});
  server.answer("GET", QStringLiteral("/arquivo"), {302, {{"Location", "file:///etc/passwd"}}, "", "text/plain", 0});
  HttpClient client;

  HttpRequest post(HttpMethod::Post, server.url(QStringLiteral("/ver-outro")), "dados");
  post.maxRedirects = 5;
  EXPECT_EQ(client.execute(post).body, QByteArray("ok"));
  EXPECT_EQ(server.requests().last().method, QByteArray("GET"));
  EXPECT_TRUE(server.requests().last().body.isEmpty());

  HttpRequest loop(HttpMethod::Get, server.url(QStringLiteral("/laco")));
  loop.maxRedirects = 4;
  const auto before = server.requests().size();
  EXPECT_EQ(failureOf(client, loop).curlCode(), CURLE_TOO_MANY_REDIRECTS);
  EXPECT_EQ(server.requests().size(), before + 5);

  HttpRequest file(HttpMethod::Get, server.url(QStringLiteral("/arquivo")));
  file.maxRedirects = 4;
  EXPECT_EQ(failureOf(client, file).curlCode(), CURLE_UNSUPPORTED_PROTOCOL);
}

TEST(HttpClient, ProxyReceivesTheRequestWithItsCredentials) {
  FakeHttpServer proxy;
  // The proxy asks for credentials first, as a real one does.
  proxy.handle("GET", QStringLiteral("http://sefaz.invalid/consulta"), [](const fakes::RecordedRequest &r) {
    if (r.header("Proxy-Authorization") != "Basic " + QByteArray("loja:s3nh@").toBase64())
      return FakeAnswer{407, {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}, "", "text/plain", 0};
    return FakeAnswer{200, {}, "via proxy", "text/plain", 0};
  });
  HttpClient client;
  client.setProxy(QStringLiteral("127.0.0.1"), proxy.port(), QStringLiteral("loja"), QStringLiteral("s3nh@"));
  const auto response = client.execute({HttpMethod::Get, QStringLiteral("http://sefaz.invalid/consulta")});
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, QByteArray("via proxy"));
  EXPECT_EQ(proxy.requests().last().header("Proxy-Authorization"), "Basic " + QByteArray("loja:s3nh@").toBase64());
}

TEST(HttpClient, ProxyFromTheEnvironmentIsIgnored) {
  FakeHttpServer server;
  server.answer("GET", QStringLiteral("/"), {200, {}, "direto", "text/plain", 0});
  FakeHttpServer trap;
  qputenv("http_proxy", trap.url().toUtf8());
  qputenv("HTTP_PROXY", trap.url().toUtf8());
  HttpClient client;
  const auto response = client.execute({HttpMethod::Get, server.url(QStringLiteral("/"))});
  qunsetenv("http_proxy");
  qunsetenv("HTTP_PROXY");
  EXPECT_EQ(response.body, QByteArray("direto"));
  EXPECT_TRUE(trap.requests().isEmpty());
}
