#pragma once

#include <functional>
#include <vector>

#include "system/UnicodeString.h"
#include "uninstaller/TRemovalScope.h"

class TStrings;

// Removes an installation as its uninstall record describes it. It removes only what the record names,
// and of that only what lies where the installer writes: the uninstaller's own folder (the destination
// folder), the product's folder under the local application-data folder, the desktop and Start-menu
// folders (links only), and the product's registry key. A line naming anything else is skipped and
// logged. The dialog and the reading of the record file stay outside, so the run can be tested alone.
class TUninstaller {
 public:
  // Results of Run.
  static constexpr int Done = 0;
  static constexpr int Declined = 1;
  static constexpr int UnreadableRecord = -1;
  // Something named could not be removed, or a line was skipped.
  static constexpr int Incomplete = -2;

  using TConfirm = std::function<bool(const UnicodeString& SoftwareName)>;
  using TLog = std::function<void(const UnicodeString& Line)>;

  // UninstallerPath: the Windows path of the running uninstaller; the record lies beside it.
  TUninstaller(const UnicodeString& UninstallerPath, TLog Log);

  // Reads the uninstall record beside the uninstaller with the shared record key: 0 when read, -1 when
  // the file is missing or cannot be read.
  int LoadRecord(TStrings* Record) const;

  // The record's lines as read from the file. Asks Confirm with the product name before removing
  // anything; a record that is not an uninstall record removes nothing and asks nothing.
  int Run(const TStrings* Record, const TConfirm& Confirm);

  UnicodeString GetUninstallerPath() const { return UninstallerPath; }
  UnicodeString GetInstallFolder() const { return InstallFolder; }
  UnicodeString GetRecordPath() const { return RecordPath; }

  // The name of the uninstall record beside the uninstaller.
  static UnicodeString RecordFileName();

 private:
  struct TLine {
    UnicodeString Key;
    UnicodeString Value;
  };

  bool Parse(const TStrings* Record, std::vector<TLine>& Lines, UnicodeString& SoftwareName) const;
  void RemoveShortcut(const UnicodeString& Path);
  void RemoveInstalledFile(const UnicodeString& Kind, const UnicodeString& Path, const TRemovalScope& Scope);
  void RemoveRegistryValue(const UnicodeString& Value, const UnicodeString& ProductKey);
  void RemoveProductKey(const UnicodeString& Value, const UnicodeString& ProductKey);
  void RemoveFile(const UnicodeString& Path);
  void RemoveFolderIfEmpty(const UnicodeString& Path);
  void Skip(const UnicodeString& Line);

  UnicodeString UninstallerPath;
  UnicodeString InstallFolder;
  UnicodeString RecordPath;
  TLog Log;
  bool Complete = true;
};
