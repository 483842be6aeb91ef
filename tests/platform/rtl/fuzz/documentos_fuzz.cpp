// Fuzz target of the document checks (CNPJ, CPF, state registration, CEP,
// GTIN). A value they accept, mask punctuation aside, is made only of ASCII
// digits, the ASCII letters an alphanumeric CNPJ may carry, or the word "ISENTO".
#include "platform/rtl/validador.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool ascii(const QString &s, bool letters) {
  for (QChar c : s) {
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool letter =
        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    if (!digit && !(letters && letter)) return false;
  }
  return true;
}

// The characters that count, as typed: mask punctuation left out, no case change.
QString semPontuacao(const QString &text) {
  QString out;
  for (QChar c : text)
    if (!c.isSpace() && !QStringLiteral(".-/,()").contains(c)) out += c;
  return out;
}

} // namespace

int FuzzDocumentos(const std::uint8_t *data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString bare = semPontuacao(text);
  if (validador::cnpjValido(text) && !ascii(bare, true)) std::abort();
  if (validador::cpfValido(text) && !ascii(bare, false)) std::abort();
  if (validador::cepValido(text) && !ascii(bare, false)) std::abort();
  if (validador::gtinValido(text) && !ascii(bare, false)) std::abort();
  for (const char *uf : {"SP", "MG", "BA", "RJ", "PE", "TO"})
    if (validador::ieValida(text, QLatin1String(uf)) &&
        bare.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) != 0 &&
        !ascii(bare.startsWith(QLatin1Char('P'), Qt::CaseInsensitive) ? bare.mid(1) : bare, false))
      std::abort();
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) { return FuzzDocumentos(data, size); }
#endif
