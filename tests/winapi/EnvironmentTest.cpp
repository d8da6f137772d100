/*
 * Tests the Windows environment table built from the host's environment. With no host values, the
 * Windows defaults under C:\Users\<machine user>, C:\Windows and C:\Program Files are supplied.
 * Host values pass through unless a Windows variable holds a host path. Names match whatever their
 * case, and changes made with SetEnvironmentVariableW stay in the table until ResetEnvironment
 * reads the host again. GetEnvironmentVariableW is checked against the Windows rules for lengths
 * and buffers.
 */
#include "winapi/Environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MachineTest.h"
#include "winapi/MachineFolders.h"

namespace {

class Environment : public MachineTest {};

TEST_F(Environment, TheHostLacksWindowsVariablesSoTheWindowsDefaultsAreSupplied) {
  for (const char* name : {"USERPROFILE", "APPDATA", "LOCALAPPDATA", "HOMEPATH", "PUBLIC", "ProgramFiles",
                           "ProgramData", "ALLUSERSPROFILE", "SystemDrive", "windir"}) {
    SetHost(name, nullptr);
  }
  // TEMP and TMP hold host paths, so both are expected to give way to the user's Temp folder under
  // LocalAppData.
  SetHost("TEMP", "/tmp");
  SetHost("TMP", "/var/tmp");
  // The table is rebuilt from the host after the host changes above, so the defaults are computed
  // fresh.
  ResetEnvironment();
  const UnicodeString user = MachineUserName();
  const std::vector<std::pair<const char*, UnicodeString>> expected = {
      {"SystemDrive", "C:"},
      {"SystemRoot", "C:\\Windows"},
      {"windir", "C:\\Windows"},
      {"USERPROFILE", "C:\\Users\\" + user},
      {"HOMEDRIVE", "C:"},
      {"HOMEPATH", "\\Users\\" + user},
      {"APPDATA", "C:\\Users\\" + user + "\\AppData\\Roaming"},
      {"LOCALAPPDATA", "C:\\Users\\" + user + "\\AppData\\Local"},
      {"TEMP", "C:\\Users\\" + user + "\\AppData\\Local\\Temp"},
      {"TMP", "C:\\Users\\" + user + "\\AppData\\Local\\Temp"},
      {"ProgramFiles", "C:\\Program Files"},
      {"ProgramW6432", "C:\\Program Files"},
      {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
      {"CommonProgramFiles", "C:\\Program Files\\Common Files"},
      {"ProgramData", "C:\\ProgramData"},
      {"ALLUSERSPROFILE", "C:\\ProgramData"},
      {"PUBLIC", "C:\\Users\\Public"},
  };
  for (const auto& [name, value] : expected) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetEnvironmentValue(UnicodeString(name)), value);
  }
}

TEST_F(Environment, HostValuesPassThroughUnlessTheyAreHostPathsOfWindowsVariables) {
  SetHost("KV_SETUP_SAMPLE", "plain value");
  // Windows-form values pass through even on another drive or without a drive. LOCALAPPDATA holds
  // a host path and is replaced by a default under C:\Users.
  SetHost("APPDATA", "D:\\Roaming");
  SetHost("HOMEPATH", "\\Users\\ana");
  SetHost("LOCALAPPDATA", "/home/ana/.local");
  ResetEnvironment();
  EXPECT_EQ(GetEnvironmentValue(u"KV_SETUP_SAMPLE"), UnicodeString("plain value"));
  EXPECT_EQ(GetEnvironmentValue(u"kv_setup_sample"), UnicodeString("plain value"));
  EXPECT_EQ(GetEnvironmentValue(u"APPDATA"), UnicodeString("D:\\Roaming"));
  EXPECT_EQ(GetEnvironmentValue(u"HOMEPATH"), UnicodeString("\\Users\\ana"));
  EXPECT_TRUE(GetEnvironmentValue(u"LOCALAPPDATA").starts_with(u"C:\\Users\\"));
}

TEST_F(Environment, NamesAreOneVariableWhateverTheirCase) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"PROGRAMFILES", u"C:\\Program Files"));
  // The second set, in another case, overwrites the first, and reads in any case see the last
  // value.
  ASSERT_TRUE(SetEnvironmentVariableW(u"programfiles", u"D:\\Apps"));
  EXPECT_EQ(GetEnvironmentValue(u"ProgramFiles"), UnicodeString("D:\\Apps"));
  EXPECT_EQ(GetEnvironmentValue(u"PROGRAMFILES"), UnicodeString("D:\\Apps"));
}

TEST_F(Environment, AnUnsetVariableReadsEmpty) {
  // Removing under the name Public clears PUBLIC as well.
  ASSERT_TRUE(SetEnvironmentVariableW(u"Public", nullptr));
  EXPECT_EQ(GetEnvironmentValue(u"PUBLIC"), UnicodeString(""));
  // An unset variable reads as an empty string, so a path built on it begins at the backslash.
  EXPECT_EQ(UnicodeString(GetEnvironmentValue(u"PUBLIC")) + "\\Desktop", UnicodeString("\\Desktop"));
  // The buffer starts with x, so an empty string written by the call shows as a null first
  // character.
  WideChar buffer[8] = {u'x'};
  EXPECT_EQ(GetEnvironmentVariableW(u"PUBLIC", buffer, 8), 0u);
  EXPECT_EQ(buffer[0], u'\0');
  // A reset reads the host again and brings the default back.
  ResetEnvironment();
  EXPECT_EQ(GetEnvironmentValue(u"PUBLIC"), UnicodeString("C:\\Users\\Public"));
}

TEST_F(Environment, GetEnvironmentVariableWReportsLengthsAsWindowsDoes) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"KvSample", u"abcd"));
  struct Case {
    bool withBuffer;
    DWORD size;
    DWORD result;
    const char16_t* copied;  // nullptr: the buffer is left alone
  };
  // When the buffer cannot hold the value and its null, the call returns the size needed with the
  // null and leaves the buffer alone. For abcd that is 5. When the value is copied, the call
  // returns its length without the null, 4.
  const std::vector<Case> cases = {
      {false, 0, 5, nullptr}, {true, 0, 5, nullptr},  {true, 4, 5, nullptr},
      {true, 5, 4, u"abcd"},  {true, 16, 4, u"abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    WideChar buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(GetEnvironmentVariableW(u"KVSAMPLE", c.withBuffer ? buffer : nullptr, c.size), c.result);
    if (c.copied)
      EXPECT_EQ(std::u16string(buffer), std::u16string(c.copied));
    else
      EXPECT_EQ(buffer[0], u'#');
  }
  EXPECT_EQ(GetEnvironmentVariableW(u"KV_NOT_SET_ANYWHERE", nullptr, 0), 0u);
  // A missing variable and a null name both read as 0.
  EXPECT_EQ(GetEnvironmentVariableW(nullptr, nullptr, 0), 0u);
}

TEST_F(Environment, BadNamesAreRefused) {
  EXPECT_FALSE(SetEnvironmentVariableW(u"", u"x"));
  // A name containing = is refused, and nothing named A appears as a side effect.
  EXPECT_FALSE(SetEnvironmentVariableW(u"A=B", u"x"));
  EXPECT_FALSE(SetEnvironmentVariableW(nullptr, u"x"));
  EXPECT_EQ(GetEnvironmentValue(u"A"), UnicodeString(""));
}

TEST_F(Environment, ChangesStayInTheWindowsTableAndLeaveTheHostAlone) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"KV_ONLY_WINDOWS", u"1"));
  // The host environment never sees a value set through the Windows table, and a reset drops it.
  EXPECT_EQ(getenv("KV_ONLY_WINDOWS"), nullptr);
  ResetEnvironment();
  EXPECT_EQ(GetEnvironmentValue(u"KV_ONLY_WINDOWS"), UnicodeString(""));
}

}  // namespace
