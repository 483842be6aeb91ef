#include "app/atualizador.h"

#include "pacoteatualizacao.h"

#include "fakes/fakehttpserver.h"
#include "fakes/testpki.h"
#include "support/tempdir.h"

#include "platform/net/tlsoptions.h"
#include "platform/rtl/exception.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTimeZone>

#include <gtest/gtest.h>

using fakes::FakeAnswer;
using fakes::FakeHttpServer;

namespace {

// Every file under the folder with its bytes.
QMap<QString, QByteArray> conteudo(const QString &pasta) {
  QMap<QString, QByteArray> m;
  QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    const QString rel = QDir(pasta).relativeFilePath(f);
    QFile arq(f);
    arq.open(QIODevice::ReadOnly);
    m.insert(rel, arq.readAll());
  }
  return m;
}

class AtualizadorTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    QDir(dir()).mkpath(QStringLiteral("programa/Relatorio"));
    pasta = dir() + QStringLiteral("/programa/");
    writeFile(QStringLiteral("programa/tarvendo"), "programa antigo");
    writeFile(QStringLiteral("programa/quiraldo"), "pdv antigo");
    writeFile(QStringLiteral("programa/quiraldo(a)"), "pdv de antes");
    writeFile(QStringLiteral("programa/Relatorio/vendas.trep"), "modelo antigo");
    writeFile(QStringLiteral("programa/Banco.ini"), "[BD]\r\n");
    writeFile(QStringLiteral("programa/atualiza.zip"), "a última atualização");
    tls.extraAuthority = fakes::TestPki::shared().authorityPem();
  }

  // Publishes the archive with its digest and a signature by the key.
  void publicar(const QByteArray &zip, const QByteArray &digest, const QByteArray &assinatura) {
    FakeAnswer a;
    a.body = zip;
    a.contentType = "application/zip";
    a.headers.append(qMakePair(QByteArray("Last-Modified"), QByteArray("Wed, 16 Dec 2026 10:00:00 GMT")));
    servidor.answer("GET", QStringLiteral("/rel/atualiza.zip"), a);
    FakeAnswer d;
    d.body = digest;
    servidor.answer("GET", QStringLiteral("/rel/atualiza.zip.sha256"), d);
    FakeAnswer s;
    s.body = assinatura;
    servidor.answer("GET", QStringLiteral("/rel/atualiza.zip.sig"), s);
  }

  TAtualizador atualizador(const QString &url) {
    TAtualizador a(url, pasta);
    a.setTls(tls);
    a.setChavePublica(editora.publica());
    return a;
  }

  FakeHttpServer servidor{[] {
    FakeHttpServer::Options o;
    o.tls = true;
    return o;
  }()};
  net::TlsOptions tls;
  ChaveEditora editora;
  QString pasta;
};

} // namespace

TEST_F(AtualizadorTest, OnlyAVerifiedWholeArchiveReplacesTheProgramAndEveryOtherLeavesItByteForByte) {
  const QList<std::tuple<QByteArray, QByteArray, int>> novos = {
      {"tarvendo", QByteArray("programa novo ").repeated(4000), 0100755},
      {"quiraldo", "pdv novo", 0100755},
      {"Relatorio/vendas.trep", "modelo novo", 0100644},
      {"Relatorio/novo.trep", "outro modelo", 0100644}};
  const QByteArray valido = zipDe(path(QStringLiteral("valido.zip")), novos);
  const QByteArray fora = zipDe(path(QStringLiteral("fora.zip")), {{"tarvendo", "programa novo", 0100755},
                                                                   {"../x", "fora da pasta", 0100644}});
  const QByteArray absoluto = zipDe(path(QStringLiteral("abs.zip")), {{"/tmp/x", "fora", 0100644}});
  const QByteArray link = zipDe(path(QStringLiteral("link.zip")), {{"tarvendo", "/etc/passwd", 0120777}});
  QByteArray danificado = valido;
  for (int i = 200; i < 260; ++i) danificado[i] = char(danificado[i] ^ 0x5a);
  const QByteArray cortado = valido.left(valido.size() / 2);
  const ChaveEditora outra;
  auto hex = resumoPublicado;

  struct Caso {
    const char *nome;
    QByteArray zip, digest, assinatura;
    const char *erro; // empty: the update goes through
  };
  const Caso casos[] = {
      {"resumo errado", valido, hex(QByteArray(valido).append("x")), editora.assinar(valido), "resumo (SHA-256)"},
      {"assinatura de outra chave", valido, hex(valido), outra.assinar(valido), "assinatura"},
      {"assinatura de outro arquivo", valido, hex(valido), editora.assinar(fora), "assinatura"},
      {"entrada ../x", fora, hex(fora), editora.assinar(fora), "\"../x\" sai da pasta"},
      {"caminho absoluto", absoluto, hex(absoluto), editora.assinar(absoluto), "sai da pasta"},
      {"ligação simbólica", link, hex(link), editora.assinar(link), "sai da pasta"},
      {"arquivo danificado", danificado, hex(danificado), editora.assinar(danificado), "danificado"},
      {"arquivo cortado", cortado, hex(cortado), editora.assinar(cortado), "danificado"},
      {"válido", valido, hex(valido), editora.assinar(valido), ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    const QMap<QString, QByteArray> antes = conteudo(pasta);
    publicar(c.zip, c.digest, c.assinatura);
    TAtualizador a = atualizador(servidor.url(QStringLiteral("/rel/atualiza.zip")));
    if (*c.erro) {
      try {
        a.Instalar();
        ADD_FAILURE() << "installed";
      } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.erro))) << qPrintable(e.message());
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Atualização não aplicada"))) << qPrintable(e.message());
      }
      EXPECT_EQ(conteudo(pasta), antes);
      EXPECT_FALSE(QFileInfo::exists(dir() + QStringLiteral("/x")));
      EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/x")) && QFileInfo(QStringLiteral("/tmp/x")).size() == 4);
    } else {
      a.Instalar();
      const QMap<QString, QByteArray> depois = conteudo(pasta);
      EXPECT_EQ(depois.value(QStringLiteral("tarvendo")), std::get<1>(novos[0]));
      EXPECT_EQ(depois.value(QStringLiteral("tarvendo(a)")), QByteArray("programa antigo"));
      EXPECT_EQ(depois.value(QStringLiteral("quiraldo")), QByteArray("pdv novo"));
      EXPECT_EQ(depois.value(QStringLiteral("quiraldo(a)")), QByteArray("pdv antigo"));
      EXPECT_EQ(depois.value(QStringLiteral("Relatorio/vendas.trep")), QByteArray("modelo novo"));
      EXPECT_EQ(depois.value(QStringLiteral("Relatorio/novo.trep")), QByteArray("outro modelo"));
      EXPECT_EQ(depois.value(QStringLiteral("Banco.ini")), QByteArray("[BD]\r\n"));
      EXPECT_EQ(depois.value(QStringLiteral("atualiza.zip")), valido);
      EXPECT_EQ(depois.size(), 8) << qPrintable(QStringList(depois.keys()).join(u','));
      EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("tarvendo")).isExecutable());
      EXPECT_EQ(readFile(QStringLiteral("programa/atualiza.zip")), valido);
    }
  }
}

TEST_F(AtualizadorTest, OnlyHttpsAddressesAreAskedAndLastModifiedGivesThePublishedDate) {
  FakeHttpServer claro;
  for (const QString &url : {claro.url(QStringLiteral("/atualiza.zip")), QStringLiteral("ftp://127.0.0.1/atualiza.zip")}) {
    TAtualizador a = atualizador(url);
    EXPECT_THROW(a.DataPublicada(), Exception) << qPrintable(url);
    EXPECT_THROW(a.Instalar(), Exception) << qPrintable(url);
  }
  EXPECT_TRUE(claro.requests().isEmpty());

  publicar("zip", "", "");
  TAtualizador a = atualizador(servidor.url(QStringLiteral("/rel/atualiza.zip")));
  EXPECT_EQ(a.DataPublicada().toUTC(), QDateTime(QDate(2026, 12, 16), QTime(10, 0), QTimeZone::utc()));
  TAtualizador ausente = atualizador(servidor.url(QStringLiteral("/rel/outro.zip")));
  EXPECT_FALSE(ausente.DataPublicada().isValid());
  // A download that fails halfway moves nothing.
  const QMap<QString, QByteArray> antes = conteudo(pasta);
  EXPECT_THROW(ausente.Instalar(), Exception);
  EXPECT_EQ(conteudo(pasta), antes);
}
