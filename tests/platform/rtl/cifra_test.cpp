#include "platform/rtl/cifra.h"

#include <QList>
#include <functional>

#include <gtest/gtest.h>

namespace {

QByteArray chaveDeTeste(char preenchimento) { return QByteArray(cifra::TamanhoChave, preenchimento); }

TEST(CifraTest, SealedTextOpensBackUnderTheSameKey) {
  const QByteArray chave = cifra::bytesAleatorios(cifra::TamanhoChave);
  const struct {
    const char *nome;
    QByteArray texto;
  } casos[] = {
      {"empty", QByteArray()},
      {"one byte", QByteArray("a")},
      {"one block", QByteArray("0123456789abcdef")},
      {"binary with zeros", QByteArray("\0\xff\0\x01senha\0", 10)},
      {"utf-8", QStringLiteral("Ação ☕ senha").toUtf8()},
      {"long", QByteArray(1000, 'k')},
  };
  for (const auto &c : casos) {
    const QByteArray selado = cifra::selar(chave, c.texto);
    EXPECT_EQ(selado.size(), cifra::TamanhoNonce + c.texto.size() + cifra::TamanhoTag) << c.nome;
    if (c.texto.size() >= 8) {
      EXPECT_FALSE(selado.contains(c.texto)) << c.nome;
    }
    const std::optional<QByteArray> aberto = cifra::abrir(chave, selado);
    ASSERT_TRUE(aberto.has_value()) << c.nome;
    EXPECT_EQ(*aberto, c.texto) << c.nome;
    EXPECT_NE(cifra::selar(chave, c.texto).left(cifra::TamanhoNonce), selado.left(cifra::TamanhoNonce))
        << c.nome << ": a fresh nonce each time";
  }
}

// Published AES-256-GCM vectors (all-zero key and nonce) pin the stored
// layout nonce + ciphertext + tag, so values written earlier keep opening.
TEST(CifraTest, KnownVectorsOpenInTheStoredLayout) {
  const QByteArray chave = chaveDeTeste('\0');
  const QByteArray nonce(cifra::TamanhoNonce, '\0');
  const struct {
    const char *nome;
    QByteArray cifradoETag;
    QByteArray texto;
  } casos[] = {
      {"empty text", QByteArray::fromHex("530f8afbc74536b9a963b4f1c4cb738b"), QByteArray()},
      {"one zero block",
       QByteArray::fromHex("cea7403d4d606b6e074ec5d3baf39d18"
                           "d0d1c8a799996bf0265b98b5d48ab919"),
       QByteArray(16, '\0')},
  };
  for (const auto &c : casos) {
    const std::optional<QByteArray> aberto = cifra::abrir(chave, nonce + c.cifradoETag);
    ASSERT_TRUE(aberto.has_value()) << c.nome;
    EXPECT_EQ(*aberto, c.texto) << c.nome;
  }
}

TEST(CifraTest, AlteredValuesAndOtherKeysAreRefused) {
  const QByteArray chave = chaveDeTeste('\x5a');
  const QByteArray texto("senha do certificado");
  const QByteArray selado = cifra::selar(chave, texto);
  const qsizetype inicioTag = selado.size() - cifra::TamanhoTag;
  const auto inverter = [](qsizetype pos) {
    return [pos](QByteArray b) {
      b[pos] = static_cast<char>(b[pos] ^ 0x01);
      return b;
    };
  };
  const struct {
    const char *nome;
    std::function<QByteArray(QByteArray)> alterar;
    QByteArray chave;
  } casos[] = {
      {"first nonce byte", inverter(0), chave},
      {"last nonce byte", inverter(cifra::TamanhoNonce - 1), chave},
      {"first ciphertext byte", inverter(cifra::TamanhoNonce), chave},
      {"last ciphertext byte", inverter(inicioTag - 1), chave},
      {"first tag byte", inverter(inicioTag), chave},
      {"last tag byte", inverter(selado.size() - 1), chave},
      {"last byte cut", [](QByteArray b) { return b.chopped(1); }, chave},
      {"byte added", [](QByteArray b) { return b.append('\0'); }, chave},
      {"ciphertext cut out",
       [&](const QByteArray &b) -> QByteArray { return b.left(cifra::TamanhoNonce) + b.mid(inicioTag); }, chave},
      {"shorter than nonce and tag", [](const QByteArray &b) { return b.left(cifra::TamanhoNonce + 3); }, chave},
      {"nothing", [](const QByteArray &) { return QByteArray(); }, chave},
      {"another key", [](QByteArray b) { return b; }, chaveDeTeste('\x5b')},
      {"key off in its last byte", [](QByteArray b) { return b; }, chaveDeTeste('\x5a').chopped(1) + '\x5b'},
  };
  ASSERT_EQ(cifra::abrir(chave, selado), std::optional<QByteArray>(texto)) << "the untouched value opens";
  for (const auto &c : casos)
    EXPECT_FALSE(cifra::abrir(c.chave, c.alterar(selado)).has_value()) << c.nome;

  const QByteArray vazio = cifra::selar(chave, QByteArray());
  ASSERT_EQ(cifra::abrir(chave, vazio), std::optional<QByteArray>(QByteArray()));
  EXPECT_FALSE(cifra::abrir(chave, inverter(cifra::TamanhoNonce)(vazio)).has_value()) << "empty text, altered tag";
  EXPECT_FALSE(cifra::abrir(chaveDeTeste('\x5b'), vazio).has_value()) << "empty text, another key";
}

TEST(CifraTest, KeysOfTheWrongSizeAreAFailure) {
  const QByteArray selado = cifra::selar(chaveDeTeste('k'), QByteArray("x"));
  for (int tamanho : {0, cifra::TamanhoChave - 1, cifra::TamanhoChave + 1}) {
    const QByteArray chave(tamanho, 'k');
    EXPECT_THROW(cifra::selar(chave, QByteArray("x")), ECifra) << tamanho;
    EXPECT_THROW(cifra::abrir(chave, selado), ECifra) << tamanho;
  }
}

TEST(CifraTest, RandomBytesHaveTheSizeAskedAndDiffer) {
  EXPECT_TRUE(cifra::bytesAleatorios(0).isEmpty());
  const QByteArray a = cifra::bytesAleatorios(cifra::TamanhoChave);
  const QByteArray b = cifra::bytesAleatorios(cifra::TamanhoChave);
  EXPECT_EQ(a.size(), cifra::TamanhoChave);
  EXPECT_NE(a, b);
  EXPECT_NE(a, QByteArray(cifra::TamanhoChave, '\0'));
}

} // namespace
