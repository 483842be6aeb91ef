// Fuzz target of the INI reader. Any bytes read to some file; writing that
// file and reading it again gives the same sections and values; a value
// written is read back (trimmed) without adding a section, or it is refused.
#include "platform/rtl/exception.h"
#include "platform/rtl/inifile.h"
#include "platform/rtl/textcodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QStringList contents(const IniFile &ini) {
  QStringList out;
  for (const QString &s : ini.ReadSections())
    out << QLatin1Char('[') + s + QLatin1Char(']') << ini.ReadSectionValues(s);
  return out;
}

} // namespace

int FuzzIniFile(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  IniFile ini = IniFile::fromText(decodeTextFile(bytes));
  const QStringList before = contents(ini);
  if (contents(IniFile::fromText(ini.toText())) != before) std::abort();
  // The same bytes offered as a value of a known key.
  const QString value = QString::fromUtf8(bytes);
  const int sections = int(ini.ReadSections().size());
  try {
    ini.WriteString(QStringLiteral("BD"), QStringLiteral("SENHA"), value);
  } catch (const EConvertError &) {
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))) std::abort();
    return 0;
  }
  const IniFile again = IniFile::fromText(ini.toText());
  if (again.ReadSections().size() != ini.ReadSections().size() || ini.ReadSections().size() > sections + 1) std::abort();
  if (again.ReadString(QStringLiteral("BD"), QStringLiteral("SENHA"), QString()) != value.trimmed()) std::abort();
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) { return FuzzIniFile(data, size); }
#endif
