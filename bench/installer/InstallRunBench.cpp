/*
 * Measures how much wall time a full install run takes beyond its built-in pauses. Each iteration
 * starts the install-run program twice through TimeRun: once for the real run and once with
 * "--pauses-only". Each start gets a fresh SETUP_ROOT folder and the offscreen Qt platform.
 * TimeRun spawns the child, reads its stdout through a pipe, waits for it and returns the elapsed
 * seconds. The benchmark then turns the two summed times into counters per iteration and per item.
 */
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// The child inherits this whole environment, except the two variables TimeRun overrides.
extern char** environ;

namespace {

// Runs the install-run program on a fresh machine and returns its wall time in seconds; *items gets the
// number of items it reports.
double TimeRun(const std::vector<std::string>& args, int* items) {
  // mkdtemp fills in the Xs in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/kv-bench-run-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
  const std::filesystem::path root(pattern);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    // rfind(prefix, 0) tests for a prefix, so any inherited SETUP_ROOT or QT_QPA_PLATFORM is
    // dropped and the values appended below are the only ones.
    if (entry.rfind("SETUP_ROOT=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(entry);
  }
  env.push_back("SETUP_ROOT=" + root.string());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> argv, envp;
  // These pointers point into args and env, which outlive the posix_spawn call.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed, or the read loop below would never see end of file.
  close(out[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
  std::string printed;
  char buffer[64];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    printed.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove_all(root);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
  // atoi takes the leading number, so "12\n" gives 12; output without a number gives 0.
  if (items != nullptr) *items = std::atoi(printed.c_str());
  return seconds;
}

// The whole run against the same process that only pauses as long as the run's pauses take, in turn, so
// a drift of the machine's speed touches both alike.
void BM_InstallRunBeyondItsPauses(benchmark::State& state) {
  double run = 0;
  double pauses = 0;
  int items = 0;
  for (auto _ : state) {
    run += TimeRun({KV_INSTALL_RUN_PROGRAM}, &items);
    pauses += TimeRun({KV_INSTALL_RUN_PROGRAM, "--pauses-only"}, nullptr);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["items"] = items;
  // For example, 10 s of runs and 7 s of pauses over 5 iterations with 30 items gives
  // (10-7)/5/30*1000 = 20 ms per item.
  state.counters["ms_per_item_beyond_pause"] = (run - pauses) / runs / items * 1000.0;
  state.counters["run_vs_pauses"] = run / pauses;
}

}  // namespace

// UseRealTime is needed because the work happens in child processes, not on this thread's CPU
// clock.
BENCHMARK(BM_InstallRunBeyondItsPauses)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
