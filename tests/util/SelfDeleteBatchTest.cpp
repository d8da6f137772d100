/*
 * Runs the self-delete probe as a program installed under this machine's drive_c, with its
 * standard output sent to a log, and reads back the exit code, the output and the batch file it
 * leaves. Without cmd.exe the routine returns -1 but still writes the batch, so the tests can
 * compare its exact text. With the interpreter copied in, the batch really runs and the tests poll
 * for the listed files, the folders and the batch to disappear. Each test calls InstallProbe, then
 * InstallInterpreter if it needs one, then Run. TearDown kills any interpreter process still left
 * running.
 */
#include "util/SelfDeleteBatch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/HostFiles.h"
#include "support/MachineTest.h"
#include "winapi/Process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Polls every 50 ms until the path is gone or the limit passes. symlink_status tests the entry
// itself, so a dangling link still counts as present.
bool GoneWithin(const fs::path& path, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::error_code ec;
  while (fs::exists(fs::symlink_status(path, ec))) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// exitCode stays -1 when the program could not be started, did not end within Run's limit or was
// ended by a signal.
struct Outcome {
  int exitCode = -1;
  std::string output;
};

// A machine of its own, with the probe installed as a program of that machine.
class SelfDeleteBatch : public MachineTest {
 protected:
  // System32 is created empty, so by default the machine has no cmd.exe and the routine cannot
  // start its batch.
  void SetUp() override {
    MachineTest::SetUp();
    driveC_ = root_ / "drive_c";
    fs::create_directories(driveC_ / "Windows" / "System32");
  }

  void TearDown() override {
    // An interpreter still looping over a file that never went away was started by this test: end it.
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      // Only the all-digit entries of /proc are processes.
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ec;
      // A link that cannot be read gives an empty path with ec set, which never equals the
      // interpreter path.
      if (fs::read_symlink(entry.path() / "exe", ec) == Interpreter()) kill(std::stoi(name), SIGKILL);
    }
    MachineTest::TearDown();
  }

  fs::path Interpreter() const { return driveC_ / "Windows" / "System32" / "cmd.exe"; }

  // copy_file throws if cmd.exe is already there, so each test calls this at most once.
  void InstallInterpreter() { fs::copy_file(KV_CMD_PROGRAM, Interpreter()); }

  fs::path InstallProbe(const fs::path& hostFolder) {
    fs::create_directories(hostFolder);
    const fs::path program = hostFolder / "prog.exe";
    fs::copy_file(KV_SELFDELETE_PROBE, program);
    return program;
  }

  // The old log is removed first, so a run that writes nothing never shows the previous run's
  // output.
  Outcome Run(const fs::path& program, std::vector<std::string> args) {
    const std::string log = (root_ / "probe.log").string();
    fs::remove(log);
    HostProgram p;
    p.argv = {program.string()};
    for (std::string& a : args) p.argv.push_back(std::move(a));
    // The output goes to a file so that the interpreter, which inherits it, cannot hold a pipe open.
    p.argv.insert(p.argv.begin(), {"/usr/bin/env", "SETUP_ROOT=" + root_.string()});
    StartedProgram started;
    // O_CLOEXEC keeps this descriptor out of the child. The copy that dup2 puts on fd 1 has no
    // close-on-exec flag, so the child inherits only that copy as its stdout.
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    const int saved = dup(1);
    dup2(fd, 1);
    const int error = StartHostProgram(p, &started);
    // The test's own stdout is restored right after the start, so gtest output is not written into
    // the log.
    dup2(saved, 1);
    close(saved);
    close(fd);
    Outcome outcome;
    // A failed start returns exitCode -1 with empty output.
    if (error != 0) return outcome;
    const std::optional<int> status = started.WaitExit(20s);
    // WaitExit gives no value on a timeout, and exitCode then stays -1.
    if (status && WIFEXITED(*status)) outcome.exitCode = WEXITSTATUS(*status);
    outcome.output = ReadHostText(log);
    return outcome;
  }

  fs::path driveC_;
};

// Exit 3 with "returned -1" means the routine returned for lack of an interpreter. The batch text
// shows each del line before any if-exist line, one cd to the parent and one rmdir for each
// folder, no lines for the empty folder entry, and the batch's own delete at the end.
TEST_F(SelfDeleteBatch, WithoutAnInterpreterTheBatchStaysAndTheCallerGoesOnWithMinusOne) {
  const fs::path program = InstallProbe(driveC_ / "My App");
  const Outcome outcome = Run(program, {"all", "C:\\My App\\prog.exe", "C:\\My App\\read me.txt", "--",
                                        "C:\\My App\\data", "", "C:\\Other Place\\cache\\"});
  EXPECT_EQ(outcome.exitCode, 3) << outcome.output;
  EXPECT_EQ(outcome.output, "returned -1\n");
  const std::string expected =
      "@echo off\r\n"
      ":wait\r\n"
      "ping 127.0.0.1 -n 2 -w 500 > NUL\r\n"
      "del /f /q \"C:\\My App\\prog.exe\"\r\n"
      "del /f /q \"C:\\My App\\read me.txt\"\r\n"
      "if exist \"C:\\My App\\prog.exe\" goto wait\r\n"
      "if exist \"C:\\My App\\read me.txt\" goto wait\r\n"
      "cd \"C:\\My App\"\r\n"
      "rmdir /s /q \"C:\\My App\\data\"\r\n"
      "cd \"C:\\Other Place\"\r\n"
      "rmdir /s /q \"C:\\Other Place\\cache\\\"\r\n"
      "del /f /q \"C:\\My App\\\\selfbat.bat\"\r\n";
  EXPECT_EQ(ReadHostText(driveC_ / "My App" / "selfbat.bat"), expected);
  EXPECT_TRUE(fs::exists(program));
}

// Even with no files and no folders, the batch keeps its header, its wait label and ping, and its
// own delete line.
TEST_F(SelfDeleteBatch, EmptyListsStillGiveTheFixedLinesAndTheSelfDelete) {
  const fs::path program = InstallProbe(driveC_ / "App");
  EXPECT_EQ(Run(program, {"all"}).exitCode, 3);
  EXPECT_EQ(
      ReadHostText(driveC_ / "App" / "selfbat.bat"),
      "@echo off\r\n:wait\r\nping 127.0.0.1 -n 2 -w 500 > NUL\r\ndel /f /q \"C:\\App\\\\selfbat.bat\"\r\n");
}

// The same batch file is written over by the second run. "files" puts every del line before the
// if-exist lines, just as "all" does.
TEST_F(SelfDeleteBatch, ShortFormsWriteTheirFilesAndNoFolders) {
  const fs::path program = InstallProbe(driveC_ / "App");
  EXPECT_EQ(Run(program, {"file", "C:\\App\\prog.exe"}).exitCode, 3);
  EXPECT_EQ(ReadHostText(driveC_ / "App" / "selfbat.bat"),
            "@echo off\r\n:wait\r\nping 127.0.0.1 -n 2 -w 500 > NUL\r\ndel /f /q \"C:\\App\\prog.exe\"\r\n"
            "if exist \"C:\\App\\prog.exe\" goto wait\r\ndel /f /q \"C:\\App\\\\selfbat.bat\"\r\n");
  EXPECT_EQ(Run(program, {"files", "C:\\App\\a.txt", "C:\\App\\b.txt"}).exitCode, 3);
  EXPECT_EQ(ReadHostText(driveC_ / "App" / "selfbat.bat"),
            "@echo off\r\n:wait\r\nping 127.0.0.1 -n 2 -w 500 > NUL\r\n"
            "del /f /q \"C:\\App\\a.txt\"\r\ndel /f /q \"C:\\App\\b.txt\"\r\n"
            "if exist \"C:\\App\\a.txt\" goto wait\r\nif exist \"C:\\App\\b.txt\" goto wait\r\n"
            "del /f /q \"C:\\App\\\\selfbat.bat\"\r\n");
}

// The interpreter is installed here, so a -2 cannot come from a missing cmd.exe. Each path is
// refused, and the missing batch shows nothing was written first.
TEST_F(SelfDeleteBatch, PathsABatchLineCannotCarryAreRefusedBeforeAnythingIsWritten) {
  const fs::path program = InstallProbe(driveC_ / "App");
  InstallInterpreter();
  const std::vector<std::vector<std::string>> cases = {
      {"file", "C:\\App\\\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.txt"},  // outside the ANSI code page: '?' to del
      {"file", "C:\\App\\100%USERPROFILE%.txt"},
      {"file", "C:\\App\\a\" & rmdir /s /q \"C:\\"},
      {"file", "C:\\App\\*.txt"},
      {"all", "--", "C:\\"},
      {"all", "--", "relative"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    const Outcome outcome = Run(program, args);
    EXPECT_EQ(outcome.exitCode, 3) << outcome.output;
    EXPECT_EQ(outcome.output, "returned -2\n");
    EXPECT_FALSE(fs::exists(driveC_ / "App" / "selfbat.bat"));
  }
  EXPECT_TRUE(fs::exists(program));
}

// A folder in the batch file's place cannot be written over, even by root.
TEST_F(SelfDeleteBatch, ABatchFileThatCannotBeWrittenRaisesTheFileError) {
  // A directory named selfbat.bat makes creating the file fail. The probe then prints the
  // exception's class and exits 4, and the program stays.
  const fs::path program = InstallProbe(driveC_ / "App");
  InstallInterpreter();
  fs::create_directories(driveC_ / "App" / "selfbat.bat");
  const Outcome outcome = Run(program, {"file", "C:\\App\\prog.exe"});
  EXPECT_EQ(outcome.exitCode, 4);
  EXPECT_EQ(outcome.output, "EFCreateError\n");
  EXPECT_TRUE(fs::exists(program));
}

// Exit 0 with empty output means the routine never returned to print its result, since a return
// would print and exit 3.
TEST_F(SelfDeleteBatch, TheBatchDeletesTheProgramItsFilesAndFoldersAndItself) {
  const fs::path program = InstallProbe(driveC_ / "My App");
  InstallInterpreter();
  WriteHostText(driveC_ / "My App" / "read me.txt", "x");
  WriteHostText(driveC_ / "My App" / "data" / "sub" / "deep.bin", "y");
  WriteHostText(driveC_ / "Keep" / "keep.txt", "z");
  const Outcome outcome =
      Run(program, {"all", "C:\\My App\\prog.exe", "C:\\My App\\read me.txt", "--", "", "C:\\My App\\data"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_EQ(outcome.output, "");
  EXPECT_TRUE(GoneWithin(program, 10s));
  EXPECT_TRUE(GoneWithin(driveC_ / "My App" / "read me.txt", 10s));
  EXPECT_TRUE(GoneWithin(driveC_ / "My App" / "data", 10s));
  EXPECT_TRUE(GoneWithin(driveC_ / "My App" / "selfbat.bat", 10s));
  // The program's own folder was not in the folder list, so it stays. The file under Keep is
  // untouched.
  EXPECT_TRUE(fs::exists(driveC_ / "My App"));
  EXPECT_EQ(ReadHostText(driveC_ / "Keep" / "keep.txt"), "z");
}

// Inside the batch's double quotes an ampersand is part of the name, not the start of another command.
TEST_F(SelfDeleteBatch, PathsWithAnAmpersandAreDeleted) {
  const fs::path program = InstallProbe(driveC_ / "R&D");
  InstallInterpreter();
  WriteHostText(driveC_ / "R&D" / "a.txt", "x");
  WriteHostText(driveC_ / "R&D" / "Tom & Jerry" / "b.txt", "y");
  const Outcome outcome =
      Run(program, {"all", "C:\\R&D\\prog.exe", "C:\\R&D\\a.txt", "--", "C:\\R&D\\Tom & Jerry"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_TRUE(GoneWithin(program, 10s));
  EXPECT_TRUE(GoneWithin(driveC_ / "R&D" / "a.txt", 10s));
  EXPECT_TRUE(GoneWithin(driveC_ / "R&D" / "Tom & Jerry", 10s));
  EXPECT_TRUE(GoneWithin(driveC_ / "R&D" / "selfbat.bat", 10s));
}

// The batch keeps waiting while a listed path still exists (here a folder, which del leaves alone), and
// finishes once it is gone.
TEST_F(SelfDeleteBatch, TheBatchWaitsUntilEveryFileIsGone) {
  const fs::path program = InstallProbe(driveC_ / "App");
  InstallInterpreter();
  WriteHostText(driveC_ / "Held" / "held.txt" / "inside", "x");
  const Outcome outcome = Run(program, {"files", "C:\\App\\prog.exe", "C:\\Held\\held.txt"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_TRUE(GoneWithin(program, 10s));
  // After 2.5 s the batch must still be looping, because held.txt is a folder that del leaves in
  // place. Removing it lets the loop end.
  std::this_thread::sleep_for(2500ms);
  EXPECT_TRUE(fs::exists(driveC_ / "App" / "selfbat.bat"));
  fs::remove_all(driveC_ / "Held" / "held.txt");
  EXPECT_TRUE(GoneWithin(driveC_ / "App" / "selfbat.bat", 10s));
}

// Nobody installs the interpreter here: the program lays out its machine itself, cmd.exe included, and
// the batch it starts through the machine's own interpreter removes it and its folder.
TEST_F(SelfDeleteBatch, AProgramThatLaysOutItsMachineRunsTheBatchThroughTheMachinesInterpreter) {
  // The machine probe is copied straight in and no interpreter is installed. The asserts then show
  // that the program itself put an executable cmd.exe in place.
  fs::create_directories(driveC_ / "My App" / "data");
  const fs::path program = driveC_ / "My App" / "prog.exe";
  fs::copy_file(KV_SELFDELETE_MACHINE_PROBE, program);
  WriteHostText(driveC_ / "My App" / "data" / "state.txt", "x");
  ASSERT_FALSE(fs::exists(Interpreter()));
  const Outcome outcome = Run(program, {"all", "C:\\My App\\prog.exe", "--", "C:\\My App\\data"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_TRUE(fs::exists(Interpreter()));
  EXPECT_EQ(fs::status(Interpreter()).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_TRUE(GoneWithin(program, 10s));
  EXPECT_TRUE(GoneWithin(driveC_ / "My App" / "data", 10s));
  EXPECT_TRUE(GoneWithin(driveC_ / "My App" / "selfbat.bat", 10s));
}

}  // namespace
