// Root working in a machine tree that another user owns: what that user's renames and links can and
// cannot make root's file functions do.
#include "winapi/HostWalk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/HostFiles.h"
#include "support/OtherUser.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "winapi/DriveMap.h"
#include "winapi/Environment.h"
#include "winapi/FileApi.h"
#include "winapi/HandleApi.h"
#include "winapi/Registry.h"
#include "winapi/WinError.h"

namespace fs = std::filesystem;

namespace {

// Writes a file whole through the file functions; the last error when they refuse.
DWORD Write(const std::u16string& path, const std::string& text) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  DWORD written = 0;
  const bool wrote = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  const bool closed = CloseHandle(file);
  return wrote && closed ? ERROR_SUCCESS : GetLastError();
}

DWORD Read(const std::u16string& path, std::string* text) {
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  char buffer[256];
  DWORD read = 0;
  const bool ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr);
  CloseHandle(file);
  text->assign(buffer, read);
  return ok ? ERROR_SUCCESS : GetLastError();
}

DWORD Delete(const std::u16string& path) {
  return DeleteFileW(path.c_str()) ? ERROR_SUCCESS : GetLastError();
}

// A machine whose tree the other user owns, and a folder of root's outside it that the user's links point
// at: whatever root's file functions do must not reach it.
class RootInUserTree : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = OtherUser::WhyUnavailable(); !why.empty()) GTEST_SKIP() << why;
    user_.emplace();
    fs::create_directories(Drive() / "Apps" / "Real");
    std::ofstream(Drive() / "Apps" / "Real" / "data.txt") << "real";
    std::ofstream(Outside() / "victim.txt") << "root's";
    fs::permissions(outside_.Host(), fs::perms(0755));
    user_->Own(machine_.Host());
  }

  // The machine is used from here on: its standard folders are laid out now, as root.
  void UseMachine() {
    env_.emplace("SETUP_ROOT", machine_.Host().string());
    ResetEnvironment();
    ASSERT_TRUE(HostPathOf(u"C:\\").has_value());
  }

  void TearDown() override {
    env_.reset();
    ResetEnvironment();
  }

  fs::path Drive() const { return machine_.Host() / "drive_c"; }
  fs::path Outside() const { return outside_.Host(); }

  TempFolder machine_;
  TempFolder outside_;
  std::optional<OtherUser> user_;
  std::optional<ScopedEnv> env_;
};

TEST_F(RootInUserTree, LinksOnTheWayAreFollowedOnlyWhenRootOwnsThem) {
  UseMachine();
  const fs::path apps = Drive() / "Apps";
  fs::create_directory_symlink("Real", apps / "RootAlias");
  fs::create_symlink("Real/data.txt", apps / "rootlink.txt");
  ASSERT_EQ(user_->Symlink(Outside(), apps / "UserAlias"), 0);
  ASSERT_EQ(user_->Symlink(Outside() / "victim.txt", apps / "userlink.txt"), 0);

  struct Case {
    const char* what;
    std::function<DWORD()> act;
    DWORD error;
  };
  std::string read;
  const std::vector<Case> cases = {
      {"write through a link root owns", [] { return Write(u"C:\\Apps\\RootAlias\\new.txt", "new"); },
       ERROR_SUCCESS},
      {"open a link root owns", [&] { return Read(u"C:\\Apps\\rootlink.txt", &read); }, ERROR_SUCCESS},
      {"write through the user's link", [] { return Write(u"C:\\Apps\\UserAlias\\new.txt", "new"); },
       ERROR_ACCESS_DENIED},
      {"delete through the user's link", [] { return Delete(u"C:\\Apps\\useralias\\VICTIM.txt"); },
       ERROR_ACCESS_DENIED},
      {"ask through the user's link",
       [] {
         return GetFileAttributesW(u"C:\\Apps\\UserAlias\\victim.txt") == INVALID_FILE_ATTRIBUTES
                    ? GetLastError()
                    : ERROR_SUCCESS;
       },
       ERROR_ACCESS_DENIED},
      {"open the user's link", [&] { return Read(u"C:\\Apps\\userlink.txt", &read); }, ERROR_ACCESS_DENIED},
      {"make a folder through the user's link",
       [] {
         return CreateDirectoryW(u"C:\\Apps\\UserAlias\\made", nullptr) ? ERROR_SUCCESS : GetLastError();
       },
       ERROR_ACCESS_DENIED},
      {"rename into the user's link",
       [] {
         return MoveFileExW(u"C:\\Apps\\Real\\data.txt", u"C:\\Apps\\UserAlias\\moved.txt", 0)
                    ? ERROR_SUCCESS
                    : GetLastError();
       },
       ERROR_ACCESS_DENIED},
      // Deleting a link removes the link, never what it names.
      {"delete the user's link itself", [] { return Delete(u"C:\\Apps\\userlink.txt"); }, ERROR_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.act(), c.error);
  }
  EXPECT_EQ(ReadHostText(apps / "Real" / "new.txt"), "new");
  EXPECT_EQ(read, "real");
  EXPECT_FALSE(fs::exists(fs::symlink_status(apps / "userlink.txt")));
  EXPECT_EQ(ReadHostText(apps / "Real" / "data.txt"), "real");
  std::vector<std::string> outside;
  for (const auto& entry : fs::directory_iterator(Outside())) outside.push_back(entry.path().filename());
  EXPECT_EQ(outside, std::vector<std::string>{"victim.txt"});
  EXPECT_EQ(ReadHostText(Outside() / "victim.txt"), "root's");
}

// The folder a write goes to is held from its start: the user's swap of that folder for a link before the
// file takes its name changes nothing of where it lands.
TEST_F(RootInUserTree, AFolderReplacedByALinkDuringAWriteKeepsTheWrite) {
  UseMachine();
  const fs::path real = Drive() / "Apps" / "Real";
  const HANDLE file =
      CreateFileW(u"C:\\Apps\\Real\\state.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_EQ(user_->Rename(real, Drive() / "Apps" / "Aside"), 0);
  ASSERT_EQ(user_->Symlink(Outside(), real), 0);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "state", 5, &written, nullptr));
  EXPECT_TRUE(CloseHandle(file));

  EXPECT_EQ(ReadHostText(Drive() / "Apps" / "Aside" / "state.txt"), "state");
  EXPECT_FALSE(fs::exists(Outside() / "state.txt"));
}

// A folder held without shared deletion cannot be moved on Windows; here its paths keep reaching it, and
// the link the user put in its place is never followed.
TEST_F(RootInUserTree, PathsThroughAHeldFolderReachItWhereverItWasMoved) {
  UseMachine();
  const fs::path real = Drive() / "Apps" / "Real";
  std::ofstream(Outside() / "data.txt") << "root's";
  const HANDLE held = CreateFileW(u"C:\\Apps\\Real", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_EQ(user_->Symlink(Outside(), Drive() / "Apps" / "Decoy"), 0);
  ASSERT_EQ(user_->Exchange(real, Drive() / "Apps" / "Decoy"), 0);

  EXPECT_EQ(Delete(u"c:\\apps\\REAL\\data.txt"), ERROR_SUCCESS);
  EXPECT_EQ(Write(u"C:\\Apps\\Real\\new.txt", "new"), ERROR_SUCCESS);
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Apps\\Real"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

  EXPECT_FALSE(fs::exists(Drive() / "Apps" / "Decoy" / "data.txt"));
  EXPECT_EQ(ReadHostText(Drive() / "Apps" / "Decoy" / "new.txt"), "new");
  EXPECT_EQ(ReadHostText(Outside() / "data.txt"), "root's");
  EXPECT_FALSE(fs::exists(Outside() / "new.txt"));

  EXPECT_TRUE(CloseHandle(held));
  // Released, the path leads where the tree now says: to the user's link, which is refused.
  EXPECT_EQ(Delete(u"C:\\Apps\\Real\\victim.txt"), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::exists(Outside() / "victim.txt"));
}

// Before any file of its own is touched, root's first use of the machine lays out the standard folders,
// places the interpreter and, on a write, sweeps dead writers' temporaries: none of it through the user's
// links.
TEST_F(RootInUserTree, TheLayoutTheInterpreterAndTheSweepStayOutOfTheUsersLinks) {
  TempFolder system32;
  TempFolder profile;
  for (const TempFolder* folder : {&system32, &profile}) fs::permissions(folder->Host(), fs::perms(0755));
  fs::create_directories(profile.Host() / "Desktop");
  const std::string temporary = ".Kelvory.lnk.~kv999999999-0";
  std::ofstream(profile.Host() / "Desktop" / temporary) << "root's";
  ASSERT_EQ(user_->MakeFolder(Drive() / "Windows"), 0);
  ASSERT_EQ(user_->MakeFolder(Drive() / "Users"), 0);
  ASSERT_EQ(user_->Symlink(system32.Host(), Drive() / "Windows" / "System32"), 0);
  ASSERT_EQ(user_->Symlink(profile.Host(), Drive() / "Users" / "root"), 0);
  ASSERT_EQ(user_->Symlink(Outside(), machine_.Host() / "registry"), 0);

  UseMachine();
  EXPECT_EQ(Write(u"C:\\Users\\root\\Desktop\\Kelvory.lnk", "link"), ERROR_ACCESS_DENIED);
  HKEY key = nullptr;
  EXPECT_NE(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Kelvory", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);

  EXPECT_TRUE(fs::is_empty(system32.Host()));
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(profile.Host()))
    left.push_back(fs::relative(entry.path(), profile.Host()));
  EXPECT_EQ(left, (std::vector<std::string>{"Desktop", "Desktop/" + temporary}));
  std::vector<std::string> outside;
  for (const auto& entry : fs::directory_iterator(Outside())) outside.push_back(entry.path().filename());
  EXPECT_EQ(outside, std::vector<std::string>{"victim.txt"});
  // What is not behind a link is laid out as usual.
  EXPECT_TRUE(fs::is_directory(Drive() / "Program Files"));
}

}  // namespace
