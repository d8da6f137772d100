/*
 * Carries out the Win32 file functions on host descriptors. A path function first resolves its
 * Windows path through Resolve into a ResolvedPath, which supplies a folder descriptor and a name
 * for the *at calls and tells whether the walk was guarded against links. Open files become File
 * objects that are registered with AddHandle and found again through HandleAs<File>. CREATE_ALWAYS
 * writes into a PendingFile that takes the old file's place only when the handle is closed, while
 * every other disposition opens the name directly. Host errno values become Win32 codes through
 * ErrorOf, and failures leave the last error set.
 */
#include "winapi/FileApi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "winapi/DriveMap.h"
#include "winapi/HandleApi.h"
#include "winapi/HostFile.h"
#include "winapi/WinError.h"

namespace {

// Lives in the handle table until CloseHandle calls Close; a File closes in one of two ways: a
// replacing file commits or abandons its PendingFile, and a plain one closes its descriptor and
// may unlink the entry.
class File final : public HandleObject {
 public:
  // An open file or folder; `folder` and `name` are where it lies, for a removal on close (the folder
  // is empty and the name a whole path for a process without root's rights).
  File(int fd, UniqueFd folder, std::string name)
      : fd_(fd), folder_(std::move(folder)), name_(std::move(name)) {}
  // The descriptor belongs to the pending write; folder_ and name_ stay empty because removal goes
  // through AbandonHostFile instead.
  explicit File(PendingFile pending) : fd_(pending.fd), pending_(std::move(pending)), replacing_(true) {}
  ~File() override {
    // A File released without CloseHandle still closes, but any failure it reports is lost.
    if (fd_ >= 0) Close();
  }

  int Fd() const { return fd_; }
  void DeleteOnClose(bool remove) { deleteOnClose_ = remove; }
  void Hold(std::uint64_t token) { held_ = token; }
  // A file in another user's profile is put in place, or removed, with that user's rights, as it was made.
  void ActAs(std::shared_ptr<const HostUser> user) { owner_ = std::move(user); }

  BOOL Close() override {
    // fd_ is cleared first, so a second Close returns TRUE and does nothing.
    const int fd = fd_;
    fd_ = -1;
    if (fd < 0) return TRUE;
    std::optional<ActingAsUser> asOwner;
    if (owner_ != nullptr) asOwner.emplace(owner_);
    // When taking on the owner's rights fails, the descriptor is still released (a pending file is
    // abandoned, never committed) before the error is returned.
    if (asOwner && asOwner->Error() != 0) {
      if (replacing_)
        AbandonHostFile(&pending_);
      else
        ::close(fd);
      return FailWithErrno(asOwner->Error());
    }
    // The hold on the folder ends before the file is committed or removed.
    if (held_ != 0) ReleaseWindowsFolder(held_);
    if (replacing_) {
      if (deleteOnClose_) {
        AbandonHostFile(&pending_);
        return TRUE;
      }
      const int error = CommitHostFile(&pending_);
      return error == 0 ? TRUE : FailWithErrno(error);
    }
    const int error = ::close(fd) == 0 ? 0 : errno;
    // The entry is unlinked after its descriptor is closed; an unlink failure is not reported,
    // only the close error is.
    if (deleteOnClose_) ::unlinkat(folder_ ? folder_.Get() : AT_FDCWD, name_.c_str(), 0);
    return error == 0 ? TRUE : FailWithErrno(error);
  }

 private:
  // -1 once closed.
  int fd_;
  UniqueFd folder_;
  std::string name_;
  PendingFile pending_;
  bool replacing_ = false;
  bool deleteOnClose_ = false;
  // 0 means no folder is held.
  std::uint64_t held_ = 0;
  // Null means the file is closed with the process's own rights.
  std::shared_ptr<const HostUser> owner_;
};

// ENOENT on the way to a file means a folder is missing when the resolution found the parent missing.
// With root's rights a link met where the walk found none was put there since: it is refused as any
// link of another user is.
DWORD ErrorOf(int error, const ResolvedPath& resolved) {
  // ENOENT becomes ERROR_PATH_NOT_FOUND only when the parent is missing; otherwise the last
  // element is missing and the errno mapping decides.
  if (error == ENOENT && !resolved.parentExists) return ERROR_PATH_NOT_FOUND;
  if (error == ELOOP && resolved.guarded) return ERROR_ACCESS_DENIED;
  return Win32ErrorFromErrno(error);
}

// Resolves a path for a file function; a folder on the way that is missing fails it before it acts.
bool Resolve(LPCWSTR path, ResolvedPath* resolved, LastElement last = LastElement::Entry) {
  if (path == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  // The false argument and the LastElement value are passed through to ResolveWindowsPath
  // unchanged.
  const DWORD error = ResolveWindowsPath(path, resolved, false, last);
  if (error != ERROR_SUCCESS) return FailWith(error);
  if (!resolved->parentExists) return FailWith(ERROR_PATH_NOT_FOUND);
  return true;
}

// What the entry itself is, a link not followed; with followed, what a process without root's rights
// reaches through a link there (the guarded resolution has followed it already, or stopped at it).
bool StatEntry(const ResolvedPath& resolved, struct stat* info, bool followed) {
  // A guarded resolution always stats without following, since any link it met was already
  // handled.
  const int flags = resolved.guarded || !followed ? AT_SYMLINK_NOFOLLOW : 0;
  return ::fstatat(resolved.Dir(), resolved.Name(), info, flags) == 0;
}

// Where the entry is, for a File that may remove it when closed.
UniqueFd FolderOf(const ResolvedPath& resolved) {
  // An unguarded path gets an empty UniqueFd, so the removal on close resolves the name relative
  // to the current directory.
  return resolved.guarded ? resolved.folder.Duplicate() : UniqueFd();
}

std::uint64_t FileTimeOf(const timespec& t) {
  constexpr std::uint64_t kEpochDifference = 116444736000000000ull;  // 1601 to 1970 in 100 ns
  // Times before 1970 clamp to 0. A worked value: tv_sec 1 and tv_nsec 500 give kEpochDifference +
  // 10000000 + 5.
  if (t.tv_sec < 0) return 0;
  return kEpochDifference + static_cast<std::uint64_t>(t.tv_sec) * 10000000ull +
         static_cast<std::uint64_t>(t.tv_nsec) / 100;
}

FILETIME ToFileTime(const timespec& t) {
  const std::uint64_t v = FileTimeOf(t);
  // The low 32 bits go in the first DWORD and the high 32 bits in the second.
  return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

DWORD AttributesOf(const struct stat& info) {
  // A link reports only FILE_ATTRIBUTE_REPARSE_POINT, with no directory or read-only bits.
  if (S_ISLNK(info.st_mode)) return FILE_ATTRIBUTE_REPARSE_POINT;
  DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // Read-only only when no write bit is set for owner, group or others: mode 0444 gives
  // ARCHIVE|READONLY (0x21), and 0644 gives only ARCHIVE.
  if ((info.st_mode & 0222) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

std::shared_ptr<File> FileOf(HANDLE handle) {
  return HandleAs<File>(handle);
}

}  // namespace

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  if (hTemplateFile != nullptr) throw NotBuiltError("CreateFileW: a template file is not built");
  // A replaced file takes the place of whatever has its name; every other disposition opens what the
  // name leads to.
  const LastElement last =
      dwCreationDisposition == CREATE_ALWAYS ? LastElement::Entry : LastElement::Followed;
  ResolvedPath resolved;
  if (!Resolve(lpFileName, &resolved, last)) return INVALID_HANDLE_VALUE;
  // On a guarded path the final open refuses to follow a link as well.
  const int noFollow = resolved.guarded ? O_NOFOLLOW : 0;
  struct stat info {};
  // exists is decided by what the name leads to, and it later chooses the ERROR_ALREADY_EXISTS
  // reports.
  const bool exists = StatEntry(resolved, &info, true);
  if (exists && S_ISDIR(info.st_mode)) {
    // A folder opens only with backup semantics and OPEN_EXISTING or OPEN_ALWAYS; any disposition
    // that would create, replace or truncate it is refused.
    if ((dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) == 0 || dwCreationDisposition == CREATE_ALWAYS ||
        dwCreationDisposition == CREATE_NEW || dwCreationDisposition == TRUNCATE_EXISTING) {
      FailWith(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    const int fd = ::openat(resolved.Dir(), resolved.Name(),
                            (dwDesiredAccess == 0 ? O_PATH : O_RDONLY) | O_DIRECTORY | O_CLOEXEC | noFollow);
    if (fd < 0) {
      SetLastError(ErrorOf(errno, resolved));
      return INVALID_HANDLE_VALUE;
    }
    auto folder = std::make_shared<File>(fd, FolderOf(resolved), resolved.Name());
    // Only a guarded open that does not share deletion holds the folder; RemoveDirectoryW and
    // MoveFileExW refuse such a folder with ERROR_SHARING_VIOLATION.
    if (resolved.guarded && (dwShareMode & FILE_SHARE_DELETE) == 0)
      folder->Hold(HoldWindowsFolder(lpFileName, resolved, fd));
    SetLastError(ERROR_SUCCESS);
    return AddHandle(std::move(folder));
  }
  const bool read = (dwDesiredAccess & GENERIC_READ) != 0;
  const bool write = (dwDesiredAccess & GENERIC_WRITE) != 0;
  // A nonzero access with neither GENERIC bit set opens read-only.
  const int access = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  // The access bits are not used here: the pending file is opened by BeginHostFile, and nothing
  // appears under the name until Close commits it.
  if (dwCreationDisposition == CREATE_ALWAYS) {
    PendingFile pending;
    if (const int error = BeginHostFile(resolved.Dir(), resolved.Name(), &pending)) {
      SetLastError(ErrorOf(error, resolved));
      return INVALID_HANDLE_VALUE;
    }
    auto file = std::make_shared<File>(std::move(pending));
    // Rights are taken on only at Close, when the file is put in place.
    file->ActAs(resolved.profileOwner);
    SetLastError(exists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return AddHandle(std::move(file));
  }
  // No access at all asks only about the file: it opens whatever its permissions.
  int flags = (dwDesiredAccess == 0 ? O_PATH : access) | O_CLOEXEC | noFollow;
  // The disposition's flags are added to the access flags, and any value outside the five known
  // ones fails with ERROR_INVALID_PARAMETER.
  switch (dwCreationDisposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      flags |= O_TRUNC;
      break;
    default:
      FailWith(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  const std::string& host = resolved.host;
  // A host path ending in ".exe" in any case, e.g. "Setup.EXE" ('E' | 0x20 == 'e'), is created
  // 0777 and anything else 0666; the dot is compared exactly.
  const mode_t mode = host.size() >= 4 && (host.back() | 0x20) == 'e' &&
                              (host[host.size() - 2] | 0x20) == 'x' &&
                              (host[host.size() - 3] | 0x20) == 'e' && host[host.size() - 4] == '.'
                          ? 0777
                          : 0666;
  const int fd = ::openat(resolved.Dir(), resolved.Name(), flags, mode);
  if (fd < 0) {
    const int error = errno;
    // EEXIST can only come from CREATE_NEW's O_EXCL, which Windows reports as ERROR_FILE_EXISTS.
    SetLastError(error == EEXIST ? ERROR_FILE_EXISTS : ErrorOf(error, resolved));
    return INVALID_HANDLE_VALUE;
  }
  // O_PATH with O_NOFOLLOW opens a link itself rather than failing: one put there since the walk.
  struct stat opened {};
  // Only a guarded open is checked again, as only it carries O_NOFOLLOW.
  if (resolved.guarded && ::fstat(fd, &opened) == 0 && S_ISLNK(opened.st_mode)) {
    ::close(fd);
    FailWith(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // Only a file this call created gets the root mode, as an executable when its mode is 0777.
  if (!exists && (flags & O_CREAT) != 0) SetRootFileMode(fd, mode == 0777);
  auto file = std::make_shared<File>(fd, FolderOf(resolved), resolved.Name());
  file->ActAs(resolved.profileOwner);
  // Only OPEN_ALWAYS reports an existing file as ERROR_ALREADY_EXISTS; the other dispositions
  // succeed with ERROR_SUCCESS.
  SetLastError(exists && dwCreationDisposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return AddHandle(std::move(file));
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              OVERLAPPED* lpOverlapped) {
  if (lpOverlapped != nullptr) throw NotBuiltError("ReadFile: overlapped reads are not built");
  // The count is zeroed first so that even a bad handle reports 0 bytes.
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
  const auto file = FileOf(hFile);
  if (!file) return FALSE;
  auto* out = static_cast<char*>(lpBuffer);
  DWORD done = 0;
  // Reads until the request is filled or end of file, retrying EINTR; after an error the bytes
  // already read are still reported.
  while (done < nNumberOfBytesToRead) {
    const ssize_t n = ::read(file->Fd(), out + done, nNumberOfBytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = done;
      // Reading a folder handle gives EISDIR, which is reported as access denied.
      return FailWithErrno(errno == EISDIR ? EACCES : errno);
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = done;
  return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               OVERLAPPED* lpOverlapped) {
  if (lpOverlapped != nullptr) throw NotBuiltError("WriteFile: overlapped writes are not built");
  if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
  const auto file = FileOf(hFile);
  if (!file) return FALSE;
  const auto* in = static_cast<const char*>(lpBuffer);
  DWORD done = 0;
  // Loops over short writes and retries EINTR, so TRUE always means every byte was written.
  while (done < nNumberOfBytesToWrite) {
    const ssize_t n = ::write(file->Fd(), in + done, nNumberOfBytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = done;
      // A descriptor opened without write access (read-only or O_PATH) gives EBADF, which is
      // reported as access denied.
      return FailWithErrno(errno == EBADF ? EACCES : errno);
    }
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = done;
  return TRUE;
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod) {
  const auto file = FileOf(hFile);
  if (!file) return FALSE;
  // Any other move method maps to -1 and is refused before lseek runs.
  const int whence = dwMoveMethod == FILE_BEGIN     ? SEEK_SET
                     : dwMoveMethod == FILE_CURRENT ? SEEK_CUR
                     : dwMoveMethod == FILE_END     ? SEEK_END
                                                    : -1;
  if (whence < 0) return FailWith(ERROR_INVALID_PARAMETER);
  const off_t position = ::lseek(file->Fd(), static_cast<off_t>(liDistanceToMove.QuadPart), whence);
  // lseek gives EINVAL when the result would be negative, which Windows calls ERROR_NEGATIVE_SEEK.
  if (position < 0) return errno == EINVAL ? FailWith(ERROR_NEGATIVE_SEEK) : FailWithErrno(errno);
  if (lpNewFilePointer != nullptr) lpNewFilePointer->QuadPart = position;
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
  const auto file = FileOf(hFile);
  if (!file) return FALSE;
  struct stat info {};
  if (::fstat(file->Fd(), &info) != 0) return FailWithErrno(errno);
  // The size comes from fstat on the descriptor, so it counts bytes written through any handle to
  // the same file.
  lpFileSize->QuadPart = info.st_size;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE hFile) {
  const auto file = FileOf(hFile);
  if (!file) return FALSE;
  // The file is cut or extended to the current position, so SetFilePointerEx must come first.
  const off_t position = ::lseek(file->Fd(), 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(file->Fd(), position) != 0) return FailWithErrno(errno);
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  const auto file = FileOf(hFile);
  if (!file) return FALSE;
  if (::fsync(file->Fd()) != 0) return FailWithErrno(errno);
  return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE hFile, BY_HANDLE_FILE_INFORMATION* lpFileInformation) {
  const auto file = FileOf(hFile);
  if (!file) return FALSE;
  struct stat info {};
  if (::fstat(file->Fd(), &info) != 0) return FailWithErrno(errno);
  BY_HANDLE_FILE_INFORMATION out{};
  out.dwFileAttributes = AttributesOf(info);
  // The creation time is the host's status-change time, as fstat records no creation time.
  out.ftCreationTime = ToFileTime(info.st_ctim);
  out.ftLastAccessTime = ToFileTime(info.st_atim);
  out.ftLastWriteTime = ToFileTime(info.st_mtim);
  // The device number is cut to 32 bits to serve as the volume serial number.
  out.dwVolumeSerialNumber = static_cast<DWORD>(info.st_dev);
  out.nFileSizeHigh = static_cast<DWORD>(static_cast<std::uint64_t>(info.st_size) >> 32);
  out.nFileSizeLow = static_cast<DWORD>(info.st_size);
  out.nNumberOfLinks = static_cast<DWORD>(info.st_nlink);
  // The inode number is split into a high and a low half to form the file index.
  out.nFileIndexHigh = static_cast<DWORD>(static_cast<std::uint64_t>(info.st_ino) >> 32);
  out.nFileIndexLow = static_cast<DWORD>(info.st_ino);
  *lpFileInformation = out;
  return TRUE;
}

BOOL SetFileInformationByHandle(HANDLE hFile, FILE_INFO_BY_HANDLE_CLASS FileInformationClass,
                                LPVOID lpFileInformation, DWORD dwBufferSize) {
  // Any other class throws NotBuiltError before any argument is checked.
  if (FileInformationClass != FileDispositionInfo)
    throw NotBuiltError("SetFileInformationByHandle: only FileDispositionInfo is built");
  if (lpFileInformation == nullptr || dwBufferSize < sizeof(FILE_DISPOSITION_INFO))
    return FailWith(ERROR_INVALID_PARAMETER);
  const auto file = FileOf(hFile);
  if (!file) return FALSE;
  // Only a flag is set here; the file is removed, or never put in place, when Close runs.
  file->DeleteOnClose(static_cast<FILE_DISPOSITION_INFO*>(lpFileInformation)->DeleteFile != FALSE);
  return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  ResolvedPath resolved;
  if (!Resolve(lpFileName, &resolved)) return INVALID_FILE_ATTRIBUTES;
  struct stat info {};
  // The entry is stat-ed without following, so a link reports its own attributes.
  if (!StatEntry(resolved, &info, false)) {
    SetLastError(ErrorOf(errno, resolved));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(info);
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  ResolvedPath resolved;
  if (!Resolve(lpPathName, &resolved)) return FALSE;
  // Creates one level only, in the folder the resolution found.
  if (const int error = MakeHostFolder(resolved.Dir(), resolved.Name()))
    return FailWith(ErrorOf(error, resolved));
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
  ResolvedPath resolved;
  if (!Resolve(lpPathName, &resolved)) return FALSE;
  // A folder held open without FILE_SHARE_DELETE is refused before the removal is tried.
  if (IsHeldWindowsFolder(lpPathName)) return FailWith(ERROR_SHARING_VIOLATION);
  // Removing a file gives ENOTDIR, reported as ERROR_DIRECTORY.
  if (::unlinkat(resolved.Dir(), resolved.Name(), AT_REMOVEDIR) != 0)
    return errno == ENOTDIR ? FailWith(ERROR_DIRECTORY) : FailWith(ErrorOf(errno, resolved));
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
  ResolvedPath resolved;
  if (!Resolve(lpFileName, &resolved)) return FALSE;
  struct stat info {};
  if (!StatEntry(resolved, &info, false)) return FailWith(ErrorOf(errno, resolved));
  // A folder is refused before the unlink, so DeleteFileW never removes one.
  if (S_ISDIR(info.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
  if (::unlinkat(resolved.Dir(), resolved.Name(), 0) != 0) return FailWith(ErrorOf(errno, resolved));
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
  // Any flag other than REPLACE_EXISTING or WRITE_THROUGH throws before either path is resolved.
  if ((dwFlags & ~(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) != 0)
    throw NotBuiltError("MoveFileExW: only MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH are built");
  ResolvedPath from, to;
  if (!Resolve(lpExistingFileName, &from) || !Resolve(lpNewFileName, &to)) return FALSE;
  struct stat info {};
  // The source must exist as an entry itself; a dangling link still counts and moves as it is.
  if (!StatEntry(from, &info, false)) return FailWith(ErrorOf(errno, from));
  if (IsHeldWindowsFolder(lpExistingFileName)) return FailWith(ERROR_SHARING_VIOLATION);
  const int error =
      RenameHostFile(from.Dir(), from.Name(), to.Dir(), to.Name(), (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0,
                     (dwFlags & MOVEFILE_WRITE_THROUGH) != 0);
  if (error == 0) return TRUE;
  // Windows refuses to put a file in the place of a folder, or anything in an existing file's place
  // without REPLACE_EXISTING.
  if (error == EEXIST || error == ENOTEMPTY) return FailWith(ERROR_ALREADY_EXISTS);
  // Other errors are judged against the destination's resolution.
  return FailWith(ErrorOf(error, to));
}

BOOL GetFileAdministratorOnly(HANDLE hFile, BOOL* pAdministratorOnly) {
  if (pAdministratorOnly == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  const auto file = FileOf(hFile);
  if (!file) return FALSE;
  struct stat info {};
  if (::fstat(file->Fd(), &info) != 0) return FailWithErrno(errno);
  // A group that can write counts only when that group is not gid 0.
  const bool groupWrites = (info.st_mode & S_IWGRP) != 0 && info.st_gid != 0;
  *pAdministratorOnly = info.st_uid == 0 && (info.st_mode & S_IWOTH) == 0 && !groupWrites;
  return TRUE;
}
