/*
 * Carries out one install item for TSetupSettings. The kind text decides how item is cast and what
 * is written: a file extracted from the program's RCDATA resources, a UTF-8 text file, a shortcut
 * or a registry string. Every kind that writes something adds one line to uninstallLines and one
 * progress line to memo. The result is 0 on success and -1 when the work fails or the kind is
 * unknown.
 */
#include <memory>

#include "installer/SetupSettings.h"
#include "pack/tzkmemo_class.h"
#include "system/Exception.h"
#include "system/StrCompare.h"
#include "system/SysUtilsFiles.h"
#include "system/TEncoding.h"
#include "system/TRegistry.h"
#include "system/TResourceStream.h"
#include "system/TStrings.h"
#include "util/TShortcutMaker.h"
#include "util/UninstallRecord.h"
#include "winapi/Resources.h"

namespace {

bool SameKind(const UnicodeString& kind, const char* text) {
  return AnsiCompareStr(kind, text) == 0;
}

void ExtractResource(const UnicodeString& resourceName, const UnicodeString& path) {
  auto stream = std::make_unique<TResourceStream>(HInstance, resourceName, RT_RCDATA);
  stream->SaveToFile(path);
}

}  // namespace

// In every branch the uninstall line is added only after the work is done, so a step that fails
// earlier leaves no line behind.
int TSetupSettings::ProcessItem(UnicodeString kind, void* item, TzkMemo* memo, TStringList* uninstallLines) {
  if (SameKind(kind, UninstallRecord::Resource)) {
    auto* record = static_cast<TResourceItem*>(item);
    // With InstallDirectory D and FileName f, the path is D\f. The directory itself is not created
    // in this branch.
    const UnicodeString path = InstallDirectory + "\\" + record->FileName;
    ExtractResource(record->ResourceName, path);
    uninstallLines->Add(UninstallRecord::ItemLine(kind, path));
    memo->Lines()->Add("Saving file:" + path);
    return 0;
  }
  if (SameKind(kind, UninstallRecord::ResourceIni)) {
    auto* record = static_cast<TResourceItem*>(item);
    const UnicodeString folder = UninstallRecord::IniFolder(SoftwareName);
    // The folder is created once and then checked again. A CreateDir that fails shows up as a
    // missing folder and ends the item with -1 before anything is extracted.
    if (!DirectoryExists(folder)) CreateDir(folder);
    if (!DirectoryExists(folder)) {
      memo->Lines()->Add("Error creating directory " + folder);
      return -1;
    }
    const UnicodeString path = folder + "\\" + record->FileName;
    ExtractResource(record->ResourceName, path);
    uninstallLines->Add(UninstallRecord::ItemLine(kind, path));
    memo->Lines()->Add("Saving file:" + path);
    return 0;
  }
  if (SameKind(kind, UninstallRecord::TextFile)) {
    auto* record = static_cast<TTextFileItem*>(item);
    const UnicodeString path = InstallDirectory + "\\" + record->FileName;
    record->TextLines->SaveToFile(path, TEncoding::UTF8);
    uninstallLines->Add(UninstallRecord::ItemLine(kind, path));
    memo->Lines()->Add("Saving text file:" + path);
    return 0;
  }
  if (SameKind(kind, UninstallRecord::LnkFile)) {
    auto* record = static_cast<TLnkFileItem*>(item);
    auto maker = std::make_unique<TShortcutMaker>();
    const int made = maker->CreateShortcut(record->LinkFile, record->TargetFile, record->Description,
                                           record->IconFile, record->IconIndex, record->WorkingDirectory);
    // A nonzero result from the shortcut maker fails the item with neither a memo line nor an
    // uninstall line.
    if (made != 0) return -1;
    uninstallLines->Add(UninstallRecord::ItemLine(kind, record->LinkFile));
    memo->Lines()->Add("Shortcut created:" + record->LinkFile);
    return 0;
  }
  if (SameKind(kind, UninstallRecord::RegKeyValue)) {
    auto* record = static_cast<TRegKeyValueItem*>(item);
    auto registry = std::make_unique<TRegistry>(KEY_ALL_ACCESS);
    // The root key follows the install mode: HKEY_LOCAL_MACHINE for all users, HKEY_CURRENT_USER
    // otherwise. The same mode is written into the uninstall line.
    registry->RootKey = InstallForAllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    // OpenKey is asked to create a missing key, so only a failure to open or create it returns -1.
    if (!registry->OpenKey(record->KeyPath, true)) return -1;
    registry->WriteString(record->ValueName, record->ValueText);
    registry->CloseKey();
    uninstallLines->Add(UninstallRecord::RegKeyValueLine(kind, InstallForAllUsers, record->KeyPath,
                                                         record->ValueName, record->ValueText));
    memo->Lines()->Add("Write software config");
    return 0;
  }
  // The icon kind needs no work here; it succeeds and adds neither a memo line nor an uninstall
  // line.
  if (SameKind(kind, UninstallRecord::ResourceIcon)) return 0;
  return -1;
}
