// Migrating an empty database to the full script, and the start-up check on
// an up-to-date database (budget: under 1 s).
#include "core/migracoes.h"
#include "core/migrador.h"

#include "platform/db/connection.h"
#include "platform/rtl/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QStringList shippedScript() {
  QFile f(QStringLiteral(":/MIGRACOES"));
  if (!f.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("no MIGRACOES resource"));
  return ExpandirCargas(LinhasDoScript(QString::fromUtf8(f.readAll())), LerReferenciaDoPrograma, {});
}

db::ConnectionParams paramsFor(const QString &path) {
  db::ConnectionParams p;
  p.database = path;
  return p;
}

void migrate(db::Connection &c, const QStringList &script) {
  TMigrador m(c, false);
  m.DefinirFonte(script);
  m.Preparar();
  m.Executar();
  if (m.Erros() > 0) throw Exception(m.Log().join(QLatin1Char('\n')));
}

void BM_MigrateEmptyDatabase(benchmark::State &state) {
  const QStringList script = shippedScript();
  QTemporaryDir dir;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString path = dir.filePath(QStringLiteral("m%1.fdb").arg(n++));
    db::Connection::CreateDatabase(paramsFor(path));
    db::Connection c;
    c.Open(paramsFor(path));
    state.ResumeTiming();
    migrate(c, script);
    state.PauseTiming();
    c.DropDatabase();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MigrateEmptyDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartUpCheckUpToDate(benchmark::State &state) {
  const QStringList script = shippedScript();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("atual.fdb"));
  db::Connection::CreateDatabase(paramsFor(path));
  db::Connection c;
  c.Open(paramsFor(path));
  migrate(c, script);
  for (auto _ : state) {
    // What the program entry asks before it opens: the script read and cut,
    // the ledger read, the pending rule applied.
    int qtd = 0;
    benchmark::DoNotOptimize(TMigrador::HaPendentes(c, script, qtd));
    if (qtd != 0) state.SkipWithError("the database is not up to date");
  }
}
BENCHMARK(BM_StartUpCheckUpToDate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
