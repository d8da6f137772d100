/*
 * Checks CreateProcessW on a temporary machine: where it finds the program, which Windows error
 * codes it sets on failure, how the returned process and thread handles close, and which
 * unsupported arguments raise NotBuiltError. Each test gets an empty System32 folder. Tests that
 * need the interpreter copy KV_CMD_PROGRAM into that folder as cmd.exe.
 */
#include "winapi/CreateProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/MachineTest.h"
#include "winapi/WinError.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class CreateProcess : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    fs::create_directories(root_ / "drive_c" / "Windows" / "System32");
  }

  // The command line is taken by value so that CreateProcessW gets a writable buffer; cb must hold
  // the structure's size.
  BOOL Start(std::u16string commandLine, PROCESS_INFORMATION* info, LPCWSTR folder = nullptr) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                          info);
  }

  // The exit status of a started child, which the stand-in reaps in the background.
  static bool Ended(pid_t pid) {
    for (int i = 0; i < 100; ++i) {
      // ESRCH from signal 0 means the pid no longer exists. Polling 100 times at 50 ms allows
      // about five seconds.
      if (kill(pid, 0) != 0 && errno == ESRCH) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
};

TEST_F(CreateProcess, FailuresSetTheWindowsErrorAndStartNothing) {
  std::ofstream(root_ / "drive_c" / "notes.txt") << "x";
  struct Case {
    std::u16string commandLine;
    const char16_t* folder;
    DWORD error;
  };
  const Case cases[] = {
      {u"cmd.exe /c \"C:\\x.bat\"", nullptr, ERROR_FILE_NOT_FOUND},  // no interpreter on this machine
      {u"\"C:\\no such\\prog.exe\" a", nullptr, ERROR_FILE_NOT_FOUND},
      {u"Q:\\prog.exe", nullptr, ERROR_FILE_NOT_FOUND},
      {u"C:\\notes.txt", nullptr, ERROR_BAD_EXE_FORMAT},
  };
  for (const Case& c : cases) {
    PROCESS_INFORMATION info{};
    // Clearing the last error first keeps a stale code from matching.
    SetLastError(0);
    EXPECT_EQ(Start(c.commandLine, &info, c.folder), FALSE);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(info.hProcess, nullptr);
  }
}

TEST_F(CreateProcess, FindsTheInterpreterInSystem32AndClosesEachHandleOnce) {
  fs::copy_file(KV_CMD_PROGRAM, root_ / "drive_c" / "Windows" / "System32" / "cmd.exe");
  PROCESS_INFORMATION info{};
  // "cmd" without an extension is found as System32\cmd.exe. The start succeeds even though the
  // batch file is missing.
  ASSERT_EQ(Start(u"cmd /c \"C:\\missing.bat\"", &info), TRUE) << GetLastError();
  EXPECT_NE(info.hProcess, nullptr);
  EXPECT_NE(info.hThread, info.hProcess);
  EXPECT_GT(info.dwProcessId, 0u);
  EXPECT_TRUE(Ended(static_cast<pid_t>(info.dwProcessId)));
  EXPECT_EQ(CloseHandle(info.hProcess), TRUE);
  EXPECT_EQ(CloseHandle(info.hThread), TRUE);
  SetLastError(0);
  // A second close of the same handle fails with ERROR_INVALID_HANDLE, so each handle closes
  // exactly once.
  EXPECT_EQ(CloseHandle(info.hProcess), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(CreateProcess, AFolderThatIsNotThereIsRefused) {
  fs::copy_file(KV_CMD_PROGRAM, root_ / "drive_c" / "Windows" / "System32" / "cmd.exe");
  PROCESS_INFORMATION info{};
  // A working folder that does not exist gives ERROR_DIRECTORY.
  EXPECT_EQ(Start(u"cmd.exe /c x.bat", &info, u"C:\\nowhere"), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST_F(CreateProcess, WhatIsNotBuiltFailsLoudly) {
  std::u16string line = u"cmd.exe";
  STARTUPINFOW startup{};
  PROCESS_INFORMATION info{};
  EXPECT_THROW(
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0x10, nullptr, nullptr, &startup, &info),
      NotBuiltError);
  // The literal adds its own NUL, so the block ends in two, as an environment block must.
  char16_t block[] = u"A=1\0";
  EXPECT_THROW(
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, block, nullptr, &startup, &info),
      NotBuiltError);
  // A null startup pointer fails with ERROR_INVALID_PARAMETER instead of raising.
  EXPECT_EQ(
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info),
      FALSE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
