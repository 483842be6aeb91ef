#include "cifra.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace cifra {

namespace {

struct CtxFree {
  void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

unsigned char *bytes(QByteArray &b) { return reinterpret_cast<unsigned char *>(b.data()); }
const unsigned char *bytes(const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); }

// OpenSSL reads exactly TamanhoChave bytes from the key pointer.
void conferirChave(const QByteArray &chave) {
  if (chave.size() != TamanhoChave)
    throw ECifra(QStringLiteral("Chave de cifragem de tamanho inválido (%1 bytes).").arg(chave.size()));
}

} // namespace

QByteArray bytesAleatorios(int n) {
  QByteArray b(n, '\0');
  if (n > 0 && RAND_bytes(bytes(b), n) != 1) throw ECifra(QStringLiteral("Não foi possível gerar números aleatórios."));
  return b;
}

QByteArray selar(const QByteArray &chave, const QByteArray &texto) {
  conferirChave(chave);
  QByteArray saida = bytesAleatorios(TamanhoNonce);
  saida.resize(TamanhoNonce + texto.size() + TamanhoTag);
  unsigned char *corpo = bytes(saida) + TamanhoNonce;
  Ctx ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  int fim = 0;
  const bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(chave), bytes(saida)) == 1 &&
                  EVP_EncryptUpdate(ctx.get(), corpo, &n, bytes(texto), static_cast<int>(texto.size())) == 1 &&
                  EVP_EncryptFinal_ex(ctx.get(), corpo + n, &fim) == 1 && n + fim == texto.size() &&
                  EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TamanhoTag, corpo + texto.size()) == 1;
  if (!ok) throw ECifra(QStringLiteral("Não foi possível cifrar o valor."));
  return saida;
}

std::optional<QByteArray> abrir(const QByteArray &chave, const QByteArray &selado) {
  conferirChave(chave);
  if (selado.size() < TamanhoNonce + TamanhoTag) return std::nullopt;
  const int tamanho = static_cast<int>(selado.size()) - TamanhoNonce - TamanhoTag;
  QByteArray texto(tamanho, '\0');
  QByteArray tag = selado.right(TamanhoTag);
  Ctx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw ECifra(QStringLiteral("Não foi possível decifrar o valor."));
  int n = 0;
  int fim = 0;
  // GCM writes no bytes at the final step, so the buffer needs no spare room.
  const bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(chave), bytes(selado)) == 1 &&
                  EVP_DecryptUpdate(ctx.get(), bytes(texto), &n, bytes(selado) + TamanhoNonce, tamanho) == 1 &&
                  EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TamanhoTag, bytes(tag)) == 1 &&
                  EVP_DecryptFinal_ex(ctx.get(), bytes(texto) + n, &fim) == 1;
  if (!ok) return std::nullopt;
  return texto;
}

} // namespace cifra
