// Validating a 500-item NF-e against every business rule, beside building
// the same document in memory. Budget: validation costs less than building
// (ratio printed at the end, below 1).
#include "dfe/nfe/vorunfevalidarregras.h"
#include "nfeexemplo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const QDateTime kAgora(QDate(2024, 5, 17), QTime(14, 0, 0));
constexpr int kItens = 500;

void BM_MontarNFe500(benchmark::State &state) {
  for (auto _ : state) {
    nfe::TNFe n;
    MontarNFeValida(n, kItens, 55, kAgora);
    benchmark::DoNotOptimize(n.Det.Count());
  }
}
BENCHMARK(BM_MontarNFe500);

void BM_ValidarNFe500(benchmark::State &state) {
  nfe::TNFe n;
  MontarNFeValida(n, kItens, 55, kAgora);
  for (auto _ : state) {
    nfe::TNFeValidarRegras v(n);
    v.CodigoUF = 35;
    const bool ok = v.Validar(kAgora);
    if (!ok) state.SkipWithError("the document broke a rule");
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_ValidarNFe500);

// Keeps each benchmark's time per iteration to print the ratio.
class Registro : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> tempos;
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &r : runs)
      tempos[r.benchmark_name()] = r.GetAdjustedRealTime();
    benchmark::ConsoleReporter::ReportRuns(runs);
  }
};

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  Registro registro;
  benchmark::RunSpecifiedBenchmarks(&registro);
  const auto montar = registro.tempos.find("BM_MontarNFe500");
  const auto validar = registro.tempos.find("BM_ValidarNFe500");
  if (montar != registro.tempos.end() && validar != registro.tempos.end() && montar->second > 0)
    std::printf("validar / montar = %.3f (budget: below 1)\n", validar->second / montar->second);
  benchmark::Shutdown();
  return 0;
}
