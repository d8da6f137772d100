#include "support/OtherUser.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct stat LinkStatus(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

std::string ContentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(OtherUser, OwnsTheTreeAndChangesItWithNoneOfRootsRights) {
  if (const std::string why = OtherUser::WhyUnavailable(); !why.empty()) GTEST_SKIP() << why;
  TempFolder folder;
  TempFolder rootsOwn;  // stays root's: the links below point at it
  const fs::path top = folder.Host();
  fs::create_directory(top / "given");
  fs::create_symlink(rootsOwn.Host(), top / "given" / "outside");
  // Root started by a login carries its group among its supplementary groups too, which this program may
  // have started without; the user must shed them.
  std::vector<gid_t> groups(static_cast<size_t>(getgroups(0, nullptr)));
  ASSERT_EQ(getgroups(static_cast<int>(groups.size()), groups.data()), static_cast<int>(groups.size()));
  const gid_t rootGroup = 0;
  ASSERT_EQ(setgroups(1, &rootGroup), 0);
  OtherUser user;
  ASSERT_EQ(setgroups(groups.size(), groups.data()), 0);
  user.Own(top);
  for (const fs::path& path : {top, top / "given", top / "given" / "outside"}) {
    SCOPED_TRACE(path);
    const struct stat st = LinkStatus(path);
    EXPECT_EQ(st.st_uid, OtherUser::Uid());
    EXPECT_EQ(st.st_gid, OtherUser::Gid());
  }
  EXPECT_EQ(LinkStatus(rootsOwn.Host()).st_uid, 0u) << "a link was followed out of the tree";

  ASSERT_EQ(user.WriteFile(top / "note.txt", "written by the user"), 0);
  const struct stat file = LinkStatus(top / "note.txt");
  EXPECT_EQ(file.st_uid, OtherUser::Uid());
  EXPECT_EQ(file.st_gid, OtherUser::Gid());
  EXPECT_EQ(file.st_mode & 07777, 0644u);
  EXPECT_EQ(ContentOf(top / "note.txt"), "written by the user");

  ASSERT_EQ(user.MakeFolder(top / "folder"), 0);
  EXPECT_EQ(LinkStatus(top / "folder").st_mode & 07777, 0755u);
  ASSERT_EQ(user.Symlink(rootsOwn.Host(), top / "link"), 0);
  const struct stat link = LinkStatus(top / "link");
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(link.st_uid, OtherUser::Uid());

  // The folder root may be working in turns into a link under the same name, in one step.
  ASSERT_EQ(user.Exchange(top / "folder", top / "link"), 0);
  EXPECT_EQ(fs::read_symlink(top / "folder"), rootsOwn.Host());
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(top / "link")));

  EXPECT_EQ(user.Rename(top / "note.txt", top / "link" / "note.txt"), 0);
  EXPECT_TRUE(fs::is_regular_file(top / "link" / "note.txt"));
  EXPECT_EQ(user.Remove(top / "link"), ENOTEMPTY);
  EXPECT_EQ(user.Remove(top / "link" / "note.txt"), 0);
  EXPECT_EQ(user.Remove(top / "link"), 0);
  EXPECT_EQ(user.Remove(top / "folder"), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(top / "link")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(top / "folder")));
  EXPECT_TRUE(fs::is_directory(rootsOwn.Host())) << "removing the link removed what it points at";

  // Only root and root's group may write here: the user has neither root's id nor its groups.
  const fs::path rootOnly = top / "root-only";
  fs::create_directory(rootOnly);
  fs::permissions(rootOnly, fs::perms::owner_all | fs::perms::group_all);
  EXPECT_EQ(user.WriteFile(rootOnly / "x.txt", "x"), EACCES);
  EXPECT_EQ(user.MakeFolder(rootOnly / "sub"), EACCES);
  // Yet in a folder of its own the user moves root's folder away: what the code under test must survive.
  EXPECT_EQ(user.Rename(rootOnly, top / "moved"), 0);
  EXPECT_TRUE(fs::is_directory(top / "moved"));

  EXPECT_EQ(user.Rename(top / std::string(PATH_MAX, 'a'), top / "b"), ENAMETOOLONG);
}

}  // namespace
