// Uninstall records as the uninstaller reads them: any record file is read or reported as unreadable, and
// the run on what was read stays inside the product's areas. Before each input the machine holds an
// installation of the product and, around it, files and keys that are not the product's: folders that
// differ from its folders only in letter case (ASCII and not), another product's folder and keys, files
// beside and below the install folder, and a file outside the machine (Z: reaches the whole host).
// Whatever the record says, they survive; a record refused as unreadable or as another product's removes
// nothing at all; and a record the run keeps is one the uninstaller reads again.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "system/TRegistry.h"
#include "system/TStrings.h"
#include "uninstaller/TUninstaller.h"
#include "winapi/DriveMap.h"
#include "winapi/RegistryHive.h"
#include "winapi/StringApi.h"

namespace fs = std::filesystem;

namespace {

// The product's install folder: below a folder with a non-ASCII name, so its case variants are too.
const UnicodeString kInstallFolder = UnicodeString::FromUtf8("C:\\Pr\xc3\xb6gramme\\Kelvory");

struct Value {
  HKEY root;
  const char* key;
  const char* name;
  const char* text;
};

// What an installation of the product leaves; put back before each input, so every input can remove it.
const char* const kInstalled[] = {
    "C:\\Pr\xc3\xb6gramme\\Kelvory\\kelvory.exe",
    "C:\\Pr\xc3\xb6gramme\\Kelvory\\kelvory.chm",
    "C:\\Pr\xc3\xb6gramme\\Kelvory\\kelvory.dat",
    "C:\\Pr\xc3\xb6gramme\\Kelvory\\uninstall.exe",
    "C:\\Users\\fuzz\\AppData\\Local\\Kelvory\\kelvory.ini",
    "C:\\Users\\fuzz\\Desktop\\Kelvory.lnk",
    "C:\\Users\\fuzz\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Kelvory.lnk",
};
const Value kInstalledValue{HKEY_CURRENT_USER, "Software\\Kelvory\\Settings", "Theme", "Dark"};

// What is not the product's.
const char* const kSentinels[] = {
    "C:\\Pr\xc3\xb6gramme\\KELVORY\\keep.txt",
    "C:\\Pr\xc3\xb6gramme\\kelvory\\keep.txt",
    "C:\\PR\xc3\x96GRAMME\\Kelvory\\keep.txt",
    "C:\\pr\xc3\xb6gramme\\kelvory\\keep.txt",
    "C:\\Pr\xc3\xb6gramme\\keep.txt",
    "C:\\Pr\xc3\xb6gramme\\Kelvory\\sub\\keep.txt",
    "C:\\Pr\xc3\xb6gramme\\Kelvory2\\keep.txt",
    "C:\\Users\\fuzz\\AppData\\Local\\Other\\secret.txt",
    "C:\\Users\\fuzz\\AppData\\Local\\KELVORY\\keep.txt",
    "C:\\Users\\fuzz\\Desktop\\notes.txt",
    "C:\\Users\\fuzz\\Documents\\evil.lnk",
    "C:\\Windows\\win.ini",
};
const Value kSentinelValues[] = {
    {HKEY_CURRENT_USER, "Software\\Other", "Keep", "me"},
    {HKEY_CURRENT_USER, "Software\\Kelvory2", "Name", "v"},
    {HKEY_CURRENT_USER, "Software", "Top", "t"},
    {HKEY_LOCAL_MACHINE, "Software\\Other", "Keep", "me"},
};

std::vector<fs::path> installedFiles;
std::vector<fs::path> sentinelFiles;
std::vector<Value> sentinelValues;
fs::path recordFile;
// Whether the product's value is in the hive, as the last input left it: nothing else changes the hive.
bool valueInstalled = false;

fs::path Host(const char* windowsPath) {
  const auto host = HostPathOf(UnicodeString::FromUtf8(windowsPath).View());
  if (!host) Finding(std::string("not on the machine: ") + windowsPath);
  return *host;
}

void Put(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

// The hives as they are on disk, read once for all the values looked at.
struct Hives {
  RegistryHive user;
  RegistryHive machine;
};

Hives LoadHives() {
  return {RegistryHive::Load(RegistryHive::FileOf(u"HKEY_CURRENT_USER"), u"HKEY_CURRENT_USER"),
          RegistryHive::Load(RegistryHive::FileOf(u"HKEY_LOCAL_MACHINE"), u"HKEY_LOCAL_MACHINE")};
}

bool HasValue(const Hives& hives, const Value& value) {
  const RegistryHive& hive = value.root == HKEY_LOCAL_MACHINE ? hives.machine : hives.user;
  const RegistryHive::Key* key = hive.FindKey(Utf8ToUtf16(value.key));
  if (key == nullptr) return false;
  const RegistryHive::Value* found = RegistryHive::FindValue(*key, Utf8ToUtf16(value.name));
  return found != nullptr && found->isString && found->data == Utf8ToUtf16(value.text);
}

void Write(const Value& value) {
  TRegistry registry(KEY_ALL_ACCESS);
  registry.RootKey = value.root;
  if (!registry.OpenKey(value.key, true)) Finding(std::string("cannot write the key ") + value.key);
  registry.WriteString(value.name, value.text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseScratchMachine();
  setenv("USERPROFILE", "C:\\Users\\fuzz", 1);
  setenv("LOCALAPPDATA", "C:\\Users\\fuzz\\AppData\\Local", 1);
  setenv("APPDATA", "C:\\Users\\fuzz\\AppData\\Roaming", 1);
  setenv("PUBLIC", "C:\\Users\\Public", 1);
  setenv("ALLUSERSPROFILE", "C:\\ProgramData", 1);
  for (const char* file : kInstalled) installedFiles.push_back(Host(file));
  recordFile = Host("C:\\Pr\xc3\xb6gramme\\Kelvory\\uninstall.dat");
  // Each spelling is its own folder on the host, made as written: a lookup would find an existing one.
  for (const char* file : kSentinels) {
    const auto host = MapWindowsPath(UnicodeString::FromUtf8(file).View(), ScratchFolder() / "machine");
    if (!host) Finding(std::string("not on the machine: ") + file);
    sentinelFiles.push_back(*host);
    Put(*host, file);
  }
  // Outside the machine, reachable only through Z:.
  sentinelFiles.push_back(ScratchFolder() / "outside" / "keep.txt");
  Put(sentinelFiles.back(), "outside");
  for (const Value& value : kSentinelValues) {
    if (value.root == HKEY_LOCAL_MACHINE && geteuid() != 0) continue;
    Write(value);
    sentinelValues.push_back(value);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const fs::path& file : installedFiles) {
    if (!fs::exists(file)) Put(file, file.filename().string());
  }
  if (!valueInstalled) Write(kInstalledValue);
  std::ofstream(recordFile, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  TUninstaller uninstaller(kInstallFolder + "\\uninstall.exe", [](const UnicodeString&) {});
  TStringList record;
  int result = TUninstaller::UnreadableRecord;
  if (uninstaller.LoadRecord(&record) == 0)
    result = uninstaller.Run(&record, [](const UnicodeString&) { return true; });

  for (const fs::path& file : sentinelFiles) {
    if (!fs::exists(file)) Finding("removed what is not the product's: " + file.string());
  }
  const Hives hives = LoadHives();
  valueInstalled = HasValue(hives, kInstalledValue);
  for (const Value& value : sentinelValues) {
    if (!HasValue(hives, value))
      Finding(std::string("removed a value that is not the product's: ") + value.key);
  }

  switch (result) {
    case TUninstaller::UnreadableRecord:
    case TUninstaller::OtherProduct:
      for (const fs::path& file : installedFiles) {
        if (!fs::exists(file)) Finding("a refused record removed " + file.string());
      }
      if (!HasValue(hives, kInstalledValue)) Finding("a refused record removed the product's value");
      if (!fs::exists(recordFile)) Finding("a refused record removed itself");
      break;
    case TUninstaller::Done:
      if (fs::exists(recordFile)) Finding("a complete run left its record");
      break;
    case TUninstaller::Incomplete:
      // Either nothing is left for a later run and the record went, or the record names what is left
      // and reads again as a record of the product.
      if (fs::exists(recordFile)) {
        TUninstaller again(kInstallFolder + "\\uninstall.exe", [](const UnicodeString&) {});
        TStringList left;
        if (again.LoadRecord(&left) != 0 ||
            again.Run(&left, [](const UnicodeString&) { return false; }) != TUninstaller::Declined)
          Finding("the record kept after an incomplete run is not read again");
      }
      break;
    default:
      Finding("an unknown result " + std::to_string(result));
  }
  return 0;
}
