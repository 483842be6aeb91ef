// The product picture finder against a fake catalogue picture service and a
// fake image search on 127.0.0.1, and its picker window.
#include "registers/dtimagem.h"
#include "registers/seletorimagem.h"

#include "fakes/fakehttpserver.h"

#include "platform/ui/testing/driver.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ui::testing;

namespace {

QByteArray figura(const char *formato, QColor cor = Qt::red) {
  QImage i(16, 16, QImage::Format_RGB32);
  i.fill(cor);
  QByteArray dados;
  QBuffer b(&dados);
  b.open(QIODevice::WriteOnly);
  i.save(&b, formato);
  return dados;
}

fakes::FakeAnswer resposta(const QByteArray &corpo, int status = 200, const QByteArray &tipo = "image/jpeg") {
  fakes::FakeAnswer a;
  a.status = status;
  a.body = corpo;
  a.contentType = tipo;
  return a;
}

class DTImagemTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(pasta.isValid());
    mostrarAntes = TDTImagem::MostrarSeletor();
    servidor.answer("GET", "/img/a.jpg", resposta(jpegA));
    servidor.answer("GET", "/img/b.jpg", resposta(jpegB));
  }
  void TearDown() override { TDTImagem::MostrarSeletor() = mostrarAntes; }
  std::unique_ptr<TDTImagem> componente(bool cosmos, bool seletor = false) {
    auto c = std::make_unique<TDTImagem>();
    c->ConsultarNaCosmos = cosmos;
    c->HabilitaSeletor = seletor;
    c->UrlCatalogo = servidor.url();
    c->UrlPesquisa = servidor.url();
    c->CaminhoDaImagem = pasta.filePath("fotos");
    return c;
  }
  void pagina(const QStringList &enderecos) {
    QByteArray html = "<html><body><div>resultados</div>";
    for (const QString &e : enderecos) html += "<IMG class=\"t\" src=\" " + e.toUtf8() + " \" alt=x>";
    html += "</body></html>";
    servidor.answer("GET", "/search", resposta(html, 200, "text/html"));
  }
  int pedidos(const QString &caminho) const {
    int n = 0;
    for (const auto &r : servidor.requests()) n += r.path == caminho;
    return n;
  }

  QTemporaryDir pasta;
  fakes::FakeHttpServer servidor;
  std::function<void(TFrmSeletor &)> mostrarAntes;
  const QByteArray jpegA = figura("JPEG", Qt::red);
  const QByteArray jpegB = figura("JPEG", Qt::blue);
};

TEST_F(DTImagemTest, ThePictureOfTheCatalogueWhenItHasOne) {
  servidor.answer("GET", "/products/7891000315507", resposta(jpegA));
  auto c = componente(true);
  c->Buscar("7891000315507", "CAFE");
  EXPECT_EQ(c->CaminhoDaImagem, pasta.filePath("fotos/7891000315507.jpg"));
  QFile f(c->CaminhoDaImagem);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), jpegA);
  EXPECT_FALSE(c->Imagem.isNull());
  EXPECT_EQ(pedidos("/search"), 0);
  // Base64 of the re-encoded picture, CR LF after every 76 characters.
  QByteArray reescrita;
  QBuffer b(&reescrita);
  b.open(QIODevice::WriteOnly);
  QImage::fromData(jpegA).save(&b, "jpeg");
  EXPECT_DOUBLE_EQ(c->TamanhoKB, reescrita.size() / 1024.0);
  const QStringList linhas = c->ImgBase64.split("\r\n");
  ASSERT_GT(linhas.size(), 1);
  for (int i = 0; i + 1 < linhas.size(); ++i) EXPECT_EQ(linhas[i].size(), 76);
  EXPECT_EQ(QByteArray::fromBase64(linhas.join("").toLatin1()), reescrita);
}

TEST_F(DTImagemTest, TheImageSearch) {
  const QString a = servidor.url("/img/a.jpg"), b = servidor.url("/img/b.jpg");
  struct {
    const char *nome;
    fakes::FakeAnswer catalogo;
    QStringList enderecos;
    QString nomeImagem;
    QByteArray esperada; // empty: no picture
    const char *arquivo;
  } casos[] = {
      {"catalogue answers a not-found page", resposta("<HTML><body>nada</body></HTML>", 200, "text/html"),
       {a, b, a}, "", jpegB, "fotos/789.jpg"},
      {"catalogue answers 404 text", resposta("404 not found", 404, "text/plain"), {a, b}, "foto10", jpegB,
       "fotos/foto10.jpg"},
      {"a single picture on the page", resposta("", 404), {a}, "", {}, "fotos/789.jpg"},
      {"a data picture", resposta("", 404), {a, "data:image/jpeg;base64," + QString::fromLatin1(jpegA.toBase64())}, "",
       jpegA, "fotos/789.jpg"},
      {"a local file is never read", resposta("", 404), {a, "file:///etc/hostname"}, "", {}, "fotos/789.jpg"},
      {"a name never leaves the folder", resposta("", 404), {a, b}, "../../fora", jpegB, "fotos/.._.._fora.jpg"},
  };
  for (const auto &c : casos) {
    servidor.answer("GET", "/products/789", c.catalogo);
    pagina(c.enderecos);
    auto d = componente(true);
    d->Buscar("789", "CAFE TORRADO", c.nomeImagem);
    EXPECT_EQ(d->CaminhoDaImagem, pasta.filePath(c.arquivo)) << c.nome;
    QFile f(d->CaminhoDaImagem);
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), c.esperada) << c.nome;
    EXPECT_EQ(d->ImgBase64.isEmpty(), c.esperada.isEmpty()) << c.nome;
    EXPECT_EQ(d->Imagem.isNull(), c.esperada.isEmpty()) << c.nome;
  }
  fakes::RecordedRequest busca;
  for (const auto &r : servidor.requests())
    if (r.path == "/search") busca = r;
  EXPECT_TRUE(busca.query.contains("q=789+++CAFE+TORRADO")) << busca.query.toStdString();
  EXPECT_TRUE(busca.query.contains("tbm=isch"));
}

TEST_F(DTImagemTest, ThePickerChoosesOrLeavesNoPicture) {
  const QString a = servidor.url("/img/a.jpg"), b = servidor.url("/img/b.jpg");
  pagina({"/logo.gif", a, b});
  QList<TFrmSeletor::TLinhaImagem> oferecidas;
  QString escolha;
  TDTImagem::MostrarSeletor() = [&](TFrmSeletor &s) {
    oferecidas = s.cdsIMG;
    s.UrlImagem = escolha;
  };
  auto c = componente(false, true);
  c->Buscar("789", "CAFE");
  ASSERT_EQ(oferecidas.size(), 2);
  EXPECT_EQ(oferecidas[0].ID, 2);
  EXPECT_EQ(oferecidas[0].URL, a);
  EXPECT_EQ(oferecidas[1].ID, 3);
  EXPECT_TRUE(c->ImgBase64.isEmpty());
  EXPECT_FALSE(QFile::exists(c->CaminhoDaImagem));
  EXPECT_EQ(pedidos("/products/789"), 0);

  escolha = b;
  auto d = componente(false, true);
  d->Buscar("789", "CAFE");
  QFile f(d->CaminhoDaImagem);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), jpegB);
}

TEST_F(DTImagemTest, ThePickerWindowShowsThePicturesAndADoubleClickChooses) {
  servidor.answer("GET", "/img/pagina", resposta("<html></html>", 200, "text/html"));
  TFrmSeletor s;
  s.cdsIMG = {{2, servidor.url("/img/a.jpg")}, {5, servidor.url("/img/pagina")}};
  const int r = runModal(&s, [&](ui::Form *) {
    QLabel *primeira = s.Imagem(2);
    QLabel *segunda = s.Imagem(5);
    ASSERT_TRUE(primeira && segunda);
    EXPECT_EQ(primeira->geometry(), QRect(0, 1, 180, 106));
    EXPECT_EQ(segunda->geometry().top(), 111);
    EXPECT_FALSE(primeira->pixmap().isNull());
    EXPECT_TRUE(segunda->pixmap().isNull()); // no JPEG: the box stays empty
    EXPECT_EQ(primeira->toolTip(), servidor.url("/img/a.jpg"));
    QTest::mouseDClick(segunda, Qt::LeftButton);
  });
  EXPECT_EQ(r, QDialog::Accepted);
  EXPECT_EQ(s.UrlImagem, servidor.url("/img/pagina"));
}

TEST_F(DTImagemTest, Base64OfAFileReadsAnotherFormatUnderItsName) {
  const QString png = pasta.filePath("na_verdade_png.jpg");
  const QString lixo = pasta.filePath("lixo.gif");
  {
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(figura("PNG"));
  }
  {
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("não é imagem");
  }
  double kb = -1;
  const QString b64 = TDTImagem::Base64DoArquivo(png, &kb);
  ASSERT_FALSE(b64.isEmpty());
  EXPECT_TRUE(QByteArray::fromBase64(b64.toLatin1()).startsWith("\x89PNG"));
  EXPECT_GT(kb, 0);
  EXPECT_TRUE(TDTImagem::Base64DoArquivo(lixo, &kb).isEmpty());
  EXPECT_EQ(kb, 0);
}

} // namespace
