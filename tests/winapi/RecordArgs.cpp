// Records how it was started into the file named by KV_RECORD_OUT (one "key=value" line each: the program
// name, every argument, the working folder, the user and a few variables), then exits with KV_RECORD_EXIT.
// Tests start it as a host program and also put it on PATH under the names pkexec and xdg-open.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  const char* out = getenv("KV_RECORD_OUT");
  const char* code = getenv("KV_RECORD_EXIT");
  if (out != nullptr) {
    std::string text = std::string("argv0=") + argv[0] + "\n";
    for (int i = 1; i < argc; ++i) text += std::string("arg=") + argv[i] + "\n";
    char cwd[4096];
    text += std::string("cwd=") + (getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n";
    text += "uid=" + std::to_string(getuid()) + "\n";
    text += std::string("home=") + (getenv("HOME") ? getenv("HOME") : "") + "\n";
    text += "sid=" + std::to_string(getsid(0) == getpid()) + "\n";
    const std::string temp = std::string(out) + ".part" + std::to_string(getpid());
    if (FILE* f = fopen(temp.c_str(), "w")) {
      fputs(text.c_str(), f);
      fclose(f);
      rename(temp.c_str(), out);
    }
  }
  return code ? atoi(code) : 0;
}
