#pragma once
// What the benchmarks that print a ratio share: each benchmark's time is the
// median of its repetitions, run interleaved so that a busy machine weighs on
// program and floor alike.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps each benchmark's time, in seconds, by the name it was registered
// under (without the repetition and time settings Google Benchmark adds).
class Medianas : public benchmark::ConsoleReporter {
public:
  std::map<std::string, double> segundos;
  double operator()(const std::string &nome) const {
    const auto i = segundos.find(nome);
    return i == segundos.end() ? 0.0 : i->second;
  }
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Iteration && !segundos.count(r.run_name.function_name))
        segundos[r.run_name.function_name] = r.GetAdjustedRealTime() / 1e3;
      else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        segundos[r.run_name.function_name] = r.GetAdjustedRealTime() / 1e3;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Initialises Google Benchmark with `repeticoes` interleaved repetitions
// (unless the command line gives its own) and runs every benchmark into
// `medianas`.
inline void RodarComMedianas(int argc, char **argv, int repeticoes, Medianas &medianas) {
  std::string rep = "--benchmark_repetitions=" + std::to_string(repeticoes);
  static char intercalar[] = "--benchmark_enable_random_interleaving=true";
  static char agregados[] = "--benchmark_report_aggregates_only=true";
  std::vector<char *> args(argv, argv + argc);
  bool dado = false;
  for (int i = 1; i < argc; ++i)
    dado = dado || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  if (!dado) args.insert(args.begin() + 1, {rep.data(), intercalar, agregados});
  int n = int(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks(&medianas);
}

} // namespace bench
