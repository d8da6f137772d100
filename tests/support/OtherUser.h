#pragma once

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>

// A second, ordinary user of this host who owns a machine tree and changes it at exact moments while a
// root process works there: renames folders, puts links in their place, makes files. The tests play that
// user from a callback between two steps of the code under test; each request returns only once the user
// has acted, so the race the code must survive happens every time, in the same order.
//
// The user acts in a child process that dropped root's rights right after the fork. The parent may have
// threads, so that child only makes plain system calls on fixed-size records.
class OtherUser {
 public:
  // Empty when the tests can play a second user; otherwise why not, for GTEST_SKIP().
  static std::string WhyUnavailable();
  // The first id from 4242 on that names neither an account nor a group of this host, so nothing the
  // user touches can be mistaken for a real account's file.
  static uid_t Uid();
  static gid_t Gid();

  // Starts the user's process. Throws std::runtime_error when it cannot start; when it could not drop
  // root's rights, every request throws saying so.
  OtherUser();
  ~OtherUser();
  OtherUser(const OtherUser&) = delete;
  OtherUser& operator=(const OtherUser&) = delete;

  // Hands the tree and everything below it to the user, links themselves and not what they point at (done
  // by root). Throws std::runtime_error naming the path that could not be handed over.
  void Own(const std::filesystem::path& tree) const;

  // Each request returns 0 or the errno the user's system call failed with; ENAMETOOLONG for a path too
  // long to send, and EINVAL for one with a NUL in it. They throw std::runtime_error when the user's
  // process is gone or never dropped root's rights.
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // Both names stay and swap what they name (a folder and a link, say) in one step.
  int Exchange(const std::filesystem::path& a, const std::filesystem::path& b);
  int Symlink(const std::filesystem::path& target, const std::filesystem::path& linkPath);
  int MakeFolder(const std::filesystem::path& path);  // mode 0755
  // Creates or empties the file (following a link, as a user's editor would), mode 0644. The text is short
  // (at most 1023 bytes): std::invalid_argument otherwise, as that is a fault of the test.
  int WriteFile(const std::filesystem::path& path, const std::string& text);
  // A file or a link is unlinked, an empty folder removed.
  int Remove(const std::filesystem::path& path);

 private:
  int Ask(int op, const std::filesystem::path& first, const std::filesystem::path& second = {},
          const std::string& text = {});

  pid_t pid_ = -1;
  int socket_ = -1;
  std::string broken_;  // why the user cannot act, once known
  std::mutex mutex_;    // a callback may ask from another thread than the test's
};
