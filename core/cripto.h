#pragma once
// The program's reversible scrambler of stored texts. Kept so that values
// written in its form can still be read; new secrets go through segredos.h
// and user passwords through senhas.h.
#include <QByteArray>
#include <QString>

// The scrambler's key text (48 ASCII characters) and start value. Every
// computer that shares a database must use the same ones.
struct TCryptChave {
  QByteArray chave;
  quint8 inicio = 0;
};

// The program's default key and start value.
TCryptChave CryptChavePadrao();
// The key in use (the default until a setting replaces it).
const TCryptChave &CryptChave();
// Throws Exception when the key is not 48 ASCII characters.
void SetCryptChave(const TCryptChave &chave);

// Action "C" enciphers, "D" deciphers (exactly, upper case); any other action
// or an empty Src answers an empty text. Deciphering a text that is not pairs
// of hexadecimal digits raises EConvertError.
QString Crypt(const QString &Action, const QString &Src);
