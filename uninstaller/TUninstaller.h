#pragma once

#include <functional>
#include <vector>

#include "system/UnicodeString.h"
#include "uninstaller/TRemovalScope.h"
#include "util/UninstallRecord.h"
#include "winapi/WinTypes.h"

class TStrings;

// Removes an installation of the product it was built with, as the uninstall record describes it. It
// removes only what the record names, and of that only what lies where the installer writes: the
// uninstaller's own folder (the destination folder), the product's folder under the local
// application-data folder, the desktop and Start-menu folders (links only), and the product's registry
// key. A line naming anything else is skipped and logged. Whatever a line names that is not gone (skipped,
// refused or failed) stays in the record, rewritten to name just that, so another run (as another user,
// or once the obstacle has gone) can finish the job or show what is left; the record, the uninstaller and
// its folder go only once nothing else is left. The dialogs and the reading of the record file stay
// outside, so the run can be tested alone.
//
// With an administrator's rights it is started only from a folder root owns from / down (the program
// checks that before it is made). As a second line it still holds its folder from the start, as on
// Windows, where an open handle keeps a folder from being moved, and every path through that folder
// reaches the folder held; and it acts on a record only when no other user can have written it: the
// record and its folder belong to the administrator, and no one else may change them. Such a record may
// also name the INI defaults an installation for all users put in the installing user's profile, which
// the file functions reach with that user's rights.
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
  // With an administrator's rights: another user could have written the record; nothing was removed.
  static constexpr int UnprotectedRecord = -4;

  using TConfirm = std::function<bool(const UnicodeString& SoftwareName)>;
  using TLog = std::function<void(const UnicodeString& Line)>;

  // UninstallerPath: the Windows path of the running uninstaller; the record lies beside it. With an
  // administrator's rights its folder is held from here to the end of the run.
  TUninstaller(const UnicodeString& UninstallerPath, TLog Log);
  ~TUninstaller();
  TUninstaller(const TUninstaller&) = delete;
  TUninstaller& operator=(const TUninstaller&) = delete;

  // Reads the uninstall record beside the uninstaller with the shared record key: 0 when read, -1 when
  // the file is missing or cannot be read, UnprotectedRecord when it is an administrator's run and
  // another user can change the record or its folder.
  int LoadRecord(TStrings* Record);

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
  TOutcome RemoveInstalledFile(const TLine& Line, const TRemovalScope& Scope);
  TOutcome RemoveRegistryValue(const TLine& Line, const UnicodeString& ProductKey);
  TOutcome RemoveProductKey(const TLine& Line, const UnicodeString& ProductKey);
  // A file or a link; Removed begins the log line of a removal.
  bool RemoveFile(const UnicodeString& Path, const char* Removed = "Removed file:");
  // Logs and keeps a path that the way to passes a link another user may have put there; true then.
  bool Refused(const UnicodeString& Path);
  int CheckProtection();
  // The INI folders a line may name: the product's under the local application-data folder, and for a
  // protected record the product's in another profile, as the line names it.
  std::vector<TRemovalScope> IniScopes(const std::vector<TLine>& Lines) const;
  void ReleaseFolder();
  void RemoveFolderIfEmpty(const UnicodeString& Path);
  void RewriteRecord(const std::vector<TLine>& Lines);
  // Logs and keeps what is left; returns false.
  bool CouldNotRemove(const UnicodeString& What, const UnicodeString& Why = UnicodeString());
  TOutcome Skip(const TLine& Line);

  UnicodeString UninstallerPath;
  UnicodeString InstallFolder;
  UnicodeString RecordPath;
  TLog Log;
  // The held folder (an administrator's run), or why it could not be held.
  HANDLE Folder = INVALID_HANDLE_VALUE;
  DWORD FolderError = 0;
  // The record was loaded as one only an administrator could have written.
  bool Protected = false;
  std::vector<UnicodeString> Left;
  std::vector<UnicodeString> Skipped;
};
