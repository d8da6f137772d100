#pragma once

#include <functional>
#include <string>

#include "winapi/HostWalk.h"

// The one way host files that hold state are written (hives, record files, links, extracted resources,
// every file opened with CREATE_ALWAYS): the content goes to a temporary file in the target's folder, is
// flushed to the disk, and only then takes the target's name in one rename, after which the folder is
// synced. A crash at any moment leaves either the old file or the new one whole, never a mix.
//
// The temporary is an unnamed file (O_TMPFILE) where the file system has them, so a writer that dies
// leaves nothing behind. Elsewhere it is a hidden file named .<name>.~kv<pid>-<n>; every write in a folder
// first removes such files of writers that no longer run (and those of the earlier writers' forms).
// Files named *.exe are created with the run bit: they are host programs.
//
// Every step acts relative to the target's folder, held open from the start (see HostWalk.h): with root's
// rights, what is written, renamed, swept or synced is in the folder the walk checked, wherever it has been
// moved since. Functions return 0 or the errno of the failing step.

struct PendingFile {
  int fd = -1;
  UniqueFd folder;    // the target's folder
  std::string name;   // the target's name in it
  std::string named;  // the named temporary's name in the folder; empty for an unnamed one
};

// Starts a replacement of the file `name` in the held folder; `folder` may be AT_FDCWD with a whole path
// as the name (the folder is then opened as HostWalk.h says), as may the target of the second form.
int BeginHostFile(int folder, const std::string& name, PendingFile* pending);
int BeginHostFile(const std::string& target, PendingFile* pending);
// Flushes the content and gives it the target's name. The descriptor is closed whatever the outcome;
// on failure nothing of the temporary is left.
int CommitHostFile(PendingFile* pending);
// Drops the temporary; the target is left as it was.
void AbandonHostFile(PendingFile* pending);

// Begin, fill (0 or an errno), commit.
int WriteHostFile(int folder, const std::string& name, const std::function<int(int fd)>& fill);
int WriteHostFile(const std::string& target, const std::function<int(int fd)>& fill);

// Writes all of data; 0 or errno.
int WriteAll(int fd, const void* data, std::size_t size);

// The rename of `from` in fromFolder to `to` in toFolder (either AT_FDCWD with a whole path), with the
// folder (or both folders) synced afterwards when writeThrough is set.
int RenameHostFile(int fromFolder, const std::string& from, int toFolder, const std::string& to, bool replace,
                   bool writeThrough);

// An exclusive lock across processes on a folder, for a read-modify-write of a file in it. It is taken
// on the folder itself, so nothing is left beside the file.
class HostFolderLock {
 public:
  explicit HostFolderLock(int folder);
  explicit HostFolderLock(const std::string& folder);
  ~HostFolderLock();
  HostFolderLock(const HostFolderLock&) = delete;
  HostFolderLock& operator=(const HostFolderLock&) = delete;
  // 0 when held, else the errno.
  int Error() const { return error_; }

 private:
  void Take(int folder);

  int fd_ = -1;
  int error_ = 0;
};

// Tests of the fallback: named temporaries even where the file system has unnamed ones.
void UseNamedTemporaries(bool named);
