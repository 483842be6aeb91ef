#include "core/cripto.h"
#include "core/segredos.h"
#include "platform/rtl/files.h"
#include "platform/rtl/inifile.h"
#include "support/tempdir.h"

#include "qtprint.h"
#include <QFile>
#include <QFileInfo>
#include <functional>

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

TEST_F(SegredosTest, TheDatabasesFingerprintDecidesWhichKeyFileIsGood) {
  QString banco;       // the fingerprint the database keeps
  QString chegouAntes; // another computer's, registered while this one made its key
  SetRegistroChave({[&] { return banco; },
                    [&](const QString &impressao) {
                      if (banco.isEmpty()) banco = chegouAntes.isEmpty() ? impressao : chegouAntes;
                      return banco;
                    }});
  struct Volta {
    ~Volta() { SetRegistroChave({}); }
  } volta;
  const auto usar = [&](const char *nome) {
    SetArquivoChaveSegredos(path(QString::fromLatin1(nome)));
    return path(QString::fromLatin1(nome));
  };
  const auto mensagem = [](const std::function<void()> &f) {
    try {
      f();
    } catch (const ESegredo &e) {
      return e.message();
    }
    return QString();
  };

  // Before any key nothing is to be checked; the first secret makes and registers one.
  const QString a = usar("a.chave");
  EXPECT_EQ(VerificaChaveSegredos(), QString());
  const QString armazenado = CifraSegredo(QStringLiteral("segredo"));
  EXPECT_EQ(banco, ImpressaoChave(QByteArray::fromHex(readFileBytes(a).trimmed())));
  EXPECT_EQ(banco.size(), 64);
  EXPECT_EQ(VerificaChaveSegredos(), QString());

  // Missing: the message names the file and the fix, and no key is made.
  const QString b = usar("b.chave");
  for (const QString &m : {VerificaChaveSegredos(), mensagem([] { CifraSegredo(QStringLiteral("x")); }),
                           mensagem([&] { DecifraSegredo(armazenado); })}) {
    EXPECT_TRUE(m.contains(b)) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("não existe neste computador"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("ARQUIVO_CHAVE"))) << m.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(b));

  // Different: refused by its fingerprint before any secret is touched.
  writeFile(QStringLiteral("c.chave"), QByteArray(64, '7') + '\n');
  const QString c = usar("c.chave");
  EXPECT_TRUE(VerificaChaveSegredos().contains(QStringLiteral("não é a chave que o banco de dados usa")));
  EXPECT_TRUE(mensagem([] { CifraSegredo(QStringLiteral("x")); }).contains(c));

  // The copied file works.
  ASSERT_TRUE(QFile::copy(a, b));
  usar("b.chave");
  EXPECT_EQ(DecifraSegredo(armazenado), QStringLiteral("segredo"));

  // A database with secrets from before it kept fingerprints adopts the key that reads them.
  banco.clear();
  usar("a.chave");
  EXPECT_EQ(DecifraSegredo(armazenado), QStringLiteral("segredo"));
  EXPECT_EQ(banco, ImpressaoChave(QByteArray::fromHex(readFileBytes(a).trimmed())));

  // Two computers making a key at once: the one that registered second keeps no key file.
  banco.clear();
  chegouAntes = QString(64, u'f');
  const QString d = usar("d.chave");
  EXPECT_TRUE(mensagem([] { CifraSegredo(QStringLiteral("x")); }).contains(d));
  EXPECT_FALSE(QFileInfo::exists(d));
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
