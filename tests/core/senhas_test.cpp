#include "core/cripto.h"
#include "core/senhas.h"

#include "qtprint.h"
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Few iterations keep the table fast; the stored text carries its own count.
constexpr int Rapido = 1000;

TEST(Senhas, HashIsSaltedAndSaysHowItWasMade) {
  const QString h1 = GeraHashSenha(QStringLiteral("SENHA"), Rapido);
  const QString h2 = GeraHashSenha(QStringLiteral("SENHA"), Rapido);
  EXPECT_NE(h1, h2) << "a fresh salt each time";
  const QStringList partes = h1.split(u'$');
  ASSERT_EQ(partes.size(), 4);
  EXPECT_EQ(partes[0], QStringLiteral("PBKDF2-SHA256"));
  EXPECT_EQ(partes[1], QStringLiteral("1000"));
  EXPECT_EQ(QByteArray::fromBase64(partes[2].toLatin1()).size(), 16);
  EXPECT_EQ(QByteArray::fromBase64(partes[3].toLatin1()).size(), 32);
  EXPECT_FALSE(h1.contains(QStringLiteral("SENHA")));
  EXPECT_TRUE(EhHashSenha(h1));
}

TEST(Senhas, ChecksTypedPasswordsAgainstHashesAndOldScrambledValues) {
  const QString hash = GeraHashSenha(QStringLiteral("Ação123"), Rapido);
  const QString antigo = Crypt(QStringLiteral("C"), QStringLiteral("Ação123"));
  const struct {
    QString digitada;
    QString armazenada;
    bool confere;
  } casos[] = {
      {QStringLiteral("Ação123"), hash, true},
      {QStringLiteral("ação123"), hash, false},
      {QStringLiteral("Ação12"), hash, false},
      {QString(), hash, false},
      {QStringLiteral("Ação123"), antigo, true},
      {QStringLiteral("Ação124"), antigo, false},
      {QString(), QString(), false},
      {QStringLiteral("x"), QString(), false},
  };
  for (const auto &c : casos)
    EXPECT_EQ(ConfereSenha(c.digitada, c.armazenada), c.confere)
        << c.digitada.toStdString() << " / " << c.armazenada.toStdString();
}

TEST(Senhas, AlteredHashesDoNotMatch) {
  const QString hash = GeraHashSenha(QStringLiteral("SENHA"), Rapido);
  QStringList partes = hash.split(u'$');
  QByteArray resumo = QByteArray::fromBase64(partes[3].toLatin1());
  resumo[0] = static_cast<char>(resumo[0] ^ 1);
  QStringList outroResumo = partes;
  outroResumo[3] = QString::fromLatin1(resumo.toBase64());
  QStringList outrasIteracoes = partes;
  outrasIteracoes[1] = QStringLiteral("1001");
  for (const QStringList &p : {outroResumo, outrasIteracoes})
    EXPECT_FALSE(ConfereSenha(QStringLiteral("SENHA"), p.join(u'$')));
  // Broken stored texts are not hashes of ours (and never match as such).
  for (const QString &s :
       QStringList{QStringLiteral("PBKDF2-SHA256$0$AAAA$AAAA"), QStringLiteral("PBKDF2-SHA256$x$a$b"),
                   QStringLiteral("PBKDF2-SHA256$1000$%%%$") + partes[3],
                   QStringLiteral("SHA1$1000$") + partes[2] + u'$' + partes[3]}) {
    EXPECT_FALSE(EhHashSenha(s)) << s.toStdString();
    EXPECT_FALSE(ConfereSenha(QStringLiteral("SENHA"), s)) << s.toStdString();
  }
}

TEST(Senhas, TellsWhichStoredValuesNeedANewHash) {
  const struct {
    QString armazenada;
    bool atualizar;
  } casos[] = {
      {Crypt(QStringLiteral("C"), QStringLiteral("SENHA")), true},
      {QStringLiteral("SENHA"), true},
      {GeraHashSenha(QStringLiteral("SENHA"), Rapido), true},
      {GeraHashSenha(QStringLiteral("SENHA"), IteracoesSenhaPadrao), false},
  };
  for (const auto &c : casos)
    EXPECT_EQ(SenhaPrecisaAtualizar(c.armazenada), c.atualizar) << c.armazenada.toStdString();
  EXPECT_FALSE(SenhaPrecisaAtualizar(GeraHashSenha(QStringLiteral("SENHA"), Rapido), Rapido));
}

} // namespace
