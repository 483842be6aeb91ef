// The NCM resolver against a fake prediction service on 127.0.0.1: the POST
// that starts a prediction, the event stream that carries its result, the
// cache, and every way the answer can fail.
#include "registers/ncmresolver.h"

#include "fakes/fakehttpserver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <atomic>

namespace {

const QString kCaminho = QStringLiteral("/gradio_api/call/PredictNCM");

class NCMResolverTest : public ::testing::Test {
protected:
  void SetUp() override {
    resolver.SetHost(servidor.url() + QStringLiteral("/"));
    resolver.SetTempos(2000, 2000);
  }
  void inicia(const QByteArray &resposta) { servidor.answer("POST", kCaminho, fakes::jsonAnswer(resposta)); }
  void fluxo(const QByteArray &corpo, int atrasoMs = 0) {
    fakes::FakeAnswer a;
    a.body = corpo;
    a.contentType = "text/event-stream";
    a.delayMs = atrasoMs;
    servidor.answer("GET", kCaminho + QStringLiteral("/ev42"), a);
  }
  fakes::FakeHttpServer servidor;
  TNCMResolverService resolver;
};

TEST_F(NCMResolverTest, AnswerFromTheEventStreamIsCachedByTrimmedUpperCaseText) {
  inicia(R"({"event_id":"ev42"})");
  fluxo("event: generating\ndata: [{\"label\": \"11111111\"}]\n\n"
        "event: complete\ndata: [{\"label\": \"10063021\", \"confidences\": []}]\n\n"
        "event: complete\ndata: [{\"label\": \"99999999\"}]\n\n");
  QString ncm, erro;
  ASSERT_TRUE(resolver.Resolver(QStringLiteral("  arroz branco 5kg "), ncm, erro)) << erro.toStdString();
  EXPECT_EQ(ncm, "10063021");
  EXPECT_TRUE(erro.isEmpty());
  ASSERT_EQ(servidor.requests().size(), 2);
  const fakes::RecordedRequest post = servidor.requests().at(0);
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.header("Content-Type"), "application/json");
  EXPECT_EQ(post.header("Accept"), "application/json");
  EXPECT_EQ(post.header("User-Agent"), "NCM-API-Request");
  // The text goes as typed, not trimmed.
  EXPECT_EQ(QJsonDocument::fromJson(post.body).object().value("data").toArray().at(0).toString(),
            "  arroz branco 5kg ");
  const fakes::RecordedRequest get = servidor.requests().at(1);
  EXPECT_EQ(get.method, "GET");
  EXPECT_EQ(get.path, kCaminho + "/ev42");
  EXPECT_EQ(get.header("Accept"), "text/event-stream");

  // The same words upper-cased without blanks: from the cache, no web call.
  ASSERT_TRUE(resolver.Resolver(QStringLiteral("ARROZ BRANCO 5KG"), ncm, erro));
  EXPECT_EQ(ncm, "10063021");
  EXPECT_EQ(servidor.requests().size(), 2);
  EXPECT_EQ(resolver.TamanhoCache(), 1);
  resolver.LimparCache();
  EXPECT_EQ(resolver.TamanhoCache(), 0);
}

TEST_F(NCMResolverTest, EmptyTextMakesNoCall) {
  QString ncm = "x", erro;
  EXPECT_FALSE(resolver.Resolver(QStringLiteral(" \t "), ncm, erro));
  EXPECT_EQ(erro, "Texto vazio: nada a consultar.");
  EXPECT_TRUE(ncm.isEmpty());
  EXPECT_TRUE(servidor.requests().isEmpty());
}

TEST_F(NCMResolverTest, MalformedAnswersAreReportedAndNothingIsCached) {
  const QByteArray longa = "{\"erro\":\"" + QByteArray(300, 'z') + "\"}";
  const struct {
    const char *nome;
    QByteArray inicio, corpo;
    QString erro;
  } casos[] = {
      {"sem event_id", longa, "",
       "API NCM nao retornou event_id (resposta truncada: " + QString::fromLatin1(longa.left(200)) + ")"},
      {"nao JSON", "<html>erro</html>", "", "API NCM nao retornou event_id (resposta truncada: <html>erro</html>)"},
      {"event_id em branco", R"({"event_id":"  "})", "", R"(API NCM nao retornou event_id (resposta truncada: {"event_id":"  "}))"},
      {"sem completude", R"({"event_id":"ev42"})", "event: error\ndata: null\n\n",
       "API NCM nao retornou evento de completude (timeout ou erro)."},
      {"completude sem data", R"({"event_id":"ev42"})", "event: complete\n\n",
       "API NCM retornou completude sem campo data."},
      {"rotulo em branco", R"({"event_id":"ev42"})", "event: complete\ndata: [{\"label\": \"   \"}]\n",
       "API NCM retornou resposta sem codigo NCM utilizavel."},
      {"lista vazia", R"({"event_id":"ev42"})", "event: complete\ndata: []\n",
       "API NCM retornou resposta sem codigo NCM utilizavel."},
  };
  for (const auto &c : casos) {
    inicia(c.inicio);
    fluxo(c.corpo);
    QString ncm, erro;
    EXPECT_FALSE(resolver.Resolver(QStringLiteral("CAFE"), ncm, erro)) << c.nome;
    EXPECT_EQ(erro, c.erro) << c.nome;
    EXPECT_TRUE(ncm.isEmpty()) << c.nome;
  }
  EXPECT_EQ(resolver.TamanhoCache(), 0);

  // JSON of another shape than the protocol's reaches the caller as an exception.
  inicia(R"(["ev42"])");
  QString ncm, erro;
  EXPECT_ANY_THROW(resolver.Resolver(QStringLiteral("CAFE"), ncm, erro));
  inicia(R"({"event_id":"ev42"})");
  fluxo("event: complete\ndata: {\"label\": \"10063021\"}\n");
  EXPECT_ANY_THROW(resolver.Resolver(QStringLiteral("CAFE"), ncm, erro));
}

TEST_F(NCMResolverTest, TimeOutAndRefusedConnectionAreReportedPerRequest) {
  inicia(R"({"event_id":"ev42"})");
  fluxo("event: complete\ndata: [{\"label\": \"10063021\"}]\n", 5000);
  resolver.SetTempos(1000, 300);
  QString ncm, erro;
  EXPECT_FALSE(resolver.Resolver(QStringLiteral("CAFE"), ncm, erro));
  EXPECT_TRUE(erro.startsWith("Falha no GET event API NCM: ")) << erro.toStdString();
  EXPECT_EQ(resolver.TamanhoCache(), 0);

  TNCMResolverService semServico;
  fakes::FakeHttpServer *nenhum = new fakes::FakeHttpServer;
  semServico.SetHost(nenhum->url());
  delete nenhum; // its port now refuses connections
  EXPECT_FALSE(semServico.Resolver(QStringLiteral("CAFE"), ncm, erro));
  EXPECT_TRUE(erro.startsWith("Falha no POST API NCM: ")) << erro.toStdString();
}

TEST_F(NCMResolverTest, CancelCutsTheRunningRequestShort) {
  inicia(R"({"event_id":"ev42"})");
  fluxo("event: complete\ndata: [{\"label\": \"10063021\"}]\n", 10000);
  resolver.SetTempos(2000, 20000);
  std::atomic<int> perguntas{0};
  QString ncm, erro;
  QElapsedTimer relogio;
  relogio.start();
  // Cancelled once the stream has been asked for.
  EXPECT_FALSE(resolver.Resolver(QStringLiteral("CAFE"), ncm, erro, [&] {
    ++perguntas;
    return servidor.requests().size() >= 2;
  }));
  EXPECT_LT(relogio.elapsed(), 5000);
  EXPECT_TRUE(erro.startsWith("Falha no GET event API NCM: ")) << erro.toStdString();
  EXPECT_GT(perguntas.load(), 0);
}

} // namespace
