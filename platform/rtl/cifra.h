#pragma once
// Sealing of secrets with AES-256-GCM (OpenSSL), shared by every unit that
// keeps a secret. A sealed value is nonce (12 bytes) + ciphertext + tag
// (16 bytes); the nonce is drawn fresh for each seal, so one key can seal
// many values. Values already stored in this layout must keep opening.
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <optional>

// The cipher machinery failed (no random numbers, key of the wrong size,
// OpenSSL refused a step). A wrong key or an altered value is not a failure:
// cifra::abrir answers no value for them.
class ECifra : public Exception {
public:
  using Exception::Exception;
};

namespace cifra {

constexpr int TamanhoChave = 32;
constexpr int TamanhoNonce = 12;
constexpr int TamanhoTag = 16;

// n bytes from OpenSSL's cryptographic generator.
QByteArray bytesAleatorios(int n);

// nonce + ciphertext + tag of texto under chave (TamanhoChave bytes).
QByteArray selar(const QByteArray &chave, const QByteArray &texto);
// The text sealed in selado; no value when the key is not the one that
// sealed it or any byte was altered, added or cut.
std::optional<QByteArray> abrir(const QByteArray &chave, const QByteArray &selado);

} // namespace cifra
