#include "support/OtherUser.h"

#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

enum Op : int { kRename, kExchange, kSymlink, kMakeFolder, kWriteFile, kRemove };

// Fixed size, so the user's process never allocates: after a fork in a process with threads, another
// thread may have held the allocator's lock.
struct Request {
  int op;
  char first[PATH_MAX];
  char second[PATH_MAX];
  size_t textSize;
  char text[1024];
};

struct Reply {
  int error;
  int step;  // for the first reply: which call dropping root's rights failed, from 1
};

const char* const kSteps[] = {"", "setgroups", "setresgid", "setresuid"};

// A path the user cannot be sent is refused as the kernel would refuse it.
int CopyPath(const fs::path& path, char (&into)[PATH_MAX]) {
  const std::string& name = path.native();
  if (name.find('\0') != std::string::npos) return EINVAL;
  if (name.size() >= PATH_MAX) return ENAMETOOLONG;
  std::memcpy(into, name.data(), name.size());
  return 0;
}

bool Receive(int socket, Reply& reply) {
  for (;;) {
    const ssize_t n = recv(socket, &reply, sizeof reply, 0);
    if (n < 0 && errno == EINTR) continue;
    return n == static_cast<ssize_t>(sizeof reply);
  }
}

int Perform(const Request& r) {
  int result = -1;
  switch (r.op) {
    case kRename:
      result = rename(r.first, r.second);
      break;
    case kExchange:
      // The C library's renameat2 is recent; the system call is not.
      result =
          static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, r.first, AT_FDCWD, r.second, RENAME_EXCHANGE));
      break;
    case kSymlink:
      result = symlink(r.first, r.second);
      break;
    case kMakeFolder:
      result = mkdir(r.first, 0755);
      break;
    case kWriteFile: {
      const int fd = open(r.first, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) return errno;
      for (size_t done = 0; done < r.textSize;) {
        const ssize_t n = write(fd, r.text + done, r.textSize - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          const int error = errno;
          close(fd);
          return error;
        }
        done += static_cast<size_t>(n);
      }
      result = close(fd);
      break;
    }
    case kRemove:
      result = unlink(r.first);
      if (result != 0 && errno == EISDIR) result = rmdir(r.first);
      break;
    default:
      return EINVAL;
  }
  return result == 0 ? 0 : errno;
}

// The user's process, from the fork to its end: system calls only, no allocation, no stdio.
[[noreturn]] void Serve(int socket, uid_t uid, gid_t gid) {
  Reply ready{0, 0};
  if (setgroups(0, nullptr) != 0)
    ready = {errno, 1};
  else if (setresgid(gid, gid, gid) != 0)
    ready = {errno, 2};
  else if (setresuid(uid, uid, uid) != 0)
    ready = {errno, 3};
  // What the user makes gets the modes asked for, whatever mask the test program has.
  umask(022);
  if (send(socket, &ready, sizeof ready, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof ready) ||
      ready.error != 0)
    _exit(1);
  Request request;
  for (;;) {
    const ssize_t n = recv(socket, &request, sizeof request, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof request)) _exit(n == 0 ? 0 : 1);
    const Reply reply{Perform(request), 0};
    if (send(socket, &reply, sizeof reply, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof reply)) _exit(1);
  }
}

id_t FreeId() {
  static const id_t id = [] {
    id_t candidate = 4242;
    while (getpwuid(candidate) != nullptr || getgrgid(candidate) != nullptr) ++candidate;
    return candidate;
  }();
  return id;
}

}  // namespace

std::string OtherUser::WhyUnavailable() {
  if (geteuid() != 0) return "the tests do not run as root, so no second user can own a machine tree";
  return {};
}

uid_t OtherUser::Uid() {
  return FreeId();
}

gid_t OtherUser::Gid() {
  return FreeId();
}

OtherUser::OtherUser() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
    throw std::runtime_error(std::string("cannot connect to the other user: ") + std::strerror(errno));
  const uid_t uid = Uid();  // looked up before the fork, as the lookup allocates
  const gid_t gid = Gid();
  pid_ = fork();
  if (pid_ < 0) {
    const int error = errno;
    close(fds[0]);
    close(fds[1]);
    throw std::runtime_error(std::string("cannot start the other user: ") + std::strerror(error));
  }
  if (pid_ == 0) {
    close(fds[0]);
    // A copy of the test's other descriptors (the write end of a program's output, say) would keep their
    // readers waiting for an end.
    if (fds[1] > 3) close_range(3, fds[1] - 1, 0);
    close_range(fds[1] + 1, ~0U, 0);
    Serve(fds[1], uid, gid);
  }
  close(fds[1]);
  socket_ = fds[0];
  Reply ready{};
  if (!Receive(socket_, ready))
    broken_ = "the other user's process ended before it was ready";
  else if (ready.error != 0)
    broken_ = std::string("the other user's process could not drop root's rights: ") + kSteps[ready.step] +
              ": " + std::strerror(ready.error);
}

OtherUser::~OtherUser() {
  close(socket_);
  // Requests wait for their reply, so the user is idle and may be killed. Closing alone would leave it, and
  // this destructor, waiting while a fork of the test still held a copy of the socket.
  kill(pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void OtherUser::Own(const fs::path& tree) const {
  const auto hand = [](const fs::path& path) {
    if (lchown(path.c_str(), Uid(), Gid()) != 0)
      throw std::runtime_error("cannot hand " + path.string() +
                               " to the other user: " + std::strerror(errno));
  };
  hand(tree);
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(tree, ec))) return;
  for (fs::recursive_directory_iterator it(tree, ec), end; !ec && it != end; it.increment(ec))
    hand(it->path());
  if (ec) throw std::runtime_error("cannot list " + tree.string() + " for the other user: " + ec.message());
}

int OtherUser::Rename(const fs::path& from, const fs::path& to) {
  return Ask(kRename, from, to);
}

int OtherUser::Exchange(const fs::path& a, const fs::path& b) {
  return Ask(kExchange, a, b);
}

int OtherUser::Symlink(const fs::path& target, const fs::path& linkPath) {
  return Ask(kSymlink, target, linkPath);
}

int OtherUser::MakeFolder(const fs::path& path) {
  return Ask(kMakeFolder, path);
}

int OtherUser::WriteFile(const fs::path& path, const std::string& text) {
  return Ask(kWriteFile, path, {}, text);
}

int OtherUser::Remove(const fs::path& path) {
  return Ask(kRemove, path);
}

int OtherUser::Ask(int op, const fs::path& first, const fs::path& second, const std::string& text) {
  std::lock_guard lock(mutex_);
  if (!broken_.empty()) throw std::runtime_error(broken_);
  Request request{};
  request.op = op;
  if (const int error = CopyPath(first, request.first); error != 0) return error;
  if (const int error = CopyPath(second, request.second); error != 0) return error;
  if (text.size() >= sizeof request.text)
    throw std::invalid_argument("the other user writes at most " + std::to_string(sizeof request.text - 1) +
                                " bytes at once, not " + std::to_string(text.size()));
  std::memcpy(request.text, text.data(), text.size());
  request.textSize = text.size();
  Reply reply{};
  if (send(socket_, &request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request) ||
      !Receive(socket_, reply))
    broken_ = "the other user's process is gone: it ended or was killed";
  if (!broken_.empty()) throw std::runtime_error(broken_);
  return reply.error;
}
