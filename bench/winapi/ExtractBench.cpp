// Extracting a 64 MiB embedded payload with TResourceStream::SaveToFile against cp of the same bytes (with
// and without flushing the copy to the disk, since the extraction flushes its file), and
// the growth of the peak resident memory during the extraction. Then the lookup of a 10-element path
// that exists in exact case against a stat of its host path.
#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <benchmark/benchmark.h>

#include "system/TResourceStream.h"
#include "winapi/DriveMap.h"
#include "winapi/Environment.h"
#include "winapi/FileApi.h"
#include "winapi/Resources.h"

extern char** environ;

namespace {

std::filesystem::path g_folder;

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

void Extract(benchmark::State& state) {
  for (auto _ : state) {
    TResourceStream stream(HInstance, "BENCH_PAYLOAD", RT_RCDATA);
    stream.SaveToFile("C:\\bench\\extracted.bin");
  }
  state.SetBytesProcessed(state.iterations() * (int64_t{64} << 20));
}

// cp of the same bytes; with Durable, the copy is also flushed to the disk (fsync) before the next round,
// as the extraction flushes its file: the fair baseline for a write that must survive a crash.
void Copy(benchmark::State& state, bool durable) {
  const std::string target = (g_folder / "copied.bin").string();
  for (auto _ : state) {
    const char* argv[] = {"cp", KV_BENCH_PAYLOAD, target.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("cannot start cp");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("cp failed");
    if (durable) {
      const int fd = ::open(target.c_str(), O_RDONLY);
      if (fd < 0 || ::fsync(fd) != 0) state.SkipWithError("cannot flush the copy");
      if (fd >= 0) ::close(fd);
    }
  }
  state.SetBytesProcessed(state.iterations() * (int64_t{64} << 20));
}

void CopyWithCp(benchmark::State& state) {
  Copy(state, false);
}

void CopyWithCpAndFsync(benchmark::State& state) {
  Copy(state, true);
}

// C:\bench\level1\...\level8\file.txt: ten elements below the drive, every one in exact case.
const std::u16string kDeepPath =
    u"C:\\bench\\level1\\level2\\level3\\level4\\level5\\level6\\level7\\level8\\file.txt";

std::string DeepHostPath() {
  return (g_folder / "drive_c/bench/level1/level2/level3/level4/level5/level6/level7/level8/file.txt")
      .string();
}

void StatHostPath(benchmark::State& state) {
  const std::string host = DeepHostPath();
  struct stat info {};
  for (auto _ : state) benchmark::DoNotOptimize(::stat(host.c_str(), &info));
}

void ResolvePath(benchmark::State& state) {
  ResolvedPath resolved;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ResolveWindowsPath(kDeepPath, &resolved));
    benchmark::DoNotOptimize(resolved.host.data());
  }
  if (resolved.host != DeepHostPath()) state.SkipWithError("the lookup found another file");
}

void FileAttributes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GetFileAttributesW(kDeepPath.c_str()));
}

BENCHMARK(CopyWithCp)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(CopyWithCpAndFsync)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(Extract)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(StatHostPath)->MinTime(1.0)->UseRealTime();
BENCHMARK(ResolvePath)->MinTime(1.0)->UseRealTime();
BENCHMARK(FileAttributes)->MinTime(1.0)->UseRealTime();

// Keeps the mean time per benchmark so the ratio can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// The lookup against a stat of the same path, as the process measuring them runs.
void PrintLookupRatio(RatioReporter& reporter, const char* rights) {
  const double stat = reporter.times["StatHostPath/min_time:1.000/real_time"];
  const double lookup = reporter.times["ResolvePath/min_time:1.000/real_time"];
  const double attributes = reporter.times["FileAttributes/min_time:1.000/real_time"];
  if (stat <= 0 || lookup <= 0) return;
  std::printf("10-element path lookup / stat time ratio %s: %.2f%s", rights, lookup / stat,
              geteuid() == 0 ? "" : " (target below 1.5)");
  if (attributes > 0) std::printf("; GetFileAttributesW / stat: %.2f", attributes / stat);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::path(KV_BENCH_PAYLOAD).parent_path() / "bench-XXXXXX").string();
  g_folder = mkdtemp(pattern.data());
  // An ordinary user's lookups are measured too: the folder must be theirs to search.
  std::filesystem::permissions(g_folder, std::filesystem::perms(0755));
  setenv("SETUP_ROOT", g_folder.c_str(), 1);
  ResetEnvironment();
  std::filesystem::create_directories(g_folder / "drive_c" / "bench");

  // The resident-memory figure comes first, from a process that has not touched the payload yet.
  const long before = PeakResidentKiB();
  {
    TResourceStream stream(HInstance, "BENCH_PAYLOAD", RT_RCDATA);
    stream.SaveToFile("C:\\bench\\extracted.bin");
  }
  std::filesystem::create_directories(std::filesystem::path(DeepHostPath()).parent_path());
  std::ofstream(DeepHostPath()) << "x";
  const long growth = PeakResidentKiB() - before;

  // Run as root, the lookup walks by descriptor; an ordinary user's lookup, the one held to its target, is
  // measured first in a child that gave up root's rights, against its own stat.
  if (geteuid() == 0) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
          setresuid(65534, 65534, 65534) != 0)
        _exit(1);
      char name[] = "bench_winapi";
      char filter[] = "--benchmark_filter=^(StatHostPath|ResolvePath)/";
      char* childArgv[] = {name, filter, nullptr};
      int childArgc = 2;
      benchmark::Initialize(&childArgc, childArgv);
      RatioReporter reporter;
      benchmark::RunSpecifiedBenchmarks(&reporter);
      PrintLookupRatio(reporter, "without root's rights");
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::printf("the lookup without root's rights failed\n");
  }

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double extract = reporter.times["Extract/min_time:2.000/real_time"];
  const double cp = reporter.times["CopyWithCp/min_time:2.000/real_time"];
  const double durableCp = reporter.times["CopyWithCpAndFsync/min_time:2.000/real_time"];
  if (extract > 0 && cp > 0 && durableCp > 0)
    std::printf(
        "extraction / (cp + fsync) time ratio: %.2f (target below 1.5); extraction / cp without the flush: "
        "%.2f\n",
        extract / durableCp, extract / cp);
  PrintLookupRatio(reporter,
                   geteuid() == 0 ? "with root's rights, walked by descriptor" : "without root's rights");
  std::printf("peak resident growth / payload size: %.3f (%ld KiB for 65536 KiB; target below 1)\n",
              growth / 65536.0, growth);
  std::filesystem::remove_all(g_folder);
  return 0;
}
