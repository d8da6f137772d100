#include "winapi/HostUser.h"

#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>

namespace {

thread_local int t_depth = 0;

std::shared_ptr<const HostUser> FromEntry(const passwd& pw) {
  auto user = std::make_shared<HostUser>();
  user->uid = pw.pw_uid;
  user->gid = pw.pw_gid;
  user->name = pw.pw_name != nullptr ? pw.pw_name : "";
  user->home = pw.pw_dir != nullptr ? pw.pw_dir : "";
  int count = 32;
  user->groups.resize(static_cast<std::size_t>(count));
  if (::getgrouplist(user->name.c_str(), user->gid, user->groups.data(), &count) < 0) {
    user->groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(user->name.c_str(), user->gid, user->groups.data(), &count) < 0) count = 0;
  }
  user->groups.resize(static_cast<std::size_t>(count));
  if (user->groups.empty()) user->groups.push_back(user->gid);
  return user;
}

// Accounts rarely change while a program runs, and a path's every lookup would otherwise read the user
// database; the answers, none included, are kept for the process.
struct Accounts {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const HostUser>> byName;
  std::map<uid_t, std::shared_ptr<const HostUser>> byUid;
};

Accounts& Known() {
  static Accounts accounts;
  return accounts;
}

template <typename Key, typename Lookup>
std::shared_ptr<const HostUser> Find(std::map<Key, std::shared_ptr<const HostUser>>& cache, const Key& key,
                                     Lookup lookup) {
  Accounts& accounts = Known();
  std::lock_guard<std::mutex> lock(accounts.mutex);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  std::shared_ptr<const HostUser> user;
  if (lookup(&pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) user = FromEntry(pw);
  cache.emplace(key, user);
  return user;
}

long Fsuid(long uid) {
  return ::syscall(SYS_setfsuid, uid);
}

long Fsgid(long gid) {
  return ::syscall(SYS_setfsgid, gid);
}

// The thread's own groups: glibc's setgroups changes every thread of the process.
int SetThreadGroups(const std::vector<gid_t>& groups) {
  return ::syscall(SYS_setgroups, groups.size(), groups.data()) == 0 ? 0 : errno;
}

// The calling thread's capabilities (capget and capset with pid 0 act on the thread alone; libcap would only
// wrap these two calls).
int GetCapabilities(ThreadCapabilities* caps) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (::syscall(SYS_capget, &header, data) != 0) return errno;
  for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) {
    caps->effective[i] = data[i].effective;
    caps->permitted[i] = data[i].permitted;
    caps->inheritable[i] = data[i].inheritable;
  }
  return 0;
}

int SetCapabilities(const ThreadCapabilities& caps) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
    data[i] = {caps.effective[i], caps.permitted[i], caps.inheritable[i]};
  return ::syscall(SYS_capset, &header, data) == 0 ? 0 : errno;
}

// The sets with every permitted capability in effect (what changing ids and groups needs, also inside a
// scope that emptied them), or with none.
ThreadCapabilities WithEffective(ThreadCapabilities caps, bool all) {
  for (std::size_t i = 0; i < std::size(caps.effective); ++i) caps.effective[i] = all ? caps.permitted[i] : 0;
  return caps;
}

}  // namespace

std::shared_ptr<const HostUser> FindHostUser(const std::string& name) {
  if (name.empty()) return nullptr;
  return Find(Known().byName, name, [&](passwd* pw, char* buffer, std::size_t size, passwd** found) {
    return ::getpwnam_r(name.c_str(), pw, buffer, size, found);
  });
}

std::shared_ptr<const HostUser> FindHostUser(uid_t uid) {
  return Find(Known().byUid, uid, [&](passwd* pw, char* buffer, std::size_t size, passwd** found) {
    return ::getpwuid_r(uid, pw, buffer, size, found);
  });
}

std::optional<uid_t> ParseUid(std::string_view text) {
  // from_chars takes no sign and no space, but a number too long for the type must be refused, not cut.
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (value >= std::numeric_limits<uid_t>::max()) return std::nullopt;
  return static_cast<uid_t>(value);
}

std::optional<uid_t> ElevatingUser() {
  if (::geteuid() != 0) return std::nullopt;
  const char* value = std::getenv("PKEXEC_UID");
  if (value == nullptr) return std::nullopt;
  const std::optional<uid_t> uid = ParseUid(value);
  if (uid == 0u) return std::nullopt;
  return uid;
}

bool ElevatedForAnotherUser() {
  if (::geteuid() != 0) return false;
  const char* value = std::getenv("PKEXEC_UID");
  return value != nullptr && *value != '\0' && ParseUid(value) != 0u;
}

ActingAsUser::ActingAsUser(std::shared_ptr<const HostUser> user) : user_(std::move(user)) {
  if (::geteuid() != 0 || user_ == nullptr) return;
  // setfsuid answers with the ids it found, also when given one it refuses (-1).
  savedUid_ = static_cast<uid_t>(Fsuid(-1));
  savedGid_ = static_cast<gid_t>(Fsgid(-1));
  const int count = ::getgroups(0, nullptr);
  savedGroups_.resize(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count > 0 && ::getgroups(count, savedGroups_.data()) < 0) {
    error_ = errno;
    return;
  }
  if ((error_ = GetCapabilities(&savedCapabilities_)) != 0) return;
  // A scope within another starts with no capability in effect, and changing ids needs them.
  if ((error_ = SetCapabilities(WithEffective(savedCapabilities_, true))) != 0) return;
  if ((error_ = SetThreadGroups(user_->groups)) != 0) {
    SetCapabilities(savedCapabilities_);
    return;
  }
  Fsgid(user_->gid);
  Fsuid(user_->uid);
  if (static_cast<uid_t>(Fsuid(-1)) != user_->uid || static_cast<gid_t>(Fsgid(-1)) != user_->gid) {
    error_ = EPERM;
  } else {
    error_ = SetCapabilities(WithEffective(savedCapabilities_, false));
  }
  if (error_ != 0) {
    Fsuid(savedUid_);
    Fsgid(savedGid_);
    SetThreadGroups(savedGroups_);
    SetCapabilities(savedCapabilities_);
    return;
  }
  switched_ = true;
  ++t_depth;
}

ActingAsUser::~ActingAsUser() {
  if (!switched_) return;
  // Giving the groups back needs CAP_SETGID in effect; the capabilities found come back last, as a scope
  // within another found none.
  SetCapabilities(WithEffective(savedCapabilities_, true));
  Fsuid(savedUid_);
  Fsgid(savedGid_);
  SetThreadGroups(savedGroups_);
  SetCapabilities(savedCapabilities_);
  --t_depth;
}

bool ActingAsUser::Active() {
  return t_depth > 0;
}
