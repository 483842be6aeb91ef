// Fuzz target of the report template reader. Any text reads to a model or
// raises EReportError; a model read has finite numbers and everything inside
// the printable area of its page.
#include "platform/report/reporterror.h"
#include "platform/report/templatereader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void within(double v, double low, double high) {
  if (!std::isfinite(v) || v < low - 1e-6 || v > high + 1e-6) std::abort();
}

} // namespace

int FuzzReportTemplate(const std::uint8_t *data, std::size_t size) {
  report::ReportModel m;
  try {
    m = report::parseTemplate(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  } catch (const report::EReportError &) {
    return 0;
  }
  const report::PageSetup &p = m.page;
  within(p.width, 1e-9, 5000);
  within(p.roll ? 0 : p.height, 0, 5000);
  const double width = p.width - p.marginLeft - p.marginRight;
  const double height = p.roll ? 5000 : p.height - p.marginTop - p.marginBottom;
  within(width, 1e-9, 5000);
  within(height, 1e-9, 5000);
  for (const report::Band &b : m.bands) {
    within(b.height, 0, height);
    for (const report::Element &e : b.elements) {
      within(e.x, 0, width);
      within(e.x + e.w, 0, width);
      within(e.y, 0, height);
      within(e.y + e.h, 0, height);
      within(e.fontSize, 1e-9, height * 72 / 25.4);
      within(e.penWidth, 0, std::min(width, height));
    }
  }
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  return FuzzReportTemplate(data, size);
}
#endif
