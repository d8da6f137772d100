// Root working in a machine tree that another user owns: what that user's renames and links can and
// cannot make root's file functions do.
#include "winapi/HostWalk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

// The Z: form of a host path, written out here rather than asked of the drive map under test.
std::u16string ZPath(const fs::path& host) {
  std::u16string path = u"Z:";
  for (const char c : host.string()) path += c == '/' ? u'\\' : static_cast<char16_t>(c);
  return path;
}

// A machine tree that the other user owns, and a folder of root's outside it that the user's links point
// at: whatever root's file functions do there must not reach it. Root works on a sound machine of its own
// and reaches the user's tree by its Z: paths, walked by descriptor as every path root acts on.
class RootInUserTree : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = OtherUser::WhyUnavailable(); !why.empty()) GTEST_SKIP() << why;
    user_.emplace();
    fs::create_directories(Drive() / "Apps" / "Real");
    std::ofstream(Drive() / "Apps" / "Real" / "data.txt") << "real";
    std::ofstream(Outside() / "victim.txt") << "root's";
    fs::permissions(outside_.Host(), fs::perms(0755));
    user_->Own(tree_.Host());
  }

  // Root's own machine is used from here on: its standard folders are laid out now.
  void UseRootsMachine() {
    env_.emplace("SETUP_ROOT", rootsMachine_.Host().string());
    ResetEnvironment();
    ASSERT_TRUE(HostPathOf(u"C:\\").has_value());
  }

  void TearDown() override {
    env_.reset();
    ResetEnvironment();
  }

  fs::path Drive() const { return tree_.Host() / "drive_c"; }
  fs::path Outside() const { return outside_.Host(); }
  // A path of the user's tree below drive_c, as root names it.
  std::u16string InTree(const std::string& below) const { return ZPath(Drive() / below); }

  TempFolder rootsMachine_;
  TempFolder tree_;
  TempFolder outside_;
  std::optional<OtherUser> user_;
  std::optional<ScopedEnv> env_;
};

TEST_F(RootInUserTree, LinksOnTheWayAreFollowedOnlyWhenRootOwnsThem) {
  UseRootsMachine();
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
      {"write through a link root owns", [&] { return Write(InTree("Apps/RootAlias/new.txt"), "new"); },
       ERROR_SUCCESS},
      {"open a link root owns", [&] { return Read(InTree("Apps/rootlink.txt"), &read); }, ERROR_SUCCESS},
      {"write through the user's link", [&] { return Write(InTree("Apps/UserAlias/new.txt"), "new"); },
       ERROR_ACCESS_DENIED},
      {"delete through the user's link", [&] { return Delete(InTree("Apps/useralias/VICTIM.txt")); },
       ERROR_ACCESS_DENIED},
      {"ask through the user's link",
       [&] {
         return GetFileAttributesW(InTree("Apps/UserAlias/victim.txt").c_str()) == INVALID_FILE_ATTRIBUTES
                    ? GetLastError()
                    : ERROR_SUCCESS;
       },
       ERROR_ACCESS_DENIED},
      {"open the user's link", [&] { return Read(InTree("Apps/userlink.txt"), &read); }, ERROR_ACCESS_DENIED},
      {"make a folder through the user's link",
       [&] {
         return CreateDirectoryW(InTree("Apps/UserAlias/made").c_str(), nullptr) ? ERROR_SUCCESS
                                                                                 : GetLastError();
       },
       ERROR_ACCESS_DENIED},
      {"rename into the user's link",
       [&] {
         return MoveFileExW(InTree("Apps/Real/data.txt").c_str(), InTree("Apps/UserAlias/moved.txt").c_str(),
                            0)
                    ? ERROR_SUCCESS
                    : GetLastError();
       },
       ERROR_ACCESS_DENIED},
      // Deleting a link removes the link, never what it names.
      {"delete the user's link itself", [&] { return Delete(InTree("Apps/userlink.txt")); }, ERROR_SUCCESS},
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
  UseRootsMachine();
  const fs::path real = Drive() / "Apps" / "Real";
  const HANDLE file = CreateFileW(InTree("Apps/Real/state.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, 0, nullptr);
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
  UseRootsMachine();
  const fs::path real = Drive() / "Apps" / "Real";
  std::ofstream(Outside() / "data.txt") << "root's";
  const HANDLE held =
      CreateFileW(InTree("Apps/Real").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_EQ(user_->Symlink(Outside(), Drive() / "Apps" / "Decoy"), 0);
  ASSERT_EQ(user_->Exchange(real, Drive() / "Apps" / "Decoy"), 0);

  EXPECT_EQ(Delete(InTree("apps/REAL/data.txt")), ERROR_SUCCESS);
  EXPECT_EQ(Write(InTree("Apps/Real/new.txt"), "new"), ERROR_SUCCESS);
  EXPECT_FALSE(RemoveDirectoryW(InTree("Apps/Real").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

  EXPECT_FALSE(fs::exists(Drive() / "Apps" / "Decoy" / "data.txt"));
  EXPECT_EQ(ReadHostText(Drive() / "Apps" / "Decoy" / "new.txt"), "new");
  EXPECT_EQ(ReadHostText(Outside() / "data.txt"), "root's");
  EXPECT_FALSE(fs::exists(Outside() / "new.txt"));

  EXPECT_TRUE(CloseHandle(held));
  // Released, the path leads where the tree now says: to the user's link, which is refused.
  EXPECT_EQ(Delete(InTree("Apps/Real/victim.txt")), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::exists(Outside() / "victim.txt"));
}

// Every entry below a host folder, the folder itself included, with its kind, owner, mode and (for a
// link) target: what must be the same before and after root was pointed at a tree it may not work in.
std::vector<std::string> Snapshot(const fs::path& folder) {
  std::vector<std::string> entries;
  const auto describe = [&](const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      entries.push_back(path.string() + " cannot be asked about");
      return;
    }
    char mode[16];
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(info.st_mode));
    std::string entry = path.lexically_relative(folder).string() + " " + std::to_string(info.st_uid) + ":" +
                        std::to_string(info.st_gid) + " " + mode;
    if (S_ISLNK(info.st_mode)) entry += " -> " + fs::read_symlink(path).string();
    if (S_ISREG(info.st_mode)) entry += " \"" + ReadHostText(path) + "\"";
    entries.push_back(std::move(entry));
  };
  describe(folder);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) describe(entry.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Root pointed at a machine another user owns works nowhere in it: it lays out none of the standard
// folders, places no interpreter, sweeps no temporaries and writes no hive, so neither the tree nor what
// the user's links there name changes at all.
TEST_F(RootInUserTree, RootLaysOutWritesAndRegistersNothingInAMachineTheUserOwns) {
  TempFolder system32;
  TempFolder profile;
  for (const TempFolder* folder : {&system32, &profile}) fs::permissions(folder->Host(), fs::perms(0755));
  fs::create_directories(profile.Host() / "Desktop");
  std::ofstream(profile.Host() / "Desktop" / ".Kelvory.lnk.~kv999999999-0") << "root's";
  ASSERT_EQ(user_->MakeFolder(Drive() / "Windows"), 0);
  ASSERT_EQ(user_->MakeFolder(Drive() / "Users"), 0);
  ASSERT_EQ(user_->Symlink(system32.Host(), Drive() / "Windows" / "System32"), 0);
  ASSERT_EQ(user_->Symlink(profile.Host(), Drive() / "Users" / "root"), 0);
  ASSERT_EQ(user_->Symlink(Outside(), tree_.Host() / "registry"), 0);
  const std::vector<fs::path> looked = {tree_.Host(), system32.Host(), profile.Host(), Outside()};
  std::vector<std::vector<std::string>> before;
  for (const fs::path& folder : looked) before.push_back(Snapshot(folder));

  env_.emplace("SETUP_ROOT", tree_.Host().string());
  ResetEnvironment();
  EXPECT_FALSE(HostPathOf(u"C:\\").has_value());
  EXPECT_EQ(Write(u"C:\\Users\\root\\Desktop\\Kelvory.lnk", "link"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Write(u"C:\\Program Files\\Kelvory.txt", "text"), ERROR_ACCESS_DENIED);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Kelvory", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_CANTWRITE);

  for (std::size_t i = 0; i < looked.size(); ++i) {
    SCOPED_TRACE(looked[i].string());
    EXPECT_EQ(Snapshot(looked[i]), before[i]);
  }
}

}  // namespace
