/*
 * Tests the ShellExecuteW emulation by starting a recording program (KV_RECORD_ARGS) under several
 * names and reading the key=value lines it writes to the file named by KV_RECORD_OUT. The fixture
 * installs it as C:\Program Files\Rec Tool\rec.exe and puts links named pkexec and xdg-open first
 * on PATH, so each way ShellExecuteW can start something leaves the same kind of record. Results
 * follow the shell's rule that values above 32 mean success, and the tests expect 42 then.
 * Failures answer 2, 3, 5 or 31. Calls that must come from a user without root's rights run in a
 * forked child through RunAsCaller, and tests that need root skip when not run as root.
 */
#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/OtherUser.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempMachine.h"
#include "winapi/ProcessEnv.h"
#include "winapi/ShellExecute.h"

namespace {

// ShellExecuteW answers an HINSTANCE; it is converted through intptr_t to read it as the shell's
// numeric result code.
int Shell(LPCWSTR verb, const UnicodeString& file, LPCWSTR params = nullptr, LPCWSTR dir = nullptr) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, verb, file.c_str(), params, dir, SW_SHOWNORMAL)));
}

// The lines the recording program wrote, once it has written them (empty after 10 s).
std::vector<std::string> WaitForRecord(const std::filesystem::path& file) {
  return WaitForLines(file);
}

// Collects the value of every key=value line for key, in file order. The '=' is part of the
// prefix, so the key arg does not match the argv0 lines.
std::vector<std::string> Values(const std::vector<std::string>& lines, const std::string& key) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.starts_with(key + "=")) out.push_back(l.substr(key.size() + 1));
  }
  return out;
}

// The first value of key, or the marker <absent>, so that a missing line fails comparisons with a
// readable value rather than an empty one.
std::string Value(const std::vector<std::string>& lines, const std::string& key) {
  const auto v = Values(lines, key);
  return v.empty() ? "<absent>" : v.front();
}

// A setup root with the recording program installed as C:\Program Files\Rec Tool\rec.exe, fakes of pkexec
// and xdg-open on PATH, and a record file every started program writes.
class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 0755 lets users other than the owner, such as the user 65534 that RunAsCaller drops to,
    // enter the machine.
    chmod(root_.Root().c_str(), 0755);
    const auto folder = root_.DriveC() / "Program Files" / "Rec Tool";
    std::filesystem::create_directories(folder);
    // The program is copied in, so rec.exe is a real file inside the drive's folder, while the
    // fakes below are links to the recorder.
    std::filesystem::copy_file(KV_RECORD_ARGS, folder / "rec.exe");
    fakes_ = root_.Root() / "fakes";
    std::filesystem::create_directories(fakes_);
    // Because the fakes are links with these names, the recorder's argv0 shows which name
    // ShellExecuteW started.
    std::filesystem::create_symlink(KV_RECORD_ARGS, fakes_ / "pkexec");
    std::filesystem::create_symlink(KV_RECORD_ARGS, fakes_ / "xdg-open");
    records_ = root_.Root() / "records";
    std::filesystem::create_directories(records_);
    // 0777 so that a program started as another user, after elevation or as the asking user, can
    // still write its record here.
    chmod(records_.c_str(), 0777);
    // The ScopedEnv objects are held in optionals so they can be made in SetUp and last as long as
    // the fixture. fakes_ comes first on PATH, so its pkexec and xdg-open are found before the
    // host's.
    path_.emplace("PATH", fakes_.string() + ":" + getenv("PATH"));
    out_.emplace("KV_RECORD_OUT", Record().string());
  }
  std::filesystem::path Record() const { return records_ / "record.txt"; }
  std::filesystem::path Exe() const { return root_.DriveC() / "Program Files" / "Rec Tool" / "rec.exe"; }

  // The variables of a caller of ShellExecuteW (RunAsCaller) that are needed to find the machine, the fake
  // pkexec and the record, then more.
  std::vector<std::string> CallerEnvironment(const std::string& exitCode,
                                             const std::vector<std::string>& more = {}) const {
    // PATH here already has the fakes first. SETUP_ROOT tells the child where the machine is,
    // since the child gets no other variables but those added after it.
    std::vector<std::string> env = {"PATH=" + std::string(getenv("PATH")),
                                    "KV_RECORD_OUT=" + Record().string(), "KV_RECORD_EXIT=" + exitCode,
                                    "SETUP_ROOT=" + root_.Root().string()};
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }

  TempMachine root_;
  std::filesystem::path fakes_, records_;
  std::optional<ScopedEnv> path_, out_;
};

// pid is the forked child's, or -1 when fork failed; the terminal test compares it with the
// session and group ids.
struct CallerExit {
  pid_t pid = -1;
  int code = -1;  // -1 when it did not exit normally
};

// Runs call in a forked child as the caller of ShellExecuteW, with exactly the variables of env. The child
// first runs prepare (when given) and then, with root's rights, drops to the user and group 65534, so that
// ShellExecuteW takes the way of a user without them. Its exit code is what call returned, 101 when prepare
// failed and 100 when root's rights could not be dropped.
CallerExit RunAsCaller(const std::vector<std::string>& env, const std::function<int()>& call,
                       const std::function<bool()>& prepare = {}) {
  std::vector<std::string> entries = env;
  std::vector<char*> pointers;
  // The pointer array is built before fork, so the child only has to assign environ; entries stays
  // alive until the child exits in this same scope.
  for (std::string& e : entries) pointers.push_back(e.data());
  pointers.push_back(nullptr);
  CallerExit result;
  result.pid = fork();
  if (result.pid < 0) return result;
  if (result.pid == 0) {
    // prepare runs while root's rights are still held, so it can, for example, take a terminal; a
    // failure is reported as 101.
    if (prepare && !prepare()) _exit(101);
    // setgroups must come before setgid and setuid, because after setuid the child can no longer
    // change its groups. A caller that is not root skips the drop and runs as itself.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(100);
    // Only the child replaces environ, so the parent keeps its own variables and the child sees
    // exactly env.
    environ = pointers.data();
    // _exit rather than exit, so the child runs none of the parent's atexit handlers and flushes
    // none of its copied stdio buffers; only the low 8 bits of call's result survive as the exit
    // code.
    _exit(call());
  }
  int status = 0;
  // A child ended by a signal leaves code at -1.
  if (waitpid(result.pid, &status, 0) == result.pid && WIFEXITED(status)) result.code = WEXITSTATUS(status);
  return result;
}

}  // namespace

TEST(SplitCommandLine, FollowsTheWindowsRules) {
  struct Case {
    UnicodeString text;
    std::vector<UnicodeString> args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"//allusers", {"//allusers"}},
      {"a b\tc", {"a", "b", "c"}},
      {"\"my file;x.txt\" next", {"my file;x.txt", "next"}},
      {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
      {"C:\\path\\ \"C:\\dir\\\\\"", {"C:\\path\\", "C:\\dir\\"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"\"\" x", {"", "x"}},
      {"\"a\"\"b c\"", {"a\"b", "c"}},
      {"ab\"c d\"e", {"abc de"}},
      {"\"unterminated quote", {"unterminated quote"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<UnicodeString> args;
    // Each split argument, a u16string, becomes a UnicodeString to compare with the expected list.
    for (const std::u16string& a : SplitCommandLine(UnicodeString(c.text))) args.emplace_back(a);
    EXPECT_EQ(args, c.args);
  }
}

TEST_F(ShellExecuteTest, OpenStartsAnExeWithItsArgumentsInItsFolder) {
  // The parameters hold quotes, an empty argument, $HOME, backquotes and single quotes; the
  // recorded args show each reaches the program unchanged, so no shell expands them.
  EXPECT_GT(Shell(u"open", "C:\\Program Files\\Rec Tool\\rec.exe",
                  u"first \"my file;x.txt\" \"say \\\"hi\\\"\" \"\" $HOME `id` 'q'"),
            32);
  const auto lines = WaitForRecord(Record());
  EXPECT_EQ(Values(lines, "arg"),
            (std::vector<std::string>{"first", "my file;x.txt", "say \"hi\"", "", "$HOME", "`id`", "'q'"}));
  EXPECT_EQ(Value(lines, "argv0"), Exe().string());
  EXPECT_EQ(Value(lines, "cwd"), Exe().parent_path().string());
  EXPECT_EQ(Value(lines, "sid"), "1");  // a session of its own, so it outlives the caller
}

TEST_F(ShellExecuteTest, OpenUsesTheGivenWorkingFolderAndANullVerb) {
  std::filesystem::create_directories(root_.DriveC() / "Work dir");
  // A null verb acts as open. The working folder C:\Work dir is mapped to its host folder, and
  // with no parameters no arg line is written.
  EXPECT_EQ(Shell(nullptr, "C:\\Program Files\\Rec Tool\\rec.exe", nullptr, u"C:\\Work dir"), 42);
  const auto lines = WaitForRecord(Record());
  EXPECT_EQ(Value(lines, "cwd"), (root_.DriveC() / "Work dir").string());
  EXPECT_TRUE(Values(lines, "arg").empty());
}

// Each failing call must start nothing, which the absent record file checks after a short wait.
TEST_F(ShellExecuteTest, FailuresAnswerTheShellsValues) {
  std::filesystem::create_directories(root_.DriveC() / "Data");
  std::ofstream(root_.DriveC() / "Data" / "notes.txt") << "x";
  struct Case {
    LPCWSTR verb;
    UnicodeString file;
    LPCWSTR dir;
    int expected;
  } cases[] = {
      {u"open", "C:\\Program Files\\Rec Tool\\missing.exe", nullptr, 2},
      {u"open", "C:\\No folder\\missing.exe", nullptr, 3},
      {u"open", "Q:\\x.exe", nullptr, 3},
      {u"open", "", nullptr, 2},
      {u"open", "C:\\Program Files\\Rec Tool\\rec.exe", u"C:\\No folder", 3},
      {u"runas", "C:\\Program Files\\Rec Tool\\missing.exe", nullptr, 2},
      {u"edit", "C:\\Data\\notes.txt", nullptr, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // An empty file name counts as a missing file (2), an unknown drive Q: as a missing path (3),
    // and the edit verb on a .txt file as no association (31).
    EXPECT_EQ(Shell(c.verb, c.file, nullptr, c.dir), c.expected);
  }
  // The pause gives any program started by mistake time to write its record before its absence is
  // checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(Record()));
}

// Schemes match without regard to case. A drive path is handed over as its host path, and a name
// starting with '-' is still passed as the only argument.
TEST_F(ShellExecuteTest, UrlsMailAndOtherFilesGoToXdgOpen) {
  std::filesystem::create_directories(root_.DriveC() / "Data");
  std::ofstream(root_.DriveC() / "Data" / "-notes.txt") << "x";
  struct Case {
    UnicodeString file;
    std::string exitCode;
    int expected;
    std::string passed;
  } cases[] = {
      {"https://example.org/a b", "0", 42, "https://example.org/a b"},
      {"mailto:someone@example.org", "0", 42, "mailto:someone@example.org"},
      {"HTTP://example.org", "3", 31, "HTTP://example.org"},
      {"C:\\Data\\-notes.txt", "0", 42, (root_.DriveC() / "Data" / "-notes.txt").string()},
      {"C:\\Data\\-notes.txt", "2", 2, (root_.DriveC() / "Data" / "-notes.txt").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Removed each round, so that WaitForRecord reads only this call's lines.
    std::filesystem::remove(Record());
    ScopedEnv code("KV_RECORD_EXIT", c.exitCode);
    // The fake's exit code decides the answer: 0 gives 42, 2 gives 2 and 3 gives 31, as the cases
    // show.
    EXPECT_EQ(Shell(u"open", c.file), c.expected);
    const auto lines = WaitForRecord(Record());
    EXPECT_EQ(Values(lines, "arg"), std::vector<std::string>{c.passed});
    EXPECT_TRUE(Value(lines, "argv0").ends_with("xdg-open"));
  }
}

TEST_F(ShellExecuteTest, RunasAsRootStartsTheProgramDirectly) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: a process that is not root elevates through pkexec";
  // As root, runas needs no pkexec: argv0 is the program itself and uid is 0.
  EXPECT_EQ(Shell(u"runas", "C:\\Program Files\\Rec Tool\\rec.exe", u"//allusers"), 42);
  const auto lines = WaitForRecord(Record());
  EXPECT_EQ(Value(lines, "argv0"), Exe().string());
  EXPECT_EQ(Values(lines, "arg"), std::vector<std::string>{"//allusers"});
  EXPECT_EQ(Value(lines, "uid"), "0");
}

TEST_F(ShellExecuteTest, OpenFromAProcessElevatedThroughPkexecRunsAsTheAskingUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a process elevated through pkexec";
  // PKEXEC_UID marks this root process as elevated for user 65534. open then starts the program as
  // that user, with a home other than root's.
  ScopedEnv uid("PKEXEC_UID", "65534");
  EXPECT_EQ(Shell(u"open", "C:\\Program Files\\Rec Tool\\rec.exe", u"x"), 42);
  const auto lines = WaitForRecord(Record());
  EXPECT_EQ(Value(lines, "uid"), "65534");
  EXPECT_NE(Value(lines, "home"), getenv("HOME") ? getenv("HOME") : "");
  EXPECT_EQ(Values(lines, "arg"), std::vector<std::string>{"x"});
}

// The caller is a user without root's rights, so the fake pkexec on PATH is started and records what it got.
TEST_F(ShellExecuteTest, RunasWithoutRootGoesThroughPkexecAndARefusalIsAccessDenied) {
  // pkexec exiting 0 answers 42, and any refusal (126 and 127 here) answers 5, access denied.
  for (const std::string exitCode : {"0", "126", "127"}) {
    SCOPED_TRACE(exitCode);
    std::filesystem::remove(Record());
    const CallerExit caller = RunAsCaller(CallerEnvironment(exitCode), [] {
      return Shell(u"runas", "C:\\Program Files\\Rec Tool\\rec.exe", u"//allusers \"a b\"");
    });
    EXPECT_EQ(caller.code, exitCode == "0" ? 42 : 5);
    const auto lines = WaitForRecord(Record());
    EXPECT_TRUE(Value(lines, "argv0").ends_with("pkexec")) << Value(lines, "argv0");
    // pkexec gets /usr/bin/env with --chdir to the program's folder, then the program and its
    // arguments split by the Windows rules, so "a b" arrives as one argument.
    EXPECT_EQ(Values(lines, "arg"),
              (std::vector<std::string>{"/usr/bin/env", "--chdir=" + Exe().parent_path().string(),
                                        Exe().string(), "//allusers", "a b"}));
  }

  // env would take the program for one more variable.
  std::filesystem::remove(Record());
  // The folder name a=b puts an '=' into the program's host path.
  const auto odd = root_.DriveC() / "Tools" / "a=b";
  std::filesystem::create_directories(odd);
  std::filesystem::copy_file(Exe(), odd / "rec.exe");
  EXPECT_EQ(
      RunAsCaller(CallerEnvironment("0"), [] { return Shell(u"runas", "C:\\Tools\\a=b\\rec.exe"); }).code, 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(Record()));
}

// Root takes nothing from the caller's variables but the display and the language: no machine, no Windows
// folder, no plugin, no runtime folder.
TEST_F(ShellExecuteTest, RunasWithoutRootHandsOverTheDisplayAndTheLanguageAlone) {
  // Three homes: one without a cookie, one with a readable .Xauthority, and one whose cookie has
  // mode 0, so the caller 65534 cannot read it.
  const auto home = root_.Root() / "home";
  const auto cookieHome = root_.Root() / "home-with-cookie";
  const auto unreadableHome = root_.Root() / "home-with-unreadable-cookie";
  for (const auto& folder : {home, cookieHome, unreadableHome}) {
    std::filesystem::create_directories(folder);
    chmod(folder.c_str(), 0755);
  }
  std::ofstream(cookieHome / ".Xauthority") << "cookie";
  chmod((cookieHome / ".Xauthority").c_str(), 0644);
  std::ofstream(unreadableHome / ".Xauthority") << "cookie";
  chmod((unreadableHome / ".Xauthority").c_str(), 0);
  const std::string cookie = (cookieHome / ".Xauthority").string();

  struct Case {
    const char* what;
    std::vector<std::string> env;
    // The variables expected between --chdir and the program, in sorted order.
    std::vector<std::string> handed;
  } cases[] = {
      {"nothing to hand over", {"HOME=" + home.string()}, {}},
      {"the Windows folders, the machine, the runtime folder and Qt's plugins stay behind",
       {"HOME=" + home.string(),
        "XDG_RUNTIME_DIR=/run/user/65534",
        "LOCALAPPDATA=C:\\Users\\nobody\\AppData\\Local",
        "APPDATA=C:\\Users\\nobody\\AppData\\Roaming",
        "USERPROFILE=C:\\Users\\nobody",
        "PUBLIC=C:\\Users\\Public",
        "ProgramData=C:\\ProgramData",
        "ALLUSERSPROFILE=C:\\ProgramData",
        "SystemRoot=C:\\Windows",
        "windir=C:\\Windows",
        "ProgramFiles=C:\\Program Files",
        "ProgramFiles(x86)=C:\\Program Files (x86)",
        "CommonProgramFiles=C:\\Program Files\\Common Files",
        "TEMP=/tmp",
        "QT_PLUGIN_PATH=/tmp/plugins",
        "QT_QPA_PLATFORM_PLUGIN_PATH=/tmp/plugins/platforms",
        "QT_QPA_PLATFORM=vnc",
        "LD_LIBRARY_PATH=/tmp/lib",
        "DISPLAY=:7",
        "XAUTHORITY=/tmp/cookie",
        "LANG=de_DE.UTF-8",
        "LANGUAGE=de:en",
        "LC_TIME=fr_FR.UTF-8",
        "LC_ALL=C.UTF-8"},
       {"DISPLAY=:7", "LANG=de_DE.UTF-8", "LANGUAGE=de:en", "LC_ALL=C.UTF-8", "LC_TIME=fr_FR.UTF-8",
        "XAUTHORITY=/tmp/cookie"}},
      // The socket would be one the user names, in any folder: root uses the X display.
      {"no Wayland socket or platform passes, by name or by path",
       {"DISPLAY=:0", "XDG_RUNTIME_DIR=/run/user/65534", "WAYLAND_DISPLAY=wayland-1",
        "QT_QPA_PLATFORM=wayland"},
       {"DISPLAY=:0"}},
      {"no Wayland path passes",
       {"XDG_RUNTIME_DIR=/run/user/65534", "WAYLAND_DISPLAY=/run/user/1000/wayland-0"},
       {}},
      {"the X platform passes", {"DISPLAY=:0", "QT_QPA_PLATFORM=xcb"}, {"DISPLAY=:0", "QT_QPA_PLATFORM=xcb"}},
      // Root's C library and ICU would read catalogues and collations from such a folder.
      {"only language values that name locales pass",
       {"LANG=../../../../home/ana/x", "LANGUAGE=/home/ana/x", "LC_MESSAGES=de_DE/../../x", "LC_COLLATE=..",
        "LC_TIME=de_DE.UTF-8", "LC_PAPER=en_GB.UTF-8@euro"},
       {"LC_PAPER=en_GB.UTF-8@euro", "LC_TIME=de_DE.UTF-8"}},
      {"a language list passes",
       {"LANG=de_DE.UTF-8", "LANGUAGE=de:en_GB:en"},
       {"LANG=de_DE.UTF-8", "LANGUAGE=de:en_GB:en"}},
      {"a platform without a display stays behind",
       {"DISPLAY=:0", "QT_QPA_PLATFORM=offscreen"},
       {"DISPLAY=:0"}},
      {"the cookie in the home folder goes with the display",
       {"HOME=" + cookieHome.string(), "DISPLAY=:0"},
       {"DISPLAY=:0", "XAUTHORITY=" + cookie}},
      {"the cookie in the home folder stays without a display", {"HOME=" + cookieHome.string()}, {}},
      {"a named cookie is the only one",
       {"HOME=" + cookieHome.string(), "DISPLAY=:0", "XAUTHORITY=/tmp/cookie"},
       {"DISPLAY=:0", "XAUTHORITY=/tmp/cookie"}},
      {"a cookie the caller cannot read stays behind",
       {"HOME=" + unreadableHome.string(), "DISPLAY=:0"},
       {"DISPLAY=:0"}},
      // env would start a program named by an entry without '=', and takes any '=' for the name's end.
      {"only LC_ entries of the form NAME=value pass",
       {"LC_NOVALUE", "LC_A-B=x", "LC_PAPER=de_DE.UTF-8", "LC_A B=z"},
       {"LC_PAPER=de_DE.UTF-8"}},
  };
  // Each case gives the caller only the fixture's variables and its own env, and then checks which
  // of them env is handed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Record());
    const CallerExit caller = RunAsCaller(CallerEnvironment("0", c.env), [] {
      return Shell(u"runas", "C:\\Program Files\\Rec Tool\\rec.exe", u"//allusers");
    });
    EXPECT_EQ(caller.code, 42);
    const auto args = Values(WaitForRecord(Record()), "arg");
    // At least env, --chdir, the program and //allusers must be there before the slices are taken.
    ASSERT_GE(args.size(), 4u);
    EXPECT_EQ(args[0], "/usr/bin/env");
    EXPECT_EQ(args[1], "--chdir=" + Exe().parent_path().string());
    EXPECT_EQ(std::vector<std::string>(args.end() - 2, args.end()),
              (std::vector<std::string>{Exe().string(), "//allusers"}));
    // Whatever lies between --chdir and the program is the handed variables; they are sorted
    // because their order is not part of the rule.
    std::vector<std::string> handed(args.begin() + 2, args.end() - 2);
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(handed, c.handed);
  }
}

// pkexec asks for the password on the terminal the setup was started from when no desktop agent is there,
// so it must stay in the caller's session and foreground group; a program opened must outlive the caller
// and its terminal.
TEST_F(ShellExecuteTest, RunasWithoutRootKeepsTheCallersTerminalWhereOpenLeavesIt) {
  // A new pseudo-terminal for the child to take as its controlling terminal; O_NOCTTY keeps this
  // process from acquiring it.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0) << std::strerror(errno);
  ASSERT_EQ(grantpt(master), 0) << std::strerror(errno);
  ASSERT_EQ(unlockpt(master), 0) << std::strerror(errno);
  // The path of the terminal's other end, which the child opens after setsid.
  const std::string terminal = ptsname(master);
  const auto runasRecord = Record();
  const auto openRecord = records_ / "open.txt";

  const CallerExit caller = RunAsCaller(
      CallerEnvironment("0"),
      [&] {
        const int runas = Shell(u"runas", "C:\\Program Files\\Rec Tool\\rec.exe");
        // The second call records to open.txt, so the lines of the two started programs stay
        // apart.
        setenv("KV_RECORD_OUT", openRecord.c_str(), 1);
        const int open = Shell(u"open", "C:\\Program Files\\Rec Tool\\rec.exe");
        // 1 or 2 tells which call failed; 0 means both answered 42.
        return runas != 42 ? 1 : open != 42 ? 2 : 0;
      },
      [&] {
        // setsid makes the child a session leader with no terminal, which TIOCSCTTY needs in order
        // to make the pty its controlling terminal; this runs before root's rights are dropped.
        if (setsid() < 0) return false;
        const int fd = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        return fd >= 0 && ioctl(fd, TIOCSCTTY, 0) == 0;
      });
  EXPECT_EQ(caller.code, 0) << "1: runas failed, 2: open failed, 101: no terminal";

  const auto runas = WaitForRecord(runasRecord);
  EXPECT_TRUE(Value(runas, "argv0").ends_with("pkexec")) << Value(runas, "argv0");
  // pkexec ran on the terminal, in its foreground group, and in the caller's session and process
  // group. Both of those ids equal the caller's pid, because setsid made the caller their leader.
  EXPECT_EQ(Value(runas, "tty"), "1");
  EXPECT_EQ(Value(runas, "foreground"), "1");
  EXPECT_EQ(Value(runas, "session"), std::to_string(caller.pid));
  EXPECT_EQ(Value(runas, "group"), std::to_string(caller.pid));

  const auto opened = WaitForRecord(openRecord);
  EXPECT_EQ(Value(opened, "argv0"), Exe().string());
  // The opened program has no terminal and a session of its own, so closing the pty does not end
  // it.
  EXPECT_EQ(Value(opened, "tty"), "0");
  EXPECT_EQ(Value(opened, "sid"), "1");
  EXPECT_NE(Value(opened, "session"), std::to_string(caller.pid));
  close(master);
}

// Root with no user who asked for elevation starts only a program that is root's, in a folder root owns
// from / down: anything another user can change or swap could have been put there for root to run.
TEST_F(ShellExecuteTest, OpenAsRootWithNoAskingUserStartsOnlyRootsOwnPrograms) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root: the rule is root's alone, and it hands files to another user";
  // With PKEXEC_UID unset, this is root with no asking user.
  ScopedEnv noAskingUser("PKEXEC_UID", nullptr);
  const uid_t other = OtherUser::Uid();
  const gid_t otherGroup = OtherUser::Gid();
  const auto tools = root_.DriveC() / "Tools";
  std::filesystem::create_directories(tools);
  chmod(tools.c_str(), 0755);

  // Each case spoils a fresh C:\Tools\<n>\Bin\rec.exe, all root's and 0755 until then.
  using Spoil = std::function<void(const std::filesystem::path& above, const std::filesystem::path& folder,
                                   const std::filesystem::path& program)>;
  // Moves the folder aside to Real and puts a symlink owned by the other user in its place; the
  // path still reaches root's folder, but through that user's link.
  auto link = [&](const std::filesystem::path& above, const std::filesystem::path& folder) {
    std::filesystem::rename(folder, above / "Real");
    std::filesystem::create_symlink(above / "Real", folder);
    ASSERT_EQ(lchown(folder.c_str(), other, otherGroup), 0);
  };
  struct Case {
    const char* what;
    Spoil spoil;
    // 42 when the program may start, 5 when root refuses it.
    int expected;
  } cases[] = {
      {"everything is root's", [](auto&, auto&, auto&) {}, 42},
      {"the program's folder is another user's",
       [&](auto&, auto& folder, auto&) { ASSERT_EQ(chown(folder.c_str(), other, otherGroup), 0); }, 5},
      {"a folder above it is another user's",
       [&](auto& above, auto&, auto&) { ASSERT_EQ(chown(above.c_str(), other, otherGroup), 0); }, 5},
      {"its group can change the program's folder",
       [](auto&, auto& folder, auto&) { chmod(folder.c_str(), 0775); }, 5},
      {"every user can change the program's folder",
       [](auto&, auto& folder, auto&) { chmod(folder.c_str(), 0777); }, 5},
      {"the program's folder is sticky and every user can change it",
       [](auto&, auto& folder, auto&) { chmod(folder.c_str(), 01777); }, 5},
      {"every user can change a folder above it",
       [](auto& above, auto&, auto&) { chmod(above.c_str(), 0777); }, 5},
      {"a folder above it is sticky and every user can change it",
       [](auto& above, auto&, auto&) { chmod(above.c_str(), 01777); }, 42},
      {"the program's folder has another group that cannot change it",
       [&](auto&, auto& folder, auto&) { ASSERT_EQ(chown(folder.c_str(), 0, otherGroup), 0); }, 42},
      {"the program's folder is another user's link to root's folder",
       [&](auto& above, auto& folder, auto&) { link(above, folder); }, 5},
      {"the program is another user's",
       [&](auto&, auto&, auto& program) { ASSERT_EQ(chown(program.c_str(), other, otherGroup), 0); }, 5},
      {"its group can change the program", [](auto&, auto&, auto& program) { chmod(program.c_str(), 0775); },
       5},
      {"every user can change the program", [](auto&, auto&, auto& program) { chmod(program.c_str(), 0757); },
       5},
      {"the program is another user's link to root's program",
       [&](auto&, auto&, auto& program) {
         std::filesystem::remove(program);
         std::filesystem::create_symlink(KV_RECORD_ARGS, program);
         ASSERT_EQ(lchown(program.c_str(), other, otherGroup), 0);
       },
       5},
  };
  // Each case gets a fresh numbered folder and its own record file, so one case's spoiling cannot
  // touch another's.
  int n = 0;
  std::vector<std::pair<const Case*, std::filesystem::path>> records;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto above = tools / std::to_string(++n);
    const auto folder = above / "Bin";
    std::filesystem::create_directories(folder);
    chmod(above.c_str(), 0755);
    chmod(folder.c_str(), 0755);
    std::filesystem::copy_file(KV_RECORD_ARGS, folder / "rec.exe");
    chmod((folder / "rec.exe").c_str(), 0755);
    // spoil runs once everything is root's and 0755, so each case changes exactly one thing. A
    // sticky folder above that all can write still passes, and so does a foreign group without
    // write rights.
    c.spoil(above, folder, folder / "rec.exe");
    const auto record = records_ / ("open-" + std::to_string(n) + ".txt");
    ScopedEnv out("KV_RECORD_OUT", record.string());
    // C:\Tools\<n>\Bin\rec.exe names the folder spoiled just now.
    EXPECT_EQ(Shell(u"open", "C:\\Tools\\" + std::to_string(n) + "\\Bin\\rec.exe"), c.expected);
    records.emplace_back(&c, record);
  }
  // A refused program would have written its record by the time the later ones have.
  for (const auto& [c, record] : records) {
    SCOPED_TRACE(c->what);
    if (c->expected == 42) {
      // Each program allowed to start must have run as root, uid 0.
      EXPECT_EQ(Value(WaitForRecord(record), "uid"), "0");
    }
  }
  for (const auto& [c, record] : records) {
    SCOPED_TRACE(c->what);
    if (c->expected != 42) {
      EXPECT_FALSE(std::filesystem::exists(record));
    }
  }
}

// The rule guards root alone: a program started as the user who asked runs with no more than that user's
// rights, and a value of PKEXEC_UID that names no such user leaves it root's.
TEST_F(ShellExecuteTest, OpenAsRootStartsAnotherUsersProgramOnlyAsTheAskingUser) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root: the rule is root's alone, and it hands files to another user";
  const auto folder = root_.DriveC() / "Tools" / "Theirs";
  std::filesystem::create_directories(folder);
  // Tools is root's and 0755, so the only thing wrong for root is that the program's folder Theirs
  // belongs to the other user.
  chmod(folder.parent_path().c_str(), 0755);
  std::filesystem::copy_file(KV_RECORD_ARGS, folder / "rec.exe");
  chmod((folder / "rec.exe").c_str(), 0755);
  chmod(folder.c_str(), 0755);
  ASSERT_EQ(chown(folder.c_str(), OtherUser::Uid(), OtherUser::Gid()), 0);
  struct Case {
    const char* askingUser;
    int expected;
  } cases[] = {{nullptr, 5}, {"", 5}, {"0", 5}, {"65534x", 5}, {"65534", 42}};
  std::vector<std::pair<const Case*, std::filesystem::path>> records;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.askingUser ? c.askingUser : "<unset>");
    // Numbered by records.size() before the push, so the cases write open-0.txt, open-1.txt and so
    // on.
    const auto record = records_ / ("open-" + std::to_string(records.size()) + ".txt");
    ScopedEnv out("KV_RECORD_OUT", record.string());
    ScopedEnv uid("PKEXEC_UID", c.askingUser);
    EXPECT_EQ(Shell(u"open", "C:\\Tools\\Theirs\\rec.exe"), c.expected);
    records.emplace_back(&c, record);
  }
  for (const auto& [c, record] : records) {
    SCOPED_TRACE(c->askingUser ? c->askingUser : "<unset>");
    if (c->expected == 42) {
      // Started as the asking user 65534 rather than as root.
      EXPECT_EQ(Value(WaitForRecord(record), "uid"), "65534");
    }
  }
  for (const auto& [c, record] : records) {
    SCOPED_TRACE(c->askingUser ? c->askingUser : "<unset>");
    if (c->expected != 42) {
      EXPECT_FALSE(std::filesystem::exists(record));
    }
  }
}
