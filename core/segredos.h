#pragma once
// Secrets the program must use again (e-mail, certificate and remote-database
// passwords, tokens) are stored enciphered with AES-256-GCM under a key kept
// outside the database, in a key file. The stored text is
//   AESGCM1:<base64 of nonce (12 bytes) + ciphertext + tag (16 bytes)>
// Any other non-empty text is a value of the old scrambler (Crypt) and is
// still read.
//
// Every computer that shares a database needs the same key file: the first
// one to store a secret creates it (readable by its owner only) and the
// database keeps its fingerprint; copy it to the others, or point their
// setting at a shared copy. A computer whose key file is missing or another
// is told so, and never makes a second key for that database.
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QString>
#include <functional>

class IniFile;

// A secret could not be stored or read (no key, wrong key, altered value).
class ESegredo : public Exception {
public:
  using Exception::Exception;
};

// The key file in use: the setting when made, else "tarvendo.chave" in the
// program folder.
QString ArquivoChaveSegredos();
void SetArquivoChaveSegredos(const QString &arquivo);

// Reads the settings of stored secrets from the program's Banco.ini, section
// SEGURANCA: ARQUIVO_CHAVE (key file), CHAVE_CRYPT and INICIO_CRYPT (key and
// start value of the old scrambler). Missing keys leave the defaults.
void CarregarConfiguracaoSegredos(const IniFile &ini);

// Enciphers a secret for storage; an empty text stays empty. Creates the key
// file on first use. Throws ESegredo when the key cannot be read or made.
QString CifraSegredo(const QString &texto);
// Reads a stored secret in either form; empty stays empty. Throws ESegredo
// when the value was altered or enciphered under another key, and
// EConvertError when an old value is not valid scrambled text.
QString DecifraSegredo(const QString &armazenado);
// The stored text is in our enciphered form (not the old scrambled one).
bool EhSegredoCifrado(const QString &armazenado);

// Where the database keeps the fingerprint of the key its secrets use (set by
// the central data module). Unset, nothing is checked.
struct TRegistroChave {
  // The fingerprint stored; empty when there is none yet (or no place for it).
  std::function<QString()> Ler;
  // Stores the fingerprint when none is stored yet, and answers the one
  // stored afterwards (this one, or that of a computer that came first).
  std::function<QString(const QString &impressao)> Gravar;
};
void SetRegistroChave(TRegistroChave registro);

// The fingerprint of a key (64 hexadecimal digits; the key cannot be found from it).
QString ImpressaoChave(const QByteArray &chave);

// Checks this computer's key file against the key the database uses: empty
// when usable (or when the database has none yet), else the message for the
// person, naming the key file and the fix.
QString VerificaChaveSegredos();
