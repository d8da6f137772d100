/*
 * Gives the fuzz targets one scratch folder per process and a few helpers on it. ScratchFolder
 * makes the folder on its first call, from whichever helper calls first, because it is a
 * function-local static. UseScratchMachine and WriteScratchFile build their paths below it, and
 * Finding stops the run.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "winapi/DriveMap.h"

namespace {

struct Scratch {
  Scratch() {
    // A file system in memory when there is one: the targets write a file for every input.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "kv-fuzz-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of pattern in place, so pattern then names the created folder; a
    // failure throws out of the first ScratchFolder call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    folder = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing at exit.
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static Scratch scratch;
  return scratch.folder;
}

void UseScratchMachine() {
  setenv("SETUP_ROOT", (ScratchFolder() / "machine").c_str(), 1);
}

UnicodeString WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path file = ScratchFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // An input that cannot be written stops the run rather than being skipped.
  if (!out) Finding("cannot write the scratch file " + file.string());
  return WindowsPathOf(file);
}

void Finding(const std::string& what) {
  std::fprintf(stderr, "FINDING: %s\n", what.c_str());
  // abort raises SIGABRT, which libFuzzer handles as a crash.
  std::abort();
}
