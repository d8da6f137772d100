#include "winapi/DisplayCookie.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "winapi/HostFile.h"
#include "winapi/HostUser.h"
#include "winapi/HostWalk.h"

namespace {

// An authority file holds an entry or a few per display; nothing real comes near this.
constexpr std::size_t kLargestCookieFile = 64 * 1024;

// Unset, the display library falls back to $HOME/.Xauthority, which under pkexec is root's own.
constexpr const char* kNoCookie = "/dev/null";

struct Taken {
  bool done = false;
  std::optional<uid_t> asker;           // the user whose XAUTHORITY was replaced
  std::optional<std::string> original;  // that user's XAUTHORITY, when it was set
  int fd = -1;
};

Taken& State() {
  static Taken taken;
  return taken;
}

// strerror's text as a std::string, so that a message is one concatenation.
std::string ErrorText(int error) {
  return std::strerror(error);
}

// The file's bytes, read with the user's rights; why they are not used, or empty.
std::string ReadAsUser(const std::shared_ptr<const HostUser>& user, const std::string& file,
                       std::string* bytes) {
  const ActingAsUser as(user);
  if (as.Error() != 0)
    return "the rights of the user " + user->name + " could not be taken (" + ErrorText(as.Error()) + ")";
  // Without blocking: a FIFO would hold the start until someone wrote to it. The file type is asked of
  // what was opened, not of the name, which could change in between.
  const auto cannotRead = [&] {
    return "the user " + user->name + " cannot read it (" + ErrorText(errno) + ")";
  };
  // Nor through a link of /proc (a process's cwd, root or descriptor), which leads wherever that process
  // is rather than where a name would.
  open_how how{};
  how.flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_MAGICLINKS;
  const UniqueFd fd(static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, file.c_str(), &how, sizeof how)));
  if (!fd) return cannotRead();
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return "it cannot be examined (" + ErrorText(errno) + ")";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  // One byte more than the bound tells a larger file, also one that grows while it is read.
  bytes->resize(kLargestCookieFile + 1);
  std::size_t got = 0;
  while (got < bytes->size()) {
    const ssize_t n = ::read(fd.Get(), bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return cannotRead();
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > kLargestCookieFile) return "it is larger than " + std::to_string(kLargestCookieFile) + " bytes";
  bytes->resize(got);
  return {};
}

// A sealed file in memory holding the bytes, close-on-exec; -1 with errno on failure.
int PrivateCopy(const std::string& bytes) {
  UniqueFd fd(::memfd_create("display cookie", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd) return -1;
  if (const int error = WriteAll(fd.Get(), bytes.data(), bytes.size()); error != 0) {
    errno = error;
    return -1;
  }
  if (::fcntl(fd.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
    return -1;
  return fd.Release();
}

}  // namespace

std::string TakeDisplayCookie() {
  Taken& taken = State();
  if (taken.done) return {};
  taken.done = true;
  if (!ElevatedForAnotherUser()) return {};
  const std::optional<uid_t> uid = ElevatingUser();
  taken.asker = uid;
  const char* named = std::getenv("XAUTHORITY");
  if (named != nullptr) taken.original = named;
  ::setenv("XAUTHORITY", kNoCookie, 1);
  if (!taken.original) return {};

  const std::string& file = *taken.original;
  const auto refused = [&](const std::string& why) {
    return "The display's cookie is not read from " + file + ": " + why +
           "; the display is opened without one.";
  };
  if (!uid)
    return refused("the user who asked has no valid id (PKEXEC_UID " +
                   std::string(std::getenv("PKEXEC_UID")) + ")");
  const std::shared_ptr<const HostUser> user = FindHostUser(*uid);
  if (user == nullptr) return refused("the user who asked (id " + std::to_string(*uid) + ") has no account");
  std::string bytes;
  if (const std::string why = ReadAsUser(user, file, &bytes); !why.empty()) return refused(why);
  const int fd = PrivateCopy(bytes);
  if (fd < 0) return refused("it cannot be copied for the display connection (" + ErrorText(errno) + ")");
  taken.fd = fd;
  ::setenv("XAUTHORITY", ("/proc/self/fd/" + std::to_string(fd)).c_str(), 1);
  return {};
}

int DisplayCookieFd() {
  return State().fd;
}

void GiveBackDisplayCookie(uid_t uid, std::vector<std::string>* environment) {
  const Taken& taken = State();
  if (taken.asker != uid) return;
  std::erase_if(*environment, [](const std::string& e) { return e.starts_with("XAUTHORITY="); });
  if (taken.original) environment->push_back("XAUTHORITY=" + *taken.original);
}
