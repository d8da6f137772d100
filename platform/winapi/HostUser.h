#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Host accounts, and a process with root's rights acting in one account's files with that account's
// rights alone. On Windows an administrator's process still reaches a user's profile only as the access
// list there allows; here root reaches a user's files with the user's file-system ids and groups, so
// everything it makes there is the user's, and nothing the user could not reach is reached through it.

struct HostUser {
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;
  std::string name;
  std::string home;
};

// The account of that name or id, from the user database; null when there is none. Root is an account
// like any other here; callers decide what root's own account means to them.
std::shared_ptr<const HostUser> FindHostUser(const std::string& name);
std::shared_ptr<const HostUser> FindHostUser(uid_t uid);

// The user id a text names: a decimal number of digits alone within uid_t's range, (uid_t)-1 excepted, as
// that means "no id" to the kernel.
std::optional<uid_t> ParseUid(std::string_view text);

// With root's rights, the user who asked for them through pkexec (PKEXEC_UID), when that is not root.
// Programs the elevated process opens run as that user, so a desktop program started after an elevated
// install leaves no root-owned files behind, and what that user hands the elevated process by name is read
// with that user's rights.
std::optional<uid_t> ElevatingUser();

// With root's rights, whether PKEXEC_UID is set to anything but root's id, whether it names a usable user or
// not. pkexec sets only real ids, so any other value was set by hand; what the elevated process takes from
// its environment is then guarded as for a user who asked, and nobody can be acted as.
bool ElevatedForAnotherUser();

// A thread's capability sets as the kernel hands them over (two 32-bit words each).
struct ThreadCapabilities {
  std::uint32_t effective[2] = {0, 0};
  std::uint32_t permitted[2] = {0, 0};
  std::uint32_t inheritable[2] = {0, 0};
};

// While it lives, this thread acts with the user's file-system ids and groups and no capability of root's
// in effect: the kernel checks every file action as the user's, what is made belongs to the user, and no
// capability opens what the user could not (CAP_SYS_PTRACE would follow /proc/<pid>/cwd of any process).
// Ids, groups and capabilities are the thread's own, so other threads keep their rights. Scopes nest; each
// gives back the rights it found. Without root's rights it changes nothing (a user already acts as
// itself).
class ActingAsUser {
 public:
  explicit ActingAsUser(std::shared_ptr<const HostUser> user);
  ~ActingAsUser();
  ActingAsUser(const ActingAsUser&) = delete;
  ActingAsUser& operator=(const ActingAsUser&) = delete;

  // 0, or the errno of why the rights could not be taken (every action then fails, as the user's would).
  int Error() const { return error_; }
  const HostUser& User() const { return *user_; }

  // Whether this thread now acts as a user other than the process's own.
  static bool Active();

 private:
  std::shared_ptr<const HostUser> user_;
  bool switched_ = false;
  int error_ = 0;
  uid_t savedUid_ = 0;
  gid_t savedGid_ = 0;
  std::vector<gid_t> savedGroups_;
  ThreadCapabilities savedCapabilities_;
};
