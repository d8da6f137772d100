// Constant-time list operations (a list of a million nodes against one of a thousand) and the record
// files' scrambling pass (against a memcpy of the same bytes), each as a ratio measured in this run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "system/TStrings.h"
#include "util/RecordKey.h"
#include "util/TLinkedList.h"
#include "util/XorStrings.h"

namespace {

// This is the number of calls timed per iteration, and also the number of one-item donor lists
// MoveAppend uses.
constexpr int kBatch = 1000;
constexpr int kSmall = 1000;
constexpr int kLarge = 1000000;
constexpr int kLines = 100000;

// ItemOf returns addresses in this array, so items are non-null pointers without any allocation;
// the same pointer repeats every 16 items.
char gItems[16];

void* ItemOf(int i) {
  return &gItems[i % 16];
}

enum class ListOp { Add, AddFirst, PopFirst, PopLast, MoveAppend };

// Times a batch of calls on a list of state.range(0) nodes, then puts the list back the way it was outside
// the timed part, so every batch meets a list of the same size. PopFirst and PopLast refill at the other
// end, so over the run the pops reach nodes all along the list, not only freshly added ones.
void ListBench(benchmark::State& state, ListOp op) {
  const int n = static_cast<int>(state.range(0));
  TLinkedList list;
  // The list is filled to n before timing starts, so the first batch already meets the measured
  // size.
  for (int i = 0; i < n; ++i) list.Add(ItemOf(i));
  std::vector<std::unique_ptr<TLinkedList>> donors;
  if (op == ListOp::MoveAppend) {
    for (int k = 0; k < kBatch; ++k) {
      donors.push_back(std::make_unique<TLinkedList>());
      donors.back()->Add(ItemOf(k));
    }
  }
  for (auto _ : state) {
    // The clock is read by hand because the benchmarks use UseManualTime; the restoring step after
    // SetIterationTime is left out of the reported time.
    const auto start = std::chrono::steady_clock::now();
    switch (op) {
      case ListOp::Add:
        for (int k = 0; k < kBatch; ++k) list.Add(ItemOf(k));
        break;
      case ListOp::AddFirst:
        for (int k = 0; k < kBatch; ++k) list.AddFirst(ItemOf(k));
        break;
      case ListOp::PopFirst:
        for (int k = 0; k < kBatch; ++k) benchmark::DoNotOptimize(list.PopFirst());
        break;
      case ListOp::PopLast:
        for (int k = 0; k < kBatch; ++k) benchmark::DoNotOptimize(list.PopLast());
        break;
      case ListOp::MoveAppend:
        for (int k = 0; k < kBatch; ++k) list.MoveAppend(donors[k].get());
        break;
    }
    // ClobberMemory sits before the end reading so the list writes are not moved past it.
    benchmark::ClobberMemory();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    switch (op) {
      case ListOp::Add:
        for (int k = 0; k < kBatch; ++k) list.PopLast();
        break;
      case ListOp::AddFirst:
        for (int k = 0; k < kBatch; ++k) list.PopFirst();
        break;
      case ListOp::PopFirst:
        for (int k = 0; k < kBatch; ++k) list.Add(ItemOf(k));
        break;
      case ListOp::PopLast:
        for (int k = 0; k < kBatch; ++k) list.AddFirst(ItemOf(k));
        break;
      case ListOp::MoveAppend:
        // PopLast takes items from the end, so k runs downward and donor kBatch-1 is refilled
        // first.
        for (int k = kBatch - 1; k >= 0; --k) donors[k]->Add(list.PopLast());
        break;
    }
  }
  // The size is checked once, after all iterations. With n=1000, for example, PopFirst empties the
  // list to 0 and the refill brings it back to 1000.
  if (list.GetCount() != n) state.SkipWithError("the list did not keep its size");
  state.SetItemsProcessed(state.iterations() * kBatch);
}

std::unique_ptr<TStringList> RecordLines() {
  auto lines = std::make_unique<TStringList>();
  for (int i = 0; i < kLines; ++i) {
    lines->Add("RESOURCE=C:\\Program Files\\Kelvory\\data\\file_" + std::to_string(i) + ".dat");
  }
  return lines;
}

void XorPass(benchmark::State& state) {
  auto lines = RecordLines();
  // The stream is built once, outside the loop, so each iteration times only the in-place pass
  // over it.
  std::unique_ptr<TMemoryStream> stream(XorStringsToStream(lines.get(), RecordKey));
  for (auto _ : state) {
    XorMemoryStream(stream.get(), RecordKey);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * stream->Size());
}

void MemcpySameBytes(benchmark::State& state) {
  auto lines = RecordLines();
  std::unique_ptr<TMemoryStream> stream(XorStringsToStream(lines.get(), RecordKey));
  // The target is sized once to the stream's size, so each iteration times only the memcpy.
  std::vector<char> target(static_cast<size_t>(stream->Size()));
  for (auto _ : state) {
    std::memcpy(target.data(), stream->Memory(), target.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * stream->Size());
}

void WholeStream(benchmark::State& state) {
  auto lines = RecordLines();
  for (auto _ : state) {
    // Unlike XorPass, this includes building the stream from all the lines on each iteration; no
    // ratio uses it.
    std::unique_ptr<TMemoryStream> stream(XorStringsToStream(lines.get(), RecordKey));
    benchmark::DoNotOptimize(stream->Memory());
  }
}

// Keeps each benchmark's median time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With ReportAggregatesOnly, each benchmark reports mean, median and stddev rows; only the
      // median is kept.
      if (run.aggregate_name != "median") continue;
      const std::string& args = run.run_name.args;
      // This key, for example "Add/1000000", or "XorPass" when there are no args, is the name
      // ratio looks up.
      medians[run.run_name.function_name + (args.empty() ? "" : "/" + args)] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, ListOp> ops[] = {{"Add", ListOp::Add},
                                                {"AddFirst", ListOp::AddFirst},
                                                {"PopFirst", ListOp::PopFirst},
                                                {"PopLast", ListOp::PopLast},
                                                {"MoveAppend", ListOp::MoveAppend}};
  for (auto [name, op] : ops) {
    for (int size : {kSmall, kLarge}) {
      // Each operation is registered at both sizes, and the size reaches ListBench as
      // state.range(0).
      benchmark::RegisterBenchmark(name, ListBench, op)
          ->Arg(size)
          ->UseManualTime()
          ->MinTime(0.1)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  using BenchFn = void (*)(benchmark::State&);
  const std::pair<const char*, BenchFn> passes[] = {{"XorPass", XorPass}, {"Memcpy", MemcpySameBytes}};
  for (auto [name, fn] : passes) {
    benchmark::RegisterBenchmark(name, fn)->MinTime(0.1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
        benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("XorStringsToStream", WholeStream)->Unit(benchmark::kMillisecond);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  bool within = true;
  auto ratio = [&](const std::string& label, const std::string& slow, const std::string& fast, double limit) {
    auto s = reporter.medians.find(slow);
    auto f = reporter.medians.find(fast);
    // A missing median (such as a filtered-out benchmark) or a zero fast time skips the line and
    // leaves within unchanged.
    if (s == reporter.medians.end() || f == reporter.medians.end() || f->second <= 0) return;
    // For example, 12 µs on 1,000,000 nodes over 10 µs on 1,000 nodes gives 1.2, which is within
    // the 1.5 limit.
    const double r = s->second / f->second;
    const bool ok = r <= limit;
    within = within && ok;
    std::printf("ratio %-52s %6.2f  (limit %.1f) %s\n", label.c_str(), r, limit, ok ? "ok" : "OVER");
  };
  std::printf("\n");
  for (auto [name, op] : ops) {
    (void)op;
    const std::string base = std::string(name) + "/";
    ratio(std::string(name) + " per call, 1,000,000 nodes / 1,000 nodes", base + std::to_string(kLarge),
          base + std::to_string(kSmall), 1.5);
  }
  ratio("XorMemoryStream pass / memcpy, 100,000 lines", "XorPass", "Memcpy", 3.0);
  // The exit code is 1 when any printed ratio is over its limit.
  return within ? 0 : 1;
}
