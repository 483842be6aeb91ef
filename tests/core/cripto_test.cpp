#include "core/cripto.h"
#include "platform/rtl/exception.h"

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

// Restores the program's key after each test.
class CryptTest : public ::testing::Test {
protected:
  void TearDown() override { SetCryptChave(CryptChavePadrao()); }
  static TCryptChave chaveDeTeste() {
    return {QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv"), 0x10};
  }
};

TEST_F(CryptTest, EnciphersByTheKeyedSteps) {
  SetCryptChave(chaveDeTeste());
  // Worked by hand and by an independent script: the start value first, then one pair per
  // character; past 48 characters the key starts again from its first character.
  const struct {
    QString claro;
    QString cifrado;
  } casos[] = {
      {QStringLiteral("A"), QStringLiteral("1010")},
      {QStringLiteral("AB"), QStringLiteral("101010")},
      {QStringLiteral("Senha secreta com mais de quarenta e oito letras: ção!"),
       QStringLiteral("1022C5779BB99F54F11CC46199B799B373B183A351EF35023EFA41D32BEF060E1AE9232AE56DB077859BCB49"
                      "DC22E037DC56345F073312")},
  };
  for (const auto &c : casos) {
    EXPECT_EQ(Crypt(QStringLiteral("C"), c.claro), c.cifrado) << c.claro.toStdString();
    EXPECT_EQ(Crypt(QStringLiteral("D"), c.cifrado), c.claro) << c.claro.toStdString();
    EXPECT_EQ(Crypt(QStringLiteral("D"), c.cifrado.toLower()), c.claro) << "lower-case pairs read the same";
  }
}

TEST_F(CryptTest, RoundTripOfEveryCodeFrom1To255WithTheDefaultKey) {
  QString todos;
  for (int c = 1; c <= 255; ++c)
    todos += QChar(c);
  const QString cifrado = Crypt(QStringLiteral("C"), todos);
  EXPECT_EQ(cifrado.size(), 2 + 2 * todos.size());
  EXPECT_EQ(cifrado, cifrado.toUpper());
  EXPECT_EQ(Crypt(QStringLiteral("D"), cifrado), todos);
  EXPECT_EQ(Crypt(QStringLiteral("C"), todos), cifrado) << "no random element";
  for (const QString &t : {QStringLiteral("çãõ é ÿ"), QString(100, u'Z')})
    EXPECT_EQ(Crypt(QStringLiteral("D"), Crypt(QStringLiteral("C"), t)), t);
  EXPECT_NE(Crypt(QStringLiteral("C"), QStringLiteral("AB")), Crypt(QStringLiteral("C"), QStringLiteral("BA")));
  const QString senha = QStringLiteral("SENHA123");
  EXPECT_NE(Crypt(QStringLiteral("C"), senha), senha);
  EXPECT_EQ(Crypt(QStringLiteral("D"), Crypt(QStringLiteral("C"), senha)), senha);
}

TEST_F(CryptTest, EmptyTextsAndOtherActionsAnswerEmpty) {
  const struct {
    const char *acao;
    QString src;
  } casos[] = {{"C", QString()},
               {"D", QString()},
               {"c", QStringLiteral("ABC")},
               {"d", QStringLiteral("1010")},
               {"X", QStringLiteral("ABC")},
               {"", QStringLiteral("ABC")},
               {"CC", QStringLiteral("ABC")}};
  for (const auto &c : casos)
    EXPECT_EQ(Crypt(QString::fromLatin1(c.acao), c.src), QString()) << c.acao;
}

TEST_F(CryptTest, DecipheringTextThatIsNotHexPairsRaisesAConversionError) {
  for (const char *src : {"ZZ10", "10Z1", "1010G0", "101", "-1", " 110"})
    EXPECT_THROW(Crypt(QStringLiteral("D"), QString::fromLatin1(src)), EConvertError) << src;
}

TEST_F(CryptTest, TheKeyIsASettingOf48AsciiCharacters) {
  const QString senha = QStringLiteral("MINHASENHA");
  const QString comPadrao = Crypt(QStringLiteral("C"), senha);
  SetCryptChave(chaveDeTeste());
  EXPECT_NE(Crypt(QStringLiteral("C"), senha), comPadrao);
  EXPECT_TRUE(Crypt(QStringLiteral("C"), senha).startsWith(QStringLiteral("10")));
  EXPECT_THROW(SetCryptChave({QByteArray(47, 'A'), 1}), Exception);
  EXPECT_THROW(SetCryptChave({QByteArray(49, 'A'), 1}), Exception);
  EXPECT_THROW(SetCryptChave({QByteArray(47, 'A') + "\xC3", 1}), Exception);
  EXPECT_EQ(CryptChave().chave, chaveDeTeste().chave) << "a refused key leaves the one in use";
}

} // namespace
