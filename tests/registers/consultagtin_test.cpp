// Filling a product from the GTIN catalogue, with its picture cache, against
// a fake catalogue and image server on 127.0.0.1; and the picture commands of
// the register.
#include "registers/cadproduto.h"
#include "registers/consultagtin.h"
#include "registers/fotoproduto.h"
#include "registers/servicosweb.h"
#include "ui_fotoproduto.h"

#include "abridorenderecos.h"

#include "core/cripto.h"
#include "core/segredos.h"
#include "fakes/fakehttpserver.h"
#include "support/migrado.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/testing/scriptedmessages.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

QByteArray jpegDe(QColor cor, int lado = 8) {
  QImage i(lado, lado, QImage::Format_RGB32);
  i.fill(cor);
  QByteArray dados;
  QBuffer b(&dados);
  b.open(QIODevice::WriteOnly);
  i.save(&b, "JPEG");
  return dados;
}

fakes::FakeAnswer imagem(const QByteArray &dados, int status = 200) {
  fakes::FakeAnswer a;
  a.status = status;
  a.body = dados;
  a.contentType = "image/jpeg";
  return a;
}

const char *const kGtin = "7891000315507";

} // namespace

namespace {

TEST(ConsultaGTIN, PictureAddressOfAnAnswer) {
  struct {
    const char *json, *esperado;
  } casos[] = {
      {R"({"gtin_picture":" https://a/x.jpg ","thumbnail":"https://a/t.jpg"})", "https://a/x.jpg"},
      {R"({"gtin_picture":"  ","thumbnail":"https://a/t.jpg"})", "https://a/t.jpg"},
      {R"({"thumbnail":"//cdn.a/t.jpg"})", "https://cdn.a/t.jpg"},
      {R"({"description":"X"})", ""},
  };
  for (const auto &c : casos)
    EXPECT_EQ(EnderecoImagemGTIN(QJsonDocument::fromJson(c.json).object()), QString::fromUtf8(c.esperado)) << c.json;
  EXPECT_TRUE(GTINDigitadoValido(""));
  EXPECT_TRUE(GTINDigitadoValido("7891000315507"));
  EXPECT_FALSE(GTINDigitadoValido("789 1"));
  EXPECT_FALSE(GTINDigitadoValido("７８９")); // full-width digits are not 0 to 9
}

TEST(ConsultaGTIN, ACatalogueThatDoesNotAnswerInTimeIsAConnectionError) {
  fakes::FakeHttpServer servidor;
  fakes::FakeAnswer lenta = fakes::jsonAnswer("{}");
  lenta.delayMs = 3000;
  servidor.answer("GET", QStringLiteral("/gtins/%1.json").arg(kGtin), lenta);
  TServicosWeb s;
  s.UrlCosmos = servidor.url("/");
  const TRespostaCosmos r = ConsultarGTIN(s, kGtin, "tok", 300, 300);
  EXPECT_FALSE(r.sucesso);
  EXPECT_TRUE(r.mensagem.startsWith("Erro de conexão: ")) << r.mensagem.toStdString();
}

class ConsultaGTINTela : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(pasta.isValid());
    pastaAntes = programFolder();
    setProgramFolder(pasta.path() + QLatin1Char('/'));
    SetArquivoChaveSegredos(pasta.filePath("tarvendo.chave"));
    exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO, TOKEN_COSMOS) VALUES (1, '%1')").arg(CifraSegredo(" tok-123 ")));
    exec("INSERT INTO EMPRESA (CODIGO) VALUES (2)");
    exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, CODBARRA, REFERENCIA, NCM, GRUPO, GRADE, TIPO, ATIVO, PR_VENDA, "
         "DT_CADASTRO) VALUES (10, 'ANTIGO', '7891000315507', 'REF1', '00000000', 0, 'N', "
         "'00-MERCADORIA PARA REVENDA', 'S', 5, CURRENT_DATE)");
    servidor.answer("GET", "/img/cafe.jpg", imagem(foto));
    servidor.answer("GET", "/proxy/", imagem(fotoProxy));
  }
  void TearDown() override {
    SetArquivoChaveSegredos(QString());
    setProgramFolder(pastaAntes);
    DbTest::TearDown();
  }
  std::unique_ptr<TFrmCadProduto> tela(int empresa = 1) {
    auto f = std::make_unique<TFrmCadProduto>(conn());
    f->idEmpresa = empresa;
    f->AbrirProduto(10);
    f->Foto()->servicos.UrlCosmos = servidor.url("/");
    f->Foto()->servicos.UrlCosmosProduto = servidor.url("/produtos/");
    f->Foto()->servicos.UrlProxyImagem = servidor.url("/proxy/");
    f->Foto()->pastaImagens = pasta.filePath("imgProdutos");
    return f;
  }
  void responde(const fakes::FakeAnswer &a) { servidor.answer("GET", QStringLiteral("/gtins/%1.json").arg(kGtin), a); }
  // Presses the button beside the bar code and waits for the answer.
  static void consulta(TFrmCadProduto &f) {
    find<QToolButton>(&f, "btnConsultaGTIN")->click();
    EXPECT_TRUE(waitUntil([&f] { return !f.Foto()->Consultando(); }));
  }
  int pedidos(const QString &caminho) const {
    int n = 0;
    for (const auto &r : servidor.requests()) n += r.path == caminho;
    return n;
  }
  QString campo(TFrmCadProduto &f, const char *nome) { return f.qryProdutos().FieldByName(nome).AsString(); }
  QString resposta(const QString &imagemEndereco) const {
    return QStringLiteral(R"({"description":"CAFE TORRADO E MOIDO 500G","ncm":{"code":"09012100"},)"
                          R"("cest":{"code":"1709600"},"net_weight":500,"price":19.9,"max_price":25.5,)"
                          R"("gtin_picture":"%1"})")
        .arg(imagemEndereco);
  }

  QTemporaryDir pasta;
  QString pastaAntes;
  fakes::FakeHttpServer servidor;
  const QByteArray foto = jpegDe(Qt::red);
  const QByteArray fotoProxy = jpegDe(Qt::blue);
};

TEST_F(ConsultaGTINTela, AFoundProductFillsItsFieldsAndCachesItsPicture) {
  ScriptedMessages m;
  responde(fakes::jsonAnswer(resposta(servidor.url("/img/cafe.jpg")).toUtf8()));
  auto f = tela();
  showActive(f.get());
  consulta(*f);
  const auto pedido = servidor.requests().front();
  EXPECT_EQ(pedido.header("X-Cosmos-Token"), "tok-123"); // unsealed and trimmed
  EXPECT_EQ(pedido.header("User-Agent"), "Cosmos-API-Request");
  EXPECT_EQ(pedido.header("Accept"), "application/json");
  EXPECT_EQ(campo(*f, "DESCRICAO"), "CAFE TORRADO E MOIDO 500G");
  EXPECT_EQ(campo(*f, "NCM"), "09012100");
  EXPECT_EQ(campo(*f, "CEST"), "1709600");
  EXPECT_DOUBLE_EQ(f->qryProdutos().FieldByName("PESO").AsFloat(), 0.5);
  EXPECT_DOUBLE_EQ(f->qryProdutos().FieldByName("PR_VENDA").AsFloat(), 19.9); // "price" when no "avg_price"
  EXPECT_EQ(f->qryProdutos().FieldByName("FOTO").AsBytes(), foto);
  QFile cache(pasta.filePath(QStringLiteral("imgProdutos/%1.jpg").arg(kGtin)));
  ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
  EXPECT_EQ(cache.readAll(), foto);
  const auto img = servidor.requests().back();
  EXPECT_EQ(img.path, "/img/cafe.jpg");
  EXPECT_EQ(img.header("Referer"), servidor.url("/produtos/").toUtf8() + kGtin);
  EXPECT_EQ(img.header("Sec-Fetch-Dest"), "image");

  // A second lookup takes the picture from the cache without any download.
  f->qryProdutos().FieldByName("FOTO").Clear();
  consulta(*f);
  EXPECT_EQ(pedidos("/img/cafe.jpg"), 1);
  EXPECT_EQ(f->qryProdutos().FieldByName("FOTO").AsBytes(), foto);
  EXPECT_EQ(m.pending(), 0);
}

TEST_F(ConsultaGTINTela, FailuresWarnAndFillNothing) {
  struct {
    const char *nome;
    fakes::FakeAnswer resposta;
    const char *aviso; // empty: no box at all
  } casos[] = {
      {"not found", fakes::jsonAnswer(R"({"message":"x"})", 404), "Produto não encontrado na Cosmos."},
      {"bad token", fakes::jsonAnswer(R"({"message":"x"})", 401), "Erro 401: Token inválido."},
      {"other status", fakes::jsonAnswer("limite excedido", 429), "Erro na API (429): limite excedido"},
      {"broken JSON", fakes::jsonAnswer(R"({"description": "CAFE)"), ""},
      {"JSON that is no object", fakes::jsonAnswer(R"(["CAFE"])"), ""},
  };
  for (const auto &c : casos) {
    ScriptedMessages m;
    responde(c.resposta);
    auto f = tela();
    showActive(f.get());
    if (*c.aviso) m.expectWarning(QString::fromUtf8(c.aviso));
    consulta(*f);
    EXPECT_EQ(m.pending(), 0) << c.nome;
    if (!m.shown().isEmpty()) {
      EXPECT_EQ(m.shown().back().title, f->windowTitle()) << c.nome;
    }
    EXPECT_EQ(campo(*f, "DESCRICAO"), "ANTIGO") << c.nome;
    EXPECT_DOUBLE_EQ(f->qryProdutos().FieldByName("PR_VENDA").AsFloat(), 5) << c.nome;
  }
}

TEST_F(ConsultaGTINTela, TheGtinAndTheTokenAreCheckedBeforeAnyRequest) {
  struct {
    int empresa;
    const char *barra, *aviso;
  } casos[] = {
      {1, "7891A", "Digite um código de barras válido (somente números)."},
      {2, kGtin, "Token da Cosmos não configurado."},
  };
  for (const auto &c : casos) {
    ScriptedMessages m;
    auto f = tela(c.empresa);
    showActive(f.get());
    f->qryProdutos().FieldByName("CODBARRA").SetAsString(QString::fromUtf8(c.barra));
    m.expectWarning(QString::fromUtf8(c.aviso));
    consulta(*f);
    EXPECT_EQ(m.pending(), 0) << c.aviso;
  }
  EXPECT_TRUE(servidor.requests().isEmpty());
}

TEST_F(ConsultaGTINTela, PictureDownloads) {
  servidor.answer("GET", "/img/negado.jpg", imagem("proibido", 403));
  servidor.answer("GET", "/img/sumiu.jpg", imagem("não encontrada", 404));
  servidor.answer("GET", "/img/vazia.jpg", imagem(""));
  fakes::FakeAnswer html;
  html.body = "<html><body>não é imagem</body></html>";
  html.contentType = "text/html";
  servidor.answer("GET", "/img/pagina.jpg", html);
  struct {
    const char *caminho;
    QByteArray esperada; // empty: no picture
    int pedidosProxy;
  } casos[] = {
      {"/img/negado.jpg", fotoProxy, 1}, // 403: through the proxy
      {"/img/sumiu.jpg", {}, 0},         // 404: no proxy
      {"/img/vazia.jpg", fotoProxy, 1},  // an empty body: through the proxy
      {"/img/pagina.jpg", {}, 0},        // an answer that is no picture
  };
  for (const auto &c : casos) {
    ScriptedMessages m;
    QDir(pasta.filePath("imgProdutos")).removeRecursively();
    const int antes = pedidos("/proxy/");
    responde(fakes::jsonAnswer(resposta(servidor.url(QString::fromUtf8(c.caminho))).toUtf8()));
    auto f = tela();
    showActive(f.get());
    consulta(*f);
    // The data fields are filled whatever happens to the picture.
    EXPECT_EQ(campo(*f, "DESCRICAO"), "CAFE TORRADO E MOIDO 500G") << c.caminho;
    EXPECT_EQ(f->qryProdutos().FieldByName("FOTO").AsBytes(), c.esperada) << c.caminho;
    EXPECT_EQ(QFile::exists(pasta.filePath(QStringLiteral("imgProdutos/%1.jpg").arg(kGtin))), !c.esperada.isEmpty())
        << c.caminho;
    EXPECT_EQ(pedidos("/proxy/") - antes, c.pedidosProxy) << c.caminho;
    EXPECT_EQ(m.pending(), 0);
  }
  const auto proxy = [&] {
    for (const auto &r : servidor.requests())
      if (r.path == "/proxy/") return r;
    return fakes::RecordedRequest{};
  }();
  const QUrlQuery q(proxy.query);
  EXPECT_EQ(q.queryItemValue("url", QUrl::FullyDecoded), servidor.url("/img/negado.jpg").mid(7));
  EXPECT_EQ(q.queryItemValue("w"), "500");
  EXPECT_EQ(q.queryItemValue("output"), "jpg");
  EXPECT_EQ(q.queryItemValue("bg"), "white");
  EXPECT_EQ(q.queryItemValue("q"), "95");
  EXPECT_EQ(q.queryItemValue("we"), "1");
  EXPECT_EQ(proxy.header("User-Agent"), "Mozilla/5.0");
}

TEST_F(ConsultaGTINTela, ATokenStoredInTheOlderFormIsReadAndSealedAgain) {
  exec(QStringLiteral("UPDATE EMPRESA SET TOKEN_COSMOS = '%1' WHERE CODIGO = 2").arg(Crypt("C", "velho-token")));
  EXPECT_EQ(TokenCosmos(conn(), 2), "velho-token");
  db::Query q(conn());
  q.Open("SELECT TOKEN_COSMOS FROM EMPRESA WHERE CODIGO = 2");
  const QString guardado = q.FieldByName("TOKEN_COSMOS").AsString();
  q.Close();
  EXPECT_TRUE(EhSegredoCifrado(guardado));
  EXPECT_EQ(DecifraSegredo(guardado), "velho-token");
  EXPECT_EQ(TokenCosmos(conn(), 1), "tok-123");
}

TEST_F(ConsultaGTINTela, PictureCommands) {
  ScriptedMessages m;
  exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, REFERENCIA, ATIVO, NCM, GRUPO, TIPO) VALUES "
       "(11, 'IRMAO', 'REF1', 'S', '00000000', 0, '00-MERCADORIA PARA REVENDA')");
  exec("INSERT INTO PRODUTO (CODIGO, DESCRICAO, REFERENCIA, ATIVO, NCM, GRUPO, TIPO) VALUES "
       "(12, 'INATIVO', 'REF1', 'N', '00000000', 0, '00-MERCADORIA PARA REVENDA')");
  QImage origem(40, 20, QImage::Format_RGB32);
  origem.fill(Qt::green);
  const QString arquivo = pasta.filePath("foto.png");
  ASSERT_TRUE(origem.save(arquivo));
  TfrmFotoProduto::EscolherArquivo() = [&](QWidget *) { return arquivo; };
  QList<QUrl> abertos;
  const auto escolherAntes = TfrmFotoProduto::EscolherArquivo();
  auto f = tela();
  showActive(f.get());
  TfrmFotoProduto *foto = f->Foto();
  // Clicking the picture loads the file, stretched to 300 by 300.
  QTest::mouseClick(foto->ui->FOTO, Qt::LeftButton);
  QImage gravada;
  ASSERT_TRUE(gravada.loadFromData(f->qryProdutos().FieldByName("FOTO").AsBytes()));
  EXPECT_EQ(gravada.size(), QSize(300, 300));

  // "Usar foto na Referência": Yes gives it to every active product of the reference.
  m.answerConfirmation(true, "Salvar esta imagem para todos produtos da Referência ?");
  foto->ui->btnUsarFotoReferencia->click();
  db::Query q(conn());
  q.Open("SELECT CODIGO, FOTO FROM PRODUTO WHERE CODIGO IN (11, 12) ORDER BY CODIGO");
  EXPECT_EQ(q.FieldByName("FOTO").AsBytes(), f->qryProdutos().FieldByName("FOTO").AsBytes());
  q.Next();
  EXPECT_TRUE(q.FieldByName("FOTO").IsNull());
  q.Close();

  // "Limpar Imagem" clears it; the placeholder is shown, never stored.
  QDir().mkpath(pasta.filePath("imgProdutos"));
  ASSERT_TRUE(origem.save(pasta.filePath("imgProdutos/indisponivel.png")));
  foto->ui->btnLimparImagem->click();
  EXPECT_TRUE(f->qryProdutos().FieldByName("FOTO").IsNull());
  EXPECT_FALSE(foto->ui->FOTO->pixmap().isNull());

  // "Google Imagens" opens the search for the description, escaped.
  AbridorEnderecos abridor;
  abridor.lista = &abertos;
  QDesktopServices::setUrlHandler("https", &abridor, "abrir");
  f->qryProdutos().FieldByName("DESCRICAO").SetAsString("CAFE & LEITE");
  foto->ui->btnGoogleImagens->click();
  f->qryProdutos().FieldByName("DESCRICAO").SetAsString("  ");
  m.expectWarning("Digite a descrição do produto primeiro!\nCampo: Descrição");
  foto->ui->btnGoogleImagens->click();
  QDesktopServices::unsetUrlHandler("https");
  ASSERT_EQ(abertos.size(), 1);
  EXPECT_EQ(abertos[0].toString(QUrl::FullyEncoded), "https://www.google.com/search?tbm=isch&q=CAFE%20%26%20LEITE");
  EXPECT_EQ(focused(f.get())->objectName(), "DESCRICAO");
  EXPECT_EQ(m.pending(), 0);
  TfrmFotoProduto::EscolherArquivo() = escolherAntes;
}

} // namespace
