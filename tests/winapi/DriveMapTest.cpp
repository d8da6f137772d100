/*
 * Tests the mapping between Windows paths and host paths. Drive C lands under drive_c in the
 * fixture's root_, drive Z stands for the host's own root, and other drives and shares map to
 * nothing. HostPathOf and WindowsPathOf are checked each way and in round trips.
 * LocateWindowsEntry and LocateWindowsFolder are checked for the host folder and on-disk name that
 * a file function would act on, and SetupRoot for where the machine lives under different
 * variables and users. The first mapping call or environment read is expected to lay out the
 * standard folders under drive_c.
 */
#include "winapi/DriveMap.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/MachineTest.h"
#include "support/ScopedEnv.h"
#include "winapi/Environment.h"
#include "winapi/MachineFolders.h"
#include "winapi/WinError.h"

namespace fs = std::filesystem;

namespace {

class DriveMap : public MachineTest {};

// Builds the Z: form expected for a host path outside drive_c, e.g. /srv/m/drive_cx becomes
// Z:\srv\m\drive_cx.
UnicodeString ZForm(const fs::path& hostPath) {
  std::string text = hostPath.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return UnicodeString("Z:") + UnicodeString(text);
}

TEST_F(DriveMap, WindowsPathsLandOnTheirHostFolders) {
  struct Case {
    const char* windows;
    std::string host;  // relative to drive_c unless absolute
  };
  const std::vector<Case> cases = {
      {"C:\\x", "x"},
      {"c:/x/y.txt", "x/y.txt"},
      {"\\x", "x"},
      {"/Kelvory\\bin", "Kelvory/bin"},
      {"C:\\", ""},
      {"C:", ""},
      {"C:\\a\\.\\b\\", "a/b"},
      {"C:\\a\\..\\b", "b"},
      {"C:\\a\\..\\..\\..\\etc\\passwd", "etc/passwd"},
      {"\\..\\..", ""},
      {"\\\\?\\C:\\long", "long"},
      {"Z:\\tmp", "/tmp"},
      {"z:/tmp/a", "/tmp/a"},
      {"Z:\\", "/"},
      {"Z:\\..\\..\\etc", "/etc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows);
    std::optional<fs::path> host = HostPathOf(UnicodeString(c.windows));
    ASSERT_TRUE(host.has_value());
    // An expected value starting with / is a Z: case and is taken as is. An empty one means
    // drive_c itself, since joining an empty name would add a trailing separator that
    // lexically_normal keeps.
    fs::path expected = c.host.starts_with("/") ? fs::path(c.host)
                        : c.host.empty()        ? root_ / "drive_c"
                                                : root_ / "drive_c" / c.host;
    // Both sides are normalised so that . and .. in the fixture root or in the result cannot make
    // equal paths compare unequal.
    EXPECT_EQ(host->lexically_normal(), expected.lexically_normal());
  }
}

TEST_F(DriveMap, UnmappedDrivesAndSharesAreNotFound) {
  // These cover drives other than C and Z, a UNC share, the empty string and a drive "letter" that
  // is a digit.
  for (const char* path : {"Q:\\x", "d:/data", "\\\\server\\share\\x", "", "1:\\x"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(HostPathOf(UnicodeString(path)).has_value());
  }
}

TEST_F(DriveMap, RelativePathsFollowTheCurrentFolder) {
  fs::path old = fs::current_path();
  fs::create_directories(root_ / "drive_c" / "work");
  // A relative Windows path resolves against the process's current folder, which here lies inside
  // drive_c.
  fs::current_path(root_ / "drive_c" / "work");
  std::optional<fs::path> host = HostPathOf(u"sub\\file.txt");
  UnicodeString cwd = WindowsPathOf(fs::current_path());
  // The old folder is restored before any assertion, since a failing ASSERT returns at once and
  // would leave later tests in drive_c/work.
  fs::current_path(old);
  EXPECT_EQ(cwd, UnicodeString("C:\\work"));
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(*host, root_ / "drive_c" / "work" / "sub" / "file.txt");
}

TEST_F(DriveMap, HostPathsTurnIntoTheirWindowsForm) {
  EXPECT_EQ(WindowsPathOf(root_ / "drive_c" / "Program Files" / "Kelvory"),
            UnicodeString("C:\\Program Files\\Kelvory"));
  // drive_c, with or without a trailing separator, is the drive root and keeps its backslash.
  EXPECT_EQ(WindowsPathOf(root_ / "drive_c"), UnicodeString("C:\\"));
  EXPECT_EQ(WindowsPathOf(root_ / "drive_c" / ""), UnicodeString("C:\\"));
  // Host paths outside drive_c take the Z: form of the whole host path.
  EXPECT_EQ(WindowsPathOf("/tmp"), UnicodeString("Z:\\tmp"));
  EXPECT_EQ(WindowsPathOf("/"), UnicodeString("Z:\\"));
  // A sibling whose name starts like drive_c is not on C:.
  EXPECT_EQ(WindowsPathOf(root_ / "drive_cx"), ZForm(root_ / "drive_cx"));
  // Climbing out of drive_c on the host side leaves drive C.
  EXPECT_TRUE(WindowsPathOf(root_ / "drive_c" / ".." / "registry").starts_with(u"Z:\\"));
}

TEST_F(DriveMap, WindowsFormsRoundTrip) {
  // The middle case is a name written with byte escapes outside ASCII, so the mapping must keep
  // such names unchanged both ways.
  for (const char* path : {"C:\\Users\\Public\\Desktop", "C:\\caf\xc3\xa9 \xe2\x82\xac", "Z:\\usr\\share"}) {
    SCOPED_TRACE(path);
    std::optional<fs::path> host = HostPathOf(UnicodeString(path));
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(WindowsPathOf(*host), UnicodeString(path));
  }
}

// Where a process keeps its machine: from the data folder when SETUP_ROOT names none, else there.
std::vector<std::string> MachineFolders() {
  std::vector<std::string> roots;
  // SETUP_ROOT is cleared for the first two reads so that SetupRoot falls back to the data-folder
  // defaults.
  const ScopedEnv none("SETUP_ROOT", nullptr);
  {
    const ScopedEnv data("XDG_DATA_HOME", "/srv/data");
    roots.push_back(SetupRoot().string());
  }
  const ScopedEnv noData("XDG_DATA_HOME", nullptr);
  const ScopedEnv home("HOME", "/home/ana");
  roots.push_back(SetupRoot().string());
  // A trailing slash in SETUP_ROOT is kept as given.
  const ScopedEnv given("SETUP_ROOT", "/opt/machine/");
  roots.push_back(SetupRoot().string());
  return roots;
}

// MachineFolders() in a child that gave up root's rights for nobody's (uid 65534).
std::vector<std::string> MachineFoldersOfNobody() {
  int pipe[2];
  // On failure the vector holds one message, which the caller's comparison then prints.
  if (::pipe(pipe) != 0) return {"no pipe"};
  const pid_t child = fork();
  if (child == 0) {
    ::close(pipe[0]);
    std::string text;
    // Supplementary groups and the group are dropped before the user, because once setuid has
    // given up root the process can no longer change its groups.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
      text = "cannot become nobody";
    else
      for (const std::string& root : MachineFolders()) text += root + "\n";
    // The folders go back as newline-terminated lines; exit status 1 reports a short write.
    const bool wrote = ::write(pipe[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    _exit(wrote ? 0 : 1);
  }
  ::close(pipe[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  // A failed fork is only checked here, after the read, so it too ends in a message instead of a
  // wait on a bad pid.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {"the child failed: " + text};
  std::vector<std::string> roots;
  // Each newline ends one entry; nothing follows the last newline in a good report.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    roots.push_back(text.substr(start, end - start));
  return roots;
}

// A user keeps a machine in their own data folder; root's is the machine's, never in a home another user
// may own or named by a variable another user may have set. SETUP_ROOT names either.
TEST_F(DriveMap, SetupRootDefaultsToTheUsersDataFolderAndWithRootsRightsToTheMachinesFolder) {
  const std::vector<std::string> users = {"/srv/data/kelvory-setup", "/home/ana/.local/share/kelvory-setup",
                                          "/opt/machine/"};
  // Without root only the user half can be checked.
  if (geteuid() != 0) {
    EXPECT_EQ(MachineFolders(), users);
    GTEST_SKIP() << "not root: the half with root's rights needs root";
  }
  // Root gets the same machine folder with XDG_DATA_HOME set and with only HOME set. The uid 65534
  // child must see the user values again.
  EXPECT_EQ(MachineFolders(),
            (std::vector<std::string>{"/var/lib/kelvory-setup", "/var/lib/kelvory-setup", "/opt/machine/"}));
  EXPECT_EQ(MachineFoldersOfNobody(), users);
}

TEST_F(DriveMap, FirstUseLaysOutTheMachinesFolders) {
  // drive_c must not exist yet, so the folders found afterwards were made by the mapping call.
  EXPECT_FALSE(fs::exists(root_ / "drive_c"));
  ASSERT_TRUE(HostPathOf(u"C:\\").has_value());
  // Per-user folders are named after MachineUserName, turned into UTF-8 to build host paths.
  const std::string user = Utf16ToUtf8(MachineUserName());
  for (const std::string& folder :
       {std::string("Program Files"), std::string("ProgramData/Microsoft/Windows/Start Menu/Programs"),
        std::string("Users/Public/Desktop"), "Users/" + user + "/Desktop", "Users/" + user + "/AppData/Local",
        "Users/" + user + "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs",
        std::string("Windows/System32")}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(fs::is_directory(root_ / "drive_c" / folder));
  }
}

TEST_F(DriveMap, ReadingTheEnvironmentAlsoLaysOutTheFolders) {
  EXPECT_FALSE(GetEnvironmentValue(u"ProgramFiles").empty());
  EXPECT_TRUE(fs::is_directory(root_ / "drive_c" / "Program Files"));
}

TEST_F(DriveMap, UserFoldersPassedInExplicitlyWin) {
  // The host's USERPROFILE and APPDATA are Windows paths here, so the layout follows them instead
  // of MachineUserName.
  SetHost("USERPROFILE", "C:\\Users\\ana");
  SetHost("APPDATA", "C:\\Users\\ana\\AppData\\Roaming");
  ResetEnvironment();
  ASSERT_TRUE(HostPathOf(u"C:\\").has_value());
  EXPECT_TRUE(fs::is_directory(root_ / "drive_c/Users/ana/Desktop"));
  EXPECT_TRUE(
      fs::is_directory(root_ / "drive_c/Users/ana/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"));
}

TEST_F(DriveMap, AnElevatedProcessKeepsTheCallersUserName) {
  SetHost("PKEXEC_UID", "0");
  EXPECT_EQ(MachineUserName(), UnicodeString("root"));
  // A PKEXEC_UID that is no number must still yield some non-empty user name.
  SetHost("PKEXEC_UID", "not a number");
  EXPECT_NE(MachineUserName(), UnicodeString(""));
}

// Where a file function acts for a path: the folder holding what it names, links on the way followed, and
// the name there as the disk has it. Two spellings reach the same file exactly when their entries match.
TEST_F(DriveMap, EntriesNameWhereTheFileFunctionsAct) {
  const fs::path apps = root_ / "drive_c" / "Apps";
  // Two folders that differ only in case, each holding a keep.txt with its own name, so a lookup
  // shows which one it reached.
  fs::create_directories(apps / "Kelvory");
  fs::create_directories(apps / "KELVORY");
  for (const char* folder : {"Kelvory", "KELVORY"}) std::ofstream(apps / folder / "keep.txt") << folder;
  fs::create_directory_symlink("Kelvory", apps / "Alias");
  // A link from inside the mixed-case folder to the upper-case one, and a link to itself for the
  // loop cases.
  fs::create_directory_symlink("../KELVORY", apps / "Kelvory" / "out");
  fs::create_directory_symlink("Loop", apps / "Loop");
  ASSERT_TRUE(HostPathOf(u"C:\\").has_value());
  // Expected folders are compared against the canonical drive_c, so links in the fixture root do
  // not matter.
  const fs::path c = fs::canonical(root_ / "drive_c");

  struct Case {
    UnicodeString windows;
    std::string folder;  // below drive_c
    std::string name;
  };
  // Each case gives the folder in which the entry lies, with links on the way followed, and the
  // last name as spelled on disk. A final link stays the entry itself, and missing folders are
  // kept as spelled in the path.
  const std::vector<Case> cases = {
      {"C:\\Apps\\Kelvory\\keep.txt", "Apps/Kelvory", "keep.txt"},
      {"c:/APPS/KELVORY/KEEP.TXT", "Apps/KELVORY", "keep.txt"},
      // No folder has this spelling; the resolution picks one of the two, and so do the file functions.
      {"C:\\Apps\\kelvory\\keep.txt", "Apps/KELVORY", "keep.txt"},
      {"C:\\Apps\\Kelvory\\sub\\..\\keep.txt", "Apps/Kelvory", "keep.txt"},
      {"C:\\Apps\\Alias\\keep.txt", "Apps/Kelvory", "keep.txt"},
      {ZForm(apps / "Kelvory" / "keep.txt"), "Apps/Kelvory", "keep.txt"},
      // A link is an entry itself: the file functions remove the link, not where it leads.
      {"C:\\Apps\\Kelvory\\out", "Apps/Kelvory", "out"},
      {"C:\\Apps\\Kelvory\\out\\keep.txt", "Apps/KELVORY", "keep.txt"},
      {"C:\\Apps\\Missing\\Deeper\\new.txt", "Apps/Missing/Deeper", "new.txt"},
      {"C:\\Apps\\Alias\\Missing\\new.txt", "Apps/Kelvory/Missing", "new.txt"},
      {"C:\\apps", "", "Apps"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.windows.ToUtf8());
    HostEntry entry;
    ASSERT_EQ(LocateWindowsEntry(k.windows.View(), &entry), ERROR_SUCCESS);
    EXPECT_EQ(entry.folder, (k.folder.empty() ? c : c / k.folder).string());
    EXPECT_EQ(entry.name, k.name);
  }

  struct FolderCase {
    const char* windows;
    std::string folder;  // below drive_c
  };
  // LocateWindowsFolder resolves the whole path as a folder. It follows a trailing link (out leads
  // to the upper-case folder) and accepts a missing last folder.
  const std::vector<FolderCase> folders = {
      {"C:\\", ""},
      {"C:\\Apps\\Kelvory\\", "Apps/Kelvory"},
      {"C:\\Apps\\alias", "Apps/Kelvory"},
      {"C:\\Apps\\kelvory", "Apps/KELVORY"},
      {"C:\\Apps\\Kelvory\\out", "Apps/KELVORY"},
      {"C:\\Apps\\Missing", "Apps/Missing"},
  };
  for (const FolderCase& k : folders) {
    SCOPED_TRACE(k.windows);
    std::string folder;
    ASSERT_EQ(LocateWindowsFolder(UnicodeString(k.windows).View(), &folder), ERROR_SUCCESS);
    EXPECT_EQ(folder, (k.folder.empty() ? c : c / k.folder).string());
  }

  struct ErrorCase {
    const char* windows;
    DWORD error;
  };
  // A drive root, a | in a name and the reserved name NUL are refused as invalid names. Shares,
  // unmapped drives and a path through the self-link give path-not-found.
  const std::vector<ErrorCase> errors = {
      {"C:\\", ERROR_INVALID_NAME},  // a drive's root is no entry of a folder
      {"Z:\\", ERROR_INVALID_NAME},          {"C:\\Apps\\a|b", ERROR_INVALID_NAME},
      {"C:\\Apps\\NUL", ERROR_INVALID_NAME}, {"\\\\server\\share\\x", ERROR_PATH_NOT_FOUND},
      {"Q:\\x", ERROR_PATH_NOT_FOUND},       {"C:\\Apps\\Loop\\x", ERROR_PATH_NOT_FOUND},
  };
  for (const ErrorCase& k : errors) {
    SCOPED_TRACE(k.windows);
    HostEntry entry;
    EXPECT_EQ(LocateWindowsEntry(UnicodeString(k.windows).View(), &entry), k.error);
  }
  std::string folder;
  // The self-linked folder cannot be resolved as a folder either.
  EXPECT_EQ(LocateWindowsFolder(u"C:\\Apps\\Loop", &folder), ERROR_PATH_NOT_FOUND);
}

}  // namespace
