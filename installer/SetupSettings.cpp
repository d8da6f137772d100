/*
 * Builds and holds the installer's settings object. The constructor fills the product constants
 * and derives file and folder names from SoftwareName and the environment. It also builds the
 * install item list with the product manifest. The wizard pages then change the choices through
 * the setters and AddShortcut, and ProcessItem reads the items. The destructor frees the list
 * together with the records of the kinds created here.
 */
#include "installer/SetupSettings.h"

#include <memory>

#include "system/SysUtilsFiles.h"
#include "util/UninstallRecord.h"

// Null until StartUp creates the object, so nothing may read it before that.
TSetupSettings* SetupSettings = nullptr;

TResourceIconItem::TResourceIconItem(const UnicodeString& resourceName, const UnicodeString& iconFileName)
    : ResourceName(resourceName), IconFileName(iconFileName) {}

TResourceItem::TResourceItem(const UnicodeString& resourceName, const UnicodeString& fileName)
    : ResourceName(resourceName), FileName(fileName) {}

TLnkFileItem::TLnkFileItem(const UnicodeString& linkFile, const UnicodeString& targetFile,
                           const UnicodeString& description, const UnicodeString& iconFile, int32_t iconIndex,
                           const UnicodeString& workingDirectory)
    : LinkFile(linkFile),
      TargetFile(targetFile),
      Description(description),
      IconFile(iconFile),
      IconIndex(iconIndex),
      WorkingDirectory(workingDirectory) {}

namespace {

// Appends an entry whose record the list then holds; the record is freed again if the append fails.
template <typename Record>
void AddItem(TInstallItemList* items, const char* kind, bool value, std::unique_ptr<Record> record) {
  // Ownership moves to the list only once Add has returned holding the pointer.
  items->Add(kind, value, record.get());
  record.release();
}

}  // namespace

TSetupSettings::TSetupSettings() : InstallItems(nullptr) {
  InstallForAllUsers = false;
  // SoftwareName must be set before the names built from it below. Setting it later would build
  // the shortcut names, RegKeyHome and InstallDirectory from the unset name.
  SoftwareName = UninstallRecord::ProductName;
  SoftwareVersion = "1.0";
  ExeFileName = "kelvory.exe";
  ChmFileName = "kelvory.chm";
  IniFileName = "kelvory.ini";
  UninstallerFileName = "uninstall.exe";
  DataFileName = "kelvory.dat";
  UninstallDataFileName = UninstallRecord::FileName;

  // For a name N this gives N.lnk and "Uninstall N.lnk".
  ShortcutFileName = SoftwareName + ".lnk";
  UninstallShortcutFileName = "Uninstall " + SoftwareName + ".lnk";
  ItemDelayMs = 140;
  // The prefix and the name are joined directly; no separator is added here.
  RegKeyHome = UninstallRecord::ProductKeyPrefix + SoftwareName;
  RequiredSpaceMB = 35.3f;

  // The default target is the ProgramFiles environment folder plus the name, for example
  // %ProgramFiles%\N for name N. SetInstallDirectory can replace it.
  InstallDirectory = GetEnvironmentVariable("ProgramFiles") + "\\" + SoftwareName;
  // The four shortcut folders are read once, here, and kept for the life of the object.
  CommonProgramsDir = UninstallRecord::CommonProgramsFolder();
  UserProgramsDir = UninstallRecord::UserProgramsFolder();
  CommonDesktopDir = UninstallRecord::CommonDesktopFolder();
  UserDesktopDir = UninstallRecord::UserDesktopFolder();

  DesktopShortcut = true;
  StartMenuShortcut = true;
  LicenseAccepted = false;
  LaunchReady = false;
  LaunchDirectory = "";
  LaunchFile = "";

  // The list is built under a unique_ptr and handed to InstallItems only when it is complete, so a
  // throw while building frees the list.
  auto items = std::make_unique<TInstallItemList>();
  // Manifest order is icon, program file, ini file, help file, uninstaller, and the uninstaller is
  // the only entry added with false. ProcessItem extracts the program, help and uninstaller
  // records into InstallDirectory and the ini record into the IniFolder folder.
  AddItem(items.get(), UninstallRecord::ResourceIcon, true,
          std::make_unique<TResourceIconItem>("Icon_1", "kelvory.ico"));
  AddItem(items.get(), UninstallRecord::Resource, true,
          std::make_unique<TResourceItem>("Resource_1", ExeFileName));
  AddItem(items.get(), UninstallRecord::ResourceIni, true,
          std::make_unique<TResourceItem>("Resource_2", IniFileName));
  AddItem(items.get(), UninstallRecord::Resource, true,
          std::make_unique<TResourceItem>("Resource_3", ChmFileName));
  AddItem(items.get(), UninstallRecord::Resource, false,
          std::make_unique<TResourceItem>("Resource_4", UninstallerFileName));
  InstallItems = items.release();

  // -1 means no language has been chosen yet. TForm2's Next action stores the chosen list index.
  LanguageIndex = -1;
}

TSetupSettings::~TSetupSettings() {
  if (InstallItems == nullptr) return;
  for (int32_t i = 0; i < InstallItems->Count(); ++i) {
    const UnicodeString kind = InstallItems->GetText(i);
    void* record = InstallItems->GetObject(i);
    // Each cast must match the type the record was created as, so a kind whose records this object
    // creates needs its own branch here.
    if (kind == UninstallRecord::ResourceIcon) {
      delete static_cast<TResourceIconItem*>(record);
    } else if (kind == UninstallRecord::Resource || kind == UninstallRecord::ResourceIni) {
      delete static_cast<TResourceItem*>(record);
    } else if (kind == UninstallRecord::LnkFile) {
      delete static_cast<TLnkFileItem*>(record);
    }
  }
  // The list is deleted last, after every record it pointed to has been freed.
  delete InstallItems;
}

// The getters return the stored fields unchanged and recompute nothing. For example,
// GetShortcutFileName keeps the name built in the constructor even after other settings change.
bool TSetupSettings::GetInstallForAllUsers() {
  return InstallForAllUsers;
}
UnicodeString TSetupSettings::GetSoftwareName() {
  return SoftwareName;
}
UnicodeString TSetupSettings::GetSoftwareVersion() {
  return SoftwareVersion;
}
UnicodeString TSetupSettings::GetExeFileName() {
  return ExeFileName;
}
UnicodeString TSetupSettings::GetChmFileName() {
  return ChmFileName;
}
UnicodeString TSetupSettings::GetIniFileName() {
  return IniFileName;
}
UnicodeString TSetupSettings::GetUninstallerFileName() {
  return UninstallerFileName;
}
UnicodeString TSetupSettings::GetDataFileName() {
  return DataFileName;
}
UnicodeString TSetupSettings::GetUninstallDataFileName() {
  return UninstallDataFileName;
}
UnicodeString TSetupSettings::GetShortcutFileName() {
  return ShortcutFileName;
}
UnicodeString TSetupSettings::GetRegKeyHome() {
  return RegKeyHome;
}
UnicodeString TSetupSettings::GetUninstallShortcutFileName() {
  return UninstallShortcutFileName;
}
int TSetupSettings::GetLanguageIndex() {
  return LanguageIndex;
}
UnicodeString TSetupSettings::GetInstallDirectory() {
  return InstallDirectory;
}
UnicodeString TSetupSettings::GetCommonProgramsDir() {
  return CommonProgramsDir;
}
UnicodeString TSetupSettings::GetUserProgramsDir() {
  return UserProgramsDir;
}
UnicodeString TSetupSettings::GetCommonDesktopDir() {
  return CommonDesktopDir;
}
UnicodeString TSetupSettings::GetUserDesktopDir() {
  return UserDesktopDir;
}
int TSetupSettings::GetItemDelayMs() {
  return ItemDelayMs;
}
float TSetupSettings::GetRequiredSpaceMB() {
  return RequiredSpaceMB;
}
bool TSetupSettings::GetDesktopShortcut() {
  return DesktopShortcut;
}
bool TSetupSettings::GetStartMenuShortcut() {
  return StartMenuShortcut;
}
bool TSetupSettings::GetLicenseAccepted() {
  return LicenseAccepted;
}
bool TSetupSettings::GetLaunchReady() {
  return LaunchReady;
}
UnicodeString TSetupSettings::GetLaunchDirectory() {
  return LaunchDirectory;
}
UnicodeString TSetupSettings::GetLaunchFile() {
  return LaunchFile;
}
TInstallItemList* TSetupSettings::GetInstallItems() {
  return InstallItems;
}

// These setters, like SetLaunch, only store the value and return 0.
int TSetupSettings::SetInstallForAllUsers(bool value) {
  InstallForAllUsers = value;
  return 0;
}

int TSetupSettings::SetLanguageIndex(int value) {
  LanguageIndex = value;
  return 0;
}

// The path is stored as given. ProcessItem appends a backslash and the file name to it.
int TSetupSettings::SetInstallDirectory(UnicodeString value) {
  InstallDirectory = value;
  return 0;
}

int TSetupSettings::SetDesktopShortcut(bool value) {
  DesktopShortcut = value;
  return 0;
}

int TSetupSettings::SetStartMenuShortcut(bool value) {
  StartMenuShortcut = value;
  return 0;
}

int TSetupSettings::SetLicenseAccepted(bool value) {
  LicenseAccepted = value;
  return 0;
}

// Appends a LNKFILE item after the manifest and returns whatever InstallItems->Add returns. The
// destructor frees the record later.
int TSetupSettings::AddShortcut(UnicodeString linkFile, UnicodeString targetFile, UnicodeString description,
                                UnicodeString iconFile, int iconIndex, UnicodeString workingDirectory) {
  auto record = std::make_unique<TLnkFileItem>(linkFile, targetFile, description, iconFile, iconIndex,
                                               workingDirectory);
  // The record is released only after Add returns, so an Add that throws frees it through the
  // unique_ptr.
  const int result = InstallItems->Add(UninstallRecord::LnkFile, true, record.get());
  record.release();
  return result;
}

// Sets ready, directory and file in one call. The constructor's defaults are false and two empty
// strings.
int TSetupSettings::SetLaunch(bool ready, UnicodeString directory, UnicodeString file) {
  LaunchReady = ready;
  LaunchDirectory = directory;
  LaunchFile = file;
  return 0;
}

// Returns a new object, separate from the global SetupSettings that StartUp creates by itself. The
// caller owns it.
TSetupSettings* CreateSetupSettings() {
  return new TSetupSettings();
}
