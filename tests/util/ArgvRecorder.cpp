// A host program for the shell wrapper tests: writes its working folder and its arguments, one a line,
// to the file named by KV_ARGV_RECORD, then exits with KV_ARGV_EXIT (default 0). The file appears whole
// (written beside, then renamed), so a test that waits for it never reads half of it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  const char* target = std::getenv("KV_ARGV_RECORD");
  if (target == nullptr) return 2;
  const std::string temporary = std::string(target) + ".part";
  std::FILE* out = std::fopen(temporary.c_str(), "w");
  if (out == nullptr) return 3;
  std::fprintf(out, "%s\n", std::filesystem::current_path().c_str());
  for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  if (std::fflush(out) != 0 || fsync(fileno(out)) != 0) return 4;
  std::fclose(out);
  if (std::rename(temporary.c_str(), target) != 0) return 5;
  const char* code = std::getenv("KV_ARGV_EXIT");
  return code != nullptr ? std::atoi(code) : 0;
}
