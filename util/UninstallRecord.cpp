/*
 * Builds and reads back the uninstall record's key=value lines. Writers add the four first lines,
 * then item lines from ItemLine or RegKeyValueLine, then the three last lines. AddProductLines
 * copies from the finished record. ParseRecord checks the first and last lines against FirstKeys
 * and LastKeys in order, and the Split routines take a value's ';'-separated fields apart again.
 * HiveOf turns a mode written by ModeOf back into a registry root.
 */
#include "util/UninstallRecord.h"

#include <iterator>

#include "system/SysUtils.h"
#include "system/SysUtilsFiles.h"
#include "system/TStrings.h"

namespace UninstallRecord {

namespace {

constexpr const char* ProgramsSuffix = "\\Microsoft\\Windows\\Start Menu\\Programs";
constexpr const char* DesktopSuffix = "\\Desktop";

// These follow the order in which AddFirstLines and AddLastLines write their lines. ParseRecord
// checks each position against the entry at the same index, and the assert keeps the arrays as
// long as the counts.
constexpr const char* FirstKeys[] = {SoftwareName, SoftwareVersion, InstallForAllUsers, InstallDirectory};
constexpr const char* LastKeys[] = {File, RegKeyHome, Directory};
static_assert(std::size(FirstKeys) == FirstLineCount && std::size(LastKeys) == LastLineCount);

UnicodeString Line(const char* key, const UnicodeString& value) {
  return UnicodeString(key) + "=" + value;
}

// Splits "first;rest" at the first semicolon; false when there is none.
bool SplitField(const UnicodeString& text, UnicodeString& first, UnicodeString& rest) {
  const int at = text.Pos(";");
  if (at == 0) return false;
  first = text.SubString(1, at - 1);
  rest = text.SubString(at + 1, text.Length() - at);
  return true;
}

}  // namespace

UnicodeString IniFolder(const UnicodeString& product) {
  return GetEnvironmentVariable("LOCALAPPDATA") + "\\" + product;
}

UnicodeString UserDesktopFolder() {
  return GetEnvironmentVariable("USERPROFILE") + DesktopSuffix;
}

UnicodeString CommonDesktopFolder() {
  return GetEnvironmentVariable("PUBLIC") + DesktopSuffix;
}

UnicodeString UserProgramsFolder() {
  return GetEnvironmentVariable("APPDATA") + ProgramsSuffix;
}

UnicodeString CommonProgramsFolder() {
  return GetEnvironmentVariable("ALLUSERSPROFILE") + ProgramsSuffix;
}

UnicodeString ModeOf(bool allUsers) {
  return allUsers ? AllUsers : MeOnly;
}

void AddFirstLines(TStrings* lines, const UnicodeString& name, const UnicodeString& version, bool allUsers,
                   const UnicodeString& folder) {
  lines->Add(Line(SoftwareName, name));
  lines->Add(Line(SoftwareVersion, version));
  // The true argument makes BoolToStr write a word rather than a digit.
  lines->Add(Line(InstallForAllUsers, BoolToStr(allUsers, true)));
  lines->Add(Line(InstallDirectory, folder));
}

UnicodeString RegKeyHomeLine(bool allUsers, const UnicodeString& key) {
  return Line(RegKeyHome, ModeOf(allUsers) + ";" + key);
}

void AddLastLines(TStrings* lines, const UnicodeString& dataFileName, bool allUsers, const UnicodeString& key,
                  const UnicodeString& folder) {
  lines->Add(Line(File, dataFileName));
  lines->Add(RegKeyHomeLine(allUsers, key));
  lines->Add(Line(Directory, folder));
}

// Needs uninstall to hold the first lines and already end with the last lines. With 10 lines the
// index is 10 - 3 + 1 = 8, which is the REGKEYHOME line.
void AddProductLines(TStrings* product, const TStrings* uninstall) {
  for (size_t i = 0; i < FirstLineCount; ++i) product->Add(uninstall->Get(static_cast<int>(i)));
  // REGKEYHOME is the second of the last lines.
  product->Add(uninstall->Get(uninstall->Count() - static_cast<int>(LastLineCount) + 1));
}

UnicodeString ItemLine(const UnicodeString& kind, const UnicodeString& path) {
  return kind + "=" + path;
}

// With kind REGKEYVALUE, allUsers false, key Software\X, name Path and text C:\a, the result is
// REGKEYVALUE=meonly;Software\X;Path;C:\a.
UnicodeString RegKeyValueLine(const UnicodeString& kind, bool allUsers, const UnicodeString& key,
                              const UnicodeString& valueName, const UnicodeString& valueText) {
  return ItemLine(kind, ModeOf(allUsers) + ";" + key + ";" + valueName + ";" + valueText);
}

bool ParseRecord(const TStrings* record, std::vector<TLine>& lines) {
  lines.clear();
  if (record == nullptr) return false;
  for (int i = 0; i < record->Count(); ++i) {
    const UnicodeString text = record->Get(i);
    if (text.IsEmpty()) continue;
    // Pos finds the first '=', so a value may hold further '=' signs. Text keeps the whole line so
    // it can be written out again.
    const int at = text.Pos("=");
    if (at == 0)
      lines.push_back({text, text, UnicodeString()});
    else
      lines.push_back({text, text.SubString(1, at - 1), text.SubString(at + 1, text.Length() - at)});
  }
  // A rewritten record must keep these lines too, to be read again.
  if (lines.size() < FirstLineCount + LastLineCount) return false;
  // A line with no '=' also has its whole text as Key, so the Pos test tells the bare word
  // SOFTWARENAME apart from SOFTWARENAME= with an empty value.
  auto written = [](const TLine& line, const char* key) {
    return line.Key == key && line.Text.Pos("=") != 0;
  };
  for (size_t i = 0; i < FirstLineCount; ++i) {
    if (!written(lines[i], FirstKeys[i])) return false;
  }
  for (size_t i = 0; i < LastLineCount; ++i) {
    // With 9 lines, the last keys are checked at indices 6, 7 and 8.
    if (!written(lines[lines.size() - LastLineCount + i], LastKeys[i])) return false;
  }
  // Both name the destination folder; a last line that differs was cut short.
  const UnicodeString& destination = lines[FirstLineCount - 1].Value;
  return !lines.front().Value.IsEmpty() && !destination.IsEmpty() && lines.back().Value == destination;
}

bool IsItemKey(const UnicodeString& key) {
  for (const char* kind : {LnkFile, Resource, TextFile, ResourceIni, RegKeyValue}) {
    if (key == kind) return true;
  }
  return false;
}

bool SplitRegKeyValue(const UnicodeString& value, UnicodeString& mode, UnicodeString& key,
                      UnicodeString& valueName, UnicodeString& valueText) {
  // rest is both the input and an output of the second split, and its new value is computed from
  // the old one before it is assigned. meonly;K;N;a;b gives K, N and a;b.
  UnicodeString rest;
  return SplitField(value, mode, rest) && SplitField(rest, key, rest) &&
         SplitField(rest, valueName, valueText);
}

bool SplitRegKeyHome(const UnicodeString& value, UnicodeString& mode, UnicodeString& key) {
  return SplitField(value, mode, key);
}

// On false, root and rootName are left as they were.
bool HiveOf(const UnicodeString& mode, HKEY& root, UnicodeString& rootName) {
  if (mode == AllUsers) {
    root = HKEY_LOCAL_MACHINE;
    rootName = "HKEY_LOCAL_MACHINE";
    return true;
  }
  if (mode == MeOnly) {
    root = HKEY_CURRENT_USER;
    rootName = "HKEY_CURRENT_USER";
    return true;
  }
  return false;
}

}  // namespace UninstallRecord
