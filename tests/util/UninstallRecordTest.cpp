/*
 * Checks that the uninstall record written by UninstallRecord's writer functions parses back line
 * by line, and that registry lines split into their fields. It also checks that the written mode
 * maps to a registry hive, and that records an installer would not write are rejected. WriteRecord
 * writes the first-lines block, two item lines and the last-lines block, in the order an installer
 * uses. ParseRecord fills a vector of TLine (text, key, value) and reports whether the record as a
 * whole is acceptable. The split helpers then take apart the values of registry lines.
 */
#include "util/UninstallRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "system/TStrings.h"

namespace {

namespace R = UninstallRecord;

// Converts the list to std::string so that gtest can compare whole vectors and print any
// difference.
std::vector<std::string> Texts(const TStrings& lines) {
  std::vector<std::string> texts;
  for (int i = 0; i < lines.Count(); ++i) texts.push_back(lines[i].ToUtf8());
  return texts;
}

// An installation's record as the installer writes it: its first lines, an item, a registry value, its
// last lines.
void WriteRecord(TStrings* lines, bool allUsers, const UnicodeString& folder, const UnicodeString& itemPath,
                 const UnicodeString& valueText) {
  R::AddFirstLines(lines, "Kelvory", "1.0", allUsers, folder);
  // These two item lines land at indices 4 and 5, between the first-lines and last-lines blocks.
  lines->Add(R::ItemLine(R::Resource, itemPath));
  lines->Add(R::RegKeyValueLine(R::RegKeyValue, allUsers, "Software\\Kelvory\\Settings", "Theme", valueText));
  R::AddLastLines(lines, "kelvory.dat", allUsers, "Software\\Kelvory", folder);
}

TEST(UninstallRecord, WhatTheWriterWritesTheReaderReadsBack) {
  struct Case {
    const char* name;
    bool allUsers;
    const char* folder;
    const char* itemPath;
    const char* valueText;
    std::vector<std::string> texts;
  };
  // Each expected text list is in written order: name, version, for-all-users flag and folder; the
  // two item lines; then file, registry home and folder again.
  const Case cases[] = {
      {"for me only",
       false,
       "C:\\Program Files\\Kelvory",
       "C:\\Program Files\\Kelvory\\kelvory.exe",
       "Dark",
       {"SOFTWARENAME=Kelvory", "SOFTWAREVERSION=1.0", "INSTALLFORALLUSERS=False",
        "INSTALLDIRECTORY=C:\\Program Files\\Kelvory", "RESOURCE=C:\\Program Files\\Kelvory\\kelvory.exe",
        "REGKEYVALUE=meonly;Software\\Kelvory\\Settings;Theme;Dark", "FILE=kelvory.dat",
        "REGKEYHOME=meonly;Software\\Kelvory", "DIRECTORY=C:\\Program Files\\Kelvory"}},
      // A line splits at its first '=' only, and a registry value at its first three ';'.
      {"for all users, with '=' and ';' in the values",
       true,
       "C:\\A=B\\Kelvory",
       "C:\\A=B\\Kelvory\\x=y.txt",
       "a=b;c",
       {"SOFTWARENAME=Kelvory", "SOFTWAREVERSION=1.0", "INSTALLFORALLUSERS=True",
        "INSTALLDIRECTORY=C:\\A=B\\Kelvory", "RESOURCE=C:\\A=B\\Kelvory\\x=y.txt",
        "REGKEYVALUE=allusers;Software\\Kelvory\\Settings;Theme;a=b;c", "FILE=kelvory.dat",
        "REGKEYHOME=allusers;Software\\Kelvory", "DIRECTORY=C:\\A=B\\Kelvory"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringList record;
    WriteRecord(&record, c.allUsers, c.folder, c.itemPath, c.valueText);
    EXPECT_EQ(Texts(record), c.texts);

    std::vector<R::TLine> lines;
    ASSERT_TRUE(R::ParseRecord(&record, lines));
    // The mode word that starts both registry lines: "allusers" when installing for all users,
    // otherwise "meonly".
    const std::string mode = c.allUsers ? "allusers" : "meonly";
    // Gives the key and value each parsed line should have, in the same order as c.texts; in the
    // second case the value keeps every '=' after the first.
    const std::pair<const char*, std::string> written[] = {
        {"SOFTWARENAME", "Kelvory"},
        {"SOFTWAREVERSION", "1.0"},
        {"INSTALLFORALLUSERS", c.allUsers ? "True" : "False"},
        {"INSTALLDIRECTORY", c.folder},
        {"RESOURCE", c.itemPath},
        {"REGKEYVALUE", mode + ";Software\\Kelvory\\Settings;Theme;" + c.valueText},
        {"FILE", "kelvory.dat"},
        {"REGKEYHOME", mode + ";Software\\Kelvory"},
        {"DIRECTORY", c.folder},
    };
    ASSERT_EQ(lines.size(), std::size(written));
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(c.texts[i]);
      // Text holds the whole line, while Key and Value are the parts before and after its first
      // '='.
      EXPECT_EQ(lines[i].Text, c.texts[i].c_str());
      EXPECT_EQ(lines[i].Key, written[i].first);
      EXPECT_EQ(lines[i].Value, written[i].second.c_str());
      // What lies between the first and the last lines is what the items wrote.
      const bool item = i >= R::FirstLineCount && i < lines.size() - R::LastLineCount;
      EXPECT_EQ(R::IsItemKey(lines[i].Key), item);
    }
    UnicodeString valueMode, key, valueName, valueText;
    // Index 5 is the REGKEYVALUE line. Its text field keeps the ';' in "a=b;c" because only the
    // first three ';' separate fields.
    ASSERT_TRUE(R::SplitRegKeyValue(lines[5].Value, valueMode, key, valueName, valueText));
    EXPECT_EQ(key, "Software\\Kelvory\\Settings");
    EXPECT_EQ(valueName, "Theme");
    EXPECT_EQ(valueText, c.valueText);

    // The product record: the first lines, then the product key's.
    TStringList product;
    // The product record keeps the four first lines and adds the REGKEYHOME line, index 7 of the
    // record.
    R::AddProductLines(&product, &record);
    EXPECT_EQ(Texts(product),
              (std::vector<std::string>{c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[7]}));
  }
}

TEST(UninstallRecord, SplitsRegistryLines) {
  struct ValueCase {
    const char* value;
    bool split;
    const char* mode = "";
    const char* key = "";
    const char* name = "";
    const char* text = "";
  };
  // A value line needs at least three ';'. Everything after the third, including later and
  // trailing ';', is the text. ";;;" yields four empty fields, and any line with fewer separators
  // is refused.
  const ValueCase values[] = {
      {"meonly;Software\\Kelvory\\Settings;Theme;Dark", true, "meonly", "Software\\Kelvory\\Settings",
       "Theme", "Dark"},
      {"allusers;Software\\Kelvory;Colours;red;green;", true, "allusers", "Software\\Kelvory", "Colours",
       "red;green;"},
      {"meonly;Software\\Kelvory;Empty;", true, "meonly", "Software\\Kelvory", "Empty", ""},
      {";;;", true, "", "", "", ""},
      {"meonly;Software\\Kelvory;Theme", false},
      {"meonly;Software\\Kelvory", false},
      {"", false},
  };
  for (const ValueCase& c : values) {
    SCOPED_TRACE(c.value);
    UnicodeString mode, key, name, text;
    ASSERT_EQ(R::SplitRegKeyValue(c.value, mode, key, name, text), c.split);
    if (!c.split) continue;
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(text, c.text);
  }

  struct HomeCase {
    const char* value;
    bool split;
    const char* mode = "";
    const char* key = "";
  };
  // A home line needs one ';'. The key is everything after it, so "Software;Kelvory" stays whole,
  // and "meonly;" gives an empty key.
  const HomeCase homes[] = {
      {"allusers;Software\\Kelvory", true, "allusers", "Software\\Kelvory"},
      {"meonly;Software;Kelvory", true, "meonly", "Software;Kelvory"},
      {"meonly;", true, "meonly", ""},
      {"meonly", false},
  };
  for (const HomeCase& c : homes) {
    SCOPED_TRACE(c.value);
    UnicodeString mode, key;
    ASSERT_EQ(R::SplitRegKeyHome(c.value, mode, key), c.split);
    if (!c.split) continue;
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(key, c.key);
  }
}

TEST(UninstallRecord, TheModeWrittenNamesTheHiveReadBack) {
  struct Case {
    bool allUsers;
    HKEY root;
    const char* rootName;
  };
  for (const Case& c : {Case{true, HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
                        Case{false, HKEY_CURRENT_USER, "HKEY_CURRENT_USER"}}) {
    SCOPED_TRACE(c.rootName);
    HKEY root{};
    UnicodeString rootName;
    // ModeOf(true) must produce a word that HiveOf maps to HKEY_LOCAL_MACHINE; ModeOf(false) must
    // map to HKEY_CURRENT_USER.
    ASSERT_TRUE(R::HiveOf(R::ModeOf(c.allUsers), root, rootName));
    EXPECT_EQ(root, c.root);
    EXPECT_EQ(rootName, c.rootName);
  }
  // HiveOf accepts only the exact mode words: the empty string, other letter case and a trailing
  // space are all refused.
  for (const char* mode : {"", "AllUsers", "MEONLY", "allusers "}) {
    HKEY root{};
    UnicodeString rootName;
    EXPECT_FALSE(R::HiveOf(mode, root, rootName)) << '"' << mode << '"';
  }
}

TEST(UninstallRecord, ReadsPastEmptyLinesAndLinesWithoutAValue) {
  TStringList record;
  WriteRecord(&record, false, "C:\\K", "C:\\K\\kelvory.exe", "Dark");
  // After these inserts the 13 lines are: an empty line, the first five written lines, "NOTE", an
  // empty line, the last three written lines and an empty line.
  record.Insert(5, "");
  record.Insert(5, "NOTE");
  record.Insert(0, "");
  record.Add("");
  // The stale entry must vanish, so ParseRecord replaces the vector's contents rather than
  // appending to them.
  std::vector<R::TLine> lines = {{"stale", "stale", "stale"}};
  ASSERT_TRUE(R::ParseRecord(&record, lines));
  // The three empty lines are skipped, which leaves 9 + 1 = 10 lines. "NOTE" has no '=', so its
  // whole text becomes the key and its value is empty.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0].Text, "SOFTWARENAME=Kelvory");
  EXPECT_EQ(lines[5].Text, "NOTE");
  EXPECT_EQ(lines[5].Key, "NOTE");
  EXPECT_EQ(lines[5].Value, "");
  EXPECT_EQ(lines[9].Text, "DIRECTORY=C:\\K");
}

// The uninstaller's tests read whole record files; these are the edits that leave every line readable
// but the record not one an installation writes.
TEST(UninstallRecord, RefusesARecordThatIsNotAWholeInstallationsRecord) {
  struct Case {
    const char* name;
    std::function<void(TStringList&)> edit;
  };
  const Case cases[] = {
      {"first line gone", [](TStringList& r) { r.Delete(0); }},
      {"last line gone", [](TStringList& r) { r.Delete(r.Count() - 1); }},
      {"only the first four lines",
       [](TStringList& r) {
         while (r.Count() > 4) r.Delete(4);
       }},
      {"first lines swapped",
       [](TStringList& r) {
         const UnicodeString version = r[1];
         r.Put(1, r[2]);
         r.Put(2, version);
       }},
      {"last lines swapped",
       [](TStringList& r) {
         // Count() - 3 is the FILE line and Count() - 2 the REGKEYHOME line.
         const UnicodeString file = r[r.Count() - 3];
         r.Put(r.Count() - 3, r[r.Count() - 2]);
         r.Put(r.Count() - 2, file);
       }},
      {"a first key without '='", [](TStringList& r) { r.Put(2, "INSTALLFORALLUSERS"); }},
      {"a last key without '='", [](TStringList& r) { r.Put(r.Count() - 2, "REGKEYHOME"); }},
      {"a first key in lower case", [](TStringList& r) { r.Put(1, "softwareversion=1.0"); }},
      {"no product name", [](TStringList& r) { r.Put(0, "SOFTWARENAME="); }},
      {"no destination",
       [](TStringList& r) {
         // Both folder lines are emptied, so they still agree with each other; the refusal comes
         // from the empty folder itself.
         r.Put(3, "INSTALLDIRECTORY=");
         r.Put(r.Count() - 1, "DIRECTORY=");
       }},
      {"last line names another folder", [](TStringList& r) { r.Put(r.Count() - 1, "DIRECTORY=C:\\"); }},
      {"last line names the folder in other letters",
       [](TStringList& r) { r.Put(r.Count() - 1, "DIRECTORY=c:\\k"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringList record;
    WriteRecord(&record, false, "C:\\K", "C:\\K\\kelvory.exe", "Dark");
    c.edit(record);
    std::vector<R::TLine> lines;
    EXPECT_FALSE(R::ParseRecord(&record, lines));
  }
  std::vector<R::TLine> lines;
  // A null record is refused rather than treated as an empty one.
  EXPECT_FALSE(R::ParseRecord(nullptr, lines));
}

}  // namespace
