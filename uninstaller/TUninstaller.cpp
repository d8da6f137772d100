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

}  // namespace

TUninstaller::TUninstaller(const UnicodeString& UninstallerPath, TLog Log)
    : UninstallerPath(UninstallerPath), Log(std::move(Log)) {
  InstallFolder = ExcludeTrailingPathDelimiter(ExtractFilePath(UninstallerPath));
  RecordPath = InstallFolder + "\\" + RecordFileName();
}

UnicodeString TUninstaller::RecordFileName() {
  return R::FileName;
}

UnicodeString TUninstaller::ProductName() {
  return R::ProductName;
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
  const TRemovalScope iniScope(R::IniFolder(product));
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
    bool inside = ExtractFileExt(line->Value).UpperCase() == ".LNK";
    if (inside) {
      inside = false;
      for (const TRemovalScope& scope : linkScopes) inside = inside || scope.HoldsEntry(line->Value);
    }
    if (!inside)
      line->Outcome = Skip(*line);
    else if (!RemoveShortcut(line->Value))
      line->Outcome = TOutcome::Left;
  }

  bool removeSelf = false;
  bool iniNamed = false;
  for (auto line = bodyBegin; line != bodyEnd; ++line) {
    if (line->Key == R::Resource || line->Key == R::TextFile) {
      // The running program goes last, after the record it was reading.
      if (TRemovalScope::SameEntry(line->Value, UninstallerPath)) {
        removeSelf = true;
        line->Outcome = TOutcome::Running;
      } else {
        line->Outcome = RemoveInstalledFile(*line, installScope);
      }
    } else if (line->Key == R::ResourceIni) {
      if (iniScope.HoldsEntry(line->Value)) iniNamed = true;
      line->Outcome = RemoveInstalledFile(*line, iniScope);
    }
  }
  if (iniNamed) RemoveFolderIfEmpty(iniScope.GetFolder());

  for (auto line = bodyBegin; line != bodyEnd; ++line) {
    if (line->Key == R::RegKeyValue) line->Outcome = RemoveRegistryValue(*line, productKey);
  }
  home.Outcome = RemoveProductKey(home, productKey);

  if (!IsPlainName(file.Value))
    file.Outcome = Skip(file);
  else if (!RemoveFile(InstallFolder + "\\" + file.Value))
    file.Outcome = TOutcome::Left;
  if (!installScope.IsFolder(directory.Value)) directory.Outcome = Skip(directory);

  // A skipped line names nothing of the product, so no later run would remove it: it is reported, and the
  // record stays only for what another run can still remove.
  bool retry = false;
  for (const TLine& line : lines) retry = retry || line.Outcome == TOutcome::Left;
  if (retry) {
    RewriteRecord(lines);
  } else if (RemoveFile(RecordPath)) {
    // The record, then the uninstaller it belongs to, then their folder.
    if (removeSelf) RemoveFile(UninstallerPath);
    if (directory.Outcome != TOutcome::Skipped) RemoveFolderIfEmpty(directory.Value);
  }
  Left.insert(Left.end(), Skipped.begin(), Skipped.end());
  return Left.empty() ? Done : Incomplete;
}

bool TUninstaller::RemoveShortcut(const UnicodeString& Path) {
  if (DeleteFile(Path)) {
    Log("Removed shortcut:" + Path);
    return true;
  }
  if (FileExists(Path, false)) return CouldNotRemove(Path);
  Log("Not found:" + Path);
  return true;
}

TUninstaller::TOutcome TUninstaller::RemoveInstalledFile(const TLine& Line, const TRemovalScope& Scope) {
  if (!Scope.HoldsEntry(Line.Value)) return Skip(Line);
  return RemoveFile(Line.Value) ? TOutcome::Gone : TOutcome::Left;
}

bool TUninstaller::RemoveFile(const UnicodeString& Path) {
  if (DeleteFile(Path)) {
    Log("Removed file:" + Path);
    return true;
  }
  if (FileExists(Path, false) || DirectoryExists(Path, false)) return CouldNotRemove(Path);
  Log("Not found:" + Path);
  return true;
}

void TUninstaller::RemoveFolderIfEmpty(const UnicodeString& Path) {
  if (!DirectoryExists(Path, false)) return;
  // A folder that still holds something the record does not name is the user's; it stays.
  if (RemoveDir(Path))
    Log("Removed folder:" + Path);
  else
    Log("Kept folder, not empty:" + Path);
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
    if (always || Lines[i].Outcome == TOutcome::Left || Lines[i].Outcome == TOutcome::Running)
      kept->Add(Lines[i].Text);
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
