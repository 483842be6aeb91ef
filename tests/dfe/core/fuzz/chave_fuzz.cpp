// Fuzz target of the access-key functions. A key that validates is 44 ASCII
// digits after at most a prefix of letters (capital letters only in the
// issuer's CNPJ); the other key functions take any text.
#include "dfe/core/vorudfeutil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

int FuzzChaveAcesso(const std::uint8_t *data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  (void)dfe::FormatarChaveAcesso(text);
  (void)dfe::ExtrairUFChaveAcesso(text);
  (void)dfe::ExtrairModeloChaveAcesso(text);
  (void)dfe::ExtrairSerieChaveAcesso(text);
  (void)dfe::ExtrairCNPJChaveAcesso(text);
  (void)dfe::ExtrairCodigoChaveAcesso(text);
  if (!dfe::ValidarChaveAcesso(text)) return 0;
  qsizetype i = 0;
  while (i < text.size() && ((text[i] >= QLatin1Char('A') && text[i] <= QLatin1Char('Z')) ||
                             (text[i] >= QLatin1Char('a') && text[i] <= QLatin1Char('z'))))
    ++i;
  const QString chave = text.mid(i);
  if (chave.size() != 44) std::abort();
  for (qsizetype k = 0; k < 44; ++k) {
    const QChar c = chave[k];
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool letra = k >= 6 && k < 20 && c >= QLatin1Char('A') && c <= QLatin1Char('Z');
    if (!digito && !letra) std::abort();
  }
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) { return FuzzChaveAcesso(data, size); }
#endif
