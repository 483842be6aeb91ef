// Fuzz target of Currency's text reading and formatting. Text must read to a
// value or raise EConvertError; what a value writes must read back to the
// same value; any 64-bit value formats with the sign of its value.
#include "platform/rtl/currency.h"
#include "platform/rtl/exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void checkRoundTrip(Currency v) {
  for (const QString &text : {v.toString(), v.toFixed(4), v.toFixed(4, QLatin1Char(',')), v.format(4)})
    if (Currency::fromString(text) != v) std::abort();
  for (int d = 0; d <= 4; ++d) {
    const QString shown = v.format(d);
    // The largest values must not show as negative, nor the smallest as positive.
    if ((v.raw() < 0) != shown.startsWith(QLatin1Char('-')) && !v.isZero() && v.scaled(d) != 0) std::abort();
    (void)v.toFixed(d);
  }
}

} // namespace

int FuzzCurrency(const std::uint8_t *data, std::size_t size) {
  if (size >= sizeof(std::int64_t)) {
    std::int64_t raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    checkRoundTrip(Currency::fromRaw(raw));
  }
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  Currency v;
  try {
    v = Currency::fromString(text);
  } catch (const EConvertError &) {
    return 0;
  }
  checkRoundTrip(v);
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) { return FuzzCurrency(data, size); }
#endif
