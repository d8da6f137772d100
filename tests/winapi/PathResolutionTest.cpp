/*
 * Tests how Windows paths resolve to host paths on the emulated machine. Each test gets a fresh
 * SETUP_ROOT from MachineTest, and SetUp lays out a small tree under drive_c. The cases then give
 * Windows paths to ResolveWindowsPath or to the file functions and compare the host path, the
 * parentExists flag or the last error. They cover case-blind lookup of existing names, new names
 * keeping the case they were written in, folding of dots, separators and trailing periods, refusal
 * of forbidden characters and device names, paths longer than 260 characters, and the Windows
 * error codes the functions set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/MachineTest.h"
#include "winapi/DriveMap.h"
#include "winapi/FileApi.h"
#include "winapi/HandleApi.h"
#include "winapi/StringApi.h"
#include "winapi/WinError.h"

namespace fs = std::filesystem;

namespace {

// Win32's names on the emulated machine: a folder tree on drive C: and the paths that reach it.
class PathResolution : public MachineTest {
 protected:
  // MachineTest::SetUp must run first: it creates root_ and rebuilds the environment from
  // SETUP_ROOT, and C() means nothing before that.
  void SetUp() override {
    MachineTest::SetUp();
    fs::create_directories(C() / "Program Files" / "Kelvory");
    std::ofstream(C() / "Program Files" / "Kelvory" / "kelvory.exe") << "x";
    fs::create_directories(C() /
                           "\xc3\x91"
                           "and\xc3\xba");  // Ñandú
    std::ofstream(C() /
                  "\xc3\x91"
                  "and\xc3\xba" /
                  "Informe.txt")
        << "x";
  }
  // Host folder behind drive C:, below the per-test root.
  fs::path C() const { return root_ / "drive_c"; }
};

// Existing elements resolve to their spelling on disk and new ones keep the case as written, so
// "program files\NewFolder" becomes "Program Files/NewFolder".
TEST_F(PathResolution, NamesAreFoundWhateverTheirCaseAndNewOnesKeepTheirs) {
  struct Case {
    const char16_t* windows;
    const char* host;  // below drive_c
    // Whether the folder holding the last element exists: false for "New\Deeper", because SetUp
    // never makes New.
    bool parentExists;
  };
  const std::vector<Case> cases = {
      {u"C:\\Program Files\\Kelvory\\kelvory.exe", "Program Files/Kelvory/kelvory.exe", true},
      {u"c:\\PROGRAM FILES\\KELVORY\\kelvory.EXE", "Program Files/Kelvory/kelvory.exe", true},
      {u"C:\\program files\\NewFolder", "Program Files/NewFolder", true},
      {u"C:\\program files\\New\\Deeper", "Program Files/New/Deeper", false},
      {u"C:\\\u00f1ANDÚ\\INFORME.TXT",
       "\xc3\x91"
       "and\xc3\xba/Informe.txt",
       true},
      {u"C:\\PROGRAM FILES\\..\\program files\\.\\kelvory", "Program Files/Kelvory", true},
      {u"C:\\..\\..\\PROGRAM FILES", "Program Files", true},
      {u"C:/Program Files//Kelvory/", "Program Files/Kelvory", true},
      // Trailing periods and blanks: the last element loses them all, another only one closing period.
      {u"C:\\Program Files\\Kelvory. .", "Program Files/Kelvory", true},
      {u"C:\\Program Files.\\Kelvory", "Program Files/Kelvory", true},
      {u"C:\\Program Files\\a..\\b", "Program Files/a../b", false},
      {u"C:\\Program Files\\Kelvory \\", "Program Files/Kelvory ", true},
      // \\?\ paths are taken as written, and still without regard to case.
      {u"\\\\?\\C:\\PROGRAM FILES\\Kelvory.", "Program Files/Kelvory.", true},
      {u"\\\\?\\C:\\Program Files\\nul", "Program Files/nul", true},
      // Names that only look like devices are names.
      {u"C:\\CONSOLE\\COM10\\LPT0.txt", "CONSOLE/COM10/LPT0.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.windows));
    ResolvedPath resolved;
    // ASSERT rather than EXPECT: if a path fails to resolve, resolved holds nothing worth
    // comparing, so this case stops the loop.
    ASSERT_EQ(ResolveWindowsPath(c.windows, &resolved), ERROR_SUCCESS);
    // The expected path is built from C() so that its separators and root match the host form that
    // resolution returns.
    EXPECT_EQ(resolved.host, (C() / c.host).string());
    EXPECT_EQ(resolved.parentExists, c.parentExists);
  }
}

TEST_F(PathResolution, ForbiddenCharactersAndDeviceNamesAreNoNames) {
  std::vector<std::u16string> invalid = {u"C:\\Program Files\\Kel|vory",
                                         u"C:\\a<b",
                                         u"C:\\a>b",
                                         u"C:\\a:b",
                                         u"C:\\a\"b",
                                         u"C:\\a?b",
                                         u"C:\\a*b\\c",
                                         std::u16string(u"C:\\a") + char16_t(1) + u"b",
                                         std::u16string(u"C:\\a") + char16_t(31),
                                         u"C:\\CON",
                                         u"C:\\x\\nul.txt",
                                         u"C:\\Aux \\y",
                                         u"C:\\com1",
                                         u"C:\\LPT9.log",
                                         u"C:\\prn.tar.gz",
                                         u"C:\\x\\ . ",
                                         u"\\\\?\\C:\\a\\..\\b",
                                         u"\\\\?\\C:\\a/b",
                                         u"\\\\?\\relative"};
  for (const std::u16string& path : invalid) {
    SCOPED_TRACE(Utf16ToUtf8(path));
    ResolvedPath resolved;
    EXPECT_EQ(ResolveWindowsPath(path, &resolved), ERROR_INVALID_NAME);
    // Cleared first so that an ERROR_INVALID_NAME left by the previous path cannot make this check
    // pass.
    SetLastError(0);
    EXPECT_EQ(CreateDirectoryW(path.c_str(), nullptr), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  }
  // A single 256-character element is too long, which is a different error from an invalid name;
  // no output is passed here.
  EXPECT_EQ(ResolveWindowsPath(u"C:\\" + std::u16string(256, u'x'), nullptr), ERROR_FILENAME_EXCED_RANGE);
  // Nothing was created on the way.
  EXPECT_FALSE(fs::exists(C() / "Program Files" / "Kel|vory"));
  // The refused "C:\x\nul.txt" must not have left its folder x behind.
  EXPECT_FALSE(fs::exists(C() / "x"));
}

TEST_F(PathResolution, LongAndNonAsciiPathsWork) {
  std::u16string path = u"C:";
  std::string host = C().string();
  // Each element is "Élément numéro " (15 characters) plus a number and a backslash, so 30 of them
  // go well past 260 characters, as the ASSERT_GT below confirms.
  for (int i = 0; i < 30; ++i) {
    const std::u16string element = u"Élément numéro " + Utf8ToUtf16(std::to_string(i));
    path += u"\\" + element;
    host += "/" + Utf16ToUtf8(element);
    ASSERT_EQ(CreateDirectoryW(path.c_str(), nullptr), TRUE) << i;
  }
  ASSERT_GT(path.size(), 260u);
  const HANDLE file =
      CreateFileW((path + u"\\Fin.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_EQ(CloseHandle(file), TRUE);
  std::u16string upper = path;
  // Uppercases by hand: é becomes É and ASCII letters shift by 32. The lookup must therefore fold
  // case on non-ASCII letters as well.
  for (char16_t& c : upper) c = c == u'é' ? u'É' : (c >= u'a' && c <= u'z' ? c - 32 : c);
  EXPECT_NE(GetFileAttributesW((upper + u"\\FIN.TXT").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(fs::exists(host + "/Fin.txt"));
}

TEST_F(PathResolution, FileFunctionsAnswerWithWindowsErrors) {
  struct Case {
    const char16_t* path;
    DWORD error;
  };
  // Opening: a missing file, a missing folder on the way, an unmapped drive.
  for (const Case& c :
       {Case{u"C:\\Program Files\\missing.txt", ERROR_FILE_NOT_FOUND},
        Case{u"C:\\Nowhere\\missing.txt", ERROR_PATH_NOT_FOUND}, Case{u"Q:\\x.txt", ERROR_PATH_NOT_FOUND}}) {
    SCOPED_TRACE(Utf16ToUtf8(c.path));
    // Reset before each case so that the error checked comes from this call.
    SetLastError(0);
    EXPECT_EQ(CreateFileW(c.path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(GetFileAttributesW(c.path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(CreateDirectoryW(u"C:\\program files\\KELVORY", nullptr), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(CreateDirectoryW(u"C:\\a\\b", nullptr), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(RemoveDirectoryW(u"C:\\PROGRAM FILES"), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  // DeleteFileW on a folder answers access denied, not file not found.
  EXPECT_EQ(DeleteFileW(u"C:\\Program Files"), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SystemErrorText(ERROR_INVALID_NAME),
            u"The filename, directory name, or volume label syntax is incorrect.");

  // Renames: an existing name is replaced only when asked.
  std::ofstream(C() / "a.txt") << "a";
  std::ofstream(C() / "b.txt") << "b";
  // Without MOVEFILE_REPLACE_EXISTING, the existing B.txt blocks the move even though it is named
  // in a different case.
  EXPECT_EQ(MoveFileExW(u"C:\\A.TXT", u"C:\\B.txt", 0), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(MoveFileExW(u"C:\\A.TXT", u"C:\\B.txt", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
            TRUE);
  EXPECT_FALSE(fs::exists(C() / "a.txt"));
  // b.txt now holds "a", which shows it was replaced by a.txt's content and not kept.
  std::ifstream in(C() / "b.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a");
}

}  // namespace
