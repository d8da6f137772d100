#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "winapi/HostUser.h"
#include "winapi/HostWalk.h"
#include "winapi/WinTypes.h"

// The emulated machine's drives and Win32's file names. C: is $SETUP_ROOT/drive_c, Z: is the host root,
// a path without a drive is on C:. Every conversion between Windows and host paths goes through here.
//
// A Windows path is normalised as Win32 does before a file system sees it: '\' and '/' separate, runs of
// separators are one, "." goes and ".." drops the element before it (never above the root), an element
// ending in one period loses it, and when the path does not end in a separator its last element loses
// every trailing period and space. A path that starts \\?\ is taken as written: only '\' separates and
// nothing is removed. An element holding < > : " | ? * or a character 1-31, an element "." or ".." of a
// \\?\ path, or a device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, also with an extension) of any
// other path is not a name: ERROR_INVALID_NAME. An element longer than 255 characters gives
// ERROR_FILENAME_EXCED_RANGE.
//
// Names are case-insensitive and case-preserving, as NTFS compares them (simple Unicode upper-case
// mapping, not the user's locale): each element is looked up in its host folder, an element that exists
// under another case is used with its case on disk, a missing one keeps the case it was given.

// $SETUP_ROOT, or ${XDG_DATA_HOME:-$HOME/.local/share}/kelvory-setup; with root's rights $SETUP_ROOT, or
// /var/lib/kelvory-setup (root's machine folder, RootMachine.h). Read on every call.
std::filesystem::path SetupRoot();

// A user's profile on root's machine. With root's rights, C:\Users\<name> of a host user other than root
// is that user's own profile: C:\Users\<name> of the user's own machine at its default place
// (<home>/.local/share/kelvory-setup, the home from the user database), which root reaches only with the
// user's rights (ActingAsUser), so what it makes there is the user's and the user's links lead only where
// the user could go. The profile of the machine's public (C:\Users\Public) is the machine's.
struct UserProfilePath {
  std::string host;
  std::shared_ptr<const HostUser> user;
};
// The host path in the user's machine and the user, for a path in another user's profile as above;
// nullopt for any other path, and always without root's rights. Normalised as below, without case lookup.
std::optional<UserProfilePath> MapUserProfilePath(std::u16string_view windowsPath,
                                                  const std::filesystem::path& setupRoot);

struct ResolvedPath {
  std::string host;
  // Every element but the last exists as a folder: a missing last element is ERROR_FILE_NOT_FOUND, a
  // missing folder on the way ERROR_PATH_NOT_FOUND.
  bool parentExists = false;
  // With root's rights the path is walked by descriptor (HostWalk.h): `folder` holds the folder that
  // holds the entry (empty when parentExists is false), `name` is the entry's name in it ("." for the
  // host root or a held folder itself) and `folderPath` that folder's host path with links expanded.
  bool guarded = false;
  UniqueFd folder;
  std::string name;
  std::string folderPath;
  // A path in another user's profile: the user, and that user's rights on this thread for as long as the
  // resolution lives (the file function acts within it). Resolved as that user resolves it, unguarded.
  std::shared_ptr<const HostUser> profileOwner;
  std::unique_ptr<ActingAsUser> acting;

  // Where a file function acts on the entry, for the *at calls: the held folder and the name in it; for
  // a process without root's rights the current folder (AT_FDCWD) and the whole host path. A guarded path
  // whose folder is missing gives -1, so that no call can act on it by name.
  int Dir() const;
  const char* Name() const;
};

// Whether ResolveWindowsPath follows a link in the last element (a file that is opened) or stops at it
// (an entry that is created, removed, renamed or asked about). Links on the way are always followed.
enum class LastElement { Entry, Followed };

// The host path of a Windows path, resolved as above. ERROR_SUCCESS, ERROR_INVALID_NAME,
// ERROR_FILENAME_EXCED_RANGE, or ERROR_PATH_NOT_FOUND for an empty path, a share or a drive that is not
// mapped; with root's rights ERROR_ACCESS_DENIED for a link on the way (or followed last) that root does
// not own, and for a path on C: when root's machine folder is not sound (RootMachine.h). A path that exists
// in exact case costs one stat. With wildcards, '*' and '?' are allowed in the
// last element (a listing's pattern), which is then not looked up. The first use of a setup root lays out
// the machine's standard folders.
DWORD ResolveWindowsPath(std::u16string_view windowsPath, ResolvedPath* resolved, bool wildcards = false,
                         LastElement last = LastElement::Entry);

// A folder this process holds open without sharing its deletion (CreateFileW without FILE_SHARE_DELETE).
// On Windows nobody can move such a folder, so every path through it reaches it. Here the user who owns
// the tree still can; with root's rights, paths through a held folder therefore go on from the held
// descriptor, wherever that folder has been moved and whatever now has its name. `resolved` is the
// folder's guarded resolution and `opened` the descriptor the folder was opened on. Returns a token for
// ReleaseWindowsFolder, 0 when nothing is held.
std::uint64_t HoldWindowsFolder(std::u16string_view windowsPath, const ResolvedPath& resolved, int opened);
void ReleaseWindowsFolder(std::uint64_t token);
// Whether the path names a folder held as above (which, as on Windows, cannot be removed or renamed).
bool IsHeldWindowsFolder(std::u16string_view windowsPath);

// ResolveWindowsPath's host path, or nullopt when it fails.
std::optional<std::filesystem::path> HostPathOf(std::u16string_view windowsPath);

// Where on disk a file function given a Windows path acts: the folder that holds what the path names,
// with every link on the way to it followed (with root's rights, as ResolveWindowsPath follows them), and the
// name in that folder as the resolution gives it (a link there is what DeleteFileW and RemoveDirectoryW act
// on, never its target). Two paths reach the same file exactly when their entries are equal. Folders on the
// way that do not exist are kept as resolved. ResolveWindowsPath's errors; ERROR_INVALID_NAME for a drive's
// root, which is no entry.
struct HostEntry {
  std::string folder;
  std::string name;
  bool operator==(const HostEntry&) const = default;
};
DWORD LocateWindowsEntry(std::u16string_view windowsPath, HostEntry* entry);

// The folder on disk that a Windows path leads to, every link followed, itself included: the folder
// whose entries LocateWindowsEntry gives for the paths below it. ResolveWindowsPath's errors.
DWORD LocateWindowsFolder(std::u16string_view windowsPath, std::string* folder);

// The Windows form of a host path: C:\... under drive_c, Z:\... for any other folder.
std::u16string WindowsPathOf(const std::filesystem::path& hostPath);

// The normalised mapping alone, against a given setup root: no case lookup and no layout.
std::optional<std::filesystem::path> MapWindowsPath(std::u16string_view windowsPath,
                                                    const std::filesystem::path& setupRoot);

// Compares two names as the file system does: simple Unicode upper-case mapping, code point by code point.
bool SameFileName(std::u16string_view a, std::u16string_view b);
