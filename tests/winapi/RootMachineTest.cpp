// Root's machine: the host folders root may work in, the machine folder made where it is missing, the modes
// of what root makes whatever its umask, and another user's profile reached with that user's rights.
#include "winapi/RootMachine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/HostProcess.h"
#include "support/OtherUser.h"
#include "support/ScopedEnv.h"
#include "support/ScopedUmask.h"
#include "support/TempFolder.h"
#include "support/TempMachine.h"
#include "winapi/DriveMap.h"
#include "winapi/FileApi.h"
#include "winapi/HandleApi.h"
#include "winapi/HostUser.h"
#include "winapi/Registry.h"
#include "winapi/StringApi.h"
#include "winapi/WinError.h"

namespace fs = std::filesystem;

namespace {

const char* const kNotRoot = "not root: what root may work in and what it makes are asked of root alone";

struct Entry {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;  // the permission bits, sticky bit included
};

std::optional<Entry> EntryOf(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return Entry{info.st_uid, info.st_gid, info.st_mode & 07777};
}

std::string Mode(const fs::path& path) {
  const std::optional<Entry> entry = EntryOf(path);
  if (!entry) return "missing";
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(entry->mode));
  return text;
}

std::optional<uid_t> OwnerOf(const fs::path& path) {
  const std::optional<Entry> entry = EntryOf(path);
  return entry ? std::optional<uid_t>(entry->uid) : std::nullopt;
}

std::string Problem(const fs::path& folder) {
  return Utf16ToUtf8(AdministratorFolderProblem(folder));
}

void MakeFolder(const fs::path& path, mode_t mode, uid_t uid = 0, gid_t gid = 0) {
  fs::create_directory(path);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
}

// Folders built as each case needs them under a temporary folder of root's, which itself is sound: root's,
// in a sticky folder (the host's temporary folder) that root owns from / down.
class RootFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << kNotRoot;
    ASSERT_EQ(::chmod(base_.c_str(), 0755), 0);
    ASSERT_EQ(Problem(base_), "") << "the temporary folder is not root's from / down";
  }

  std::string At(const std::string& below) const { return (base_ / below).string(); }
  std::string TheirsText(const std::string& below) const {
    return At(below) + " belongs to the user with the id " + std::to_string(OtherUser::Uid());
  }

  TempFolder temp_;
  const fs::path base_ = temp_.Host();
};

TEST_F(RootFolders, AFolderIsSoundOnlyWhenNoOneButRootCanChangeItOrAnyFolderAboveIt) {
  const uid_t theirs = OtherUser::Uid();
  MakeFolder(base_ / "sound", 0755);
  MakeFolder(base_ / "sound" / "inner", 0755);
  MakeFolder(base_ / "theirs", 0755, theirs, OtherUser::Gid());
  MakeFolder(base_ / "theirs" / "inner", 0755);
  MakeFolder(base_ / "group", 0775);
  MakeFolder(base_ / "groupless", 0770, 0, OtherUser::Gid());
  MakeFolder(base_ / "open", 0777);
  MakeFolder(base_ / "sticky", 01777);
  MakeFolder(base_ / "sticky" / "roots", 0755);
  MakeFolder(base_ / "sticky" / "theirs", 0755, theirs, OtherUser::Gid());
  MakeFolder(base_ / "sticky" / "theirs" / "inner", 0755);
  fs::create_directory_symlink("sound", base_ / "rootlink");
  fs::create_directory_symlink("sound", base_ / "theirlink");
  ASSERT_EQ(::lchown((base_ / "theirlink").c_str(), theirs, OtherUser::Gid()), 0);
  fs::create_directory_symlink("open", base_ / "linktoopen");
  std::ofstream(base_ / "file") << "x";

  const struct {
    std::string folder;
    std::string problem;
  } cases[] = {
      {At("sound/inner"), ""},
      {At("theirs"), TheirsText("theirs")},
      {At("theirs/inner"), TheirsText("theirs")},
      {At("group"), "the group root can change " + At("group")},
      {At("groupless"),
       "the group with the id " + std::to_string(OtherUser::Gid()) + " can change " + At("groupless")},
      {At("open"), "every user can change " + At("open")},
      // Sticky and writable by all, the folder itself is refused: anyone could make the machine's folders
      // in it first. Above a folder, it is passed when the entry on the way is root's.
      {At("sticky"), "every user can change " + At("sticky")},
      {At("sticky/roots"), ""},
      {At("sticky/theirs"), TheirsText("sticky/theirs")},
      {At("sticky/theirs/inner"), TheirsText("sticky/theirs")},
      {At("rootlink/inner"), ""},
      {At("theirlink/inner"), TheirsText("theirlink")},
      // A root's link is followed, and its target checked as any other folder.
      {At("linktoopen"), "every user can change " + At("open")},
      {At("file"), At("file") + " is not a folder"},
      {At("file/inner"), At("file") + " is not a folder"},
      {At("missing"), At("missing") + " does not exist"},
      {At("missing/inner"), At("missing") + " does not exist"},
      {"relative/folder", "relative/folder is not a whole host path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(Problem(c.folder), c.problem);
  }
}

TEST_F(RootFolders, TheMissingMachineFoldersAreMadeAsRootsWhateverTheUmask) {
  const ScopedUmask mask(077);
  const fs::path machine = base_ / "srv" / "kelvory" / "machine";

  EXPECT_EQ(Utf16ToUtf8(MachineFolderProblem(machine)), "");

  for (const fs::path& folder : {base_ / "srv", base_ / "srv" / "kelvory", machine}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
    EXPECT_EQ(OwnerOf(folder), 0u);
    EXPECT_EQ(Mode(folder), "0755");
  }
  EXPECT_EQ(Problem(machine), "");
}

// A machine folder below one another user can change is refused before anything is made: neither the
// folders missing on the way nor the machine folder itself.
TEST_F(RootFolders, AMachineFolderBelowAnUnsoundFolderIsRefusedAndNothingIsMade) {
  MakeFolder(base_ / "open", 0777);
  MakeFolder(base_ / "theirs", 0755, OtherUser::Uid(), OtherUser::Gid());
  MakeFolder(base_ / "sticky", 01777);
  MakeFolder(base_ / "sticky" / "theirs", 0755, OtherUser::Uid(), OtherUser::Gid());

  const struct {
    std::string machine;
    std::string problem;
    std::string firstMissing;
  } cases[] = {
      {At("open/srv/machine"), "every user can change " + At("open"), At("open/srv")},
      {At("theirs/srv/machine"), TheirsText("theirs"), At("theirs/srv")},
      {At("sticky/theirs/machine"), TheirsText("sticky/theirs"), At("sticky/theirs/machine")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.machine);
    EXPECT_EQ(Utf16ToUtf8(MachineFolderProblem(c.machine)), c.problem);
    EXPECT_FALSE(fs::exists(fs::symlink_status(c.firstMissing)));
  }
  // A machine folder root makes in a sticky folder is root's entry there, and sound.
  EXPECT_EQ(Utf16ToUtf8(MachineFolderProblem(base_ / "sticky" / "machine")), "");
  EXPECT_EQ(OwnerOf(base_ / "sticky" / "machine"), 0u);
}

// A user keeps a machine of its own wherever it likes: nothing is asked of it, nor made for it here.
TEST(UsersMachineFolder, WithoutRootsRightsNoFolderIsAskedAbout) {
  if (::geteuid() == 0) GTEST_SKIP() << "root: this is asked in the run as an ordinary user";
  TempFolder open;
  ASSERT_EQ(::chmod(open.Host().c_str(), 0777), 0);
  EXPECT_EQ(Utf16ToUtf8(MachineFolderProblem(open.Host() / "srv" / "machine")), "");
  EXPECT_FALSE(fs::exists(open.Host() / "srv"));
  EXPECT_EQ(Utf16ToUtf8(ProgramFolderProblem()), "");
}

// What root makes on its machine is everyone's to read (and run) and root's alone to change, whatever
// umask the program was started with.
TEST(RootsModes, FoldersAreMade0755FilesWritten0644AndProgramsWritten0755WhateverTheUmask) {
  if (::geteuid() != 0) GTEST_SKIP() << kNotRoot;
  const ScopedUmask mask(077);
  TempMachine machine;
  const fs::path drive = machine.DriveC();
  ASSERT_TRUE(HostPathOf(u"C:\\").has_value());

  // The laid-out machine, every folder and file of it.
  std::vector<fs::path> laidOut = {drive};
  for (const auto& entry : fs::recursive_directory_iterator(drive)) laidOut.push_back(entry.path());
  EXPECT_GT(laidOut.size(), 10u);
  for (const fs::path& path : laidOut) {
    SCOPED_TRACE(path);
    EXPECT_EQ(OwnerOf(path), 0u);
    const bool runnable = fs::is_directory(path) || path.extension() == ".exe";
    EXPECT_EQ(Mode(path), runnable ? "0755" : "0644");
  }

  ASSERT_TRUE(CreateDirectoryW(u"C:\\Made", nullptr));
  EXPECT_EQ(Mode(drive / "Made"), "0755");
  const struct {
    std::u16string path;
    DWORD disposition;
    const char* mode;
  } files[] = {
      {u"C:\\Made\\notes.txt", CREATE_ALWAYS, "0644"}, {u"C:\\Made\\tool.exe", CREATE_ALWAYS, "0755"},
      {u"C:\\Made\\new.txt", CREATE_NEW, "0644"},      {u"C:\\Made\\Setup.EXE", CREATE_NEW, "0755"},
      {u"C:\\Made\\log.txt", OPEN_ALWAYS, "0644"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(Utf16ToUtf8(f.path));
    const HANDLE file = CreateFileW(f.path.c_str(), GENERIC_WRITE, 0, nullptr, f.disposition, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "x", 1, &written, nullptr));
    EXPECT_TRUE(CloseHandle(file));
    const std::optional<fs::path> host = HostPathOf(f.path);
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(Mode(*host), f.mode);
    EXPECT_EQ(OwnerOf(*host), 0u);
  }

  // Every user reads root's hives by name; none can list, and so lock, their folder.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Kelvory", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string folder = u"C:\\Program Files\\Kelvory";
  EXPECT_EQ(RegSetValueExW(key, u"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                           static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(Mode(machine.Root() / "registry"), "0711");
  EXPECT_EQ(Mode(machine.Root() / "registry" / "HKEY_LOCAL_MACHINE.reg"), "0644");
}

// Where root's machine puts another user's profile: in that user's own machine, at its default place.
TEST(RootsProfiles, AHostUsersProfileLiesInThatUsersOwnMachine) {
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr || nobody->pw_uid == 0) GTEST_SKIP() << "this host has no account nobody";
  const uid_t uid = nobody->pw_uid;
  const std::string home = nobody->pw_dir;
  const fs::path setupRoot = "/srv/machine";
  if (::geteuid() != 0) {
    EXPECT_FALSE(MapUserProfilePath(u"C:\\Users\\nobody\\AppData\\Local\\x", setupRoot).has_value());
    GTEST_SKIP() << "not root: without root's rights every profile is the machine's own";
  }
  const char* const unknown = "kv-no-such-account";
  ASSERT_EQ(::getpwnam(unknown), nullptr);
  const std::string nobodysDrive = (fs::path(home) / ".local/share/kelvory-setup/drive_c").string();

  const struct {
    std::u16string path;
    std::optional<std::string> host;
  } cases[] = {
      {u"C:\\Users\\nobody\\AppData\\Local\\x", nobodysDrive + "/Users/nobody/AppData/Local/x"},
      {u"C:\\Users\\nobody", nobodysDrive + "/Users/nobody"},
      {u"c:/users/nobody/Desktop/", nobodysDrive + "/users/nobody/Desktop"},
      {u"C:\\Program Files\\..\\Users\\nobody\\Desktop", nobodysDrive + "/Users/nobody/Desktop"},
      {u"C:\\Users\\nobody\\..\\root\\Desktop", std::nullopt},
      {u"C:\\Users\\Public\\Desktop", std::nullopt},
      {u"C:\\Users\\PUBLIC\\Desktop", std::nullopt},
      {u"C:\\Users\\root\\AppData\\Local\\x", std::nullopt},
      {u"C:\\Users\\" + Utf8ToUtf16(unknown) + u"\\Desktop", std::nullopt},
      {u"C:\\Users", std::nullopt},
      {u"C:\\Program Files\\Kelvory", std::nullopt},
      {u"Z:" + Utf8ToUtf16(home) + u"\\x", std::nullopt},
      {u"Z:\\srv\\machine\\drive_c\\Users\\nobody\\x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.path));
    const std::optional<UserProfilePath> mapped = MapUserProfilePath(c.path, setupRoot);
    ASSERT_EQ(mapped.has_value(), c.host.has_value());
    if (!mapped) continue;
    EXPECT_EQ(mapped->host, *c.host);
    ASSERT_NE(mapped->user, nullptr);
    EXPECT_EQ(mapped->user->uid, uid);
    EXPECT_EQ(mapped->user->name, "nobody");
  }
}

// PKEXEC_UID is a user's id only as a decimal number within uid_t's range: a longer one is not cut down to
// another user's id, or to root's.
TEST(ElevatingUser, OnlyADecimalNumberWithinTheRangeOfIdsNamesTheUserWhoAsked) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: only root's rights are asked for";
  const struct {
    const char* value;
    std::optional<uid_t> user;
    bool anotherUser;  // ElevatedForAnotherUser
  } cases[] = {
      {nullptr, std::nullopt, false},
      {"", std::nullopt, false},
      {"0", std::nullopt, false},
      {"000", std::nullopt, false},
      {"65534", 65534u, true},
      {"0065534", 65534u, true},
      {"4294967294", 4294967294u, true},
      {"4294967295", std::nullopt, true},  // (uid_t)-1, which names no one
      {"4294967296", std::nullopt, true},
      {"4294969296", std::nullopt, true},
      {"18446744073709551616", std::nullopt, true},
      {"+65534", std::nullopt, true},
      {"-65534", std::nullopt, true},
      {" 65534", std::nullopt, true},
      {"65534 ", std::nullopt, true},
      {"0x10", std::nullopt, true},
      {"nobody", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? std::string("\"") + c.value + "\"" : "unset");
    const ScopedEnv uid("PKEXEC_UID", c.value);
    EXPECT_EQ(ElevatingUser(), c.user);
    EXPECT_EQ(ElevatedForAnotherUser(), c.anotherUser);
  }
}

// A thread acting in a user's files with that user's rights, in folders built under a temporary folder of
// root's that every user may enter.
class ActingAsUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "not root: only root can act with another user's rights";
    nobody_ = FindHostUser(65534);
    if (nobody_ == nullptr) GTEST_SKIP() << "this host has no account with the id 65534";
    ASSERT_EQ(::chmod(base_.c_str(), 0755), 0);
    MakeFolder(base_ / "nobodys", 0755, nobody_->uid, nobody_->gid);
    MakeFolder(base_ / "everyones", 0777);
    std::ofstream(Secret()) << "root's";
    ASSERT_EQ(::chmod(Secret().c_str(), 0600), 0);
  }

  fs::path Secret() const { return base_ / "secret"; }

  // 0, or the errno of reading the file on this thread.
  static int ReadError(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
  }

  // Makes a new file on this thread; who owns it, or nothing when it cannot be made.
  static std::optional<Entry> Make(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return EntryOf(file);
  }

  // This thread's supplementary groups.
  static std::vector<gid_t> Groups() {
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    return groups;
  }

  // The thread's effective capabilities, as /proc shows them (hexadecimal, kNoCapability for none).
  static std::string EffectiveCapabilities() {
    std::ifstream status("/proc/thread-self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("CapEff:")) return line.substr(line.find_first_not_of(" \t", 7));
    }
    return "not shown";
  }
  static constexpr const char* kNoCapability = "0000000000000000";

  static std::shared_ptr<const HostUser> OtherAccount(std::vector<gid_t> groups) {
    auto user = std::make_shared<HostUser>();
    user->uid = OtherUser::Uid();
    user->gid = OtherUser::Gid();
    user->groups = std::move(groups);
    return user;
  }

  TempFolder temp_;
  const fs::path base_ = temp_.Host();
  std::shared_ptr<const HostUser> nobody_;
};

TEST_F(ActingAsUserTest, InTheScopeTheThreadHasTheUsersRightsAloneAndAfterItRootsAgain) {
  const std::vector<gid_t> rootsGroups = Groups();
  {
    const ActingAsUser as(nobody_);
    ASSERT_EQ(as.Error(), 0);
    EXPECT_TRUE(ActingAsUser::Active());
    EXPECT_EQ(Groups(), nobody_->groups);
    const std::optional<Entry> made = Make(base_ / "nobodys" / "made.txt");
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->uid, nobody_->uid);
    EXPECT_EQ(made->gid, nobody_->gid);
    EXPECT_EQ(ReadError(Secret()), EACCES);
    EXPECT_FALSE(Make(base_ / "roots.txt").has_value());
  }
  EXPECT_FALSE(ActingAsUser::Active());
  EXPECT_EQ(Groups(), rootsGroups);
  EXPECT_EQ(ReadError(Secret()), 0);
  const std::optional<Entry> made = Make(base_ / "roots.txt");
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(made->uid, 0u);
  EXPECT_EQ(made->gid, 0u);
}

// The user's groups count, and root's do not.
TEST_F(ActingAsUserTest, InTheScopeTheThreadHasTheUsersGroups) {
  const gid_t extra = OtherUser::Gid() + 1;
  const fs::path grouped = base_ / "grouped";
  const fs::path rootsGroup = base_ / "roots-group";
  for (const auto& [file, gid] : {std::pair{grouped, extra}, std::pair{rootsGroup, gid_t{0}}}) {
    std::ofstream(file) << "x";
    ASSERT_EQ(::chown(file.c_str(), 0, gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  }
  const ActingAsUser as(OtherAccount({OtherUser::Gid(), extra}));
  ASSERT_EQ(as.Error(), 0);
  EXPECT_EQ(ReadError(grouped), 0);
  EXPECT_EQ(ReadError(rootsGroup), EACCES);
}

// A scope within another changes users from the outer user's rights, where no capability is in effect.
TEST_F(ActingAsUserTest, NestedScopesEachGiveBackTheRightsTheyFound) {
  const fs::path folder = base_ / "everyones";
  const std::string rootsCapabilities = EffectiveCapabilities();
  ASSERT_NE(rootsCapabilities, kNoCapability);
  {
    const ActingAsUser outer(nobody_);
    ASSERT_EQ(outer.Error(), 0);
    EXPECT_EQ(EffectiveCapabilities(), kNoCapability);
    {
      const ActingAsUser inner(OtherAccount({OtherUser::Gid()}));
      ASSERT_EQ(inner.Error(), 0);
      EXPECT_EQ(EffectiveCapabilities(), kNoCapability);
      const std::optional<Entry> made = Make(folder / "inner.txt");
      ASSERT_TRUE(made.has_value());
      EXPECT_EQ(made->uid, OtherUser::Uid());
      EXPECT_EQ(made->gid, OtherUser::Gid());
      // What nobody may write, the other user may not: nobody's folder is not theirs.
      EXPECT_FALSE(Make(base_ / "nobodys" / "inner.txt").has_value());
    }
    EXPECT_TRUE(ActingAsUser::Active());
    EXPECT_EQ(EffectiveCapabilities(), kNoCapability);
    const std::optional<Entry> made = Make(folder / "outer.txt");
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->uid, nobody_->uid);
    EXPECT_EQ(made->gid, nobody_->gid);
    EXPECT_TRUE(Make(base_ / "nobodys" / "outer.txt").has_value());
    EXPECT_EQ(ReadError(Secret()), EACCES);
  }
  EXPECT_FALSE(ActingAsUser::Active());
  EXPECT_EQ(EffectiveCapabilities(), rootsCapabilities);
  const std::optional<Entry> made = Make(folder / "after.txt");
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(made->uid, 0u);
  EXPECT_EQ(ReadError(Secret()), 0);
}

// /proc/<pid>/cwd leads straight into the folder a process works in, past a folder above it that the
// name's reader could not enter, for whoever may look into that process: root's CAP_SYS_PTRACE would let
// the user's scope look into any. A link to such a name is no way around it.
TEST_F(ActingAsUserTest, ThroughProcTheScopeReachesWhatTheUserCouldAndAfterItRootReachesAllAgain) {
  // A home only its user may enter, with a folder everyone could read inside, where a process works.
  const auto homeOf = [&](HostProcess& process, const fs::path& home, uid_t uid, gid_t gid) {
    MakeFolder(home, 0700, uid, gid);
    MakeFolder(home / "work", 0755, uid, gid);
    std::ofstream(home / "work" / "file") << "x";
    ASSERT_EQ(::chown((home / "work" / "file").c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod((home / "work" / "file").c_str(), 0644), 0);
    StartWaitingIn(process, uid, gid, home / "work");
  };
  HostProcess theirs, own;
  homeOf(theirs, base_ / "theirs", OtherUser::Uid(), OtherUser::Gid());
  homeOf(own, base_ / "nobodys" / "own", nobody_->uid, nobody_->gid);
  const fs::path throughTheirs = "/proc/" + std::to_string(theirs.Pid()) + "/cwd/file";
  const fs::path throughOwn = "/proc/" + std::to_string(own.Pid()) + "/cwd/file";
  const fs::path link = base_ / "nobodys" / "link";
  fs::create_symlink(throughTheirs, link);
  ASSERT_EQ(::lchown(link.c_str(), nobody_->uid, nobody_->gid), 0);

  const struct {
    const char* what;
    fs::path name;
    int asTheUser;  // the errno of reading it in the scope
  } cases[] = {
      {"another user's file by its path", base_ / "theirs" / "work" / "file", EACCES},
      {"another user's file through their process's folder", throughTheirs, EACCES},
      {"a link of the user's to that name", link, EACCES},
      {"the user's own file through the user's process's folder", throughOwn, 0},
  };
  {
    const ActingAsUser as(nobody_);
    ASSERT_EQ(as.Error(), 0);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(ReadError(c.name), c.asTheUser);
    }
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("after the scope: ") + c.what);
    EXPECT_EQ(ReadError(c.name), 0);
  }
}

TEST_F(ActingAsUserTest, AnotherThreadKeepsRootsRightsWhileOneActsAsTheUser) {
  const std::vector<gid_t> rootsGroups = Groups();
  std::promise<void> acting;
  std::promise<void> done;
  int otherRead = -1;
  bool otherActive = true;
  std::optional<Entry> otherMade;
  std::vector<gid_t> otherGroups;
  // Started before the scope: a thread started within it would begin with the user's rights.
  std::thread other([&] {
    acting.get_future().wait();
    otherRead = ReadError(Secret());
    otherActive = ActingAsUser::Active();
    otherMade = Make(base_ / "other.txt");
    otherGroups = Groups();
    done.set_value();
  });
  {
    const ActingAsUser as(nobody_);
    EXPECT_EQ(as.Error(), 0);
    acting.set_value();
    done.get_future().wait();
    EXPECT_EQ(ReadError(Secret()), EACCES);
  }
  other.join();
  EXPECT_EQ(otherRead, 0);
  EXPECT_FALSE(otherActive);
  ASSERT_TRUE(otherMade.has_value());
  EXPECT_EQ(otherMade->uid, 0u);
  EXPECT_EQ(otherGroups, rootsGroups);
}

}  // namespace
