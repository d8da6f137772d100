#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Runs a host program (searched in PATH when it has no slash) to its end with this process's environment
// (RunCommand); returns what it wrote to stdout and stderr together, and its exit code in *code (-1 when
// it could not start, did not exit normally or still ran after two minutes).
std::string RunProgram(std::vector<std::string> args, int* code);

// The lines of a file that a started program writes whole; empty when it did not appear in time.
std::vector<std::string> WaitForLines(const std::filesystem::path& file,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
