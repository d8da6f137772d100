#pragma once

#include <dirent.h>

#include <memory>
#include <string>
#include <vector>

// Host files reached by directory descriptor. A process with root's rights may work in a machine tree
// that an ordinary user owns; that user can rename any folder there and put a symbolic link in its place
// at any moment, so a path that was checked and is then used again by name may lead somewhere else by
// the time it is used. With root's rights every action therefore walks its path element by element,
// holds the folder that holds its entry, and acts relative to that descriptor (openat, unlinkat, mkdirat,
// renameat, linkat), never following a link in that place. A symbolic link on the way is followed only
// when root owns it, the rule the kernel's protected_symlinks applies in shared folders; any other is
// EACCES ("Access is denied."). A process without root's rights reaches nothing its user could not change
// anyway: its actions take whole paths, as the host resolves them.

// A descriptor closed at the end of its scope.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1);
  // Another descriptor of the same open folder or file; empty (errno set) when none can be made.
  UniqueFd Duplicate() const;

 private:
  int fd_ = -1;
};

// Whether the process has root's rights (effective uid 0). Asked once per process; a child (fork) asks
// anew, so one that gave up root's rights walks as its new user.
bool HasRootRights();
// Whether actions walk guarded as above: the process has root's rights and this thread is not acting in
// a user's files with that user's rights (HostUser.h), where links lead only where the user could go.
bool WalksGuarded();

// One element of a path to walk. With foldCase, a name that does not exist as written is looked for
// under another letter case (a Windows name) by the walk's CaseLookup.
struct WalkStep {
  std::string name;
  bool foldCase = false;
};

// The name in the folder (a descriptor) that equals `name` without regard to case; empty when none does.
using CaseLookup = std::string (*)(int folder, const std::string& name);

// Where a walk ended.
struct HostWalkResult {
  // The folder that holds the entry, held. Empty when a folder on the way does not exist (or is a file).
  UniqueFd folder;
  // The entry's name in that folder: as on disk when it exists, as given otherwise.
  std::string name;
  // The path as walked, from its start, with the names found on disk and links not expanded.
  std::string path;
  // The held folder's path, every link on the way expanded.
  std::string folderPath;
  bool parentExists = false;
};

// Walks `steps` from the held folder `start`, whose path is `startPath` (the host root when start is
// empty). Links on the way, and the last element's when followLast is set, are followed under the rule
// above, also without root's rights. 0, or EACCES (a link that root does not own), ELOOP (more than 40
// links), ENOTDIR (a link's target that is not a folder) or the errno of a failed step. A missing folder
// on the way is no error: parentExists is then false and the rest of the path is kept as given.
int WalkHost(UniqueFd start, std::string startPath, const std::vector<WalkStep>& steps, bool followLast,
             CaseLookup lookup, HostWalkResult* result);

// The same for an absolute host path, from the host root, names as written.
int WalkHostPath(const std::string& path, bool followLast, HostWalkResult* result);

// An O_PATH descriptor of the folder at an absolute host path, making the folders that are missing
// (mode 0777 less the umask) when create is set. Walked as above with root's rights; otherwise opened by
// its path, as the host resolves it. 0 or the errno.
int OpenHostFolder(const std::string& path, bool create, UniqueFd* folder);

// Makes the folder `name` in the held folder (AT_FDCWD with a whole path). With root's rights (walking
// guarded) it is 0755 whatever the umask, as every folder root makes: every user may enter root's machine,
// and root alone changes it. Otherwise 0777 less the umask, as a user's own tools make one. 0 or the
// errno (EEXIST when the name is taken).
int MakeHostFolder(int folder, const std::string& name);
// With root's rights, gives a file root has just made 0644, or 0755 for a program, whatever the umask;
// otherwise it leaves the mode the umask gave. 0 or the errno.
int SetRootFileMode(int fd, bool program);

// A file's whole content, read through a walk of its path, or from the held folder; 0, or the errno
// (ENOENT when it is missing).
int LoadHostFile(const std::string& path, std::string* content);
int LoadHostFile(int folder, const std::string& name, std::string* content);

// An open listing of a folder, closed at the end of its scope.
using HostListing = std::unique_ptr<DIR, int (*)(DIR*)>;

// The listing of the folder `name` in the held folder ("." for the held folder itself), read through
// descriptors: a link in that place is not followed. Empty, with errno set, when it cannot be listed.
HostListing ListHostFolder(int folder, const std::string& name = ".");

// The target of the link that `link` is open on (O_PATH | O_NOFOLLOW): read from that very link, so a link
// put in its place since its owner was checked is never read. 0 or the errno.
int ReadHostLink(int link, std::string* target);

// The elements of a host path, empty ones dropped; and a host path with one more element ("." adds
// nothing).
std::vector<std::string> HostPathElements(const std::string& path);
std::string JoinHostPath(const std::string& folder, const std::string& name);
// The folder that holds a whole host path; the host root for the root itself.
std::string HostParentPath(const std::string& path);

// Removes the folder `name` in the held folder (AT_FDCWD with a whole path) and everything in it: each
// entry relative to the descriptor of its own folder, a link removed itself and never followed. 0, or the
// errno of the first step that failed (what could be removed by then is gone).
int RemoveHostTree(int folder, const std::string& name);
