/*
 * Runs host programs to their end for tests, and waits for files that programs started in the
 * background write.
 */
#include "support/RunProgram.h"

#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/HostProcess.h"

extern char** environ;

std::string RunProgram(std::vector<std::string> args, int* code) {
  std::vector<std::string> env;
  // The child gets a copy of this process's whole environment at the time of the call, so
  // ScopedEnv changes then in effect reach it.
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  try {
    const CommandResult result = RunCommand(args, env, std::chrono::minutes(2));
    *code = result.exitCode;
    return result.output;
  } catch (const std::runtime_error& e) {
    *code = -1;
    return e.what();
  }
}

std::vector<std::string> WaitForLines(const std::filesystem::path& file, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Polls every 10 ms; after the deadline the file is opened anyway, and a missing file gives no
  // lines.
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
