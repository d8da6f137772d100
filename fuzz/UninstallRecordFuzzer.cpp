// Uninstall records as the uninstaller reads them: any record file is read or reported as unreadable,
// and the run on what was read stays inside the folders it may touch. The machine is a scratch one whose
// folders all lie on C:, which maps into the scratch folder, so nothing outside it can be removed.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "system/TStrings.h"
#include "uninstaller/TUninstaller.h"
#include "winapi/DriveMap.h"

namespace {
std::filesystem::path installFolder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseScratchMachine();
  setenv("USERPROFILE", "C:\\Users\\fuzz", 1);
  setenv("LOCALAPPDATA", "C:\\Users\\fuzz\\AppData\\Local", 1);
  setenv("APPDATA", "C:\\Users\\fuzz\\AppData\\Roaming", 1);
  setenv("PUBLIC", "C:\\Users\\Public", 1);
  setenv("ALLUSERSPROFILE", "C:\\ProgramData", 1);
  const auto host = HostPathOf(u"C:\\Kelvory");
  if (!host) Finding("C: is not mapped");
  installFolder = *host;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The run removes the install folder when it empties it.
  std::filesystem::create_directories(installFolder);
  std::ofstream(installFolder / "uninstall.dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  TUninstaller uninstaller("C:\\Kelvory\\uninstall.exe", [](const UnicodeString&) {});
  TStringList record;
  if (uninstaller.LoadRecord(&record) != 0) return 0;
  const int result = uninstaller.Run(&record, [](const UnicodeString&) { return true; });
  if (result != TUninstaller::Done && result != TUninstaller::Incomplete &&
      result != TUninstaller::UnreadableRecord)
    Finding("an unknown result " + std::to_string(result));
  return 0;
}
