#pragma once

#include <functional>
#include <vector>

#include "system/UnicodeString.h"
#include "uninstaller/TRemovalScope.h"
#include "util/UninstallRecord.h"

class TStrings;

// Removes an installation of the product it was built with, as the uninstall record describes it. It
// removes only what the record names, and of that only what lies where the installer writes: the
// uninstaller's own folder (the destination folder), the product's folder under the local
// application-data folder, the desktop and Start-menu folders (links only), and the product's registry
// key. A line naming anything else is skipped and logged. When something could not be removed, the record
// is rewritten to name just that, so another run (as another user, or once the obstacle has gone) can
// finish the job; the record, the uninstaller and its folder go only once nothing else is left. The
// dialogs and the reading of the record file stay outside, so the run can be tested alone.
class TUninstaller {
 public:
  // Results of Run.
  static constexpr int Done = 0;
  static constexpr int Declined = 1;
  // The record cannot be read, or lacks a line every installation writes; nothing was removed.
  static constexpr int UnreadableRecord = -1;
  // Something named could not be removed, or a line was skipped; GetLeft names what.
  static constexpr int Incomplete = -2;
  // The record belongs to another product; nothing was removed.
  static constexpr int OtherProduct = -3;

  using TConfirm = std::function<bool(const UnicodeString& SoftwareName)>;
  using TLog = std::function<void(const UnicodeString& Line)>;

  // UninstallerPath: the Windows path of the running uninstaller; the record lies beside it.
  TUninstaller(const UnicodeString& UninstallerPath, TLog Log);

  // Reads the uninstall record beside the uninstaller with the shared record key: 0 when read, -1 when
  // the file is missing or cannot be read.
  int LoadRecord(TStrings* Record) const;

  // The record's lines as read from the file. Asks Confirm with the product name before removing
  // anything; a record that is not an uninstall record of this product removes nothing and asks nothing.
  int Run(const TStrings* Record, const TConfirm& Confirm);

  // What the last Run left, in the order it met them: each path or registry entry it could not remove
  // (the rewritten record names them), then each line it skipped as the record has it (it names nothing
  // of the product, so no later run removes it and the record does not keep it).
  const std::vector<UnicodeString>& GetLeft() const { return Left; }

  UnicodeString GetUninstallerPath() const { return UninstallerPath; }
  UnicodeString GetInstallFolder() const { return InstallFolder; }
  UnicodeString GetRecordPath() const { return RecordPath; }

  // The name of the uninstall record beside the uninstaller.
  static UnicodeString RecordFileName();
  // The product this uninstaller removes.
  static UnicodeString ProductName();

 private:
  // What became of what a line names: gone (removed, or not there), left (another run can try again),
  // skipped (not the product's to remove), or the running uninstaller, which goes last.
  enum class TOutcome { Gone, Left, Skipped, Running };
  struct TLine : UninstallRecord::TLine {
    TOutcome Outcome = TOutcome::Gone;
  };

  // Each Remove... logs what it did and tells whether the thing is gone (removed, or not there).
  bool RemoveShortcut(const UnicodeString& Path);
  TOutcome RemoveInstalledFile(const TLine& Line, const TRemovalScope& Scope);
  TOutcome RemoveRegistryValue(const TLine& Line, const UnicodeString& ProductKey);
  TOutcome RemoveProductKey(const TLine& Line, const UnicodeString& ProductKey);
  bool RemoveFile(const UnicodeString& Path);
  void RemoveFolderIfEmpty(const UnicodeString& Path);
  void RewriteRecord(const std::vector<TLine>& Lines);
  // Logs and keeps what is left; returns false.
  bool CouldNotRemove(const UnicodeString& What, const UnicodeString& Why = UnicodeString());
  TOutcome Skip(const TLine& Line);

  UnicodeString UninstallerPath;
  UnicodeString InstallFolder;
  UnicodeString RecordPath;
  TLog Log;
  std::vector<UnicodeString> Left;
  std::vector<UnicodeString> Skipped;
};
