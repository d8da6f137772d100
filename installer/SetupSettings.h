#pragma once

#include <cstdint>

#include "system/UnicodeString.h"
#include "util/TInstallItemList.h"

class TStrings;
class TStringList;
class TzkMemo;

// Install item records: the object of an InstallItems entry, its type given by the entry text (the kind).

// "RESOURCEICON"
struct TResourceIconItem {
  TResourceIconItem(const UnicodeString& resourceName, const UnicodeString& iconFileName);
  UnicodeString ResourceName;
  UnicodeString IconFileName;
};

// "RESOURCE", "RESOURCEINI"
struct TResourceItem {
  TResourceItem(const UnicodeString& resourceName, const UnicodeString& fileName);
  UnicodeString ResourceName;
  UnicodeString FileName;
};

// "LNKFILE"
struct TLnkFileItem {
  TLnkFileItem(const UnicodeString& linkFile, const UnicodeString& targetFile,
               const UnicodeString& description, const UnicodeString& iconFile, int32_t iconIndex,
               const UnicodeString& workingDirectory);
  UnicodeString LinkFile;
  UnicodeString TargetFile;
  UnicodeString Description;
  UnicodeString IconFile;
  int32_t IconIndex;
  UnicodeString WorkingDirectory;
};

// "REGKEYVALUE"
struct TRegKeyValueItem {
  UnicodeString KeyPath;
  UnicodeString ValueName;
  UnicodeString ValueText;
};

// "TEXTFILE"; the record does not own TextLines.
struct TTextFileItem {
  TStrings* TextLines = nullptr;
  UnicodeString FileName;
};

// The installer's one settings object: product constants, the folders derived once from the environment,
// the wizard's choices, the launch target and the install items with the product manifest.
class TSetupSettings {
 public:
  TSetupSettings();
  // Frees InstallItems and the records of the kinds this object creates (the manifest's and AddShortcut's);
  // a record of another kind belongs to whoever added it. The program itself never destroys the object.
  ~TSetupSettings();
  TSetupSettings(const TSetupSettings&) = delete;
  TSetupSettings& operator=(const TSetupSettings&) = delete;

  bool GetInstallForAllUsers();
  UnicodeString GetSoftwareName();
  UnicodeString GetSoftwareVersion();
  UnicodeString GetExeFileName();
  UnicodeString GetChmFileName();
  UnicodeString GetIniFileName();
  UnicodeString GetUninstallerFileName();
  UnicodeString GetDataFileName();
  UnicodeString GetUninstallDataFileName();
  UnicodeString GetShortcutFileName();
  UnicodeString GetRegKeyHome();
  UnicodeString GetUninstallShortcutFileName();
  int GetLanguageIndex();
  UnicodeString GetInstallDirectory();
  UnicodeString GetCommonProgramsDir();
  UnicodeString GetUserProgramsDir();
  UnicodeString GetCommonDesktopDir();
  UnicodeString GetUserDesktopDir();
  int GetItemDelayMs();
  float GetRequiredSpaceMB();
  bool GetDesktopShortcut();
  bool GetStartMenuShortcut();
  bool GetLicenseAccepted();
  bool GetLaunchReady();
  UnicodeString GetLaunchDirectory();
  UnicodeString GetLaunchFile();
  TInstallItemList* GetInstallItems();

  int SetInstallForAllUsers(bool value);
  int SetLanguageIndex(int value);
  int SetInstallDirectory(UnicodeString value);
  int SetDesktopShortcut(bool value);
  int SetStartMenuShortcut(bool value);
  int SetLicenseAccepted(bool value);

  int AddShortcut(UnicodeString linkFile, UnicodeString targetFile, UnicodeString description,
                  UnicodeString iconFile, int iconIndex, UnicodeString workingDirectory);
  int SetLaunch(bool ready, UnicodeString directory, UnicodeString file);

  // Performs one install item; defined by the item processor's own unit.
  int ProcessItem(UnicodeString kind, void* item, TzkMemo* memo, TStringList* uninstallLines);

 private:
  bool InstallForAllUsers;
  UnicodeString SoftwareName;
  UnicodeString SoftwareVersion;
  UnicodeString ExeFileName;
  UnicodeString ChmFileName;
  UnicodeString IniFileName;
  UnicodeString UninstallerFileName;
  UnicodeString DataFileName;
  UnicodeString UninstallDataFileName;
  UnicodeString ShortcutFileName;
  UnicodeString RegKeyHome;
  UnicodeString UninstallShortcutFileName;
  int32_t LanguageIndex;
  UnicodeString InstallDirectory;
  UnicodeString CommonProgramsDir;
  UnicodeString UserProgramsDir;
  UnicodeString CommonDesktopDir;
  UnicodeString UserDesktopDir;
  int32_t ItemDelayMs;
  float RequiredSpaceMB;
  bool DesktopShortcut;
  bool StartMenuShortcut;
  bool LicenseAccepted;
  bool LaunchReady;
  UnicodeString LaunchDirectory;
  UnicodeString LaunchFile;
  TInstallItemList* InstallItems;
};

TSetupSettings* CreateSetupSettings();

// The one settings object; the start-up sets it before anything else and nothing frees it.
extern TSetupSettings* SetupSettings;
