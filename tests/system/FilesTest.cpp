/*
 * Tests the Delphi-style path and file functions on Windows paths mapped onto a host folder tree
 * by the MachineTest fixture. Pure text functions (path parts, extension change, trailing
 * delimiters) run without a fixture. The file tests build real files, folders and symlinks on the
 * host through HostPathOf and then query them through Windows paths. The environment test covers
 * the APPDATA fallback, and the Params test starts a separate child program to check its command
 * line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/MachineTest.h"
#include "support/RunProgram.h"
#include "system/Exception.h"
#include "system/SysUtilsFiles.h"
#include "winapi/DriveMap.h"
#include "winapi/Environment.h"
#include "winapi/MachineFolders.h"

namespace fs = std::filesystem;

namespace {

// Only backslash splits path parts here: "a/b.txt" stays one file name. A dot-file's whole name
// counts as its extension, and a UNC path's drive is the server and share.
TEST(PathTexts, PartsOfWindowsPaths) {
  struct Case {
    const char* path;
    const char* filePath;
    const char* fileName;
    const char* drive;
    const char* ext;
  };
  const std::vector<Case> cases = {
      {"C:\\a\\b.txt", "C:\\a\\", "b.txt", "C:", ".txt"},
      {"C:\\b.txt", "C:\\", "b.txt", "C:", ".txt"},
      {"C:b.txt", "C:", "b.txt", "C:", ".txt"},
      {"d:\\dir.d\\file", "d:\\dir.d\\", "file", "d:", ""},
      {"C:\\a\\archive.tar.gz", "C:\\a\\", "archive.tar.gz", "C:", ".gz"},
      {"\\\\server\\share\\x.y", "\\\\server\\share\\", "x.y", "\\\\server\\share", ".y"},
      {"\\\\server\\share", "\\\\server\\", "share", "\\\\server\\share", ""},
      {"\\Kelvory\\setup.exe", "\\Kelvory\\", "setup.exe", "", ".exe"},
      {"file.", "", "file.", "", "."},
      {".profile", "", ".profile", "", ".profile"},
      {"C:\\dir\\", "C:\\dir\\", "", "C:", ""},
      {"a/b.txt", "", "a/b.txt", "", ".txt"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFilePath(c.path), UnicodeString(c.filePath));
    EXPECT_EQ(ExtractFileName(c.path), UnicodeString(c.fileName));
    EXPECT_EQ(ExtractFileDrive(c.path), UnicodeString(c.drive));
    EXPECT_EQ(ExtractFileExt(c.path), UnicodeString(c.ext));
  }
}

// Only the text after the last dot of the last element is replaced, so "b.tar.gz" with an empty
// extension loses ".gz" alone, and a dot in a folder name is ignored.
TEST(PathTexts, ChangeFileExtReplacesOnlyTheLastElementsExtension) {
  struct Case {
    const char* path;
    const char* ext;
    const char* result;
  };
  const std::vector<Case> cases = {
      {"C:\\a\\b.txt", ".dat", "C:\\a\\b.dat"},
      {"C:\\a.d\\b", ".x", "C:\\a.d\\b.x"},
      {"b.tar.gz", "", "b.tar"},
      {"C:\\a\\b", "", "C:\\a\\b"},
      {"", ".txt", ".txt"},
      {"C:", ".x", "C:.x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ChangeFileExt(c.path, c.ext), UnicodeString(c.result));
  }
}

// ExcludeTrailingPathDelimiter drops just one backslash, and IncludeTrailingPathDelimiter turns an
// empty path into a lone backslash.
TEST(PathTexts, TrailingDelimiters) {
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\a"), UnicodeString("C:\\a\\"));
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\a\\"), UnicodeString("C:\\a\\"));
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), UnicodeString("\\"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\a\\"), UnicodeString("C:\\a"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\a\\\\"), UnicodeString("C:\\a\\"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\a"), UnicodeString("C:\\a"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter(""), UnicodeString(""));
}

class Files : public MachineTest {
 protected:
  // Dereferences HostPathOf's result, so every path given must be on a drive the fixture maps.
  fs::path Host(const char* windowsPath) { return *HostPathOf(UnicodeString(windowsPath)); }
  void Write(const fs::path& path) { std::ofstream(path) << "x"; }
};

// Lookups ignore case and accept forward slashes. A rooted path without a drive finds the C: file
// here, an unmapped drive yields false, and a dangling link counts as neither file nor folder when
// links are followed.
TEST_F(Files, FileAndFolderExistenceFollowsLinks) {
  fs::create_directories(Host("C:\\data\\dir"));
  Write(Host("C:\\data\\file.txt"));
  fs::create_symlink(Host("C:\\data\\file.txt"), Host("C:\\data\\file-link"));
  fs::create_directory_symlink(Host("C:\\data\\dir"), Host("C:\\data\\dir-link"));
  fs::create_symlink(Host("C:\\data\\gone"), Host("C:\\data\\dangling"));
  struct Case {
    const char* path;
    bool file;
    bool directory;
  };
  const std::vector<Case> cases = {
      {"C:\\data\\file.txt", true, false},  {"c:/data/FILE-LINK", true, false},
      {"C:\\data\\file-link", true, false}, {"C:\\data\\dir", false, true},
      {"C:\\data\\dir-link", false, true},  {"C:\\data\\dangling", false, false},
      {"C:\\data\\missing", false, false},  {"Q:\\data\\file.txt", false, false},
      {"\\data\\file.txt", true, false},    {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExists(c.path), c.file);
    EXPECT_EQ(DirectoryExists(c.path), c.directory);
  }
  // Without following, the link itself is what exists.
  EXPECT_TRUE(FileExists("C:\\data\\dangling", false));
  // The folder link is not itself a directory when not followed.
  EXPECT_FALSE(DirectoryExists("C:\\data\\dir-link", false));
}

// CreateDir fails when the parent is missing, when the folder already exists, or on an unmapped
// drive; the failed call leaves no partial folder behind.
TEST_F(Files, CreateDirMakesOneLevelOnly) {
  EXPECT_FALSE(CreateDir("C:\\new\\child"));
  EXPECT_FALSE(fs::exists(Host("C:\\new")));
  EXPECT_TRUE(CreateDir("C:\\new"));
  EXPECT_FALSE(CreateDir("C:\\new"));
  EXPECT_TRUE(CreateDir("C:\\new\\child"));
  EXPECT_TRUE(fs::is_directory(Host("C:\\new\\child")));
  EXPECT_FALSE(CreateDir("Q:\\new"));
}

// ForceDirectories succeeds on a path that already exists, even with a closing backslash, but
// fails when a file sits where a folder must go, and throws on an empty path.
TEST_F(Files, ForceDirectoriesMakesEveryLevel) {
  EXPECT_TRUE(ForceDirectories("C:\\Program Files\\Kelvory\\bin\\x64"));
  EXPECT_TRUE(fs::is_directory(Host("C:\\Program Files\\Kelvory\\bin\\x64")));
  EXPECT_TRUE(ForceDirectories("C:\\Program Files\\Kelvory\\bin\\x64\\"));
  Write(Host("C:\\blocker"));
  EXPECT_FALSE(ForceDirectories("C:\\blocker\\sub"));
  EXPECT_FALSE(ForceDirectories("Q:\\x"));
  EXPECT_THROW(ForceDirectories(""), EInOutError);
}

// Deleting the link must leave its target in place; deleting a missing file or a folder returns
// false.
TEST_F(Files, DeleteFileRemovesFilesAndLinksButNotFolders) {
  fs::create_directories(Host("C:\\d\\sub"));
  Write(Host("C:\\d\\f.txt"));
  fs::create_symlink(Host("C:\\d\\f.txt"), Host("C:\\d\\link"));
  EXPECT_TRUE(DeleteFile("C:\\d\\link"));
  EXPECT_TRUE(fs::exists(Host("C:\\d\\f.txt")));
  EXPECT_TRUE(DeleteFile("C:\\d\\f.txt"));
  EXPECT_FALSE(fs::exists(Host("C:\\d\\f.txt")));
  EXPECT_FALSE(DeleteFile("C:\\d\\f.txt"));
  EXPECT_FALSE(DeleteFile("C:\\d\\sub"));
  EXPECT_TRUE(fs::is_directory(Host("C:\\d\\sub")));
}

// RemoveDir refuses a non-empty folder, accepts a closing backslash, and fails once the folder is
// gone.
TEST_F(Files, RemoveDirRemovesOnlyEmptyFolders) {
  fs::create_directories(Host("C:\\d\\sub"));
  EXPECT_FALSE(RemoveDir("C:\\d"));
  EXPECT_TRUE(RemoveDir("C:\\d\\sub\\"));
  EXPECT_TRUE(RemoveDir("C:\\d"));
  EXPECT_FALSE(DirectoryExists("C:\\d"));
  EXPECT_FALSE(RemoveDir("C:\\d"));
}

// Variable names match regardless of case. GetHomePath drops the value's closing backslash, and
// once APPDATA is removed (nullptr value) it falls back to the roaming folder under the machine
// user's profile.
TEST_F(Files, HomePathIsTheRoamingFolderWithoutClosingBackslash) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"AppData", u"C:\\Users\\ana\\AppData\\Roaming\\"));
  EXPECT_EQ(GetHomePath(), UnicodeString("C:\\Users\\ana\\AppData\\Roaming"));
  EXPECT_EQ(GetEnvironmentVariable("appdata"), UnicodeString("C:\\Users\\ana\\AppData\\Roaming\\"));
  ASSERT_TRUE(SetEnvironmentVariableW(u"APPDATA", nullptr));
  EXPECT_EQ(GetHomePath(), "C:\\Users\\" + UnicodeString(MachineUserName()) + "\\AppData\\Roaming");
  EXPECT_EQ(GetEnvironmentVariable("APPDATA"), UnicodeString(""));
}

// ParamStr(0) is the Windows form of the running executable's host path.
TEST(Params, ProgramAndArguments) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(ParamStr(0), WindowsPathOf(self));
  EXPECT_TRUE(ParamStr(0).View().ends_with(u"\\test_system"));
  EXPECT_GE(ParamCount(), 0);

  // A program of its own sees the arguments it was started with, whatever this test program was given.
  int code = -1;
  // The child checks ParamCount and each argument, including one with a space and one in UTF-8,
  // and prints every mismatch, so exit code 0 with no text means it saw them exactly as passed.
  const std::string seen =
      RunProgram({KV_PARAMS_CHILD, "--mode=child", "one", "two words", "caf\xc3\xa9"}, &code);
  EXPECT_EQ(code, 0) << seen;
  EXPECT_EQ(seen, "");
}

}  // namespace
