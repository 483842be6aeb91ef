// Outside programs, web links, the support contact and the canned answers.
#include "corefixture.h"

#include "core/dados.h"
#include "core/programas.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exception.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

class ProgramasTest : public SpineTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override { return migratedTemplate(); }
  void SetUp() override {
    SpineTest::SetUp();
    writeBancoIni();
  }
  void sql(const QString &s) {
    db::Query q(conn());
    q.ExecSQL(s);
    conn().Commit();
  }
};

TEST_F(ProgramasTest, CannedAnswerMatchesTheWholeQuestionInAnyCase) {
  sql("INSERT INTO DUZADA_GPT (CODIGO, REFERENCIA, RESPOSTA) VALUES (1, 'COMO EMITIR NOTA FISCAL', 'Use F5.')");
  sql("INSERT INTO DUZADA_GPT (CODIGO, REFERENCIA, RESPOSTA) VALUES (2, 'CADASTRO DE CLIENTE 100%', 'Tela Pessoas.')");
  abrirDados();
  const QString nenhuma = QStringLiteral("Ainda Não Tenho a resposta, mais estou trabalhando nisso.");
  const struct {
    const char *pergunta;
    QString resposta;
  } casos[] = {{"emitir nota", QStringLiteral("Use F5.")},
               {"como emitir nota fiscal agora mesmo", nenhuma},
               {"cliente 100%", QStringLiteral("Tela Pessoas.")},
               {"cliente 1_0", nenhuma},
               {"'; DELETE FROM DUZADA_GPT; --", nenhuma}};
  for (const auto &c : casos) EXPECT_EQ(Dados->GptDuzada(QString::fromLatin1(c.pergunta)), c.resposta) << c.pergunta;
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DUZADA_GPT")), "2");
}

TEST_F(ProgramasTest, ContactMessageJoinsTheSupportSettings) {
  abrirDados();
  for (const char *fone2 : {"", "3333-4444"}) {
    sql(QStringLiteral("UPDATE CONFIG SET SITE = 'www.x.com', EMAIL_SUPORTE = 's@x.com', FONE1 = '1111-2222', "
                       "FONE2 = '%1'")
            .arg(QLatin1String(fone2)));
    Dados->qryParametro->Close();
    msgs->expectInformation(QStringLiteral("Falhou\r\nFale Conosco:\r\nSite:www.x.com\r\nEmail:s@x.com\r\nFone:1111-2222") +
                            QLatin1String(fone2));
    Dados->ChamaContato(QStringLiteral("Falhou"));
    ASSERT_FALSE(msgs->shown().isEmpty());
    EXPECT_TRUE(msgs->shown().last().text.endsWith(*fone2 ? QStringLiteral("1111-22223333-4444")
                                                          : QStringLiteral("1111-2222")));
  }
}

TEST_F(ProgramasTest, ProgramsRunToTheirEndAndMissingOnesAreReported) {
  abrirDados();
  EXPECT_EQ(Dados->ExecuteAndWaitEx(QStringLiteral("sh -c \"exit 7\"")), 7u);
  EXPECT_EQ(Dados->ExecuteAndWaitEx(QStringLiteral("true")), 0u);
  EXPECT_THROW(Dados->ExecuteAndWaitEx(QStringLiteral("/nao/existe/programa")), EInOutError);
  Dados->Sispath = dir() + QStringLiteral("/");
  msgs->expectError(QStringLiteral("Falha ao executar o Python."));
  Dados->ExecutarPython();
  EXPECT_EQ(CaminhoLarvesco(QStringLiteral("/opt/t/")), "/opt/t/Larvesco/Larvesco");
}

TEST_F(ProgramasTest, OnlyWebAddressesAreOpenedAndTheOfflineFlagFollowsTheSystem) {
  abrirDados();
  QStringList abertos;
  const auto original = AbrirEnderecoNoNavegador;
  AbrirEnderecoNoNavegador = [&](const QUrl &u) {
    abertos << u.toString();
    return true;
  };
  TDados::EsperaWhatsweb = 0;
  Dados->AbrirWhatsweb({}, {}, QStringLiteral("https://web.whatsapp.com/send?phone=5511999&text=oi"));
  Dados->AbrirWhatsweb({}, {}, QStringLiteral("file:///bin/sh"));
  Dados->AbrirWhatsweb({}, {}, QStringLiteral("/usr/bin/xterm"));
  EXPECT_EQ(abertos, QStringList{QStringLiteral("https://web.whatsapp.com/send?phone=5511999&text=oi")});
  AbrirEnderecoNoNavegador = original;
  TDados::EsperaWhatsweb = 2500;

  TDados::TemConexaoInternet = [] { return false; };
  Dados->Conectado();
  EXPECT_TRUE(Dados->IsGlobalOffline);
  EXPECT_FALSE(Dados->IsConnectedToInternet());
  TDados::TemConexaoInternet = [] { return true; };
  Dados->Conectado();
  EXPECT_FALSE(Dados->IsGlobalOffline);
}

TEST(JanelasTest, TheWindowIsFoundByItsExactCaption) {
  const QString lista = QStringLiteral("0x01a00003  0 caixa WhatsApp - Navegador\n"
                                       "0x01c00007 -1 caixa WhatsApp\n"
                                       "0x01e00001  0 caixa Terminal\n");
  EXPECT_EQ(JanelaComTitulo(lista, QStringLiteral("WhatsApp")), "0x01c00007");
  EXPECT_EQ(JanelaComTitulo(lista, QStringLiteral("Navegador")), "");
  EXPECT_EQ(JanelaComTitulo(QString(), QStringLiteral("WhatsApp")), "");
}

} // namespace
