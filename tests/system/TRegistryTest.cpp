/*
 * Tests TRegistry over hive files, kept as regedit exports in UTF-16LE under a TempMachine root.
 * Cases check the exact written form, value round trips with escapes, case-insensitive names that
 * keep their first spelling, path rules, deletion, refusal of corrupted hives, preservation of
 * non-string values, two processes writing one hive, and who may write HKEY_LOCAL_MACHINE.
 * RegistryHive::Load reads the file back, so the stored structure is checked separately from
 * TRegistry.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/HostFiles.h"
#include "support/TempMachine.h"
#include "system/Exception.h"
#include "system/TRegistry.h"
#include "winapi/RegistryHive.h"

namespace {

// Path of the current-user hive file inside the TempMachine root.
std::filesystem::path Hkcu(const TempMachine& root) {
  return root.Root() / "registry" / "HKEY_CURRENT_USER.reg";
}

}  // namespace

TEST(Registry, WritesTheRegeditExportForm) {
  TempMachine root;
  TRegistry reg(KEY_ALL_ACCESS);
  reg.RootKey = HKEY_CURRENT_USER;
  ASSERT_TRUE(reg.OpenKey("Software\\Kelvory", true));
  reg.WriteString("InstallDir", "C:\\Program Files\\Kelvory");
  reg.WriteString("Quote", "say \"hi\"");
  reg.WriteString("", "default");
  reg.CloseKey();
  // The export starts with the version header and a blank line. Each ancestor key gets its own
  // header even with no values, backslashes and quotes are escaped, the empty value name is
  // written as @, and a blank line closes every key.
  EXPECT_EQ(ReadHostText(Hkcu(root)), Utf16Le(u"Windows Registry Editor Version 5.00\r\n"
                                              u"\r\n"
                                              u"[HKEY_CURRENT_USER\\Software]\r\n"
                                              u"\r\n"
                                              u"[HKEY_CURRENT_USER\\Software\\Kelvory]\r\n"
                                              u"\"InstallDir\"=\"C:\\\\Program Files\\\\Kelvory\"\r\n"
                                              u"\"Quote\"=\"say \\\"hi\\\"\"\r\n"
                                              u"@=\"default\"\r\n"
                                              u"\r\n"));
}

TEST(Registry, ValuesRoundTripThroughTheHiveFile) {
  TempMachine root;
  const UnicodeString values[] = {"",
                                  "plain",
                                  "back\\slash\\",
                                  "\"quoted\"",
                                  "ends with backslash quote \\\"",
                                  "Ünïcödé ✓ 𝄞",
                                  "two\r\nlines",
                                  "[not a key]",
                                  "=\"x\"=-"};
  {
    TRegistry reg;
    // A leading backslash makes the path absolute. The default RootKey writes to the current-user
    // hive that Hkcu names.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Kelvory\\Round trip", true));
    int i = 0;
    // Each value name contains a quote and ends in a backslash, so name escaping is checked along
    // with the data.
    for (const UnicodeString& v : values)
      reg.WriteString("name \"" + UnicodeString(std::to_string(i++)) + "\\", v);
  }
  TRegistry reg(KEY_READ);
  // The path and value names are read back in other case under KEY_READ.
  ASSERT_TRUE(reg.OpenKey("software\\KELVORY\\round TRIP", false));
  int i = 0;
  for (const UnicodeString& v : values) {
    const UnicodeString name = "NAME \"" + UnicodeString(std::to_string(i++)) + "\\";
    EXPECT_TRUE(reg.ValueExists(name));
    EXPECT_EQ(reg.ReadString(name), v);
  }
  EXPECT_FALSE(reg.ValueExists("missing"));
  // A missing value reads as an empty string and does not throw.
  EXPECT_EQ(reg.ReadString("missing"), UnicodeString());
}

TEST(Registry, KeyAndValueNamesIgnoreCaseAndKeepTheirFirstSpelling) {
  TempMachine root;
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Kelvory", true));
  reg.WriteString("Version", "1.0");
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\kelvory", true));
  reg.WriteString("VERSION", "2.0");
  EXPECT_EQ(reg.ReadString("version"), UnicodeString("2.0"));
  EXPECT_TRUE(reg.KeyExists("\\software\\KELVORY"));
  const RegistryHive hive = RegistryHive::Load(Hkcu(root), u"HKEY_CURRENT_USER");
  // The second open and write reuse the existing key and value despite the different case. The
  // hive keeps two keys, Software and its child, and one value that keeps its first spelling
  // Version while taking the new data.
  ASSERT_EQ(hive.Keys().size(), 2u);
  const RegistryHive::Key* k = hive.FindKey(u"SOFTWARE\\KELVORY");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->path, UnicodeString("Software\\Kelvory"));
  ASSERT_EQ(k->values.size(), 1u);
  EXPECT_EQ(k->values[0].name, UnicodeString("Version"));
}

TEST(Registry, OpenKeyWithoutCreateNeedsAnExistingKeyAndRelativePathsFollowTheOpenKey) {
  TempMachine root;
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey("Software\\Kelvory", false));
  // A failed open without create writes no hive file at all.
  EXPECT_FALSE(std::filesystem::exists(Hkcu(root)));
  ASSERT_TRUE(reg.OpenKey("Software", true));
  // A path without a leading backslash is taken below the key that is open.
  ASSERT_TRUE(reg.OpenKey("Kelvory", true));
  EXPECT_EQ(reg.CurrentPath(), UnicodeString("Software\\Kelvory"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Kelvory"));
  EXPECT_TRUE(reg.OpenKey("\\Software", false));
}

TEST(Registry, DeleteValueAndDeleteKeyWithItsSubkeys) {
  TempMachine root;
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Kelvory\\Sub\\Deeper", true));
  ASSERT_TRUE(reg.OpenKey("\\Software\\KelvoryOther", true));
  reg.WriteString("a", "1");
  // DeleteValue ignores case, and returns false when nothing was removed.
  EXPECT_TRUE(reg.DeleteValue("A"));
  EXPECT_FALSE(reg.DeleteValue("a"));
  EXPECT_FALSE(reg.ValueExists("a"));
  // DeleteKey removes the key with all its subkeys but keeps a sibling whose name only starts the
  // same. It returns false once the key is gone.
  EXPECT_TRUE(reg.DeleteKey("\\Software\\Kelvory"));
  EXPECT_FALSE(reg.KeyExists("\\Software\\Kelvory\\Sub\\Deeper"));
  EXPECT_FALSE(reg.KeyExists("\\Software\\Kelvory"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\KelvoryOther"));
  EXPECT_FALSE(reg.DeleteKey("\\Software\\Kelvory"));
}

TEST(Registry, KeyPathsAreCheckedAsWindowsChecksThem) {
  TempMachine root;
  // 300 segments open and 513 do not; a segment of 255 characters opens and one of 256 does not.
  // Empty segments and line breaks are refused. '..' is an ordinary name, so that path stays
  // inside the hive.
  std::u16string deep, tooDeep;
  for (int i = 0; i < 300; ++i) deep += u"k\\";
  for (int i = 0; i < 513; ++i) tooDeep += u"k\\";
  struct Case {
    UnicodeString path;
    bool opens;
  } cases[] = {
      {"Software\\..\\..\\..\\etc", true},  // ".." is a plain name
      {"Software\\Kelvory\\", true},        // one trailing backslash is allowed
      {"Software\\\\Kelvory", false},       // an empty segment
      {"\\\\Software", false},
      {UnicodeString(deep), true},
      {UnicodeString(tooDeep), false},
      {UnicodeString(u'x', 255), true},
      {UnicodeString(u'x', 256), false},
      {"line\nbreak", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.SubString(1, 40));
    TRegistry reg;
    EXPECT_EQ(reg.OpenKey(c.path, true), c.opens);
    // Each opened key gets a value, so it is stored in the file.
    if (c.opens) reg.WriteString("v", "1");
  }
  TRegistry reg;
  EXPECT_TRUE(reg.KeyExists("\\Software\\..\\..\\..\\etc"));
  // Only the hive was written: the lock leaves nothing beside it.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root.Root())) {
    // Entries under drive_c are left out of the listing.
    if (e.path().string().find("/drive_c") == std::string::npos)
      names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"HKEY_CURRENT_USER.reg", "registry"}));
}

TEST(Registry, ACorruptedHiveRaisesNamingFileAndLineAndIsLeftUnchanged) {
  struct Case {
    std::u16string text;
    int line;
  } cases[] = {
      {u"Windows Registry Editor Version "
       u"5.00\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\"a\"=\"unterminated\r\n",
       4},
      {u"REGEDIT4\r\n", 1},
      {u"Windows Registry Editor Version 5.00\r\n\"a\"=\"before any key\"\r\n", 2},
      {u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n", 3},
      {u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=dword:12\r\n", 4},
      {u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A\r\n", 3},
  };
  // Each corrupted text gets a fresh TempMachine. Opening with create must throw
  // ERegistryException naming the hive path and the 1-based line at fault, and the file bytes must
  // stay as written. The faults are an unterminated string, an older header, a value before any
  // key, a key under another root, the dword:12 entry and an unclosed bracket.
  for (const Case& c : cases) {
    TempMachine root;
    const std::string bytes = Utf16Le(c.text);
    WriteHostText(Hkcu(root), bytes);
    TRegistry reg;
    try {
      reg.OpenKey("Software\\Kelvory", true);
      ADD_FAILURE() << "no exception";
    } catch (const ERegistryException& e) {
      EXPECT_NE(e.Message.Pos(UnicodeString(Hkcu(root).string())), 0) << e.Message;
      EXPECT_NE(e.Message.Pos("line " + UnicodeString(std::to_string(c.line)) + ":"), 0) << e.Message;
    }
    EXPECT_EQ(ReadHostText(Hkcu(root)), bytes);
  }
  // A file that is not UTF-16 at all.
  TempMachine root;
  WriteHostText(Hkcu(root), "Windows Registry Editor Version 5.00\r\n");
  TRegistry reg;
  // The same header written as 8-bit text is refused too, and even KeyExists, which only reads,
  // throws.
  EXPECT_THROW(reg.KeyExists("Software"), ERegistryException);
}

TEST(Registry, ValuesOfOtherTypesAndContinuedLinesSurviveARewrite) {
  TempMachine root;
  WriteHostText(Hkcu(root), Utf16Le(u"Windows Registry Editor Version 5.00\r\n\r\n"
                                    u"; a comment\r\n"
                                    u"[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                                    u"\"Count\"=dword:0000002a\r\n"
                                    u"\"Blob\"=hex:01,02,03,\\\r\n  04,05\r\n"
                                    u"\"Text\"=hex(1):41,00,0d,00,0a,00,42,00,00,00\r\n\r\n"));
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Other", false));
  // The hex(1) value reads as a string, while reading the dword as a string throws.
  EXPECT_EQ(reg.ReadString("Text"), UnicodeString("A\r\nB"));
  EXPECT_THROW(reg.ReadString("Count"), ERegistryException);
  reg.WriteString("New", "v");
  const RegistryHive hive = RegistryHive::Load(Hkcu(root), u"HKEY_CURRENT_USER");
  const RegistryHive::Key* k = hive.FindKey(u"Software\\Other");
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(k->values.size(), 4u);
  // After another value is written, the values keep file order with the new one last. The
  // continued hex line is joined onto one line and marked as not a string, and the hex(1) entry is
  // held as the string it reads as.
  EXPECT_EQ(k->values[0].data, UnicodeString("dword:0000002a"));
  EXPECT_EQ(k->values[1].data, UnicodeString("hex:01,02,03,04,05"));
  EXPECT_FALSE(k->values[1].isString);
  EXPECT_EQ(k->values[2].data, UnicodeString("A\r\nB"));
}

TEST(Registry, TwoProcessesWritingOneHiveLoseNothing) {
  TempMachine root;
  constexpr int kPerProcess = 100;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      // Two forked children each write 100 values to the same key. The parent then needs both exit
      // codes to be 0 and all 200 values present, so neither writer may overwrite the other's
      // changes. Exit code 2 means the open failed.
      int failures = 0;
      try {
        TRegistry reg;
        if (!reg.OpenKey("Software\\Kelvory", true)) _exit(2);
        for (int i = 0; i < kPerProcess; ++i) {
          reg.WriteString(UnicodeString("p" + std::to_string(p) + "_" + std::to_string(i)),
                          UnicodeString(std::to_string(i)));
        }
      } catch (...) {
        // Any exception becomes exit status 3, so the parent's status check reports it.
        failures = 3;
      }
      _exit(failures);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  TRegistry reg(KEY_READ);
  ASSERT_TRUE(reg.OpenKey("Software\\Kelvory", false));
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < kPerProcess; ++i) {
      EXPECT_EQ(reg.ReadString(UnicodeString("p" + std::to_string(p) + "_" + std::to_string(i))),
                UnicodeString(std::to_string(i)));
    }
  }
}

TEST(Registry, LocalMachineIsWritableOnlyByAnElevatedProcess) {
  // As non-root, opening with create under HKEY_LOCAL_MACHINE fails and creates no hive file. The
  // elevated half is then skipped.
  if (geteuid() != 0) {
    TempMachine root;
    TRegistry reg(KEY_ALL_ACCESS);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(reg.OpenKey("Software\\Kelvory", true));
    EXPECT_FALSE(std::filesystem::exists(root.Root() / "registry" / "HKEY_LOCAL_MACHINE.reg"));
    GTEST_SKIP() << "not root: the elevated half of this case needs root";
  }
  TempMachine root;
  // The root is set to mode 0755 so the child, after dropping privileges, can still read through
  // it.
  chmod(root.Root().c_str(), 0755);
  {
    TRegistry reg(KEY_ALL_ACCESS);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey("Software\\Kelvory", true));
    reg.WriteString("InstallDir", "C:\\Program Files\\Kelvory");
  }
  const auto hklm = root.Root() / "registry" / "HKEY_LOCAL_MACHINE.reg";
  const std::string before = ReadHostText(hklm);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child gives up its privileges and exits with 10 if it cannot.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
    // Each bit of code marks one breach: an open with create on an existing or new key succeeding,
    // a delete succeeding, the read-only open failing, a wrong value, a write not throwing, or any
    // other exception. 0 means the child could read but change nothing.
    int code = 0;
    try {
      TRegistry reg(KEY_ALL_ACCESS);
      reg.RootKey = HKEY_LOCAL_MACHINE;
      if (reg.OpenKey("Software\\Kelvory", true)) code |= 1;
      if (reg.OpenKey("Software\\New", true)) code |= 2;
      if (reg.DeleteKey("Software\\Kelvory")) code |= 4;
      if (!reg.OpenKeyReadOnly("Software\\Kelvory")) code |= 8;
      if (reg.ReadString("InstallDir") != UnicodeString("C:\\Program Files\\Kelvory")) code |= 16;
      try {
        reg.WriteString("InstallDir", "changed");
        code |= 32;
      } catch (const ERegistryException&) {
      }
    } catch (...) {
      code |= 64;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The hive bytes must be identical to those before the child ran.
  EXPECT_EQ(ReadHostText(hklm), before);
}
