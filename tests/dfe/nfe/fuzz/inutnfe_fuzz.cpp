// Fuzz target of the disablement readers: a stored request, a processed file
// or the authority's answer, whatever its bytes, reads as True or False and
// never raises; a request read back writes the same identifier again.
#include "dfe/nfe/pcninutnfe.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

int FuzzInutNFe(const std::uint8_t *data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  nfe::TRetInutNFe ret;
  ret.XmlRetorno = text;
  (void)ret.LerXml();
  nfe::TinutNFe inut;
  if (!inut.LerXMLFromString(text)) return 0;
  // Read back, a request of the layout's widths keeps its identifier.
  const QString id = inut.ID;
  if (inut.cUF >= 10 && inut.cUF <= 99 && inut.ano >= 0 && inut.ano <= 99 && inut.modelo >= 10 && inut.modelo <= 99 &&
      inut.serie >= 0 && inut.serie <= 999 && inut.nNFIni >= 0 && inut.nNFFin >= 0 &&
      id ==
          nfe::GerarIdInutilizacao(inut.cUF, inut.ano, inut.CNPJ, inut.modelo, inut.serie, inut.nNFIni, inut.nNFFin)) {
    (void)inut.GerarXML();
    if (inut.ID != id) std::abort();
  }
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) { return FuzzInutNFe(data, size); }
#endif
