#pragma once

// The uninstall record as the installer writes it and the uninstaller reads it back: the product it
// belongs to, its file name, the keys of its lines (an item's kind is its line's key), the two install
// modes of its REGKEYHOME and REGKEYVALUE lines, and where the product's registry key lies. Both programs
// take these from here, so they cannot drift apart; the key that scrambles the record is in RecordKey.h.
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

}  // namespace UninstallRecord
