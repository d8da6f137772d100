#pragma once

#include <cstddef>
#include <vector>

#include "system/TRegistry.h"
#include "system/UnicodeString.h"

class TStrings;

// The uninstall record as the installer writes it and the uninstaller reads it back: the product it
// belongs to, its file name, its lines (their keys, their order, their fields), the folders they may name
// and where the product's registry key lies. Both programs take these from here, so they cannot drift
// apart; the key that scrambles the record is in RecordKey.h.
namespace UninstallRecord {

inline constexpr char ProductName[] = "Kelvory";
inline constexpr char FileName[] = "uninstall.dat";
// The product's registry key is this followed by the product name.
inline constexpr char ProductKeyPrefix[] = "Software\\";

inline constexpr char AllUsers[] = "allusers";
inline constexpr char MeOnly[] = "meonly";

// The lines every installation writes, in their order.
inline constexpr char SoftwareName[] = "SOFTWARENAME";
inline constexpr char SoftwareVersion[] = "SOFTWAREVERSION";
inline constexpr char InstallForAllUsers[] = "INSTALLFORALLUSERS";
inline constexpr char InstallDirectory[] = "INSTALLDIRECTORY";
inline constexpr char File[] = "FILE";
inline constexpr char RegKeyHome[] = "REGKEYHOME";
inline constexpr char Directory[] = "DIRECTORY";

// The item kinds, each the key of the line its item writes.
inline constexpr char Resource[] = "RESOURCE";
inline constexpr char ResourceIni[] = "RESOURCEINI";
inline constexpr char ResourceIcon[] = "RESOURCEICON";
inline constexpr char TextFile[] = "TEXTFILE";
inline constexpr char LnkFile[] = "LNKFILE";
inline constexpr char RegKeyValue[] = "REGKEYVALUE";

// Every installation, a failed one too, writes this many lines first (name, version, mode, destination)
// and this many last (product record, product key, destination); the item lines lie between.
inline constexpr size_t FirstLineCount = 4;
inline constexpr size_t LastLineCount = 3;

// The folders the lines may name, from the environment as it is when asked. The INI defaults go to the
// product's own folder under the local application-data folder; links go to a desktop or Programs folder,
// the user's or the one all users share.
UnicodeString IniFolder(const UnicodeString& product);
UnicodeString UserDesktopFolder();
UnicodeString CommonDesktopFolder();
UnicodeString UserProgramsFolder();
UnicodeString CommonProgramsFolder();

// Writing. The mode names the hive of the REGKEYHOME and REGKEYVALUE lines.
UnicodeString ModeOf(bool allUsers);
void AddFirstLines(TStrings* lines, const UnicodeString& name, const UnicodeString& version, bool allUsers,
                   const UnicodeString& folder);
UnicodeString RegKeyHomeLine(bool allUsers, const UnicodeString& key);
// dataFileName: the product record beside the uninstall record; key: the product's registry key.
void AddLastLines(TStrings* lines, const UnicodeString& dataFileName, bool allUsers, const UnicodeString& key,
                  const UnicodeString& folder);
// The product record: the first lines of the whole uninstall record, then its REGKEYHOME line.
void AddProductLines(TStrings* product, const TStrings* uninstall);
// The kind is written as the item list hands it over.
UnicodeString ItemLine(const UnicodeString& kind, const UnicodeString& path);
UnicodeString RegKeyValueLine(const UnicodeString& kind, bool allUsers, const UnicodeString& key,
                              const UnicodeString& valueName, const UnicodeString& valueText);

// Reading. A line without '=' has the whole text as its key and an empty value.
struct TLine {
  UnicodeString Text;
  UnicodeString Key;
  UnicodeString Value;
};

// Replaces lines by the record's non-empty lines. False when the record is missing, lacks one of the
// first or last lines (in their order, each with its '='), names no product or destination, or its last
// line names another destination than its first lines: such a record was cut short or is not the
// installer's, and what it names cannot be trusted to be all there is.
bool ParseRecord(const TStrings* record, std::vector<TLine>& lines);
// The keys of the lines the items of an installation write; RESOURCEICON writes none.
bool IsItemKey(const UnicodeString& key);
// "mode;key;name;text"; the text keeps any ';' it holds. False when a field is missing.
bool SplitRegKeyValue(const UnicodeString& value, UnicodeString& mode, UnicodeString& key,
                      UnicodeString& valueName, UnicodeString& valueText);
// "mode;key"; false when there is no ';'.
bool SplitRegKeyHome(const UnicodeString& value, UnicodeString& mode, UnicodeString& key);
// The hive a mode names, and its name; false for anything but the two modes.
bool HiveOf(const UnicodeString& mode, HKEY& root, UnicodeString& rootName);

}  // namespace UninstallRecord
