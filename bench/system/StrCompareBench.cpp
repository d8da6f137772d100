/*
 * Times AnsiCompareStr on UnicodeString against std::u16string::compare on the same two texts.
 * RatioReporter copies each benchmark's per-iteration real time into the two globals and still
 * prints every run to the console. main reads the globals once all benchmarks are done and exits
 * with 2 when the ratio reaches 30.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "system/StrCompare.h"

// Two 20-character texts that differ only in their last letter, so both comparisons read them whole.
namespace {

const char16_t kLeft[] = u"Kelvory Setup Item A";
const char16_t kRight[] = u"Kelvory Setup Item B";

// These stay 0 when a benchmark is filtered out, and then main prints no ratio and returns 0.
double g_linguisticNs = 0;
double g_ordinalNs = 0;

void BM_AnsiCompareStr(benchmark::State& state) {
  const UnicodeString a(kLeft);
  const UnicodeString b(kRight);
  for (auto _ : state) {
    benchmark::DoNotOptimize(AnsiCompareStr(a, b));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_U16StringCompare(benchmark::State& state) {
  const std::u16string a(kLeft);
  const std::u16string b(kRight);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.compare(b));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

// Keeps the per-iteration times of both runs so the ratio can be printed after them.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregate rows and runs with no iterations are skipped, so only a measured run sets a
      // time.
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const double ns = run.GetAdjustedRealTime();
      if (run.benchmark_name().starts_with("BM_AnsiCompareStr")) g_linguisticNs = ns;
      if (run.benchmark_name().starts_with("BM_U16StringCompare")) g_ordinalNs = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(BM_AnsiCompareStr);
BENCHMARK(BM_U16StringCompare);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (g_linguisticNs > 0 && g_ordinalNs > 0) {
    const double ratio = g_linguisticNs / g_ordinalNs;
    std::printf("AnsiCompareStr / std::u16string::compare ratio: %.2f (limit 30)\n", ratio);
    // For example, 450 ns against 20 ns gives 22.5, which is under the limit, so the exit code is
    // 0.
    return ratio < 30 ? 0 : 2;
  }
  return 0;
}
