#include "dfe/core/dfesegredo.h"

#include "dfe/core/vorudfeexception.h"
#include "platform/rtl/cifra.h"

#include <openssl/evp.h>

namespace dfe {

namespace {

constexpr int kSal = 16;
constexpr int kIteracoes = 20000;
const char kMarca[] = "$gcm1$";

[[noreturn]] void falha(const char *texto) { throw EVORuDFeException(QString::fromUtf8(texto)); }

QByteArray aleatorio(int n) {
  try {
    return cifra::bytesAleatorios(n);
  } catch (const ECifra &) {
    falha("Gerador de números aleatórios indisponível");
  }
}

QByteArray derivar(const QByteArray &chave, const QByteArray &sal) {
  QByteArray k(cifra::TamanhoChave, '\0');
  if (PKCS5_PBKDF2_HMAC(chave.constData(), static_cast<int>(chave.size()),
                        reinterpret_cast<const unsigned char *>(sal.constData()), static_cast<int>(sal.size()),
                        kIteracoes, EVP_sha256(), cifra::TamanhoChave,
                        reinterpret_cast<unsigned char *>(k.data())) != 1)
    falha("Falha ao derivar a chave de cifragem");
  return k;
}

QByteArray cifrar(const QByteArray &chave, const QByteArray &texto) {
  try {
    return cifra::selar(chave, texto);
  } catch (const ECifra &) {
    falha("Falha ao cifrar a senha");
  }
}

const QByteArray &chaveDoProcesso() {
  static const QByteArray chave = aleatorio(cifra::TamanhoChave);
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
  std::optional<QByteArray> texto;
  if (EhSegredoSelado(AValor) && pacote.size() >= kSal)
    texto = cifra::abrir(derivar(AChave, pacote.left(kSal)), pacote.mid(kSal));
  if (!texto) falha("Não foi possível decifrar a senha gravada: chave incorreta ou valor alterado");
  return *texto;
}

void TSegredoMemoria::Definir(const QByteArray &ASegredo) {
  selado_ = ASegredo.isEmpty() ? QByteArray() : cifrar(chaveDoProcesso(), ASegredo);
}

QByteArray TSegredoMemoria::Ler() const {
  if (selado_.isEmpty()) return QByteArray();
  const std::optional<QByteArray> texto = cifra::abrir(chaveDoProcesso(), selado_);
  if (!texto) falha("Senha em memória corrompida");
  return *texto;
}

} // namespace dfe
