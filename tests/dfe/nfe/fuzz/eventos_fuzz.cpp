// Fuzz target of the readers of outside text that the NF-e services and
// loaders add: the INI and JSON event forms and the CSC administration
// answer. A bad text may raise the program's own error and nothing else; a
// load that raises nothing says it got to the end.
#include "dfe/nfe/pcnadmcscnfce.h"
#include "dfe/nfe/pcnenvevento.h"
#include "dfe/nfe/vorunfeeventostexto.h"
#include "platform/rtl/exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

int FuzzEventosCarga(const std::uint8_t *data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  // Texts that could name a file are left out: the target reads no files.
  if (nfe::eventostexto::EhTextoIni(text)) {
    nfe::TEventoNFe e;
    try {
      if (!e.LerFromIni(text)) std::abort();
    } catch (const Exception &) {
    }
  }
  if (!nfe::eventostexto::PodeSerArquivo(text)) {
    nfe::TEventoNFe e;
    try {
      if (!e.LerFromJSON(text)) std::abort();
    } catch (const Exception &) {
    }
  }
  nfe::TRetAdmCSCNFCe r;
  r.XmlRetorno = text;
  (void)r.LerXml();
  (void)nfe::eventostexto::LerDecimal(text);
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  return FuzzEventosCarga(data, size);
}
#endif
