#include "dfe/core/dfesegredo.h"
#include "dfe/core/vorudfeexception.h"

#include "qstringprint.h"

#include <gtest/gtest.h>

using namespace dfe;

namespace {

TEST(Segredo, ScramblerIsItsOwnInverseAndKeepsKeyBytes) {
  const QByteArray chave("k3y");
  const QByteArray senha("s3nh@ k3y!");
  const QByteArray embaralhada = EmbaralharBytes(senha, chave);
  EXPECT_NE(embaralhada, senha);
  EXPECT_EQ(EmbaralharBytes(embaralhada, chave), senha);
  // A byte equal to its key byte stays as it is (no zero bytes appear).
  EXPECT_EQ(EmbaralharBytes(QByteArray("kx"), QByteArray("kk")), QByteArray("k") + char('x' ^ 'k'));
  EXPECT_EQ(EmbaralharBytes(senha, QByteArray()), senha);
}

TEST(Segredo, SealedValuesOpenOnlyWithTheirKey) {
  const QByteArray senha("minha senha secreta");
  const QString selado = SelarSegredo(senha, "chave");
  EXPECT_TRUE(EhSegredoSelado(selado));
  EXPECT_FALSE(selado.contains(QLatin1String("senha")));
  EXPECT_FALSE(selado.contains(QString::fromLatin1(senha.toBase64())));
  EXPECT_NE(SelarSegredo(senha, "chave"), selado); // fresh salt and nonce each time
  EXPECT_EQ(AbrirSegredo(selado, "chave"), senha);
  EXPECT_EQ(AbrirSegredo(SelarSegredo(QByteArray(), "chave"), "chave"), QByteArray());

  EXPECT_THROW(AbrirSegredo(selado, "outra"), EVORuDFeException);
  QString alterado = selado;
  const int meio = int(alterado.size()) / 2;
  alterado[meio] = alterado[meio] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  EXPECT_THROW(AbrirSegredo(alterado, "chave"), EVORuDFeException);
  EXPECT_THROW(AbrirSegredo(QStringLiteral("$gcm1$AAAA"), "chave"), EVORuDFeException);
}

TEST(Segredo, MemoryHoldsOnlyTheSealedForm) {
  TSegredoMemoria s;
  EXPECT_EQ(s.Ler(), QByteArray());
  s.Definir("abc123");
  EXPECT_EQ(s.Ler(), QByteArray("abc123"));
  EXPECT_TRUE(s.Igual("abc123"));
  EXPECT_FALSE(s.Igual("abc124"));
  s.Definir(QByteArray());
  EXPECT_EQ(s.Ler(), QByteArray());
}

} // namespace
