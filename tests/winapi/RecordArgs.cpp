// Records how it was started into the file named by KV_RECORD_OUT (one "key=value" line each: the program
// name, every argument, the working folder, the user, a few variables and its place among the host's
// sessions and terminals), then exits with KV_RECORD_EXIT. Tests start it as a host program and also put it
// on PATH under the names pkexec and xdg-open.
#include <fcntl.h>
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
    text += "session=" + std::to_string(getsid(0)) + "\n";
    text += "group=" + std::to_string(getpgrp()) + "\n";
    // A program that asks for a password on its terminal needs one, and must be in its foreground group
    // to read from it.
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    text += "tty=" + std::to_string(tty >= 0) + "\n";
    if (tty >= 0) {
      text += "foreground=" + std::to_string(tcgetpgrp(tty) == getpgrp()) + "\n";
      close(tty);
    }
    const std::string temp = std::string(out) + ".part" + std::to_string(getpid());
    if (FILE* f = fopen(temp.c_str(), "w")) {
      fputs(text.c_str(), f);
      fclose(f);
      rename(temp.c_str(), out);
    }
  }
  return code ? atoi(code) : 0;
}
