// Start-up time of the setup program: from the process start to its first page mapped on the X server,
// against a plain Qt dialog of the same size with the same label and buttons (kv-plain-dialog, built by
// the same build). Both run on a private Xvfb with the same environment, one after the other in turn, and
// the program prints the median of each and their ratio. Each process is killed as soon as its window is
// mapped; the CPU time it used until then is printed beside, as it is less disturbed by a busy machine.
//
//   bench_startup [runs of each, default 25] [setup program, default the one of this build]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/PrivateSession.h"
#include "support/XvfbServer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Program {
  const char* label;
  std::string path;
  std::vector<double> millis;
  std::vector<double> cpuMillis;
};

struct Start {
  double millis;     // process start to the window mapped
  double cpuMillis;  // user and system time of the process until it was killed right after
};

pid_t Spawn(const std::string& program, const std::vector<std::string>& env, const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> texts = env;
  std::vector<char*> vars;
  for (std::string& t : texts) vars.push_back(t.data());
  vars.push_back(nullptr);
  std::string path = program;
  char* args[] = {path.data(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, args, vars.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}

double CpuMillisOfEnded(pid_t pid) {
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::string WindowTitle(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (format == 8) title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

// Waits for the first top-level window mapped on the display; returns it, or 0 after the timeout.
Window WaitForMappedWindow(Display* display, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return 0;
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

void Drain(Display* display) {
  XSync(display, False);
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One start of the program, ended as soon as its first window is mapped.
Start TimeStart(Display* display, const std::string& program, const std::vector<std::string>& env,
                const std::string& log) {
  Drain(display);
  const auto start = Clock::now();
  const pid_t pid = Spawn(program, env, log);
  const Window window = WaitForMappedWindow(display, std::chrono::seconds(20));
  const auto mapped = Clock::now();
  const std::string title = window != 0 ? WindowTitle(display, window) : std::string();
  kill(pid, SIGKILL);
  const double cpu = CpuMillisOfEnded(pid);
  if (window == 0) throw std::runtime_error(program + " mapped no window within 20 s; see " + log);
  if (title != "Kelvory installer")
    throw std::runtime_error(program + " showed \"" + title + "\" instead of its first page; see " + log);
  return {std::chrono::duration<double, std::milli>(mapped - start).count(), cpu};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
  char pattern[] = "/tmp/kv-bench-startup-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path temp = pattern;
  fs::create_directories(temp / "machine");
  MakeSessionFolders(temp);
  int code = 0;
  try {
    XvfbServer xvfb;
    xvfb.Start((temp / "xvfb.log").string());
    const std::vector<std::string> env = SessionEnvironment(temp, xvfb.Display(), temp / "machine");
    Display* display = XOpenDisplay(xvfb.Display().c_str());
    if (display == nullptr) throw std::runtime_error("cannot open the display " + xvfb.Display());
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::vector<Program> programs = {{"setup program", argc > 2 ? argv[2] : KV_SETUP_PROGRAM, {}, {}},
                                     {"plain Qt dialog", KV_PLAIN_DIALOG, {}, {}}};
    const std::string log = (temp / "programs.log").string();
    // Not counted: the first start lays out the machine's folders and fills the caches.
    for (Program& p : programs) TimeStart(display, p.path, env, log);
    for (int i = 0; i < runs; ++i) {
      // Alternate which one goes first, so neither always follows the other.
      for (size_t k = 0; k < programs.size(); ++k) {
        Program& p = programs[(k + static_cast<size_t>(i)) % programs.size()];
        const Start s = TimeStart(display, p.path, env, log);
        p.millis.push_back(s.millis);
        p.cpuMillis.push_back(s.cpuMillis);
      }
    }
    XCloseDisplay(display);
    std::printf("From process start to the first window mapped, median of %d interleaved starts each:\n",
                runs);
    for (const Program& p : programs)
      std::printf("  %-16s %7.1f ms  (min %.1f, max %.1f); CPU time %.1f ms\n", p.label, Median(p.millis),
                  *std::min_element(p.millis.begin(), p.millis.end()),
                  *std::max_element(p.millis.begin(), p.millis.end()), Median(p.cpuMillis));
    std::printf("ratio setup program / plain Qt dialog: %.2f (CPU time %.2f)\n",
                Median(programs[0].millis) / Median(programs[1].millis),
                Median(programs[0].cpuMillis) / Median(programs[1].cpuMillis));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_startup: %s\n", e.what());
    code = 1;
  }
  std::error_code ec;
  if (code == 0) fs::remove_all(temp, ec);
  return code;
}
