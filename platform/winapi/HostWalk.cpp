/*
 * Resolves host paths one element at a time from a held folder descriptor, so that with root's
 * rights each step is checked where it is taken rather than through a path string that may change
 * meanwhile. Walk keeps a queue of elements still to go; a followed link pushes its target's
 * elements ahead of the rest, and the walk ends in Enter, which hands the holding folder to the
 * caller, or in Missing, which returns only the path. OpenHostFolder, LoadHostFile and
 * MakeHostFolder use the walk only when WalksGuarded holds, and plain path calls otherwise.
 * Support helpers split and join paths, read links and own descriptors.
 */
#include "winapi/HostWalk.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <deque>
#include <memory>
#include <mutex>

#include "winapi/HostUser.h"

namespace {

// Counted over the whole walk, not per link: the 41st link followed fails with ELOOP.
constexpr int kMaxLinks = 40;

struct Pending {
  std::string name;
  bool foldCase = false;
  // Whether the element is one of the caller's (it names the path) or comes from a link's target.
  bool named = false;
};

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int OpenRoot(UniqueFd* root) {
  root->Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  return *root ? 0 : errno;
}

// current_ is the folder reached so far and currentPath_ its host path; path_ is the caller's path
// as resolved, names in their on-disk case.
class Walk {
 public:
  Walk(UniqueFd start, std::string startPath, CaseLookup lookup)
      : current_(std::move(start)), currentPath_(std::move(startPath)), lookup_(lookup) {}

  int Run(const std::vector<WalkStep>& steps, bool followLast, HostWalkResult* result) {
    result->folder.Reset();
    // A start with no descriptor means the host root.
    if (!current_) currentPath_ = "/";
    path_ = currentPath_;
    for (const WalkStep& step : steps) pending_.push_back({step.name, step.foldCase, true});
    TakeFoldersAtOnce();
    if (!current_) {
      if (const int error = OpenRoot(&current_)) return error;
    }
    // With no steps the entry is the start folder itself, named ".".
    if (pending_.empty()) return Enter(".", result);
    while (!pending_.empty()) {
      Pending element = std::move(pending_.front());
      pending_.pop_front();
      const bool last = pending_.empty();
      if (element.name == "." || element.name == "..") {
        if (const int error = Climb(element.name)) return error;
        if (last) return EnterCurrent(result);
        continue;
      }
      const int error = last ? Last(element, followLast, result) : OnTheWay(element);
      if (error == kMissing) return Missing(element, result);
      if (error != 0) return error;
      // Last returns 0 either after Enter, which sets the folder, or after queuing a link's
      // target, in which case the loop goes on.
      if (result->folder) return 0;
    }
    return 0;
  }

 private:
  // Negative, so it cannot be taken for an errno.
  static constexpr int kMissing = -1;

  // The folders on the way in one step where none of them is a link and each exists as written: the
  // kernel resolves them refusing any link, and the walk goes on from the last. Anything else (a link, a
  // name in another case, a kernel without openat2) is left to the walk element by element.
  void TakeFoldersAtOnce() {
    static std::atomic<bool> unsupported{false};
    if (pending_.size() < 2 || unsupported.load(std::memory_order_relaxed)) return;
    std::string folders;
    for (std::size_t i = 0; i + 1 < pending_.size(); ++i) {
      const std::string& name = pending_[i].name;
      // Any such element leaves the whole path to the walk element by element.
      if (name == "." || name == ".." || name.find('/') != std::string::npos) return;
      if (!folders.empty()) folders += '/';
      folders += name;
    }
    // From the host root the path is absolute, which saves holding the root itself.
    if (!current_) folders.insert(0, "/");
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd =
        ::syscall(SYS_openat2, current_ ? current_.Get() : AT_FDCWD, folders.c_str(), &how, sizeof how);
    if (fd < 0) {
      // Only ENOSYS is remembered for the process; other failures, such as a link or a name in
      // another case, are retried on the next walk.
      if (errno == ENOSYS) unsupported.store(true, std::memory_order_relaxed);
      return;
    }
    current_.Reset(static_cast<int>(fd));
    // Each folder taken is recorded as if walked, leaving only the last element queued.
    while (pending_.size() > 1) {
      Name(pending_.front(), pending_.front().name);
      currentPath_ = JoinHostPath(currentPath_, pending_.front().name);
      pending_.pop_front();
    }
  }

  int Climb(const std::string& name) {
    if (name == ".") return 0;
    // At "/" the kernel's ".." is "/" again and HostParentPath("/") gives "/", so climbing stops
    // at the root.
    UniqueFd up(::openat(current_.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!up) return errno;
    current_ = std::move(up);
    currentPath_ = HostParentPath(currentPath_);
    return 0;
  }

  // Opens the element `name`, or the name on disk that differs from it only in case.
  UniqueFd OpenElement(const Pending& element, std::string* name) const {
    *name = element.name;
    UniqueFd next(::openat(current_.Get(), name->c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!next && errno == ENOENT && element.foldCase && lookup_ != nullptr) {
      const std::string variant = lookup_(current_.Get(), *name);
      if (!variant.empty()) {
        *name = variant;
        next.Reset(::openat(current_.Get(), name->c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      }
      // A failed lookup or reopen may leave another errno; ENOENT makes callers treat the name as
      // missing.
      if (!next) errno = ENOENT;
    }
    return next;
  }

  void Name(const Pending& element, const std::string& name) {
    // Elements from a link's target are left out, so path_ keeps the link's name, not where it
    // leads.
    if (element.named) path_ = JoinHostPath(path_, name);
  }

  int OnTheWay(const Pending& element) {
    std::string name;
    UniqueFd next = OpenElement(element, &name);
    if (!next) return errno == ENOENT ? kMissing : errno;
    struct stat info {};
    if (::fstat(next.Get(), &info) != 0) return errno;
    if (S_ISDIR(info.st_mode)) {
      Name(element, name);
      current_ = std::move(next);
      currentPath_ = JoinHostPath(currentPath_, name);
      return 0;
    }
    if (S_ISLNK(info.st_mode)) {
      Name(element, name);
      // The link's own descriptor goes to Follow, which checks its owner; the walk stays in the
      // current folder and queues the target.
      return Follow(next.Get(), info);
    }
    // Callers treat this like an absent name: the rest of the path is returned unresolved.
    return kMissing;  // a file where a folder should be
  }

  // The entry itself is only looked at; a link there is opened to be followed, and checked again on the
  // descriptor, since it may have been replaced since the look.
  int Last(const Pending& element, bool followLast, HostWalkResult* result) {
    std::string name = element.name;
    struct stat info {};
    bool exists = ::fstatat(current_.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno == ENOENT && element.foldCase && lookup_ != nullptr) {
      if (std::string variant = lookup_(current_.Get(), name); !variant.empty()) {
        name = std::move(variant);
        exists = ::fstatat(current_.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
      }
    }
    // Any failure other than absence is returned; an absent entry still yields the folder that
    // would hold it.
    if (!exists && errno != ENOENT) return errno;
    Name(element, name);
    if (!exists || !S_ISLNK(info.st_mode) || !followLast) return Enter(name, result);
    UniqueFd link(::openat(current_.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!link || ::fstat(link.Get(), &info) != 0) return errno;
    // The entry was replaced by a non-link between the look and the open, so it is refused.
    if (!S_ISLNK(info.st_mode)) return EACCES;
    return Follow(link.Get(), info);
  }

  int Follow(int link, const struct stat& info) {
    // Only links owned by root are followed; one of any other owner fails with EACCES.
    if (info.st_uid != 0) return EACCES;
    if (++links_ > kMaxLinks) return ELOOP;
    std::string target;
    if (const int error = ReadHostLink(link, &target)) return error;
    if (target.empty()) return ENOENT;
    if (target[0] == '/') {
      if (const int error = OpenRoot(&current_)) return error;
      currentPath_ = "/";
    }
    const std::vector<std::string> elements = HostPathElements(target);
    // Pushed in reverse at the front, so target "a/b" with [c] still queued gives [a, b, c].
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) pending_.push_front({*it, false, false});
    // A target of "/" has no elements; "." then makes the root the entry through EnterCurrent when
    // nothing else is queued.
    if (elements.empty()) pending_.push_front({".", false, false});
    return 0;
  }

  int Enter(const std::string& name, HostWalkResult* result) {
    // The folder moves to the caller, so Run must end right after this.
    result->folder = std::move(current_);
    result->name = name;
    result->path = path_;
    result->folderPath = currentPath_;
    result->parentExists = true;
    return 0;
  }

  // A link's target that ends in "." or "..": the entry is the folder reached, held through its parent.
  int EnterCurrent(HostWalkResult* result) {
    if (currentPath_ == "/") return Enter(".", result);
    // For example currentPath_ "/usr/lib" gives the entry "lib", held through "/usr".
    const std::string name = BaseOf(currentPath_);
    if (const int error = Climb("..")) return error;
    return Enter(name, result);
  }

  // The rest of the path is kept as given, the folder that would hold the entry included.
  int Missing(const Pending& element, HostWalkResult* result) {
    Name(element, element.name);
    // For example currentPath_ "/x", missing "a", queued b and c: folderPath "/x/a/b", name "c".
    std::string folderPath = JoinHostPath(currentPath_, element.name);
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      Name(pending_[i], pending_[i].name);
      if (i + 1 < pending_.size()) folderPath = JoinHostPath(folderPath, pending_[i].name);
    }
    result->folder.Reset();
    result->name = pending_.empty() ? element.name : pending_.back().name;
    result->path = path_;
    result->folderPath = std::move(folderPath);
    result->parentExists = false;
    return 0;
  }

  UniqueFd current_;
  std::string currentPath_;
  CaseLookup lookup_;
  std::deque<Pending> pending_;
  // Built only from the caller's elements (see Name).
  std::string path_;
  int links_ = 0;
};

int ReadAll(int fd, std::string* content) {
  content->clear();
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read cut short by a signal is retried rather than failed.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    content->append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

int ReadHostLink(int link, std::string* target) {
  std::string buffer(256, '\0');
  while (true) {
    // An empty name with the O_PATH descriptor of a link reads that link itself.
    const ssize_t n = ::readlinkat(link, "", buffer.data(), buffer.size());
    if (n < 0) return errno;
    // A result that fills the buffer may have been cut, so the buffer doubles (256, 512, ...) and
    // the read repeats.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      *target = std::move(buffer);
      return 0;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Empty elements are dropped: "/a//b/" gives a and b, and "" or "/" gives none.
std::vector<std::string> HostPathElements(const std::string& path) {
  std::vector<std::string> elements;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t end = path.find('/', i);
    const std::size_t stop = end == std::string::npos ? path.size() : end;
    if (stop > i) elements.push_back(path.substr(i, stop - i));
    i = stop + 1;
  }
  return elements;
}

std::string HostParentPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "/a/b" gives "/a"; "/a" and "a" both give "/".
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

std::string JoinHostPath(const std::string& folder, const std::string& name) {
  // "/x" with "." gives "/x"; "/" with "a" gives "/a" without a doubled slash.
  if (name == ".") return folder;
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

HostListing ListHostFolder(int folder, const std::string& name) {
  // A link in place of the folder fails to open instead of being listed.
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  HostListing listing(fd < 0 ? nullptr : ::fdopendir(fd), ::closedir);
  // When fdopendir fails the descriptor is still ours; it is closed keeping the errno callers read
  // on a null listing.
  if (fd >= 0 && !listing) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return listing;
}

void UniqueFd::Reset(int fd) {
  // Closes the held descriptor first; Reset(-1) just lets it go.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

UniqueFd UniqueFd::Duplicate() const {
  // The copy is closed on exec; it holds -1 when nothing was held or the duplication failed.
  return UniqueFd(fd_ >= 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1);
}

namespace {

// -1 until asked; then whether the process has root's rights.
std::atomic<int> g_guarded{-1};

void ForgetRights() {
  // Run in a forked child, so the child asks the kernel again on its next call.
  g_guarded.store(-1, std::memory_order_relaxed);
}

}  // namespace

// Read once: a lookup must cost little more than the stat it stands for, and asking the kernel each time
// would add a system call to every one. No program here changes its rights while it runs; one that gives
// them up does so in a child, which reads them anew.
bool HasRootRights() {
  int known = g_guarded.load(std::memory_order_relaxed);
  if (known < 0) {
    static std::once_flag registered;
    // The fork handler is registered once per process, however many threads get here first.
    std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, ForgetRights); });
    known = ::geteuid() == 0 ? 1 : 0;
    g_guarded.store(known, std::memory_order_relaxed);
  }
  return known == 1;
}

bool WalksGuarded() {
  // A thread acting as a user has its actions checked by the kernel as that user's, so its paths
  // are used as given.
  return HasRootRights() && !ActingAsUser::Active();
}

int WalkHost(UniqueFd start, std::string startPath, const std::vector<WalkStep>& steps, bool followLast,
             CaseLookup lookup, HostWalkResult* result) {
  Walk walk(std::move(start), std::move(startPath), lookup);
  return walk.Run(steps, followLast, result);
}

int WalkHostPath(const std::string& path, bool followLast, HostWalkResult* result) {
  std::vector<WalkStep> steps;
  for (std::string& element : HostPathElements(path)) steps.push_back({std::move(element), false});
  return WalkHost(UniqueFd(), "/", steps, followLast, nullptr, result);
}

int MakeHostFolder(int folder, const std::string& name) {
  // Unguarded, the mode is left to the umask.
  if (!WalksGuarded()) return ::mkdirat(folder, name.c_str(), 0777) == 0 ? 0 : errno;
  if (::mkdirat(folder, name.c_str(), 0755) != 0) return errno;
  // The umask may have taken bits away; nobody else can have changed a folder that root made in its own.
  UniqueFd made(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!made || ::fchmod(made.Get(), 0755) != 0) return errno;
  return 0;
}

int SetRootFileMode(int fd, bool program) {
  // Unguarded, the mode given at creation stays as it is.
  if (!WalksGuarded()) return 0;
  return ::fchmod(fd, program ? 0755 : 0644) == 0 ? 0 : errno;
}

int OpenHostFolder(const std::string& path, bool create, UniqueFd* folder) {
  if (!WalksGuarded()) {
    if (create) {
      std::string made;
      // Each prefix of the path is made in turn ("/a", then "/a/b"); ones that exist already are
      // accepted.
      for (const std::string& element : HostPathElements(path)) {
        made += "/" + element;
        if (const int error = MakeHostFolder(AT_FDCWD, made); error != 0 && error != EEXIST) return error;
      }
    }
    folder->Reset(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return *folder ? 0 : errno;
  }
  HostWalkResult walked;
  if (const int error = WalkHostPath(path, true, &walked)) return error;
  if (!walked.parentExists) {
    if (!create) return ENOENT;
    UniqueFd parent;
    // Missing folders above are made from the top down, then the path is walked again, since it
    // can now resolve further.
    if (const int error = OpenHostFolder(HostParentPath(path), true, &parent)) return error;
    if (const int error = WalkHostPath(path, true, &walked)) return error;
    if (!walked.parentExists) return ENOENT;
  }
  if (create) {
    if (const int error = MakeHostFolder(walked.folder.Get(), walked.name); error != 0 && error != EEXIST)
      return error;
  }
  folder->Reset(
      ::openat(walked.folder.Get(), walked.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  return *folder ? 0 : errno;
}

int LoadHostFile(int folder, const std::string& name, std::string* content) {
  const bool guarded = WalksGuarded();
  UniqueFd file(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | (guarded ? O_NOFOLLOW : 0)));
  // With guarding, a link as the file gives ELOOP; callers see it as refused access.
  if (!file) return guarded && errno == ELOOP ? EACCES : errno;
  return ReadAll(file.Get(), content);
}

int LoadHostFile(const std::string& path, std::string* content) {
  if (!WalksGuarded()) return LoadHostFile(AT_FDCWD, path, content);
  HostWalkResult walked;
  if (const int error = WalkHostPath(path, true, &walked)) return error;
  // Some folder on the way is absent, so the file cannot exist.
  if (!walked.parentExists) return ENOENT;
  return LoadHostFile(walked.folder.Get(), walked.name, content);
}

int RemoveHostTree(int folder, const std::string& name) {
  const HostListing listing = ListHostFolder(folder, name);
  if (!listing) return errno;
  const int inside = ::dirfd(listing.get());
  int failed = 0;
  std::vector<std::string> folders;
  // Subfolders are only noted here and removed after the listing ends; other entries, links
  // included, are unlinked, not followed.
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string child = entry->d_name;
    if (child == "." || child == "..") continue;
    struct stat info {};
    if (::fstatat(inside, child.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (failed == 0) failed = errno;
    } else if (S_ISDIR(info.st_mode)) {
      folders.push_back(child);
    } else if (::unlinkat(inside, child.c_str(), 0) != 0 && failed == 0) {
      failed = errno;
    }
  }
  for (const std::string& child : folders) {
    if (const int error = RemoveHostTree(inside, child); error != 0 && failed == 0) failed = error;
  }
  // Removal goes on past failures; the first errno is returned and the folder itself stays.
  if (failed != 0) return failed;
  return ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}
