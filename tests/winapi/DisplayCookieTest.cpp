#include "winapi/DisplayCookie.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/HostFiles.h"
#include "support/HostProcess.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"
#include "winapi/HostUser.h"
#include "winapi/Process.h"

namespace fs = std::filesystem;

namespace {

// What one process saw of its display's cookie step.
struct Seen {
  std::string message;                    // the line for standard error
  std::optional<std::string> xauthority;  // XAUTHORITY afterwards
  std::string connectionBytes;            // what the display connection reads through it
  bool sealed = false;                    // the copy can no longer change
  std::optional<std::string> givenBack;   // XAUTHORITY of a program started as the asking user
  std::chrono::milliseconds took{};
  bool ended = false;  // within the time allowed
};

std::optional<std::string> Variable(const std::vector<std::string>& env, const std::string& name) {
  for (const std::string& e : env) {
    if (e.starts_with(name + "=")) return e.substr(name.size() + 1);
  }
  return std::nullopt;
}

// The child's report: fields one after the other, each "-" when missing or "+<length>:<bytes>", so that
// any bytes pass.
void Put(std::string* report, const std::optional<std::string>& field) {
  *report += field ? "+" + std::to_string(field->size()) + ":" + *field : "-";
}

std::optional<std::string> Get(const std::string& report, std::size_t* at) {
  if (*at >= report.size() || report[*at] != '+') {
    ++*at;
    return std::nullopt;
  }
  const std::size_t colon = report.find(':', *at);
  if (colon == std::string::npos) throw std::runtime_error("a cut report: " + report);
  const std::size_t size = std::stoul(report.substr(*at + 1, colon - *at - 1));
  *at = colon + 1 + size;
  return report.substr(colon + 1, size);
}

// Runs the step in a child process of its own, since it is taken once per process, with PKEXEC_UID and
// XAUTHORITY as given (nullptr: unset). The child is allowed `limit` to end.
// A program it then starts with root's rights copies what XAUTHORITY names to childCopy, when given.
Seen RunStep(const char* askingUser, const char* xauthority,
             std::chrono::milliseconds limit = std::chrono::seconds(10), const fs::path& childCopy = {}) {
  const ChildReport child = RunInChild(
      [&] {
        askingUser ? setenv("PKEXEC_UID", askingUser, 1) : unsetenv("PKEXEC_UID");
        xauthority ? setenv("XAUTHORITY", xauthority, 1) : unsetenv("XAUTHORITY");
        const std::string message = TakeDisplayCookie();
        const char* now = getenv("XAUTHORITY");
        bool sealed = false;
        if (now != nullptr) {
          const int fd = open(now, O_RDONLY | O_CLOEXEC);
          const int seals = fd >= 0 ? fcntl(fd, F_GET_SEALS) : -1;
          sealed = seals >= 0 && (seals & (F_SEAL_WRITE | F_SEAL_SEAL)) == (F_SEAL_WRITE | F_SEAL_SEAL);
          if (fd >= 0) close(fd);
        }
        if (now != nullptr && std::string_view(now).starts_with("/proc/self/fd/") && !childCopy.empty()) {
          HostProgram copy;
          copy.argv = {"/bin/cp", now, childCopy.string()};
          StartedProgram started;
          if (StartHostProgram(copy, &started) == 0) started.WaitExit(std::chrono::seconds(5));
        }
        std::vector<std::string> env = {"XAUTHORITY=" + std::string(now ? now : "")};
        GiveBackDisplayCookie(65534, &env);
        std::string report;
        Put(&report, message);
        Put(&report, now ? std::optional<std::string>(now) : std::nullopt);
        Put(&report, now ? std::optional<std::string>(ReadHostText(now)) : std::nullopt);
        Put(&report, std::string(sealed ? "1" : "0"));
        Put(&report, Variable(env, "XAUTHORITY"));
        return report;
      },
      limit);
  Seen seen;
  seen.took = child.took;
  seen.ended = child.text.has_value();
  if (!seen.ended) return seen;
  std::size_t at = 0;
  seen.message = Get(*child.text, &at).value_or("<none>");
  seen.xauthority = Get(*child.text, &at);
  seen.connectionBytes = Get(*child.text, &at).value_or("");
  seen.sealed = Get(*child.text, &at) == "1";
  seen.givenBack = Get(*child.text, &at);
  return seen;
}

struct Snapshot {
  std::string bytes;
  struct stat info {};
};

Snapshot Take(const fs::path& file) {
  Snapshot s;
  s.bytes = ReadHostText(file);
  lstat(file.c_str(), &s.info);
  return s;
}

}  // namespace

// As pkexec starts it: root's rights, PKEXEC_UID the asking user's (nobody here), XAUTHORITY as the user
// set it. Only a regular file that user may read reaches the display connection, as a private copy.
TEST(DisplayCookie, AsRootOnlyACookieTheAskingUserMayReadReachesTheConnection) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: the step is root's, for a user who asked";
  const std::shared_ptr<const HostUser> nobody = FindHostUser(65534);
  if (nobody == nullptr) GTEST_SKIP() << "this host has no account with the id 65534";
  TempFolder temp;
  const fs::path base = temp.Host();
  ASSERT_EQ(chmod(base.c_str(), 0755), 0);
  const auto make = [&](const fs::path& file, const std::string& bytes, uid_t uid, mode_t mode) {
    WriteHostText(file, bytes);
    ASSERT_EQ(chown(file.c_str(), uid, uid), 0);
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
  };
  // The bytes of an authority file are binary: a NUL, a line break and a high byte among them.
  const std::string cookie(
      "\x01\x00\x00\x04host\x00\x01"
      "0\x00\x12MIT-MAGIC-COOKIE-1\x00\x10\xff\n\r\x00 0123456789abc",
      48);
  const fs::path users = base / "users-cookie";
  make(users, cookie, 65534, 0600);
  const fs::path roots = base / "roots-cookie";
  make(roots, "root's own cookie", 0, 0600);
  const fs::path link = base / "link-to-roots";
  fs::create_symlink(roots, link);
  ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
  // A FIFO the user may open: only the open's not waiting keeps it from holding the start.
  const fs::path fifo = base / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  const fs::path folder = base / "folder";
  fs::create_directory(folder);
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  const fs::path large = base / "large";
  make(large, std::string(64 * 1024 + 1, 'x'), 65534, 0600);
  const fs::path bound = base / "bound";
  make(bound, std::string(64 * 1024, 'y'), 65534, 0600);
  // A file everyone could read in a folder of another user's home, which nobody may not enter, named
  // through that folder where a process of that user works; and the user's own, named alike.
  const auto waitingIn = [&](HostProcess& process, const fs::path& home, uid_t uid, gid_t gid) {
    for (const auto& [folder, mode] : {std::pair(home, 0700), std::pair(home / "work", 0755)}) {
      fs::create_directory(folder);
      ASSERT_EQ(chown(folder.c_str(), uid, gid), 0);
      ASSERT_EQ(chmod(folder.c_str(), static_cast<mode_t>(mode)), 0);
    }
    make(home / "work" / "xa", cookie, uid, 0644);
    StartWaitingIn(process, uid, gid, home / "work");
  };
  HostProcess theirs, own;
  waitingIn(theirs, base / "theirs", OtherUser::Uid(), OtherUser::Gid());
  waitingIn(own, base / "own", 65534, 65534);
  const fs::path throughTheirs = "/proc/" + std::to_string(theirs.Pid()) + "/cwd/xa";
  const fs::path throughOwn = "/proc/" + std::to_string(own.Pid()) + "/cwd/xa";

  const auto refused = [](const fs::path& file, const std::string& why) {
    return "The display's cookie is not read from " + file.string() + ": " + why +
           "; the display is opened without one.";
  };
  const std::string denied = "the user nobody cannot read it (Permission denied)";
  struct Case {
    const char* what;
    const char* askingUser;
    std::optional<fs::path> named;
    std::string message;
    std::string bytes;  // what the connection reads
  } cases[] = {
      {"the user's own file", "65534", users, "", cookie},
      {"a file of exactly 64 KiB", "65534", bound, "", std::string(64 * 1024, 'y')},
      {"root's file", "65534", roots, refused(roots, denied), ""},
      {"a link to root's file", "65534", link, refused(link, denied), ""},
      {"a FIFO", "65534", fifo, refused(fifo, "it is not a regular file"), ""},
      {"a folder", "65534", folder, refused(folder, "it is not a regular file"), ""},
      {"a device", "65534", fs::path("/dev/zero"), refused("/dev/zero", "it is not a regular file"), ""},
      {"a file over the bound", "65534", large, refused(large, "it is larger than 65536 bytes"), ""},
      // /proc's links lead wherever a process is, not where a name would. Another user's process is not
      // the user's to look into, as no capability of root's is left to look; and even the user's own is
      // not followed.
      {"another user's file through their process's folder", "65534", throughTheirs,
       refused(throughTheirs, denied), ""},
      {"the user's own file through the user's process's folder", "65534", throughOwn,
       refused(throughOwn, "the user nobody cannot read it (Too many levels of symbolic links)"), ""},
      {"a missing file", "65534", base / "missing",
       refused(base / "missing", "the user nobody cannot read it (No such file or directory)"), ""},
      // Unset, the display library would read the file in root's home instead.
      {"no file named", "65534", std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<Snapshot> before;
    if (c.named && fs::is_regular_file(*c.named)) before = Take(*c.named);
    const fs::path childCopy = base / "child-copy";
    fs::remove(childCopy);
    // A refusal is answered at once, a FIFO's too; a taken cookie also waits for the program root starts.
    const std::chrono::seconds limit(c.bytes.empty() ? 1 : 10);
    const Seen seen = RunStep(c.askingUser, c.named ? c.named->c_str() : nullptr, limit, childCopy);
    ASSERT_TRUE(seen.ended) << "the step did not end within " << limit.count() << " s (" << seen.took.count()
                            << " ms)";
    EXPECT_EQ(seen.message, c.message);
    EXPECT_EQ(seen.connectionBytes, c.bytes);
    // Never unset: the display library would then read $HOME/.Xauthority, root's own under pkexec.
    ASSERT_TRUE(seen.xauthority.has_value());
    EXPECT_NE(seen.xauthority, c.named ? std::optional<std::string>(c.named->string()) : std::nullopt);
    if (!c.bytes.empty()) {
      EXPECT_TRUE(seen.xauthority->starts_with("/proc/self/fd/")) << *seen.xauthority;
      EXPECT_TRUE(seen.sealed) << "the copy can still be changed";
      // A program root starts keeps the copy under the name XAUTHORITY gives it.
      EXPECT_EQ(ReadHostText(childCopy), c.bytes);
    }
    // A program started as the asking user gets the user's own XAUTHORITY back, or none.
    EXPECT_EQ(seen.givenBack, c.named ? std::optional<std::string>(c.named->string()) : std::nullopt);
    if (before) {
      const Snapshot after = Take(*c.named);
      EXPECT_EQ(after.bytes, before->bytes);
      for (const auto& [now, then] : {std::pair(after.info.st_mtim, before->info.st_mtim),
                                      std::pair(after.info.st_ctim, before->info.st_ctim)}) {
        EXPECT_EQ(now.tv_sec, then.tv_sec);
        EXPECT_EQ(now.tv_nsec, then.tv_nsec);
      }
      EXPECT_EQ(after.info.st_uid, before->info.st_uid);
      EXPECT_EQ(after.info.st_mode, before->info.st_mode);
    }
  }
}

// Root started directly, or a PKEXEC_UID that names no account: whoever set XAUTHORITY for root chose the
// file, or no one can be acted as.
TEST(DisplayCookie, WithoutAnAskingUserTheFileIsRootsChoiceAndAnUnknownUserGetsNoCookie) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root: the step is root's, for a user who asked";
  TempFolder temp;
  const fs::path roots = temp.Host() / "roots-cookie";
  WriteHostText(roots, "root's own cookie");
  ASSERT_EQ(chmod(roots.c_str(), 0600), 0);

  for (const char* askingUser : {static_cast<const char*>(nullptr), "0"}) {
    SCOPED_TRACE(askingUser ? askingUser : "unset");
    const Seen seen = RunStep(askingUser, roots.c_str());
    ASSERT_TRUE(seen.ended);
    EXPECT_EQ(seen.message, "");
    EXPECT_EQ(seen.xauthority, roots.string());
    EXPECT_EQ(seen.connectionBytes, "root's own cookie");
    EXPECT_EQ(seen.givenBack, roots.string());
  }

  uid_t unknown = 4242;
  while (FindHostUser(unknown) != nullptr) ++unknown;
  // pkexec sets only real ids: any other value names nobody who could be acted as, and root's own choice
  // of file is not assumed either.
  const struct {
    std::string askingUser;
    std::string why;
  } unusable[] = {
      {std::to_string(unknown), "the user who asked (id " + std::to_string(unknown) + ") has no account"},
      {"4294967296", "the user who asked has no valid id (PKEXEC_UID 4294967296)"},
      {"4294969296", "the user who asked has no valid id (PKEXEC_UID 4294969296)"},
      {"-65534", "the user who asked has no valid id (PKEXEC_UID -65534)"},
      {"65534x", "the user who asked has no valid id (PKEXEC_UID 65534x)"},
  };
  for (const auto& c : unusable) {
    SCOPED_TRACE(c.askingUser);
    const Seen seen = RunStep(c.askingUser.c_str(), roots.c_str());
    ASSERT_TRUE(seen.ended);
    EXPECT_EQ(seen.message, "The display's cookie is not read from " + roots.string() + ": " + c.why +
                                "; the display is opened without one.");
    EXPECT_EQ(seen.xauthority, "/dev/null");
    EXPECT_EQ(seen.connectionBytes, "");
  }
}
