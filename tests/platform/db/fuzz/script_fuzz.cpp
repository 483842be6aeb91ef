// Fuzz target of the schema-script cutting. Any text is cut into statements
// or refused with an Exception; no SET TERM reaches the server as SQL, every
// statement starts on a line of the text, in order.
#include "platform/db/script.h"
#include "platform/rtl/exception.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

int FuzzScriptSplit(const std::uint8_t *data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  QList<db::ScriptStatement> statements;
  try {
    statements = db::Script::Split(text);
  } catch (const Exception &) {
    return 0;
  }
  static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s"), QRegularExpression::CaseInsensitiveOption);
  const int lines = int(text.count(QLatin1Char('\n'))) + 1;
  int last = 1;
  for (const db::ScriptStatement &s : statements) {
    if (s.kind == db::ScriptStatement::Sql && setTerm.match(s.text).hasMatch()) std::abort();
    if (s.line < last || s.line > lines) std::abort();
    last = s.line;
  }
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) { return FuzzScriptSplit(data, size); }
#endif
