/*
 * Writes host files so that the name always holds either the old content or the whole new content.
 * BeginHostFile opens an unnamed O_TMPFILE in the target's folder, or a hidden named temporary
 * when UseNamedTemporaries(true) was called or the file system lacks O_TMPFILE. The caller fills
 * the descriptor, and then CommitHostFile syncs it and links or renames it onto the name, or
 * AbandonHostFile discards it. The PendingFile holds a descriptor of the folder from begin to end,
 * so both steps act in the same folder. Each begin first sweeps up temporaries left by writers
 * that have died; RenameHostFile and HostFolderLock add a rename and an exclusive folder lock.
 */
#include "winapi/HostFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// Set by UseNamedTemporaries; true skips O_TMPFILE.
std::atomic<bool> g_named{false};
// Makes each temporary name of this process unique.
std::atomic<unsigned> g_counter{0};

// "a" gives ".", "/a" gives "/", and "/x/a" gives "/x".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsProgramName(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'e' && (ext[2] | 0x20) == 'x' && (ext[3] | 0x20) == 'e';
}

std::string TemporaryName(const std::string& name) {
  // Name "cfg" in process 42 with the counter at 0 gives ".cfg.~kv42-0", which WriterOf reads back
  // as 42.
  return "." + name + ".~kv" + std::to_string(getpid()) + "-" + std::to_string(g_counter++);
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process id in a temporary's name: .<name>.~kv<pid>-<n>, or the forms earlier writers used
// (<name>.kvtmp<pid>_<n>, .<name>.kv<pid>_<n>, <name>.reg.tmp<pid>_<n>); 0 for any other name.
long WriterOf(std::string_view name) {
  struct Form {
    std::string_view marker;
    char separator;
    bool hidden;
  };
  static constexpr Form kForms[] = {
      {".~kv", '-', true}, {".kvtmp", '_', false}, {".kv", '_', true}, {".reg.tmp", '_', false}};
  for (const Form& form : kForms) {
    // Hidden forms must start with '.'; rfind finds the last marker, and a marker at position 0
    // leaves no name before it.
    if (form.hidden && (name.empty() || name[0] != '.')) continue;
    const std::size_t at = name.rfind(form.marker);
    if (at == std::string_view::npos || at == 0) continue;
    const std::string_view rest = name.substr(at + form.marker.size());
    const std::size_t sep = rest.find(form.separator);
    if (sep == std::string_view::npos) continue;
    const std::string_view pid = rest.substr(0, sep);
    // Both parts must be all digits, and at most 9 digits of process id always fit a long.
    if (!AllDigits(pid) || !AllDigits(rest.substr(sep + 1)) || pid.size() > 9) continue;
    return std::strtol(std::string(pid).c_str(), nullptr, 10);
  }
  return 0;
}

// A descriptor of the held folder that can be listed, synced and locked (the held one may be O_PATH).
UniqueFd Readable(int folder) {
  return UniqueFd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Removes the temporaries of writers that no longer run.
void SweepTemporaries(int folder) {
  const HostListing listing = ListHostFolder(folder);
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing.get())) {
    const long pid = WriterOf(entry->d_name);
    // This process's own temporaries are never removed.
    if (pid <= 0 || pid == getpid()) continue;
    // A temporary is kept whenever the process might still run: kill succeeding, or failing with
    // anything but ESRCH (e.g. EPERM for another user's process).
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(folder, entry->d_name, 0);
  }
}

void SyncFolder(int folder) {
  if (UniqueFd readable = Readable(folder)) ::fsync(readable.Get());
}

// Gives the unnamed file a name: through /proc, which needs no privilege, or by the descriptor itself.
int LinkUnnamed(int fd, int folder, const std::string& name) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  // EEXIST is returned at once, as the name is taken; for any other failure the descriptor itself
  // is linked as a second try, and the first error is returned when both fail.
  if (::linkat(AT_FDCWD, proc.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = errno;
  if (error == EEXIST) return error;
  if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return error;
}

// The folder that holds `name` in `folder`, held, and the name in it: a whole path (AT_FDCWD) is split
// and its folder opened.
int HoldFolderOf(int folder, const std::string& name, UniqueFd* held, std::string* inHeld) {
  // A given folder is duplicated so that the PendingFile owns its own descriptor.
  if (folder != AT_FDCWD) {
    held->Reset(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    *inHeld = name;
    return *held ? 0 : errno;
  }
  *inHeld = NameOf(name);
  return OpenHostFolder(FolderOf(name), false, held);
}

// What root writes is root's to change and everyone's to read (and run), whatever the umask.
int RootMode(PendingFile* pending) {
  const int error = SetRootFileMode(pending->fd, IsProgramName(pending->name));
  // On failure the file is abandoned, so the caller gets the error with no descriptor left open.
  if (error != 0) AbandonHostFile(pending);
  return error;
}

}  // namespace

int WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      // Retries EINTR and loops over short writes; returns 0 or the errno of the first real
      // failure.
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int BeginHostFile(int folder, const std::string& name, PendingFile* pending) {
  pending->fd = -1;
  pending->named.clear();
  if (const int error = HoldFolderOf(folder, name, &pending->folder, &pending->name)) return error;
  const int held = pending->folder.Get();
  // The sweep runs before each new temporary is made.
  SweepTemporaries(held);
  const mode_t mode = IsProgramName(pending->name) ? 0777 : 0666;
  if (!g_named) {
    pending->fd = ::openat(held, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (pending->fd >= 0) return RootMode(pending);
    // Only these errors fall back to a named temporary; any other, such as EACCES, fails the call.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  // Up to 100 names are tried, retrying only on EEXIST; O_NOFOLLOW keeps a planted link from being
  // opened.
  for (int attempt = 0; attempt < 100; ++attempt) {
    pending->named = TemporaryName(pending->name);
    pending->fd =
        ::openat(held, pending->named.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (pending->fd >= 0) return RootMode(pending);
    if (errno != EEXIST) break;
  }
  const int error = errno;
  pending->named.clear();
  return error;
}

int BeginHostFile(const std::string& target, PendingFile* pending) {
  return BeginHostFile(AT_FDCWD, target, pending);
}

int CommitHostFile(PendingFile* pending) {
  const int held = pending->folder.Get();
  // The content is synced before it can get a name.
  int error = ::fsync(pending->fd) == 0 ? 0 : errno;
  bool renamed = false;
  if (error == 0 && pending->named.empty()) {
    // A new file takes its name at once; an existing one is replaced through a named step.
    error = LinkUnnamed(pending->fd, held, pending->name);
    if (error == 0) {
      renamed = true;
    } else if (error == EEXIST) {
      for (int attempt = 0; attempt < 100; ++attempt) {
        pending->named = TemporaryName(pending->name);
        error = LinkUnnamed(pending->fd, held, pending->named);
        if (error != EEXIST) break;
      }
      if (error != 0) pending->named.clear();
    }
  }
  // A close error counts only when nothing failed before it.
  if (::close(pending->fd) != 0 && error == 0) error = errno;
  pending->fd = -1;
  // A named temporary, or a linked one, takes the place of the old file in one rename.
  if (error == 0 && !renamed && ::renameat(held, pending->named.c_str(), held, pending->name.c_str()) != 0)
    error = errno;
  // On any failure the temporary name is removed, so only the old file remains.
  if (error != 0 && !pending->named.empty()) ::unlinkat(held, pending->named.c_str(), 0);
  // The folder is synced only after success, so the new name itself reaches the disk.
  if (error == 0) SyncFolder(held);
  pending->named.clear();
  pending->folder.Reset();
  return error;
}

void AbandonHostFile(PendingFile* pending) {
  // Can be called after a commit or more than once: each step checks what is left.
  if (pending->fd >= 0) ::close(pending->fd);
  pending->fd = -1;
  if (!pending->named.empty()) ::unlinkat(pending->folder.Get(), pending->named.c_str(), 0);
  pending->named.clear();
  pending->folder.Reset();
}

int WriteHostFile(int folder, const std::string& name, const std::function<int(int fd)>& fill) {
  PendingFile pending;
  if (const int error = BeginHostFile(folder, name, &pending)) return error;
  // A nonzero return from fill abandons the write and is returned as it is.
  if (const int error = fill(pending.fd)) {
    AbandonHostFile(&pending);
    return error;
  }
  return CommitHostFile(&pending);
}

int WriteHostFile(const std::string& target, const std::function<int(int fd)>& fill) {
  return WriteHostFile(AT_FDCWD, target, fill);
}

int RenameHostFile(int fromFolder, const std::string& from, int toFolder, const std::string& to, bool replace,
                   bool writeThrough) {
  // Without replace, RENAME_NOREPLACE makes an existing destination fail with EEXIST.
  const int rc = ::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), replace ? 0 : RENAME_NOREPLACE);
  if (rc != 0) return errno;
  if (writeThrough) {
    UniqueFd fromHeld, toHeld;
    std::string fromName, toName;
    // The destination folder is synced first; the source folder is synced too unless fstat shows
    // it is the same folder (same device and inode).
    if (HoldFolderOf(toFolder, to, &toHeld, &toName) == 0) SyncFolder(toHeld.Get());
    if (HoldFolderOf(fromFolder, from, &fromHeld, &fromName) == 0) {
      struct stat toInfo {};
      struct stat fromInfo {};
      const bool same = toHeld && ::fstat(toHeld.Get(), &toInfo) == 0 &&
                        ::fstat(fromHeld.Get(), &fromInfo) == 0 && toInfo.st_dev == fromInfo.st_dev &&
                        toInfo.st_ino == fromInfo.st_ino;
      if (!same) SyncFolder(fromHeld.Get());
    }
  }
  return 0;
}

HostFolderLock::HostFolderLock(int folder) {
  // The lock is taken in the constructor and held until the destructor closes the descriptor.
  Take(folder);
}

HostFolderLock::HostFolderLock(const std::string& folder) {
  UniqueFd held;
  error_ = OpenHostFolder(folder, false, &held);
  if (error_ == 0) Take(held.Get());
}

void HostFolderLock::Take(int folder) {
  // "." is reopened readable, as the folder passed in may be O_PATH and flock needs a real
  // descriptor.
  fd_ = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  // Blocks until the exclusive lock is granted, retrying EINTR; any other failure closes the
  // descriptor and records the errno in error_.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      error_ = errno;
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
}

HostFolderLock::~HostFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

void UseNamedTemporaries(bool named) {
  // Read only by BeginHostFile, so it affects files begun after the call.
  g_named = named;
}
