#include "uninstaller/TUninstaller.h"

#include "system/Exception.h"
#include "system/SysUtils.h"
#include "system/SysUtilsFiles.h"
#include "system/TRegistry.h"
#include "system/TStrings.h"
#include "util/RecordKey.h"
#include "util/UninstallRecord.h"
#include "util/XorStrings.h"

namespace {

constexpr const char* ProgramsSuffix = "\\Microsoft\\Windows\\Start Menu\\Programs";

// A bare file or folder name: no separator, no drive, not a step up or in place.
bool IsPlainName(const UnicodeString& Name) {
  if (Name.IsEmpty() || Name == "." || Name == "..") return false;
  for (WideChar c : Name.View()) {
    if (c < 0x20 || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
        c == u'<' || c == u'>' || c == u'|')
      return false;
  }
  return true;
}

bool SamePath(const UnicodeString& A, const UnicodeString& B) {
  std::vector<UnicodeString> a;
  std::vector<UnicodeString> b;
  return TRemovalScope::Resolve(A, a) && TRemovalScope::Resolve(B, b) && a == b;
}

// Splits "first;rest" at the first semicolon; false when there is none.
bool SplitField(const UnicodeString& Text, UnicodeString& First, UnicodeString& Rest) {
  const int at = Text.Pos(";");
  if (at == 0) return false;
  First = Text.SubString(1, at - 1);
  Rest = Text.SubString(at + 1, Text.Length() - at);
  return true;
}

// The keys of the other lines the installer writes; a line with any other key is not the installer's.
bool IsRecordKey(const UnicodeString& Key) {
  namespace R = UninstallRecord;
  for (const char* known :
       {R::SoftwareName, R::SoftwareVersion, R::InstallForAllUsers, R::InstallDirectory, R::LnkFile,
        R::Resource, R::TextFile, R::ResourceIni, R::RegKeyValue, R::RegKeyHome, R::File}) {
    if (Key == known) return true;
  }
  return false;
}

bool HiveOf(const UnicodeString& Mode, HKEY& Root, UnicodeString& RootName) {
  if (Mode == UninstallRecord::AllUsers) {
    Root = HKEY_LOCAL_MACHINE;
    RootName = "HKEY_LOCAL_MACHINE";
    return true;
  }
  if (Mode == UninstallRecord::MeOnly) {
    Root = HKEY_CURRENT_USER;
    RootName = "HKEY_CURRENT_USER";
    return true;
  }
  return false;
}

}  // namespace

TUninstaller::TUninstaller(const UnicodeString& UninstallerPath, TLog Log)
    : UninstallerPath(UninstallerPath), Log(std::move(Log)) {
  InstallFolder = ExcludeTrailingPathDelimiter(ExtractFilePath(UninstallerPath));
  RecordPath = InstallFolder + "\\" + RecordFileName();
}

UnicodeString TUninstaller::RecordFileName() {
  return UninstallRecord::FileName;
}

int TUninstaller::LoadRecord(TStrings* Record) const {
  try {
    if (XorLoadStringsFromFile(RecordPath, Record, RecordKey) == 0) return 0;
    Log("The uninstall record " + RecordPath + " cannot be read");
    return -1;
  } catch (const Exception& e) {
    Log("The uninstall record " + RecordPath + " cannot be read (" + e.Message + ")");
    return -1;
  }
}

bool TUninstaller::Parse(const TStrings* Record, std::vector<TLine>& Lines,
                         UnicodeString& SoftwareName) const {
  if (Record == nullptr || Record->Count() == 0) return false;
  for (int i = 0; i < Record->Count(); ++i) {
    const UnicodeString text = Record->Get(i);
    if (text.IsEmpty()) continue;
    const int at = text.Pos("=");
    if (at == 0) {
      Lines.push_back({text, UnicodeString()});
      continue;
    }
    Lines.push_back({text.SubString(1, at - 1), text.SubString(at + 1, text.Length() - at)});
  }
  if (Lines.empty() || Lines.front().Key != UninstallRecord::SoftwareName || Record->Get(0).Pos("=") == 0)
    return false;
  SoftwareName = Lines.front().Value;
  // The name becomes a folder and a key name below; a name that could climb out of them is not one the
  // installer wrote.
  return IsPlainName(SoftwareName);
}

int TUninstaller::Run(const TStrings* Record, const TConfirm& Confirm) {
  std::vector<TLine> lines;
  UnicodeString name;
  if (!Parse(Record, lines, name)) {
    Log("The uninstall record " + RecordPath + " cannot be read");
    return UnreadableRecord;
  }
  if (!Confirm(name)) {
    Log("Uninstall cancelled");
    return Declined;
  }
  Complete = true;

  const TRemovalScope installScope(InstallFolder);
  const TRemovalScope iniScope(GetEnvironmentVariable("LOCALAPPDATA") + "\\" + name);
  const std::vector<TRemovalScope> linkScopes = {
      TRemovalScope(GetEnvironmentVariable("USERPROFILE") + "\\Desktop"),
      TRemovalScope(GetEnvironmentVariable("PUBLIC") + "\\Desktop"),
      TRemovalScope(GetEnvironmentVariable("APPDATA") + ProgramsSuffix),
      TRemovalScope(GetEnvironmentVariable("ALLUSERSPROFILE") + ProgramsSuffix),
  };
  const UnicodeString productKey = UninstallRecord::ProductKeyPrefix + name;

  // Links first, so no shortcut is left pointing at a removed program.
  for (const TLine& line : lines) {
    if (line.Key != UninstallRecord::LnkFile) continue;
    bool inside = ExtractFileExt(line.Value).UpperCase() == ".LNK";
    if (inside) {
      inside = false;
      for (const TRemovalScope& scope : linkScopes) inside = inside || scope.HoldsEntry(line.Value);
    }
    if (inside)
      RemoveShortcut(line.Value);
    else
      Skip(line.Key + "=" + line.Value);
  }

  bool removeSelf = false;
  bool iniNamed = false;
  for (const TLine& line : lines) {
    if (line.Key == UninstallRecord::Resource || line.Key == UninstallRecord::TextFile) {
      // The running program goes last, after the record it was reading.
      if (SamePath(line.Value, UninstallerPath))
        removeSelf = true;
      else
        RemoveInstalledFile(line.Key, line.Value, installScope);
    } else if (line.Key == UninstallRecord::ResourceIni) {
      if (iniScope.HoldsEntry(line.Value)) iniNamed = true;
      RemoveInstalledFile(line.Key, line.Value, iniScope);
    }
  }
  if (iniNamed) RemoveFolderIfEmpty(iniScope.GetFolder());

  for (const TLine& line : lines) {
    if (line.Key == UninstallRecord::RegKeyValue) RemoveRegistryValue(line.Value, productKey);
  }
  for (const TLine& line : lines) {
    if (line.Key == UninstallRecord::RegKeyHome) RemoveProductKey(line.Value, productKey);
  }

  for (const TLine& line : lines) {
    if (line.Key != UninstallRecord::File) continue;
    if (IsPlainName(line.Value))
      RemoveFile(InstallFolder + "\\" + line.Value);
    else
      Skip(line.Key + "=" + line.Value);
  }
  RemoveFile(RecordPath);
  if (removeSelf) RemoveFile(UninstallerPath);

  for (const TLine& line : lines) {
    if (line.Key == UninstallRecord::Directory) {
      if (installScope.IsFolder(line.Value))
        RemoveFolderIfEmpty(line.Value);
      else
        Skip(line.Key + "=" + line.Value);
    } else if (!IsRecordKey(line.Key)) {
      Skip(line.Key + "=" + line.Value);
    }
  }
  return Complete ? Done : Incomplete;
}

void TUninstaller::RemoveShortcut(const UnicodeString& Path) {
  if (DeleteFile(Path)) {
    Log("Removed shortcut:" + Path);
  } else if (FileExists(Path, false)) {
    Log("Could not remove:" + Path);
    Complete = false;
  } else {
    Log("Not found:" + Path);
  }
}

void TUninstaller::RemoveInstalledFile(const UnicodeString& Kind, const UnicodeString& Path,
                                       const TRemovalScope& Scope) {
  if (Scope.HoldsEntry(Path))
    RemoveFile(Path);
  else
    Skip(Kind + "=" + Path);
}

void TUninstaller::RemoveFile(const UnicodeString& Path) {
  if (DeleteFile(Path)) {
    Log("Removed file:" + Path);
  } else if (FileExists(Path, false) || DirectoryExists(Path, false)) {
    Log("Could not remove:" + Path);
    Complete = false;
  } else {
    Log("Not found:" + Path);
  }
}

void TUninstaller::RemoveFolderIfEmpty(const UnicodeString& Path) {
  if (!DirectoryExists(Path, false)) return;
  // A folder that still holds something the record does not name is the user's; it stays.
  if (RemoveDir(Path))
    Log("Removed folder:" + Path);
  else
    Log("Kept folder, not empty:" + Path);
}

void TUninstaller::RemoveRegistryValue(const UnicodeString& Value, const UnicodeString& ProductKey) {
  UnicodeString mode;
  UnicodeString rest;
  UnicodeString key;
  UnicodeString valueName;
  UnicodeString text;
  HKEY root{};
  UnicodeString rootName;
  const UnicodeString upperKey = ProductKey.UpperCase();
  if (!SplitField(Value, mode, rest) || !HiveOf(mode, root, rootName) || !SplitField(rest, key, rest) ||
      !SplitField(rest, valueName, text) ||
      (key.UpperCase() != upperKey &&
       key.UpperCase().SubString(1, upperKey.Length() + 1) != upperKey + "\\")) {
    Skip(UnicodeString(UninstallRecord::RegKeyValue) + "=" + Value);
    return;
  }
  const UnicodeString where = rootName + "\\" + key + "\\" + valueName;
  TRegistry* registry = new TRegistry(KEY_ALL_ACCESS);
  try {
    registry->RootKey = root;
    if (!registry->KeyExists(key)) {
      Log("Not found:" + where);
    } else if (!registry->OpenKey(key, false)) {
      Log("Could not remove:" + where);
      Complete = false;
    } else if (!registry->ValueExists(valueName)) {
      Log("Not found:" + where);
    } else if (registry->DeleteValue(valueName)) {
      Log("Removed registry value:" + where);
    } else {
      Log("Could not remove:" + where);
      Complete = false;
    }
    registry->CloseKey();
  } catch (const Exception& e) {
    Log("Could not remove:" + where + " (" + e.Message + ")");
    Complete = false;
  }
  delete registry;
}

void TUninstaller::RemoveProductKey(const UnicodeString& Value, const UnicodeString& ProductKey) {
  UnicodeString mode;
  UnicodeString key;
  HKEY root{};
  UnicodeString rootName;
  // Only the product's own key: a record naming "Software" alone must not empty the hive.
  if (!SplitField(Value, mode, key) || !HiveOf(mode, root, rootName) ||
      key.UpperCase() != ProductKey.UpperCase()) {
    Skip(UnicodeString(UninstallRecord::RegKeyHome) + "=" + Value);
    return;
  }
  const UnicodeString where = rootName + "\\" + key;
  TRegistry* registry = new TRegistry(KEY_ALL_ACCESS);
  try {
    registry->RootKey = root;
    if (!registry->KeyExists(key)) {
      Log("Not found:" + where);
    } else if (registry->DeleteKey(key)) {
      Log("Removed registry key:" + where);
    } else {
      Log("Could not remove:" + where);
      Complete = false;
    }
  } catch (const Exception& e) {
    Log("Could not remove:" + where + " (" + e.Message + ")");
    Complete = false;
  }
  delete registry;
}

void TUninstaller::Skip(const UnicodeString& Line) {
  Log("Skipped, outside the install folders:" + Line);
  Complete = false;
}
