/*
 * Exercises the restricted batch interpreter at three levels. ParseBatchLine splits one line into
 * words. For constructs it does not carry out, it returns no words and a Problem naming the reason
 * and the line. BatchScript steps through BatchLines against a BatchHost; the recording host here
 * logs each request so that the order of effects can be compared. The interpreter program
 * KV_CMD_PROGRAM is then run on a temporary machine, and as root against a tree another user owns,
 * where it must not act through that user's symbolic links.
 */
#include "winapi/programs/BatchScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/HostFiles.h"
#include "support/OtherUser.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "support/TempMachine.h"
#include "system/UnicodeString.h"

namespace fs = std::filesystem;

namespace {

// Converts for gtest, which compares and prints std::string readably.
std::string Utf8(std::u16string_view s) {
  return UnicodeString(std::u16string(s)).ToUtf8();
}

std::vector<std::string> Utf8(const std::vector<std::u16string>& words) {
  std::vector<std::string> out;
  for (const std::u16string& w : words) out.push_back(Utf8(w));
  return out;
}

TEST(BatchScript, QuotedTextIsDataAndRedirectionsToNulAreTakenOff) {
  const struct {
    std::u16string line;
    std::vector<std::string> words;
  } cases[] = {
      {u"del /f /q \"C:\\R&D\\a.txt\"", {"del", "/f", "/q", "C:\\R&D\\a.txt"}},
      {u"if exist \"C:\\A|B <x> ^y\" goto wait", {"if", "exist", "C:\\A|B <x> ^y", "goto", "wait"}},
      {u"rmdir /s /q \"C:\\Other Place\\cache\\\"", {"rmdir", "/s", "/q", "C:\\Other Place\\cache\\"}},
      {u"del a\"b c\"d \"\"", {"del", "ab cd", ""}},
      {u"del \"open & to the end", {"del", "open & to the end"}},
      {u"ping 127.0.0.1 -n 2 -w 500 > NUL", {"ping", "127.0.0.1", "-n", "2", "-w", "500"}},
      {u"ping 127.0.0.1>nul", {"ping", "127.0.0.1"}},
      {u"echo off 1>>\"NUL\"", {"echo", "off"}},
      {u"> nul", {}},
      {u">nul", {}},
      {u"del \"2\">nul", {"del", "2"}},
  };
  // Inside quotes, &, |, <, > and ^ are plain text. Quotes are removed and join with adjacent text
  // (a"b c"d becomes ab cd), "" is an empty word and an unclosed quote runs to the end of the
  // line. An output redirection to NUL, in any case or spacing, is dropped, even right after a
  // quoted word such as "2".
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    const BatchLine parsed = ParseBatchLine(c.line);
    EXPECT_EQ(parsed.Problem, "");
    EXPECT_EQ(Utf8(parsed.Words), c.words);
  }
}

TEST(BatchScript, ALineItDoesNotCarryOutHasNoWordsAndSaysWhy) {
  const struct {
    std::u16string line;
    std::string why;
  } cases[] = {
      {u"del a & del b", "This interpreter does not join commands or pipe them"},
      {u"del a && del b", "This interpreter does not join commands or pipe them"},
      {u"dir | more", "This interpreter does not join commands or pipe them"},
      {u"del \"%TEMP%\\a\"", "This interpreter does not expand variables"},
      {u"del a^&b", "This interpreter does not read escapes"},
      {u"sort < list.txt", "This interpreter does not redirect input"},
      {u"del a > log.txt", "This interpreter redirects only the output, and only to NUL"},
      {u"del a 2>nul", "This interpreter redirects only the output, and only to NUL"},
      {u"del a 2>&1", "This interpreter redirects only the output, and only to NUL"},
      {u"del a >", "The syntax of the command is incorrect"},
      {u">", "The syntax of the command is incorrect"},
      {u"del a > & del b", "The syntax of the command is incorrect"},
  };
  // Refused are unquoted joins and pipes, %variables% even inside quotes, caret escapes, input
  // redirection, and output redirection to anything but NUL or from stream 2. A redirection with
  // no target, or one followed by &, is a syntax error.
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    const BatchLine parsed = ParseBatchLine(c.line);
    // The Problem is the reason, a colon and a space, then the whole original line, which is what
    // the interpreter later says.
    EXPECT_EQ(parsed.Problem, c.why + ": " + Utf8(c.line));
    EXPECT_TRUE(parsed.Words.empty());
  }
}

// A machine with the listed paths, which records what the batch asks of it.
class RecordingHost : public BatchHost {
 public:
  void Say(const std::string& text) override { log.push_back("say " + text); }
  // Looks up the set that Delete shrinks, so an "if exist" after a del sees the file as gone.
  bool Exists(const std::u16string& path) override { return existing.count(Utf8(path)) > 0; }
  void ChangeFolder(const std::u16string& folder) override { log.push_back("cd " + Utf8(folder)); }
  void Delete(const std::vector<std::u16string>& args) override {
    for (const std::u16string& a : args) {
      // Arguments starting with a slash are switches such as /f and /q, not paths.
      if (a.starts_with(u"/")) continue;
      log.push_back("del " + Utf8(a));
      existing.erase(Utf8(a));
    }
  }
  void RemoveFolder(const std::vector<std::u16string>& args) override {
    // Only the last argument is logged, which in these scripts is the path after the /s /q
    // switches.
    log.push_back("rmdir " + Utf8(args.back()));
  }
  // Records the wait that a ping turns into, in whole seconds.
  void Pause(long seconds) override { log.push_back("pause " + std::to_string(seconds)); }

  std::set<std::string> existing;
  std::vector<std::string> log;
};

// Step returns false once the batch ends. maxSteps bounds a script that loops forever, so the log
// shows exactly what that many steps did.
std::vector<std::string> RunScript(const std::u16string& text, RecordingHost& host, int maxSteps = 100) {
  BatchScript script(BatchLines(text), host);
  for (int i = 0; i < maxSteps && script.Step(); ++i) {
  }
  return host.log;
}

TEST(BatchScript, RunsTheSelfDeletingBatchAgainstItsHost) {
  RecordingHost host;
  host.existing = {"C:\\R&D\\prog.exe"};
  // ping -n 2 becomes a one-second pause. The del removes prog.exe from the host's set, so the "if
  // exist" test fails and the loop runs once.
  const std::vector<std::string> log = RunScript(
      u"@echo off\r\n:wait\r\nping 127.0.0.1 -n 2 -w 500 > NUL\r\ndel /f /q \"C:\\R&D\\prog.exe\"\r\n"
      u"if exist \"C:\\R&D\\prog.exe\" goto wait\r\ncd \"C:\\R&D\"\r\nrmdir /s /q \"C:\\R&D\\data\"\r\n"
      u"del /f /q \"C:\\R&D\\\\selfbat.bat\"\r\n",
      host);
  // The doubled backslash in the last path reaches the host exactly as written.
  EXPECT_EQ(log, (std::vector<std::string>{"pause 1", "del C:\\R&D\\prog.exe", "cd C:\\R&D",
                                           "rmdir C:\\R&D\\data", "del C:\\R&D\\\\selfbat.bat"}));
}

TEST(BatchScript, GotoLoopsWhileAPathExistsAndAMissingLabelEndsTheBatch) {
  RecordingHost host;
  // "held" and "a" both exist at first, so the nested if in the first script jumps every time.
  host.existing = {"held", "a", "b"};
  // Seven steps yield three pings only if each goto resumes at the line after :Again, the first of
  // the two labels matching "again" regardless of case. Jumping to :AGAIN instead would reach rem
  // and end after one ping.
  const std::vector<std::string> looping =
      RunScript(u":Again\nping localhost -n 2\nif exist held if exist a goto again\n:AGAIN\nrem\n", host, 7);
  EXPECT_EQ(looping, (std::vector<std::string>{"pause 1", "pause 1", "pause 1"}))
      << "the first of two labels";
  // Without "a", the first line falls through. The second jumps to a label that does not exist,
  // which is reported with its colon and ends the batch before del x.
  host.existing.erase("a");
  host.log.clear();
  EXPECT_EQ(RunScript(u"if exist held if exist a goto again\nif exist held if exist b goto :nowhere\ndel x\n",
                      host),
            (std::vector<std::string>{"say The system cannot find the batch label specified - :nowhere"}));
}

TEST(BatchScript, UnknownCommandsAndLinesAreReportedAndTheBatchGoesOn) {
  RecordingHost host;
  // A line that is only a redirection, a blank line and a :: comment produce nothing. Unknown
  // commands, echo hello among them, get the not-recognized message naming only the first word.
  // The joined line gets its Problem, and a ping to a host other than the local one is reported.
  // After each report the batch continues, so del c still runs.
  const std::vector<std::string> log = RunScript(
      u"> nul\n  \n::comment\nfrobnicate \"x y\"\ndel a & del b\nping example.org\necho hello\ndel c\n",
      host);
  EXPECT_EQ(log,
            (std::vector<std::string>{
                "say 'frobnicate' is not recognized as an internal or external command,\n"
                "operable program or batch file.",
                "say This interpreter does not join commands or pipe them: del a & del b",
                "say This interpreter pings only the local host: example.org",
                "say 'echo' is not recognized as an internal or external command,\noperable program or batch "
                "file.",
                "del c"}));
}

// The interpreter program itself, on a machine of its own: a line that is only a redirection, quoted
// ampersands and lines it does not understand.
TEST(BatchScript, TheInterpreterReportsWhatItDoesNotUnderstandAndDeletesQuotedPaths) {
  // The program gets a C: drive of its own, with a folder whose name holds an ampersand.
  TempMachine root;
  const fs::path folder = root.DriveC() / "R&D";
  fs::create_directories(folder);
  std::ofstream(folder / "a.txt") << "x";
  std::ofstream(folder / "keep.txt") << "y";
  // Binary mode keeps the CR LF line ends as written.
  std::ofstream(folder / "run.bat", std::ios::binary)
      << "@echo off\r\n> nul\r\n>nul\r\ndel /f /q \"C:\\R&D\\a.txt\"\r\nfrobnicate\r\n"
         "del \"C:\\R&D\\keep.txt\" & del x\r\n";
  int code = 0;
  // The exit code is 0 even though two lines fail: the reports go to the output and the batch
  // carries on.
  const std::string output = RunProgram({KV_CMD_PROGRAM, "/c", "C:\\R&D\\run.bat"}, &code);
  EXPECT_EQ(code, 0) << output;
  EXPECT_EQ(output,
            "'frobnicate' is not recognized as an internal or external command,\n"
            "operable program or batch file.\n"
            "This interpreter does not join commands or pipe them: del \"C:\\R&D\\keep.txt\" & del x\n");
  EXPECT_FALSE(fs::exists(folder / "a.txt"));
  // keep.txt survives because the joined line is refused as a whole, not run up to the &.
  EXPECT_TRUE(fs::exists(folder / "keep.txt"));
}

// The Z: form of a host path, as a batch line names it.
std::string ZPath(const fs::path& host) {
  // A host path such as /tmp/t/x becomes Z:\tmp\t\x, the form in which a batch line names a host
  // file.
  std::string path = "Z:" + host.string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// A tree another user owns, with a folder of its own and two of that user's links to a folder of root's.
class BatchScriptInAUsersTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests need a second account to own the tree; without one they are skipped rather than
    // failed.
    if (const std::string why = OtherUser::WhyUnavailable(); !why.empty()) GTEST_SKIP() << why;
    // 0755 lets the user read root's folder but not change it.
    fs::permissions(outside_.Host(), fs::perms(0755));
    std::ofstream(outside_.Host() / "victim.txt") << "root's";
    fs::create_directories(Apps() / "Work" / "sub");
    std::ofstream(Apps() / "Work" / "sub" / "data.txt") << "x";
    user_.emplace();
    // The tree is handed to the user after its files are made, so everything in it is the user's
    // before the links are added.
    user_->Own(tree_.Host());
    // Both links are created by the user and point out of the tree at root's folder: one sits
    // directly in Apps and one deep inside the folder that rmdir will remove.
    ASSERT_EQ(user_->Symlink(outside_.Host(), Apps() / "Link"), 0);
    ASSERT_EQ(user_->Symlink(outside_.Host(), Apps() / "Work" / "sub" / "out"), 0);
  }

  fs::path Apps() const { return tree_.Host() / "drive_c" / "Apps"; }

  TempFolder tree_;
  TempFolder outside_;
  std::optional<OtherUser> user_;
};

// Run as root on a sound machine of its own, the interpreter that reaches into the user's tree deletes,
// enters and removes nothing behind that user's links: a folder removed with its contents loses the links
// in it, never what they name.
TEST_F(BatchScriptInAUsersTree, AsRootTheInterpreterActsOnNothingBehindTheUsersLinks) {
  // This machine is separate from the user's tree, so the script reaches that tree only through Z:
  // paths.
  TempMachine root;
  const std::string apps = ZPath(Apps());
  fs::create_directories(root.DriveC());
  std::ofstream(root.DriveC() / "run.bat", std::ios::binary)
      << "@echo off\r\ndel \"" << apps << "\\Link\\victim.txt\"\r\ncd \"" << apps << "\\Link\"\r\n"
      << "rmdir /s /q \"" << apps << "\\Work\"\r\n";

  int code = 0;
  const std::string output = RunProgram({KV_CMD_PROGRAM, "/c", "C:\\run.bat"}, &code);

  EXPECT_EQ(code, 0) << output;
  // There are two denials, one for the del and one for the cd through Link. The rmdir is not
  // denied: it removes Work together with the link inside it, while victim.txt, which that link
  // names, keeps its content.
  EXPECT_EQ(output, "Access is denied.\nAccess is denied.\n");
  EXPECT_FALSE(fs::exists(Apps() / "Work"));
  // symlink_status checks that the link itself still exists, without following it.
  EXPECT_TRUE(fs::exists(fs::symlink_status(Apps() / "Link")));
  EXPECT_EQ(ReadHostText(outside_.Host() / "victim.txt"), "root's");
}

// Given the user's tree as its machine, the interpreter that root runs refuses every line on C: and
// changes nothing there; its batch file, named by its Z: path, is read as usual.
TEST_F(BatchScriptInAUsersTree, AsRootInTheUsersMachineTheInterpreterRefusesEveryLineOnC) {
  TempFolder script;
  std::ofstream(script.Host() / "run.bat", std::ios::binary)
      << "@echo off\r\ndel \"C:\\Apps\\Work\\sub\\data.txt\"\r\ncd \"C:\\Apps\\Link\"\r\n"
      << "rmdir /s /q \"C:\\Apps\\Work\"\r\n";
  // SETUP_ROOT points the program's machine at the user's tree, so C: is that tree, while the
  // script is read through its Z: path.
  const ScopedEnv machine("SETUP_ROOT", tree_.Host().string());

  int code = 0;
  const std::string output = RunProgram({KV_CMD_PROGRAM, "/c", ZPath(script.Host() / "run.bat")}, &code);

  EXPECT_EQ(code, 0) << output;
  // There is one denial for each of the three lines on C:.
  EXPECT_EQ(output, "Access is denied.\nAccess is denied.\nAccess is denied.\n");
  EXPECT_EQ(ReadHostText(Apps() / "Work" / "sub" / "data.txt"), "x");
  EXPECT_TRUE(fs::exists(fs::symlink_status(Apps() / "Work" / "sub" / "out")));
  // No Windows folder appears in the tree, showing the program created nothing in it.
  EXPECT_FALSE(fs::exists(tree_.Host() / "drive_c" / "Windows"));
  EXPECT_EQ(ReadHostText(outside_.Host() / "victim.txt"), "root's");
}

}  // namespace
