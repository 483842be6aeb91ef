// Fuzz target of the migration script's reading: steps, then statements of
// each step, then the cutting the runner does. Every step has an identity of
// its own; no body line is lost or reordered between the script, its steps
// and their statements.
#include "core/migracoes.h"
#include "platform/db/script.h"
#include "platform/rtl/exception.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int naoBrancas(const QStringList &linhas) {
  int n = 0;
  for (const QString &l : linhas)
    if (!l.trimmed().isEmpty()) ++n;
  return n;
}

} // namespace

int FuzzMigracoes(const std::uint8_t *data, std::size_t size) {
  const QStringList linhas =
      LinhasDoScript(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
  const std::vector<TMigracao> passos = LerMigracoes(linhas, [](const QString &) {});
  qsizetype proxima = 0;
  QSet<QString> ids;
  for (const TMigracao &m : passos) {
    if (m.ID.isEmpty() || m.Corpo.isEmpty() || ids.contains(m.ID)) std::abort();
    ids.insert(m.ID);
    // The body lines stand in the script in the same order.
    for (const QString &l : m.Corpo) {
      proxima = linhas.indexOf(l, proxima);
      if (proxima < 0) std::abort();
      ++proxima;
    }
    QList<QStringList> comandos;
    QStringList legendas;
    DividirComandos(m.Corpo, comandos, legendas);
    if (legendas.size() != comandos.size()) std::abort();
    int nosComandos = 0, commits = 0;
    for (const QStringList &c : comandos) {
      if (c.isEmpty()) std::abort();
      nosComandos += naoBrancas(c);
      try {
        (void)db::Script::Split(c.join(QLatin1Char('\n')));
      } catch (const Exception &) {
      }
    }
    for (const QString &l : m.Corpo)
      if (EhLinhaCommit(l)) ++commits;
    const int corpo = naoBrancas(m.Corpo);
    if (nosComandos > corpo || nosComandos < corpo - commits) std::abort();
  }
  return 0;
}

#ifdef TARVENDO_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) { return FuzzMigracoes(data, size); }
#endif
