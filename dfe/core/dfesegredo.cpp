#include "dfe/core/dfesegredo.h"

#include "dfe/core/vorudfeexception.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace dfe {

namespace {

constexpr int kSal = 16;
constexpr int kNonce = 12;
constexpr int kTag = 16;
constexpr int kChave = 32;
constexpr int kIteracoes = 20000;
const char kMarca[] = "$gcm1$";

using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

[[noreturn]] void falha(const char *texto) { throw EVORuDFeException(QString::fromUtf8(texto)); }

QByteArray aleatorio(int n) {
  QByteArray b(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char *>(b.data()), n) != 1)
    falha("Gerador de números aleatórios indisponível");
  return b;
}

QByteArray derivar(const QByteArray &chave, const QByteArray &sal) {
  QByteArray k(kChave, '\0');
  if (PKCS5_PBKDF2_HMAC(chave.constData(), static_cast<int>(chave.size()),
                        reinterpret_cast<const unsigned char *>(sal.constData()), static_cast<int>(sal.size()),
                        kIteracoes, EVP_sha256(), kChave, reinterpret_cast<unsigned char *>(k.data())) != 1)
    falha("Falha ao derivar a chave de cifragem");
  return k;
}

// nonce || ciphertext || tag
QByteArray cifrar(const QByteArray &chave, const QByteArray &texto) {
  const QByteArray nonce = aleatorio(kNonce);
  CtxPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  QByteArray saida(texto.size() + 16, '\0');
  int n = 0, fim = 0;
  auto *out = reinterpret_cast<unsigned char *>(saida.data());
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                         reinterpret_cast<const unsigned char *>(chave.constData()),
                         reinterpret_cast<const unsigned char *>(nonce.constData())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out, &n, reinterpret_cast<const unsigned char *>(texto.constData()),
                        static_cast<int>(texto.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out + n, &fim) != 1)
    falha("Falha ao cifrar a senha");
  saida.resize(n + fim);
  QByteArray tag(kTag, '\0');
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag.data()) != 1) falha("Falha ao cifrar a senha");
  return QByteArray(nonce + saida + tag);
}

// False when the key is wrong or the bytes were altered; the caller says which secret.
bool decifrar(const QByteArray &chave, const QByteArray &pacote, QByteArray &texto) {
  if (pacote.size() < kNonce + kTag) return false;
  const QByteArray nonce = pacote.left(kNonce);
  const QByteArray corpo = pacote.mid(kNonce, pacote.size() - kNonce - kTag);
  QByteArray tag = pacote.right(kTag);
  CtxPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  QByteArray saida(corpo.size() + 16, '\0');
  int n = 0, fim = 0;
  auto *out = reinterpret_cast<unsigned char *>(saida.data());
  if (!ctx ||
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                         reinterpret_cast<const unsigned char *>(chave.constData()),
                         reinterpret_cast<const unsigned char *>(nonce.constData())) != 1 ||
      EVP_DecryptUpdate(ctx.get(), out, &n, reinterpret_cast<const unsigned char *>(corpo.constData()),
                        static_cast<int>(corpo.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), out + n, &fim) != 1)
    return false;
  saida.resize(n + fim);
  texto = saida;
  return true;
}

const QByteArray &chaveDoProcesso() {
  static const QByteArray chave = aleatorio(kChave);
  return chave;
}

} // namespace

QByteArray EmbaralharBytes(const QByteArray &ADados, const QByteArray &AChave) {
  if (AChave.isEmpty()) return ADados;
  QByteArray out = ADados;
  for (qsizetype i = 0; i < out.size(); ++i) {
    const char k = AChave[i % AChave.size()];
    if (out[i] != k) out[i] = static_cast<char>(out[i] ^ k);
  }
  return out;
}

QString SelarSegredo(const QByteArray &ASegredo, const QByteArray &AChave) {
  const QByteArray sal = aleatorio(kSal);
  return QString::fromLatin1(kMarca) +
         QString::fromLatin1(QByteArray(sal + cifrar(derivar(AChave, sal), ASegredo)).toBase64());
}

bool EhSegredoSelado(const QString &AValor) { return AValor.startsWith(QLatin1String(kMarca)); }

QByteArray AbrirSegredo(const QString &AValor, const QByteArray &AChave) {
  const QByteArray pacote = QByteArray::fromBase64(AValor.mid(int(sizeof kMarca) - 1).toLatin1());
  QByteArray texto;
  if (!EhSegredoSelado(AValor) || pacote.size() < kSal ||
      !decifrar(derivar(AChave, pacote.left(kSal)), pacote.mid(kSal), texto))
    falha("Não foi possível decifrar a senha gravada: chave incorreta ou valor alterado");
  return texto;
}

void TSegredoMemoria::Definir(const QByteArray &ASegredo) {
  selado_ = ASegredo.isEmpty() ? QByteArray() : cifrar(chaveDoProcesso(), ASegredo);
}

QByteArray TSegredoMemoria::Ler() const {
  if (selado_.isEmpty()) return QByteArray();
  QByteArray texto;
  if (!decifrar(chaveDoProcesso(), selado_, texto)) falha("Senha em memória corrompida");
  return texto;
}

} // namespace dfe
