#include "winapi/RootMachine.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "winapi/DriveMap.h"
#include "winapi/HostUser.h"
#include "winapi/HostWalk.h"
#include "winapi/StringApi.h"
#include "winapi/WinError.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

std::string UserText(uid_t uid) {
  const auto user = FindHostUser(uid);
  return user ? "the user " + user->name : "the user with the id " + std::to_string(uid);
}

std::string GroupText(gid_t gid) {
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->gr_name != nullptr)
    return "the group " + std::string(found->gr_name);
  return "the group with the id " + std::to_string(gid);
}

// The system's text, as the end of a sentence of our own.
std::string ErrorText(int error) {
  std::string text = Utf16ToUtf8(SystemErrorText(Win32ErrorFromErrno(error)));
  while (!text.empty() &&
         (text.back() == '.' || text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

// What is wrong with one entry met on the way; `above` tells whether a folder is above the one checked,
// where a sticky folder may be writable by all.
std::string EntryProblem(const std::string& path, const struct stat& info, bool above) {
  if (info.st_uid != 0) return path + " belongs to " + UserText(info.st_uid);
  if (S_ISLNK(info.st_mode)) return std::string();
  if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
  if (above && (info.st_mode & S_ISVTX) != 0) return std::string();
  if ((info.st_mode & S_IWOTH) != 0) return "every user can change " + path;
  if ((info.st_mode & S_IWGRP) != 0) return GroupText(info.st_gid) + " can change " + path;
  return std::string();
}

// Checks every entry from the host root to the folder, by descriptor, following root's links; with
// create, makes the folders that are missing as root's (HostWalk.h's MakeHostFolder) once every folder
// above them has been found sound.
std::string Check(const fs::path& folder, bool create) {
  const std::string wanted = folder.lexically_normal().string();
  if (wanted.empty() || wanted[0] != '/') return wanted + " is not a whole host path";
  std::deque<std::string> pending;
  for (std::string& element : HostPathElements(wanted)) pending.push_back(std::move(element));
  UniqueFd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::string currentPath = "/";
  struct stat info {};
  if (!current || ::fstat(current.Get(), &info) != 0) return "/ cannot be checked: " + ErrorText(errno);
  if (std::string problem = EntryProblem("/", info, !pending.empty()); !problem.empty()) return problem;
  int links = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.front());
    pending.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      // Every folder passed on the way is sound, and so is what holds it.
      current.Reset(::openat(current.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!current) return currentPath + "/.. cannot be checked: " + ErrorText(errno);
      currentPath = HostParentPath(currentPath);
      continue;
    }
    const std::string path = JoinHostPath(currentPath, name);
    UniqueFd next(::openat(current.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!next && errno == ENOENT && create) {
      if (const int error = MakeHostFolder(current.Get(), name); error != 0 && error != EEXIST)
        return path + " cannot be made: " + ErrorText(error);
      next.Reset(::openat(current.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!next)
      return errno == ENOENT ? path + " does not exist" : path + " cannot be checked: " + ErrorText(errno);
    if (::fstat(next.Get(), &info) != 0) return path + " cannot be checked: " + ErrorText(errno);
    if (std::string problem = EntryProblem(path, info, !pending.empty()); !problem.empty()) return problem;
    if (S_ISLNK(info.st_mode)) {
      if (++links > kMaxLinks) return path + " leads through too many links";
      std::string target;
      if (const int error = ReadHostLink(next.Get(), &target))
        return path + " cannot be checked: " + ErrorText(error);
      if (!target.empty() && target[0] == '/') {
        current.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        currentPath = "/";
      }
      const std::vector<std::string> elements = HostPathElements(target);
      for (auto it = elements.rbegin(); it != elements.rend(); ++it) pending.push_front(*it);
      continue;
    }
    current = std::move(next);
    currentPath = path;
  }
  return std::string();
}

}  // namespace

std::u16string AdministratorFolderProblem(const fs::path& folder) {
  return Utf8ToUtf16(Check(folder, false));
}

std::u16string MachineFolderProblem(const fs::path& setupRoot) {
  if (!HasRootRights()) return std::u16string();
  static std::mutex mutex;
  static std::map<fs::path, std::u16string> known;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = known.find(setupRoot); it != known.end()) return it->second;
  // Each folder is made only once those above it are found sound, and checked as any other once made: one
  // that someone else made first in a sticky folder on the way is found that way.
  std::u16string problem = Utf8ToUtf16(Check(setupRoot, true));
  known.emplace(setupRoot, problem);
  return problem;
}

std::u16string MachineFolderProblem() {
  return MachineFolderProblem(SetupRoot());
}

fs::path ProgramFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

std::u16string ProgramFolderProblem() {
  if (!HasRootRights()) return std::u16string();
  return AdministratorFolderProblem(ProgramFolder());
}
