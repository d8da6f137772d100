#include "uninstaller/TUninstaller.h"

#include <utility>

#include "system/Exception.h"
#include "system/SysUtils.h"
#include "system/SysUtilsFiles.h"
#include "system/TRegistry.h"
#include "system/TStrings.h"
#include "util/RecordKey.h"
#include "util/UninstallRecord.h"
#include "util/XorStrings.h"
#include "winapi/FileApi.h"
#include "winapi/HandleApi.h"
#include "winapi/ShellExecute.h"
#include "winapi/WinError.h"

namespace {

namespace R = UninstallRecord;

// A bare file name: no separator, no drive, not a step up or in place.
bool IsPlainName(const UnicodeString& Name) {
  if (Name.IsEmpty() || Name == "." || Name == "..") return false;
  for (WideChar c : Name.View()) {
    if (c < 0x20 || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
        c == u'<' || c == u'>' || c == u'|')
      return false;
  }
  return true;
}

// What follows prefix in text, compared without regard to case; empty when text does not start with it.
UnicodeString AfterPrefix(const UnicodeString& text, const UnicodeString& prefix) {
  if (text.Length() <= prefix.Length() || !SameText(text.SubString(1, prefix.Length()), prefix))
    return UnicodeString();
  return text.SubString(prefix.Length() + 1, text.Length() - prefix.Length());
}

UnicodeString FolderOf(const UnicodeString& path) {
  return ExcludeTrailingPathDelimiter(ExtractFilePath(path));
}

}  // namespace

TUninstaller::TUninstaller(const UnicodeString& UninstallerPath, TLog Log)
    : UninstallerPath(UninstallerPath), Log(std::move(Log)) {
  InstallFolder = FolderOf(UninstallerPath);
  RecordPath = InstallFolder + "\\" + RecordFileName();
  // Held without sharing its deletion, the folder stays the one every path through it reaches, whatever
  // its owner renames or links in its place from now on.
  if (IsUserAnAdmin()) {
    Folder = CreateFileW(InstallFolder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (Folder == INVALID_HANDLE_VALUE) FolderError = GetLastError();
  }
}

TUninstaller::~TUninstaller() {
  ReleaseFolder();
}

void TUninstaller::ReleaseFolder() {
  if (Folder != INVALID_HANDLE_VALUE) CloseHandle(Folder);
  Folder = INVALID_HANDLE_VALUE;
}

UnicodeString TUninstaller::RecordFileName() {
  return R::FileName;
}

UnicodeString TUninstaller::ProductName() {
  return R::ProductName;
}

int TUninstaller::LoadRecord(TStrings* Record) {
  Protected = false;
  if (IsUserAnAdmin()) {
    if (const int result = CheckProtection()) return result;
    Protected = true;
  }
  try {
    if (XorLoadStringsFromFile(RecordPath, Record, RecordKey) == 0) return 0;
    Log("The uninstall record " + RecordPath + " cannot be read");
    return -1;
  } catch (const Exception& e) {
    Log("The uninstall record " + RecordPath + " cannot be read (" + e.Message + ")");
    return -1;
  }
}

// An administrator acts on what the record says only when no other user can have written it: the record
// and the folder it lies in are the administrator's, and no one else may change them. The folder is the
// one held since the start, so the record read afterwards is the one checked here.
int TUninstaller::CheckProtection() {
  const UnicodeString cannotRead = "The uninstall record " + RecordPath + " cannot be read (";
  if (Folder == INVALID_HANDLE_VALUE) {
    Log(cannotRead + SysErrorMessage(FolderError) + ")");
    return UnreadableRecord;
  }
  BOOL folderProtected = FALSE;
  if (!GetFileAdministratorOnly(Folder, &folderProtected)) {
    Log(cannotRead + SysErrorMessage(GetLastError()) + ")");
    return UnreadableRecord;
  }
  if (!folderProtected) {
    Log("The uninstall record " + RecordPath + " is not protected: another user can change its folder " +
        InstallFolder);
    return UnprotectedRecord;
  }
  const HANDLE record =
      CreateFileW(RecordPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  BOOL recordProtected = FALSE;
  if (record == INVALID_HANDLE_VALUE || !GetFileAdministratorOnly(record, &recordProtected)) {
    const DWORD error = GetLastError();
    if (record != INVALID_HANDLE_VALUE) CloseHandle(record);
    Log(cannotRead + SysErrorMessage(error) + ")");
    return UnreadableRecord;
  }
  CloseHandle(record);
  if (!recordProtected) {
    Log("The uninstall record " + RecordPath + " is not protected: another user can change it");
    return UnprotectedRecord;
  }
  return 0;
}

int TUninstaller::Run(const TStrings* Record, const TConfirm& Confirm) {
  Left.clear();
  Skipped.clear();
  std::vector<R::TLine> parsed;
  if (!R::ParseRecord(Record, parsed)) {
    Log("The uninstall record " + RecordPath + " cannot be read");
    return UnreadableRecord;
  }
  std::vector<TLine> lines;
  for (R::TLine& line : parsed) lines.push_back({std::move(line)});
  // What the uninstaller may touch follows from the product it was built for, never from the record.
  const UnicodeString product = ProductName();
  if (lines.front().Value != product) {
    Log("The uninstall record " + RecordPath + " is not one of " + product + ": " + lines.front().Text);
    return OtherProduct;
  }
  if (!Confirm(product)) {
    Log("Uninstall cancelled");
    return Declined;
  }

  const TRemovalScope installScope(InstallFolder);
  const std::vector<TRemovalScope> iniScopes = IniScopes(lines);
  const std::vector<TRemovalScope> linkScopes = {
      TRemovalScope(R::UserDesktopFolder()),
      TRemovalScope(R::CommonDesktopFolder()),
      TRemovalScope(R::UserProgramsFolder()),
      TRemovalScope(R::CommonProgramsFolder()),
  };
  const UnicodeString productKey = R::ProductKeyPrefix + product;

  const auto bodyBegin = lines.begin() + R::FirstLineCount;
  const auto bodyEnd = lines.end() - R::LastLineCount;
  // The last lines, in their order.
  TLine& file = *bodyEnd;
  TLine& home = *(bodyEnd + 1);
  TLine& directory = *(bodyEnd + 2);

  for (auto line = bodyBegin; line != bodyEnd; ++line) {
    if (!R::IsItemKey(line->Key)) line->Outcome = Skip(*line);
  }

  // Links first, so no shortcut is left pointing at a removed program.
  for (auto line = bodyBegin; line != bodyEnd; ++line) {
    if (line->Key != R::LnkFile) continue;
    if (Refused(line->Value)) {
      line->Outcome = TOutcome::Left;
      continue;
    }
    bool inside = ExtractFileExt(line->Value).UpperCase() == ".LNK";
    if (inside) {
      inside = false;
      for (const TRemovalScope& scope : linkScopes) inside = inside || scope.HoldsEntry(line->Value);
    }
    if (!inside)
      line->Outcome = Skip(*line);
    else if (!RemoveFile(line->Value, "Removed shortcut:"))
      line->Outcome = TOutcome::Left;
  }

  bool removeSelf = false;
  std::vector<bool> iniNamed(iniScopes.size(), false);
  for (auto line = bodyBegin; line != bodyEnd; ++line) {
    const bool installed = line->Key == R::Resource || line->Key == R::TextFile;
    if (!installed && line->Key != R::ResourceIni) continue;
    if (Refused(line->Value)) {
      line->Outcome = TOutcome::Left;
    } else if (installed) {
      // The running program goes last, after the record it was reading.
      if (TRemovalScope::SameEntry(line->Value, UninstallerPath)) {
        removeSelf = true;
        line->Outcome = TOutcome::Running;
      } else {
        line->Outcome = RemoveInstalledFile(*line, installScope);
      }
    } else {
      const TRemovalScope* holder = &iniScopes.front();
      for (size_t i = 0; i < iniScopes.size(); ++i) {
        if (!iniScopes[i].HoldsEntry(line->Value)) continue;
        iniNamed[i] = true;
        holder = &iniScopes[i];
        break;
      }
      line->Outcome = RemoveInstalledFile(*line, *holder);
    }
  }
  for (size_t i = 0; i < iniScopes.size(); ++i) {
    if (iniNamed[i]) RemoveFolderIfEmpty(iniScopes[i].GetFolder());
  }

  for (auto line = bodyBegin; line != bodyEnd; ++line) {
    if (line->Key == R::RegKeyValue) line->Outcome = RemoveRegistryValue(*line, productKey);
  }
  home.Outcome = RemoveProductKey(home, productKey);

  if (!IsPlainName(file.Value))
    file.Outcome = Skip(file);
  else if (!RemoveFile(InstallFolder + "\\" + file.Value))
    file.Outcome = TOutcome::Left;
  if (!installScope.IsFolder(directory.Value)) directory.Outcome = Skip(directory);

  // Whatever a line names that is not gone stays named in the record, skipped lines too: what is left of
  // the installation is never left unrecorded.
  bool left = false;
  for (const TLine& line : lines)
    left = left || line.Outcome == TOutcome::Left || line.Outcome == TOutcome::Skipped;
  if (left) {
    RewriteRecord(lines);
  } else if (RemoveFile(RecordPath)) {
    // The record, then the uninstaller it belongs to, then their folder, which is let go first: a folder
    // held open cannot be removed.
    if (removeSelf) RemoveFile(UninstallerPath);
    ReleaseFolder();
    RemoveFolderIfEmpty(directory.Value);
  }
  Left.insert(Left.end(), Skipped.begin(), Skipped.end());
  return Left.empty() ? Done : Incomplete;
}

std::vector<TRemovalScope> TUninstaller::IniScopes(const std::vector<TLine>& Lines) const {
  const UnicodeString product = ProductName();
  std::vector<TRemovalScope> scopes = {TRemovalScope(R::IniFolder(product))};
  if (!Protected) return scopes;
  // Where profiles lie, and where in a profile the local application data lies, from this user's own:
  // C:\Users and AppData\Local.
  const UnicodeString profile = GetEnvironmentVariable("USERPROFILE");
  const UnicodeString inProfile = AfterPrefix(GetEnvironmentVariable("LOCALAPPDATA"), profile + "\\");
  if (profile.IsEmpty() || inProfile.IsEmpty()) return scopes;
  const UnicodeString profiles = FolderOf(profile) + "\\";
  const UnicodeString tail = "\\" + inProfile + "\\" + product;
  for (const TLine& line : Lines) {
    if (line.Key != R::ResourceIni) continue;
    const UnicodeString folder = FolderOf(line.Value);
    const UnicodeString rest = AfterPrefix(folder, profiles);
    if (rest.Length() <= tail.Length() ||
        !SameText(rest.SubString(rest.Length() - tail.Length() + 1, tail.Length()), tail))
      continue;
    // The product's folder as the product spells it: a folder whose name differs in case is another one
    // on this host.
    const UnicodeString user = rest.SubString(1, rest.Length() - tail.Length());
    if (IsPlainName(user)) scopes.push_back(TRemovalScope(profiles + user + tail));
  }
  return scopes;
}

TUninstaller::TOutcome TUninstaller::RemoveInstalledFile(const TLine& Line, const TRemovalScope& Scope) {
  if (!Scope.HoldsEntry(Line.Value)) return Skip(Line);
  return RemoveFile(Line.Value) ? TOutcome::Gone : TOutcome::Left;
}

// Only what is not there is gone: a removal refused for any other reason leaves the file named.
bool TUninstaller::RemoveFile(const UnicodeString& Path, const char* Removed) {
  if (DeleteFile(Path)) {
    Log(Removed + Path);
    return true;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return CouldNotRemove(Path);
  Log("Not found:" + Path);
  return true;
}

bool TUninstaller::Refused(const UnicodeString& Path) {
  if (!TRemovalScope::IsRefused(Path)) return false;
  CouldNotRemove(Path, SysErrorMessage(ERROR_ACCESS_DENIED));
  return true;
}

void TUninstaller::RemoveFolderIfEmpty(const UnicodeString& Path) {
  if (!DirectoryExists(Path, false)) return;
  // A folder that still holds something the record does not name is the user's; it stays.
  if (RemoveDir(Path))
    Log("Removed folder:" + Path);
  else if (const DWORD error = GetLastError(); error == ERROR_DIR_NOT_EMPTY)
    Log("Kept folder, not empty:" + Path);
  else
    Log("Kept folder:" + Path + " (" + SysErrorMessage(error) + ")");
}

TUninstaller::TOutcome TUninstaller::RemoveRegistryValue(const TLine& Line, const UnicodeString& ProductKey) {
  UnicodeString mode;
  UnicodeString key;
  UnicodeString valueName;
  UnicodeString text;
  HKEY root{};
  UnicodeString rootName;
  const UnicodeString upperKey = ProductKey.UpperCase();
  if (!R::SplitRegKeyValue(Line.Value, mode, key, valueName, text) || !R::HiveOf(mode, root, rootName) ||
      (key.UpperCase() != upperKey && key.UpperCase().SubString(1, upperKey.Length() + 1) != upperKey + "\\"))
    return Skip(Line);
  const UnicodeString where = rootName + "\\" + key + "\\" + valueName;
  bool gone = true;
  TRegistry* registry = new TRegistry(KEY_ALL_ACCESS);
  try {
    registry->RootKey = root;
    if (!registry->KeyExists(key)) {
      Log("Not found:" + where);
    } else if (!registry->OpenKey(key, false)) {
      gone = CouldNotRemove(where);
    } else if (!registry->ValueExists(valueName)) {
      Log("Not found:" + where);
    } else if (registry->DeleteValue(valueName)) {
      Log("Removed registry value:" + where);
    } else {
      gone = CouldNotRemove(where);
    }
    registry->CloseKey();
  } catch (const Exception& e) {
    gone = CouldNotRemove(where, e.Message);
  }
  delete registry;
  return gone ? TOutcome::Gone : TOutcome::Left;
}

TUninstaller::TOutcome TUninstaller::RemoveProductKey(const TLine& Line, const UnicodeString& ProductKey) {
  UnicodeString mode;
  UnicodeString key;
  HKEY root{};
  UnicodeString rootName;
  // Only the product's own key: a record naming "Software" alone must not empty the hive.
  if (!R::SplitRegKeyHome(Line.Value, mode, key) || !R::HiveOf(mode, root, rootName) ||
      key.UpperCase() != ProductKey.UpperCase())
    return Skip(Line);
  const UnicodeString where = rootName + "\\" + key;
  bool gone = true;
  TRegistry* registry = new TRegistry(KEY_ALL_ACCESS);
  try {
    registry->RootKey = root;
    if (!registry->KeyExists(key)) {
      Log("Not found:" + where);
    } else if (registry->DeleteKey(key)) {
      Log("Removed registry key:" + where);
    } else {
      gone = CouldNotRemove(where);
    }
  } catch (const Exception& e) {
    gone = CouldNotRemove(where, e.Message);
  }
  delete registry;
  return gone ? TOutcome::Gone : TOutcome::Left;
}

void TUninstaller::RewriteRecord(const std::vector<TLine>& Lines) {
  TStringList* kept = new TStringList();
  for (size_t i = 0; i < Lines.size(); ++i) {
    const bool always = i < R::FirstLineCount || i >= Lines.size() - R::LastLineCount;
    if (always || Lines[i].Outcome != TOutcome::Gone) kept->Add(Lines[i].Text);
  }
  try {
    XorSaveStringsToFile(kept, RecordPath, RecordKey);
    Log("Rewrote uninstall record, naming what is left:" + RecordPath);
  } catch (const Exception& e) {
    // The file is replaced whole or not at all: the record as it was stays, and names all the more.
    Log("Could not rewrite uninstall record:" + RecordPath + " (" + e.Message + ")");
  }
  delete kept;
}

bool TUninstaller::CouldNotRemove(const UnicodeString& What, const UnicodeString& Why) {
  Log("Could not remove:" + What + (Why.IsEmpty() ? UnicodeString() : " (" + Why + ")"));
  Left.push_back(What);
  return false;
}

TUninstaller::TOutcome TUninstaller::Skip(const TLine& Line) {
  Log("Skipped, outside the install folders:" + Line.Text);
  Skipped.push_back(Line.Text);
  return TOutcome::Skipped;
}
