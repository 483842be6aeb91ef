#include "core/cripto.h"
#include "core/segredos.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"
#include "support/tempdir.h"

#include "qtprint.h"
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class SegredosTest : public TempDirTest {
protected:
  void SetUp() override {
    TempDirTest::SetUp();
    SetArquivoChaveSegredos(path(QStringLiteral("chaves/tarvendo.chave")));
  }
  void TearDown() override {
    SetArquivoChaveSegredos(QString());
    SetCryptChave(CryptChavePadrao());
    TempDirTest::TearDown();
  }
};

TEST_F(SegredosTest, ASecretWrittenIsReadBackAndTheKeyFileIsOwnerOnly) {
  const QString arquivo = ArquivoChaveSegredos();
  ASSERT_FALSE(QFileInfo::exists(arquivo));
  for (const QString &segredo :
       {QStringLiteral("s3nh@ do e-mail"), QStringLiteral("Ação ☕ token"), QStringLiteral("x"), QString(300, u'k')}) {
    const QString armazenado = CifraSegredo(segredo);
    EXPECT_TRUE(EhSegredoCifrado(armazenado));
    EXPECT_TRUE(armazenado.startsWith(QStringLiteral("AESGCM1:")));
    if (segredo.size() >= 8) { // a short text can turn up in base64 by chance
      EXPECT_FALSE(armazenado.contains(segredo));
    }
    EXPECT_EQ(DecifraSegredo(armazenado), segredo);
  }
  ASSERT_TRUE(QFileInfo::exists(arquivo)) << "created on first use";
  EXPECT_EQ(QFile::permissions(arquivo) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
            QFile::Permissions());
  EXPECT_EQ(QByteArray::fromHex(readFileBytes(arquivo).trimmed()).size(), 32);
  EXPECT_NE(CifraSegredo(QStringLiteral("a")), CifraSegredo(QStringLiteral("a"))) << "a fresh nonce each time";
  EXPECT_EQ(CifraSegredo(QString()), QString());
  EXPECT_EQ(DecifraSegredo(QString()), QString());
}

TEST_F(SegredosTest, AnOldScrambledValueIsStillRead) {
  const QString antigo = Crypt(QStringLiteral("C"), QStringLiteral("senha antiga"));
  EXPECT_FALSE(EhSegredoCifrado(antigo));
  EXPECT_EQ(DecifraSegredo(antigo), QStringLiteral("senha antiga"));
  EXPECT_FALSE(QFileInfo::exists(ArquivoChaveSegredos())) << "reading an old value needs no key";
  EXPECT_THROW(DecifraSegredo(QStringLiteral("NOT HEX")), EConvertError);
}

TEST_F(SegredosTest, AlteredValuesAndOtherKeysAreRefused) {
  const QString armazenado = CifraSegredo(QStringLiteral("segredo"));
  QByteArray bruto = QByteArray::fromBase64(armazenado.mid(8).toLatin1());
  const auto alterado = [&](int pos) {
    QByteArray b = bruto;
    b[pos] = static_cast<char>(b[pos] ^ 0x01);
    return QString(QStringLiteral("AESGCM1:") + QString::fromLatin1(b.toBase64()));
  };
  for (int pos : {0, 11, 12, static_cast<int>(bruto.size()) - 1})
    EXPECT_THROW(DecifraSegredo(alterado(pos)), ESegredo) << pos;
  EXPECT_THROW(DecifraSegredo(QStringLiteral("AESGCM1:AAAA")), ESegredo);
  EXPECT_THROW(DecifraSegredo(QStringLiteral("AESGCM1:*not base64*")), ESegredo);

  SetArquivoChaveSegredos(path(QStringLiteral("outra.chave")));
  EXPECT_THROW(DecifraSegredo(armazenado), ESegredo) << "no key file: nothing is created to read";
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("outra.chave"))));
  CifraSegredo(QStringLiteral("cria outra chave"));
  EXPECT_THROW(DecifraSegredo(armazenado), ESegredo) << "another key";

  writeFile(QStringLiteral("ruim.chave"), "0011\n");
  SetArquivoChaveSegredos(path(QStringLiteral("ruim.chave")));
  EXPECT_THROW(CifraSegredo(QStringLiteral("x")), ESegredo);
}

TEST_F(SegredosTest, SettingsComeFromBancoIni) {
  const QString chave = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv");
  const IniFile ini = IniFile::fromText(QStringLiteral("[BD]\nIP=\n[SEGURANCA]\nARQUIVO_CHAVE=%1\nCHAVE_CRYPT=%2\n"
                                                       "INICIO_CRYPT=16\n")
                                            .arg(path(QStringLiteral("k/a.chave")), chave));
  CarregarConfiguracaoSegredos(ini);
  EXPECT_EQ(ArquivoChaveSegredos(), path(QStringLiteral("k/a.chave")));
  EXPECT_EQ(CryptChave().chave, chave.toLatin1());
  EXPECT_EQ(CryptChave().inicio, 16);
  EXPECT_EQ(Crypt(QStringLiteral("C"), QStringLiteral("A")), QStringLiteral("1010"));

  EXPECT_THROW(CarregarConfiguracaoSegredos(IniFile::fromText(QStringLiteral("[SEGURANCA]\nINICIO_CRYPT=256\n"))),
               Exception);
  EXPECT_THROW(CarregarConfiguracaoSegredos(IniFile::fromText(QStringLiteral("[SEGURANCA]\nCHAVE_CRYPT=curta\n"))),
               Exception);

  SetArquivoChaveSegredos(QString());
  SetCryptChave(CryptChavePadrao());
  CarregarConfiguracaoSegredos(IniFile::fromText(QStringLiteral("[BD]\nIP=\n")));
  EXPECT_EQ(ArquivoChaveSegredos(), programFolder() + QStringLiteral("tarvendo.chave"));
  EXPECT_EQ(CryptChave().chave, CryptChavePadrao().chave);
}

} // namespace
