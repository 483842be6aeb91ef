#include "core/apitelegrammensagem.h"
#include "core/segredos.h"
#include "fakes/faketelegrambot.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"
#include "support/tempdir.h"

#include "qtprint.h"
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kToken = QStringLiteral("123456:AbC-dEf_ghi");

class TelegramTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    pastaAntes_ = programFolder();
    setProgramFolder(dir() + QLatin1Char('/'));
    SetArquivoChaveSegredos(path(QStringLiteral("tarvendo.chave")));
  }
  void TearDown() override {
    SetArquivoChaveSegredos(QString());
    setProgramFolder(pastaAntes_);
    TempDirTest::TearDown();
  }
  static TRelatoTelegram relato(const QString &mensagem) {
    TRelatoTelegram r;
    r.origem = QStringLiteral("TfrmConsNFe.btnCancelar");
    r.mensagem = mensagem;
    r.sistema = QStringLiteral("Tarvendo");
    r.empresa = QStringLiteral("Padaria São João & Filhos");
    r.cnpj = QStringLiteral("12.345.678/0001-95");
    r.usuario = QStringLiteral("joão");
    r.terminal = QStringLiteral("CAIXA01");
    r.momento = QStringLiteral("17/12/2026 10:11:12");
    return r;
  }
  QString pastaAntes_;
};

TEST(SemAcentos, ReplacesOnlyThePortugueseLettersAndKeepsTheLength) {
  const struct {
    QString entrada, saida;
  } casos[] = {
      {QStringLiteral("Ação"), QStringLiteral("Acao")},
      {QStringLiteral("è"), QStringLiteral("è")},
      {QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ"), QStringLiteral("aaeouaoaeioucunyAAEOUAOAEIOUCUNY")},
      {QStringLiteral("îÈ ok 123 &#"), QStringLiteral("îÈ ok 123 &#")},
      {QString(), QString()},
  };
  for (const auto &c : casos) {
    EXPECT_EQ(SemAcentos(c.entrada), c.saida) << c.entrada.toStdString();
    EXPECT_EQ(SemAcentos(c.entrada).size(), c.entrada.size());
  }
}

TEST_F(TelegramTest, TheReportLineArrivesInOrderOnOneLineWithAmpersandAndHashIntact) {
  fakes::FakeTelegramBot bot(kToken);
  TConfiguracaoTelegram config{bot.baseUrl(), kToken, QStringLiteral("-100123")};
  const TRelatoTelegram r = relato(QStringLiteral("Rejeição 539: duplicidade & chave #2\r\nsegunda linha 100%+1"));
  EXPECT_EQ(TextoRelatoTelegram(r),
            QStringLiteral("17/12/2026 10:11:12 - Brenvik Tarvendo - Empresa/CNPJ: Padaria São João & Filhos/"
                           "12.345.678/0001-95 - Usuario: joão - Terminal: CAIXA01 - Origem: TfrmConsNFe.btnCancelar"
                           " - Rejeição 539: duplicidade & chave #2\r\nsegunda linha 100%+1"));
  EXPECT_FALSE(EnderecoRelatoTelegram(config, r).contains(QLatin1Char('#')));

  ASSERT_TRUE(EnviaRelatoTelegram(config, r, 5000));
  const auto msgs = bot.messages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_EQ(msgs[0].chatId, QStringLiteral("-100123"));
  EXPECT_EQ(msgs[0].text,
            QStringLiteral("17/12/2026 10:11:12 - Brenvik Tarvendo - Empresa/CNPJ: Padaria Sao Joao & Filhos/"
                           "12.345.678/0001-95 - Usuario: joao - Terminal: CAIXA01 - Origem: TfrmConsNFe.btnCancelar"
                           " - Rejeicao 539: duplicidade & chave #2 segunda linha 100%+1"));
  // The answer file lives only while the request runs.
  EXPECT_FALSE(QFileInfo::exists(programFolder() + QStringLiteral("logtelegram.json")));
}

TEST_F(TelegramTest, FailuresAreSwallowedAndTheAnswerFileIsRemoved) {
  fakes::FakeTelegramBot bot(kToken);
  writeFile(QStringLiteral("logtelegram.json"), "old");
  // A refused token, an empty token and an unreachable server: false, never a throw.
  EXPECT_FALSE(EnviaRelatoTelegram({bot.baseUrl(), QStringLiteral("999:outro"), QStringLiteral("1")}, relato("x"), 5000));
  EXPECT_FALSE(EnviaRelatoTelegram({bot.baseUrl(), QString(), QStringLiteral("1")}, relato("x"), 5000));
  EXPECT_FALSE(EnviaRelatoTelegram({QStringLiteral("http://127.0.0.1:1/bot"), kToken, QStringLiteral("1")}, relato("x"), 2000));
  EXPECT_FALSE(EnviaRelatoTelegram({QStringLiteral("nada://"), kToken, QStringLiteral("1")}, relato("x"), 2000));
  EXPECT_TRUE(bot.messages().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(programFolder() + QStringLiteral("logtelegram.json")));
}

TEST_F(TelegramTest, TheCallReturnsAtOnceAndSendsWithTheStoredTokenAndDefaultNames) {
  fakes::FakeTelegramBot bot(kToken);
  {
    IniFile ini(programFolder() + QStringLiteral("Banco.ini"));
    GravarConfiguracaoTelegram(ini, {bot.baseUrl(), kToken, QStringLiteral("42")});
  }
  // The token is stored enciphered, never as typed.
  const QByteArray ini = readFile(QStringLiteral("Banco.ini"));
  EXPECT_FALSE(ini.contains(kToken.toUtf8()));
  EXPECT_TRUE(ini.contains("AESGCM1:"));

  // The bot holds its answer for 3 s; the caller must not wait for it (the
  // bound leaves room for a loaded machine).
  bot.setAnswerDelay(3000);
  QElapsedTimer t;
  t.start();
  LogTelegramBot(QStringLiteral("TfrmConsNFe.btnInutilizar"), QStringLiteral("Falha"), QStringLiteral("Tarvendo"));
  EXPECT_LT(t.elapsed(), 1500);
  ASSERT_TRUE(bot.waitForMessages(1));
  const auto msgs = bot.messages();
  ASSERT_EQ(msgs.size(), 1);
  EXPECT_EQ(msgs[0].chatId, QStringLiteral("42"));
  EXPECT_TRUE(msgs[0].text.contains(
      QStringLiteral(" - Usuario: Nao Logado - Terminal: Terminal nao encontrado - Origem: TfrmConsNFe.btnInutilizar - Falha")))
      << msgs[0].text.toStdString();
  EXPECT_TRUE(msgs[0].text.contains(QStringLiteral(" - Brenvik Tarvendo - Empresa/CNPJ: /")));

  // Absent network: still returns at once.
  t.restart();
  LogTelegramBot({QStringLiteral("http://127.0.0.1:1/bot"), kToken, QStringLiteral("1")}, relato("x"));
  EXPECT_LT(t.elapsed(), 1500);
}

} // namespace
