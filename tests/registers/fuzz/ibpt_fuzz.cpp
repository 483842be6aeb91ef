// Fuzz target of the IBPT file reader. Any text is read or refused; a file
// read has a code and finite rates on every item, and the staged rows are the
// goods rows only (8-character codes).
#include "registers/ibptax.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

int FuzzIBPT(const std::uint8_t *data, std::size_t size) {
  const QString texto = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
  TVORuIBPTax t;
  int erros = 0;
  t.OnErroImportacao = [&erros](const QString &, const QString &) { ++erros; };
  t.Arquivo = texto.split(QLatin1Char('\n'));
  const bool lido = t.AbrirTabela();
  if (lido && erros > 0) std::abort();
  for (const TItemIBPT &i : t.Itens)
    if (i.NCM.isEmpty() || !std::isfinite(i.FederalNacional) || !std::isfinite(i.Municipal)) std::abort();
  const QList<TCadastroIBPT> linhas = PrepararCadastroIBPT(t);
  if (linhas.size() > t.Itens.size()) std::abort();
  for (const TCadastroIBPT &l : linhas)
    if (l.NCM.size() != 8 || l.Ex != 0) std::abort();
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) { return FuzzIBPT(data, size); }
#endif
