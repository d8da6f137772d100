#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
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

// With root's rights, the user who asked for them through pkexec (PKEXEC_UID), when that is not root.
// Programs the elevated process opens run as that user, so a desktop program started after an elevated
// install leaves no root-owned files behind, and what that user hands the elevated process by name is read
// with that user's rights.
std::optional<uid_t> ElevatingUser();

// While it lives, this thread's file actions run with the user's file-system ids and groups: the kernel
// checks them as the user's and drops root's file capabilities, and what is made belongs to the user.
// Other threads keep their rights. Scopes nest; each gives back the rights it found. Without root's
// rights it changes nothing (a user already acts as itself).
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
};
