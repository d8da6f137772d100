#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScopedEnv.h"
#include "support/TempMachine.h"
#include "winapi/ProcessEnv.h"
#include "winapi/ShellExecute.h"

namespace {

int Shell(LPCWSTR verb, const UnicodeString& file, LPCWSTR params = nullptr, LPCWSTR dir = nullptr) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, verb, file.c_str(), params, dir, SW_SHOWNORMAL)));
}

// The lines the recording program wrote, once it has written them (empty after 10 s).
std::vector<std::string> WaitForRecord(const std::filesystem::path& file) {
  for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Values(const std::vector<std::string>& lines, const std::string& key) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.starts_with(key + "=")) out.push_back(l.substr(key.size() + 1));
  }
  return out;
}

std::string Value(const std::vector<std::string>& lines, const std::string& key) {
  const auto v = Values(lines, key);
  return v.empty() ? "<absent>" : v.front();
}

// A setup root with the recording program installed as C:\Program Files\Rec Tool\rec.exe, fakes of pkexec
// and xdg-open on PATH, and a record file every started program writes.
class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chmod(root_.Root().c_str(), 0755);
    const auto folder = root_.DriveC() / "Program Files" / "Rec Tool";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(KV_RECORD_ARGS, folder / "rec.exe");
    fakes_ = root_.Root() / "fakes";
    std::filesystem::create_directories(fakes_);
    std::filesystem::create_symlink(KV_RECORD_ARGS, fakes_ / "pkexec");
    std::filesystem::create_symlink(KV_RECORD_ARGS, fakes_ / "xdg-open");
    records_ = root_.Root() / "records";
    std::filesystem::create_directories(records_);
    chmod(records_.c_str(), 0777);
    path_.emplace("PATH", fakes_.string() + ":" + getenv("PATH"));
    out_.emplace("KV_RECORD_OUT", Record().string());
  }
  std::filesystem::path Record() const { return records_ / "record.txt"; }
  std::filesystem::path Exe() const { return root_.DriveC() / "Program Files" / "Rec Tool" / "rec.exe"; }

  TempMachine root_;
  std::filesystem::path fakes_, records_;
  std::optional<ScopedEnv> path_, out_;
};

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
    for (const std::u16string& a : SplitCommandLine(UnicodeString(c.text))) args.emplace_back(a);
    EXPECT_EQ(args, c.args);
  }
}

TEST_F(ShellExecuteTest, OpenStartsAnExeWithItsArgumentsInItsFolder) {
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
  EXPECT_EQ(Shell(nullptr, "C:\\Program Files\\Rec Tool\\rec.exe", nullptr, u"C:\\Work dir"), 42);
  const auto lines = WaitForRecord(Record());
  EXPECT_EQ(Value(lines, "cwd"), (root_.DriveC() / "Work dir").string());
  EXPECT_TRUE(Values(lines, "arg").empty());
}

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
    EXPECT_EQ(Shell(c.verb, c.file, nullptr, c.dir), c.expected);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(Record()));
}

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
    std::filesystem::remove(Record());
    ScopedEnv code("KV_RECORD_EXIT", c.exitCode);
    EXPECT_EQ(Shell(u"open", c.file), c.expected);
    const auto lines = WaitForRecord(Record());
    EXPECT_EQ(Values(lines, "arg"), std::vector<std::string>{c.passed});
    EXPECT_TRUE(Value(lines, "argv0").ends_with("xdg-open"));
  }
}

TEST_F(ShellExecuteTest, RunasAsRootStartsTheProgramDirectly) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: a process that is not root elevates through pkexec";
  EXPECT_EQ(Shell(u"runas", "C:\\Program Files\\Rec Tool\\rec.exe", u"//allusers"), 42);
  const auto lines = WaitForRecord(Record());
  EXPECT_EQ(Value(lines, "argv0"), Exe().string());
  EXPECT_EQ(Values(lines, "arg"), std::vector<std::string>{"//allusers"});
  EXPECT_EQ(Value(lines, "uid"), "0");
}

TEST_F(ShellExecuteTest, OpenFromAProcessElevatedThroughPkexecRunsAsTheAskingUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a process elevated through pkexec";
  ScopedEnv uid("PKEXEC_UID", "65534");
  EXPECT_EQ(Shell(u"open", "C:\\Program Files\\Rec Tool\\rec.exe", u"x"), 42);
  const auto lines = WaitForRecord(Record());
  EXPECT_EQ(Value(lines, "uid"), "65534");
  EXPECT_NE(Value(lines, "home"), getenv("HOME") ? getenv("HOME") : "");
  EXPECT_EQ(Values(lines, "arg"), std::vector<std::string>{"x"});
}

// Run as uid nobody in a forked child so the pkexec path is taken; the fake pkexec records what it got.
TEST_F(ShellExecuteTest, RunasWithoutRootGoesThroughPkexecAndARefusalIsAccessDenied) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to switch to a user that is not root";
  for (const char* exitCode : {"0", "126", "127"}) {
    SCOPED_TRACE(exitCode);
    std::filesystem::remove(Record());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
      setenv("KV_RECORD_EXIT", exitCode, 1);
      setenv("DISPLAY", ":7", 1);
      setenv("LC_TIME", "de_DE.UTF-8", 1);
      _exit(Shell(u"runas", "C:\\Program Files\\Rec Tool\\rec.exe", u"//allusers \"a b\""));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), std::string(exitCode) == "0" ? 42 : 5);
    const auto args = Values(WaitForRecord(Record()), "arg");
    ASSERT_GE(args.size(), 5u);
    EXPECT_EQ(args[0], "/usr/bin/env");
    EXPECT_EQ(args[1], "--chdir=" + Exe().parent_path().string());
    EXPECT_EQ(std::vector<std::string>(args.end() - 3, args.end()),
              (std::vector<std::string>{Exe().string(), "//allusers", "a b"}));
    auto has = [&](const std::string& entry) {
      return std::find(args.begin(), args.end(), entry) != args.end();
    };
    EXPECT_TRUE(has("SETUP_ROOT=" + root_.Root().string()));
    EXPECT_TRUE(has("DISPLAY=:7"));
    EXPECT_TRUE(has("LC_TIME=de_DE.UTF-8"));
    EXPECT_TRUE(std::any_of(args.begin(), args.end(),
                            [](const std::string& a) { return a.starts_with("APPDATA=C:\\"); }));
  }
}
