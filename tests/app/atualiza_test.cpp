#include "principalfixture.h"
#include "pacoteatualizacao.h"

#include "app/atualiza.h"
#include "app/atualizador.h"
#include "app/principal.h"
#include "core/dados.h"

#include "fakes/fakehttpserver.h"
#include "fakes/testpki.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/net/tlsoptions.h"
#include "platform/ui/testing/driver.h"

#include <QLocale>

#include <gtest/gtest.h>

using fakes::FakeAnswer;
using fakes::FakeHttpServer;

namespace {

class AtualizaTest : public PrincipalTest {
protected:
  void SetUp() override {
    PrincipalTest::SetUp();
    criarEmpresa(1, QStringLiteral("Mercearia Boa Vista Ltda"), QStringLiteral("Boa Vista"));
    criarUsuario(QStringLiteral("ADMIN"));
    iniciar();
    net::TlsOptions tls;
    tls.extraAuthority = fakes::TestPki::shared().authorityPem();
    const QByteArray chave = editora.publica();
    TFrmAtualiza::ConfigurarAtualizador() = [tls, chave](TAtualizador &a) {
      a.setTls(tls);
      a.setChavePublica(chave);
    };
    writeFile(QStringLiteral("tarvendo"), "programa antigo");
    valido = zipDe(path(QStringLiteral("pacote.zip")), {{"tarvendo", "programa novo", 0100755}});
    definirEndereco(servidor.url(QStringLiteral("/atualiza.zip")));
  }
  void TearDown() override {
    TFrmAtualiza::ConfigurarAtualizador() = nullptr;
    PrincipalTest::TearDown();
  }

  void definirEndereco(const QString &url) {
    db::Query q(conn());
    q.SetSQL(QStringLiteral("UPDATE CONFIG SET FTP_SERVIDOR = :U"));
    q.ParamByName(QStringLiteral("U")).SetAsString(url);
    q.ExecSQL();
    conn().Commit();
  }
  void definirDataVersao(const QString &dt) {
    db::Query q(conn());
    q.SetSQL(QStringLiteral("UPDATE VENDAS_TERMINAIS SET DT_VERSAO = :D WHERE NOME = :N"));
    q.ParamByName(QStringLiteral("D")).SetAsString(dt);
    q.ParamByName(QStringLiteral("N")).SetAsString(TDados::Getcomputer());
    ASSERT_EQ(q.ExecSQL(), 1);
    conn().Commit();
  }
  QString dataVersao() {
    return scalar(QStringLiteral("SELECT DT_VERSAO FROM VENDAS_TERMINAIS WHERE NOME = '") + TDados::Getcomputer() +
                  QStringLiteral("'"));
  }
  // Publishes the archive on the fake server, dated some days back.
  void publicar(const QByteArray &zip, const QByteArray &digest, const QByteArray &assinatura, int diasAtras = 1) {
    FakeAnswer a;
    a.body = zip;
    a.headers.append(qMakePair(QByteArray("Last-Modified"),
                               QLocale::c()
                                   .toString(QDateTime::currentDateTimeUtc().addDays(-diasAtras),
                                             QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
                                   .toLatin1()));
    servidor.answer("GET", QStringLiteral("/atualiza.zip"), a);
    FakeAnswer d;
    d.body = digest;
    servidor.answer("GET", QStringLiteral("/atualiza.zip.sha256"), d);
    FakeAnswer s;
    s.body = assinatura;
    servidor.answer("GET", QStringLiteral("/atualiza.zip.sig"), s);
  }
  int downloads() const {
    int n = 0;
    for (const fakes::RecordedRequest &r : servidor.requests())
      n += r.method == "GET";
    return n;
  }

  FakeHttpServer servidor{[] {
    FakeHttpServer::Options o;
    o.tls = true;
    return o;
  }()};
  ChaveEditora editora;
  QByteArray valido;
};

} // namespace

TEST_F(AtualizaTest, AVerifiedUpdateTellsToRestartAndStoresItsTimeAFailedOneSaysItWasNotApplied) {
  EXPECT_TRUE(dataVersao().isEmpty());
  // A digest that does not match: an error, nothing replaced, no date stored.
  publicar(valido, resumoPublicado(QByteArray(valido).append('x')), editora.assinar(valido));
  {
    TFrmAtualiza frm;
    EXPECT_EQ(frm.UrlUpdate, servidor.url(QStringLiteral("/atualiza.zip")));
    msgs->expectError(QStringLiteral("Atualização não aplicada: o resumo (SHA-256)"));
    frm.btnAtualizarClick();
    EXPECT_NE(frm.windowTitle(), QStringLiteral("Finalizado ..."));
    EXPECT_FALSE(frm.FAtualizaUpdate);
    EXPECT_TRUE(frm.fnDate.isEmpty());
  }
  EXPECT_EQ(readFile(QStringLiteral("tarvendo")), QByteArray("programa antigo"));
  EXPECT_TRUE(dataVersao().isEmpty());

  publicar(valido, resumoPublicado(valido), editora.assinar(valido));
  TFrmAtualiza frm;
  msgs->expectInformation(QStringLiteral("Download Finalizado, reinicie o sistema!"));
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
  frm.btnAtualizarClick();
  EXPECT_EQ(msgs->pending(), 0);
  EXPECT_EQ(frm.windowTitle(), QStringLiteral("Finalizado ..."));
  ui::testing::shotPoint(&frm, QStringLiteral("FrmAtualiza"));
  EXPECT_EQ(readFile(QStringLiteral("tarvendo")), QByteArray("programa novo"));
  EXPECT_EQ(readFile(QStringLiteral("tarvendo(a)")), QByteArray("programa antigo"));
  const QDateTime gravada = LerDataVersao(dataVersao());
  EXPECT_TRUE(gravada >= antes && gravada <= QDateTime::currentDateTime()) << qPrintable(dataVersao());

  // Now up to date: the archive published yesterday is not offered again.
  const int baixados = downloads();
  msgs->expectInformation(QStringLiteral("Versão já está atualizada!"));
  frm.btnAtualizarClick();
  EXPECT_EQ(downloads(), baixados);
  EXPECT_EQ(msgs->pending(), 0);
}

TEST_F(AtualizaTest, WhatTheServerSaysDecidesWhetherAnUpdateIsOffered) {
  struct Caso {
    const char *nome;
    const char *dtVersao;
    const char *caminho; // what the address points at
    int diasAtras;
    bool oferece;
    const char *mensagem;
  };
  const Caso casos[] = {
      {"nunca atualizado, publicado ontem", "", "/atualiza.zip", 1, true, nullptr},
      {"nunca atualizado, publicado há 1001 dias", "", "/atualiza.zip", 1001, false, "Versão já está atualizada!"},
      {"atualizado depois da publicação", "01/01/2099 00:00:00", "/atualiza.zip", 1, false, "Versão já está atualizada!"},
      {"atualizado antes da publicação", "01/01/2020 10:00:00", "/atualiza.zip", 1, true, nullptr},
      {"servidor responde 404", "", "/nao-existe.zip", 1, false, nullptr},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    publicar(valido, resumoPublicado(valido), editora.assinar(valido), c.diasAtras);
    definirDataVersao(QString::fromUtf8(c.dtVersao));
    definirEndereco(servidor.url(QString::fromUtf8(c.caminho)));
    TFrmAtualiza frm;
    if (c.mensagem) msgs->expectInformation(QString::fromUtf8(c.mensagem));
    EXPECT_EQ(frm.PodeAtualizar(), c.oferece);
    EXPECT_EQ(msgs->pending(), 0);
  }
  EXPECT_EQ(downloads(), 0); // asking never downloads
  // An address that is not HTTPS is never asked.
  definirEndereco(QStringLiteral("http://127.0.0.1:%1/atualiza.zip").arg(servidor.port()));
  TFrmAtualiza frm;
  EXPECT_THROW(frm.PodeAtualizar(), std::exception);
}
