#pragma once
// Secrets of the fiscal-document settings: passwords written to an INI are
// sealed with AES-256-GCM under a key derived from the caller's key text,
// and passwords held in memory are sealed under a key of the process. The
// old byte scrambler is kept only to read values written by older files.
#include <QByteArray>
#include <QString>

namespace dfe {

// Each byte XOR the key byte at the same place (key repeated); a byte equal
// to its key byte stays. Its own inverse.
QByteArray EmbaralharBytes(const QByteArray &ADados, const QByteArray &AChave);

// "$gcm1$" + Base64 of salt, nonce, ciphertext and tag.
QString SelarSegredo(const QByteArray &ASegredo, const QByteArray &AChave);
bool EhSegredoSelado(const QString &AValor);
// Raises EVORuDFeException when the key is wrong or the value was altered.
QByteArray AbrirSegredo(const QString &AValor, const QByteArray &AChave);

// A secret kept sealed in memory, opened only when asked for.
class TSegredoMemoria {
public:
  void Definir(const QByteArray &ASegredo);
  QByteArray Ler() const;
  bool Igual(const QByteArray &ASegredo) const { return Ler() == ASegredo; }

private:
  QByteArray selado_;
};

} // namespace dfe
