#include "cripto.h"

#include "platform/rtl/exception.h"

namespace {

TCryptChave &chaveAtual() {
  static TCryptChave chave = CryptChavePadrao();
  return chave;
}

int hexPair(const QString &src, int pos) {
  const QString par = src.mid(pos, 2);
  bool ok = false;
  const int valor = par.size() == 2 ? par.toInt(&ok, 16) : 0;
  // toInt accepts a sign or blanks; only two hexadecimal digits are a pair.
  const auto isHex = [](QChar c) { return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'); };
  if (!ok || !isHex(par[0]) || !isHex(par[1]))
    throw EConvertError(QStringLiteral("'%1' não é um valor hexadecimal válido").arg(par));
  return valor;
}

} // namespace

TCryptChave CryptChavePadrao() { return {QByteArrayLiteral("Tarvendo/Sistema Vorpex: chave das senhas salvas"), 0x5A}; }

const TCryptChave &CryptChave() { return chaveAtual(); }

void SetCryptChave(const TCryptChave &chave) {
  bool ascii = chave.chave.size() == 48;
  for (const char c : chave.chave)
    ascii = ascii && c > 0 && static_cast<unsigned char>(c) < 128;
  if (!ascii) throw Exception(QStringLiteral("A chave de cifragem deve ter 48 caracteres ASCII."));
  chaveAtual() = chave;
}

QString Crypt(const QString &Action, const QString &Src) {
  if (Src.isEmpty()) return {};
  const QByteArray &key = CryptChave().chave;
  const int keyLen = key.size();
  if (Action == QLatin1String("C")) {
    int s = CryptChave().inicio;
    QString out = QStringLiteral("%1").arg(s, 2, 16, QLatin1Char('0')).toUpper();
    out.reserve(2 + 2 * Src.size());
    for (int i = 0; i < Src.size(); ++i) {
      s = ((s + Src[i].unicode()) % 255) ^ static_cast<unsigned char>(key[i % keyLen]);
      out += QStringLiteral("%1").arg(s, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
  }
  if (Action == QLatin1String("D")) {
    int a = hexPair(Src, 0);
    QString out;
    out.reserve(Src.size() / 2);
    int i = 0;
    for (int pos = 2; pos < Src.size(); pos += 2, ++i) {
      const int c = hexPair(Src, pos);
      const int d = c ^ static_cast<unsigned char>(key[i % keyLen]);
      out += QChar(static_cast<char16_t>(a < d ? d - a : d - a + 255));
      a = c;
    }
    return out;
  }
  return {};
}
