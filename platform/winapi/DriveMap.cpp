/*
 * Maps paths of the emulated Windows machine to host paths and back. C: is the drive_c folder
 * under the setup root, and Z: is the host root. Parse normalises and checks a Windows path into a
 * '/'-joined host path with the offset of each element. Resolve then uses the path as it stands,
 * finds the case of each missing element (ResolveCase), or walks by descriptor (ResolveGuarded).
 * Under root's rights, a path in C:\Users\<name> is moved into that user's machine and resolved
 * while acting as that user. Held folders are a process-wide list under a mutex, with an atomic
 * flag so that lookups skip the lock while it is empty. WindowsPathOf maps a host path back to a
 * Windows path.
 */
#include "winapi/DriveMap.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "winapi/MachineFolders.h"
#include "winapi/RootMachine.h"
#include "winapi/StringApi.h"
#include "winapi/WinError.h"

namespace fs = std::filesystem;

namespace {

// Counted in UTF-16 code units; a longer element fails with ERROR_FILENAME_EXCED_RANGE.
constexpr std::size_t kMaxElement = 255;

bool IsSeparator(char16_t c, bool literal) {
  return c == u'\\' || (!literal && c == u'/');
}

bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// An unset variable and an empty one both give an empty string, and callers treat both as unset.
std::string NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// HOME first, then the password entry of the real user id, and "/" when neither gives a folder.
std::string HostHome() {
  std::string home = NonEmptyEnv("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// When the current folder cannot be had, a relative path is taken from "/".
fs::path Absolute(const fs::path& p) {
  if (p.is_absolute()) return p;
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return (ec ? fs::path("/") : cwd) / p;
}

// SetupRoot is asked for on every path; the variables it comes from rarely change, so the answer is kept
// with the values it was made from.
std::string CachedDriveC() {
  // Kept per thread and compared with the three variables on each call. Unset and empty compare
  // equal here, as they do in NonEmptyEnv.
  struct Cache {
    std::string setupRoot, dataHome, home;
    std::string driveC;
    bool valid = false;
  };
  thread_local Cache cache;
  const char* setupRoot = std::getenv("SETUP_ROOT");
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  auto same = [](const std::string& kept, const char* now) { return kept == (now ? now : ""); };
  if (!cache.valid || !same(cache.setupRoot, setupRoot) || !same(cache.dataHome, dataHome) ||
      !same(cache.home, home)) {
    cache.setupRoot = setupRoot ? setupRoot : "";
    cache.dataHome = dataHome ? dataHome : "";
    cache.home = home ? home : "";
    cache.driveC = (SetupRoot() / "drive_c").string();
    cache.valid = true;
  }
  return cache.driveC;
}

// Control characters and <>:"|?* are never part of a name. A slash is forbidden only in a literal
// path, since elsewhere it has already split the elements.
bool IsForbidden(char16_t c, bool literal) {
  if (c < 0x20) return true;
  switch (c) {
    case u'<':
    case u'>':
    case u':':
    case u'"':
    case u'|':
    case u'?':
    case u'*':
      return true;
    case u'/':
      return literal;
    default:
      return false;
  }
}

// Only a to z are changed; device names are ASCII.
char16_t AsciiUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9 name devices, also followed by an extension or blanks.
bool IsDeviceName(std::u16string_view name) {
  // Examples: "con.txt" has the base "con", so it is CON. "COM1 " loses its blank and is COM1.
  // "COM0" and "CONSOLE" are not devices.
  std::u16string_view base = name.substr(0, name.find(u'.'));
  while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
  if (base.size() != 3 && base.size() != 4) return false;
  char16_t up[4];
  for (std::size_t i = 0; i < base.size(); ++i) up[i] = AsciiUpper(base[i]);
  const std::u16string_view u(up, base.size());
  if (u.size() == 3) return u == u"CON" || u == u"PRN" || u == u"AUX" || u == u"NUL";
  return (u.substr(0, 3) == u"COM" || u.substr(0, 3) == u"LPT") && u[3] >= u'1' && u[3] <= u'9';
}

// When error is set, host and starts stop where the check failed and must not be used.
struct Parsed {
  DWORD error = ERROR_SUCCESS;
  std::string host;                 // base folder and elements, '/'-joined
  std::vector<std::size_t> starts;  // where each element begins in host
};

// A pure ASCII text is copied unit by unit, since each code unit is the same byte in UTF-8;
// anything else goes through a full conversion.
void AppendUtf8(std::string& out, std::u16string_view text) {
  bool ascii = true;
  for (char16_t c : text) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    for (char16_t c : text) out.push_back(static_cast<char>(c));
  } else {
    out += Utf16ToUtf8(text);
  }
}

Parsed Parse(std::u16string_view path, const std::string& driveC, bool wildcards);

// The elements after the drive, normalised, checked and appended to parsed.host.
void AppendElements(std::u16string_view rest, bool literal, bool wildcards, Parsed& parsed) {
  // First pass: outside literal paths, "." is dropped and ".." removes the element before it,
  // stopping at the drive's root. Example: "\a\..\..\b" leaves only b.
  std::vector<std::u16string_view> elements;
  std::size_t i = 0;
  while (i < rest.size()) {
    if (IsSeparator(rest[i], literal)) {
      // In a literal path a doubled separator inside the path would give an empty element.
      if (literal && i > 0 && i + 1 < rest.size() && IsSeparator(rest[i + 1], literal)) {
        parsed.error = ERROR_INVALID_NAME;  // an empty element is no name
        return;
      }
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < rest.size() && !IsSeparator(rest[i], literal)) ++i;
    const std::u16string_view element = rest.substr(start, i - start);
    if (!literal && element == u".") continue;
    if (!literal && element == u"..") {
      if (!elements.empty()) elements.pop_back();
      continue;
    }
    elements.push_back(element);
  }
  // A trailing separator marks the last element as a folder, so it is trimmed as the folders
  // before it are.
  const bool endsInSeparator = !rest.empty() && IsSeparator(rest.back(), literal);
  if (!literal) {
    for (std::size_t k = 0; k < elements.size(); ++k) {
      std::u16string_view& e = elements[k];
      // A file name loses all trailing periods and blanks: "name. ." becomes "name". A folder
      // loses one trailing period unless another precedes it: "dir." becomes "dir", "dir.." stays.
      if (k + 1 == elements.size() && !endsInSeparator) {
        while (!e.empty() && (e.back() == u'.' || e.back() == u' ')) e.remove_suffix(1);
      } else if (e.size() >= 2 && e.back() == u'.' && e[e.size() - 2] != u'.') {
        e.remove_suffix(1);
      }
    }
    // A last element of nothing but periods and blanks names nothing.
    if (!elements.empty() && elements.back().empty()) {
      parsed.error = ERROR_INVALID_NAME;
      return;
    }
  }
  // Second pass: each element is checked, then appended to the host path.
  for (std::size_t k = 0; k < elements.size(); ++k) {
    const std::u16string_view e = elements[k];
    // Wildcards are allowed only in the last element, and only when the caller asked for a
    // pattern.
    const bool pattern = wildcards && k + 1 == elements.size();
    for (char16_t c : e) {
      if (IsForbidden(c, literal) && !(pattern && (c == u'*' || c == u'?'))) {
        parsed.error = ERROR_INVALID_NAME;
        return;
      }
    }
    // Literal paths reject "." and ".." as names; device names are rejected only outside literal
    // paths.
    if (e.empty() || (literal && (e == u"." || e == u"..")) || (!literal && IsDeviceName(e))) {
      parsed.error = ERROR_INVALID_NAME;
      return;
    }
    if (e.size() > kMaxElement) {
      parsed.error = ERROR_FILENAME_EXCED_RANGE;
      return;
    }
    // No second '/' is added after a base that already ends in one. So Z:\a gives "/a", and starts
    // holds the offset just after each separator.
    if (parsed.host.empty() || parsed.host.back() != '/') parsed.host.push_back('/');
    parsed.starts.push_back(parsed.host.size());
    AppendUtf8(parsed.host, e);
  }
}

Parsed Parse(std::u16string_view path, const std::string& driveC, bool wildcards) {
  Parsed parsed;
  bool literal = false;
  if (path.size() >= 4 && path[0] == u'\\' && path[1] == u'\\' && path[2] == u'?' && path[3] == u'\\') {
    literal = true;
    path.remove_prefix(4);
  }
  // An empty path and one starting with two separators (a share or device namespace) are not on
  // the machine.
  if (path.empty() || (path.size() >= 2 && IsSeparator(path[0], literal) && IsSeparator(path[1], literal))) {
    // Nothing, a network share or a device namespace: not part of the machine.
    parsed.error = ERROR_PATH_NOT_FOUND;
    return parsed;
  }
  // The drive letter is compared without case; only C and Z exist. "C:foo" has its elements
  // appended to C's root, as "C:\foo" does.
  if (path.size() >= 2 && path[1] == u':') {
    const char16_t drive = IsAsciiLetter(path[0]) ? static_cast<char16_t>(path[0] | 0x20) : u'\0';
    if (drive == u'c') {
      parsed.host = driveC;
    } else if (drive == u'z') {
      parsed.host = "/";
    } else {
      parsed.error = ERROR_PATH_NOT_FOUND;
      return parsed;
    }
    AppendElements(path.substr(2), literal, wildcards, parsed);
    return parsed;
  }
  // A rooted path without a drive lies on C:.
  if (IsSeparator(path[0], literal)) {
    parsed.host = driveC;
    AppendElements(path, literal, wildcards, parsed);
    return parsed;
  }
  // A literal path must name its drive or root.
  if (literal) {
    parsed.error = ERROR_INVALID_NAME;
    return parsed;
  }
  // A relative path is relative to the current folder, as on Windows; the host's current folder is the
  // host form of the same folder.
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) {
    parsed.error = ERROR_PATH_NOT_FOUND;
    return parsed;
  }
  std::u16string full = WindowsPathOf(cwd.lexically_normal());
  full += u'\\';
  full += path;
  return Parse(full, driveC, wildcards);
}

// Names compare without case by upper-casing each code point; a surrogate pair is decoded, mapped
// and encoded again.
std::u16string Fold(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    UChar32 c;
    U16_NEXT(s.data(), i, s.size(), c);
    const UChar32 up = u_toupper(c);
    if (up <= 0xFFFF) {
      out.push_back(static_cast<char16_t>(up));
    } else {
      out.push_back(static_cast<char16_t>(U16_LEAD(up)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(up)));
    }
  }
  return out;
}

// lstat first, so a link whose target is missing still counts as existing; stat is the fallback.
bool Exists(const std::string& host, struct stat* info) {
  return ::lstat(host.c_str(), info) == 0 || ::stat(host.c_str(), info) == 0;
}

// Follows links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& host) {
  struct stat info {};
  return ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The name in the listing that equals `name` without regard to case (the smallest, should the host hold
// several); empty when there is none.
std::string BestCaseVariant(const HostListing& dir, const std::string& name) {
  // A listing that could not be opened has no variant.
  if (!dir) return std::string();
  const std::u16string wanted = Fold(Utf8ToUtf16(name));
  std::string best;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view entryName(entry->d_name);
    if (entryName == "." || entryName == "..") continue;
    // Case variants of a name can differ in UTF-8 length, but not by more than this much. Entries
    // outside the range are skipped before folding. Example: a 4-byte name skips 1-byte entries
    // and entries longer than 15 bytes.
    if (entryName.size() * 3 < name.size() || entryName.size() > name.size() * 3 + 3) continue;
    if (Fold(Utf8ToUtf16(entryName)) != wanted) continue;
    // When several entries match, the byte-wise smallest wins, so the answer does not depend on
    // listing order.
    if (best.empty() || entryName < best) best = std::string(entryName);
  }
  return best;
}

std::string FindCaseVariant(const std::string& folder, const std::string& name) {
  // An empty folder path stands for the host root.
  return BestCaseVariant(HostListing(::opendir(folder.empty() ? "/" : folder.c_str()), ::closedir), name);
}

// The same in a held folder, listed through its descriptor.
std::string FindCaseVariantAt(int folder, const std::string& name) {
  return BestCaseVariant(ListHostFolder(folder), name);
}

// The slow path: host does not exist in exact case. The longest prefix that exists as written is found
// from the end, then each further element is looked for in its folder's listing.
void ResolveCase(Parsed& parsed, bool pattern, ResolvedPath* resolved) {
  const std::size_t n = parsed.starts.size();
  // No elements: the path is the drive's base, used as it stands.
  if (n == 0) {
    resolved->host = std::move(parsed.host);
    resolved->parentExists = true;
    return;
  }
  // The base and the elements before element j.
  auto prefix = [&](std::size_t j) {
    // starts[j] - 1 is the '/' before element j; when that is position 0 the prefix is "/".
    // Example: "/a/b" with starts [1,3] gives prefix(0) "/" and prefix(1) "/a".
    const std::size_t end = parsed.starts[j] - 1;
    return parsed.host.substr(0, end == 0 ? 1 : end);
  };
  // Searching from the end finds the deepest folder that exists as written. If none does, j stays
  // 0 and folderExists false, so every name is kept as written.
  std::size_t j = n - 1;
  bool folderExists = false;
  while (true) {
    if (IsFolder(prefix(j))) {
      folderExists = true;
      break;
    }
    if (j == 0) break;
    --j;
  }
  std::string out = prefix(j);
  struct stat info {};
  for (std::size_t k = j; k < n; ++k) {
    const std::size_t begin = parsed.starts[k];
    const std::size_t end = k + 1 < n ? parsed.starts[k + 1] - 1 : parsed.host.size();
    std::string name = parsed.host.substr(begin, end - begin);
    const bool last = k + 1 == n;
    if (out.back() != '/') out += '/';
    // A listing is read only when the folder exists, the exact name is missing and the last
    // element is not a pattern.
    if (folderExists && !(last && pattern) && !Exists(out + name, &info)) {
      const std::string variant = FindCaseVariant(out, name);
      if (!variant.empty()) name = variant;
    }
    // Tells the caller whether the folder of the last element exists.
    if (last) resolved->parentExists = folderExists;
    out += name;
    // Once a folder is missing, the elements after it are kept as written.
    if (!last) folderExists = folderExists && IsFolder(out);
  }
  resolved->host = std::move(out);
}

}  // namespace

// SETUP_ROOT wins, made absolute and normal. Otherwise XDG_DATA_HOME is used when it is absolute;
// a relative value is ignored in favour of HOME/.local/share.
fs::path SetupRoot() {
  std::string root = NonEmptyEnv("SETUP_ROOT");
  if (!root.empty()) return Absolute(fs::path(root)).lexically_normal();
  // Root's machine is the machine's, never one under a home another user may own.
  if (HasRootRights()) return "/var/lib/kelvory-setup";
  std::string data = NonEmptyEnv("XDG_DATA_HOME");
  fs::path base = !data.empty() && fs::path(data).is_absolute() ? fs::path(data)
                                                                : fs::path(HostHome()) / ".local" / "share";
  return (base / "kelvory-setup").lexically_normal();
}

namespace {

// The machine folder a user keeps at its default place.
std::string UserDriveC(const HostUser& user) {
  // The default place under the user's home, whatever that user's own variables would say.
  return JoinHostPath(user.home, ".local/share/kelvory-setup/drive_c");
}

// Whether a parsed path lies on drive C: of the machine.
bool OnDriveC(const Parsed& parsed, const std::string& driveC) {
  // The match must end at an element boundary, so ".../drive_c2" is not on ".../drive_c".
  return parsed.host.compare(0, driveC.size(), driveC) == 0 &&
         (parsed.host.size() == driveC.size() || parsed.host[driveC.size()] == '/');
}

// The user whose profile a parsed path on root's machine lies in (see MapUserProfilePath); the path is then
// moved into the user's machine.
std::shared_ptr<const HostUser> MoveToUserProfile(Parsed& parsed, const std::string& driveC) {
  // Only under root's rights, and only for at least two elements with the first directly after
  // C:'s base. Example: C:\Users\ann\Desktop gives users "Users" and name "ann".
  if (!HasRootRights() || parsed.starts.size() < 2 || !OnDriveC(parsed, driveC) ||
      parsed.starts[0] != driveC.size() + 1)
    return nullptr;
  const std::string users = parsed.host.substr(parsed.starts[0], parsed.starts[1] - 1 - parsed.starts[0]);
  const std::size_t end = parsed.starts.size() > 2 ? parsed.starts[2] - 1 : parsed.host.size();
  const std::string name = parsed.host.substr(parsed.starts[1], end - parsed.starts[1]);
  // Both checks ignore case; the Public profile stays on root's machine.
  if (Fold(Utf8ToUtf16(users)) != u"USERS" || Fold(Utf8ToUtf16(name)) == u"PUBLIC") return nullptr;
  std::shared_ptr<const HostUser> user = FindHostUser(name);
  // Root's own account, and an account without an absolute home, are not moved.
  if (user == nullptr || user->uid == 0 || user->home.empty() || user->home[0] != '/') return nullptr;
  const std::string userDrive = UserDriveC(*user);
  // Every start moves by the difference in base length. Example: a 20-byte driveC and a 40-byte
  // userDrive add 20 to each.
  parsed.host = userDrive + parsed.host.substr(driveC.size());
  for (std::size_t& start : parsed.starts) start = start - driveC.size() + userDrive.size();
  return user;
}

}  // namespace

// Parses against the given setup root rather than the cached one; empty when the path is invalid
// or is not a moved profile path.
std::optional<UserProfilePath> MapUserProfilePath(std::u16string_view windowsPath,
                                                  const fs::path& setupRoot) {
  const std::string driveC = (setupRoot / "drive_c").string();
  Parsed parsed = Parse(windowsPath, driveC, false);
  if (parsed.error != ERROR_SUCCESS) return std::nullopt;
  std::shared_ptr<const HostUser> user = MoveToUserProfile(parsed, driveC);
  if (user == nullptr) return std::nullopt;
  return UserProfilePath{std::move(parsed.host), std::move(user)};
}

// Parse only: case, existence and links are not looked at.
std::optional<fs::path> MapWindowsPath(std::u16string_view windowsPath, const fs::path& setupRoot) {
  Parsed parsed = Parse(windowsPath, (setupRoot / "drive_c").string(), false);
  if (parsed.error != ERROR_SUCCESS) return std::nullopt;
  return fs::path(parsed.host);
}

namespace {

// Folders held open without sharing their deletion (HoldWindowsFolder).
struct HeldFolder {
  // Nonzero for every hold, since next starts at 1; HoldWindowsFolder returns 0 for no hold.
  std::uint64_t token = 0;
  std::u16string key;        // the folder's normalised host path, folded as names compare
  std::size_t elements = 0;  // its elements after the drive
  // The host path the caller resolved, used to rebuild paths walked from this folder.
  std::string host;
  // Where the held descriptor actually is, as the walk reached it.
  std::string folderPath;
  UniqueFd folder;
};

struct HeldFolders {
  std::mutex mutex;
  std::vector<HeldFolder> folders;
  std::uint64_t next = 1;
  // Mirrors whether folders is non-empty, so lookups can skip the mutex while nothing is held.
  std::atomic<bool> any{false};
};

HeldFolders& Held() {
  static HeldFolders held;
  return held;
}

// The held folder that a parsed path lies in (or is); *elements tells how many of the path's elements
// it covers. Empty when none.
UniqueFd HeldFolderOf(const Parsed& parsed, std::string* host, std::string* folderPath,
                      std::size_t* elements) {
  HeldFolders& held = Held();
  // Lock-free shortcut while no folder is held.
  if (!held.any.load(std::memory_order_acquire)) return UniqueFd();
  const std::u16string key = Fold(Utf8ToUtf16(parsed.host));
  std::lock_guard<std::mutex> lock(held.mutex);
  const HeldFolder* best = nullptr;
  for (const HeldFolder& folder : held.folders) {
    if (key.size() < folder.key.size() || key.compare(0, folder.key.size(), folder.key) != 0) continue;
    // The match must end at an element boundary: a held "/A/B" does not cover "/A/BC".
    if (key.size() > folder.key.size() && key[folder.key.size()] != u'/') continue;
    // With nested holds the deepest folder wins, leaving the fewest elements to walk.
    if (best == nullptr || folder.elements > best->elements) best = &folder;
  }
  if (best == nullptr) return UniqueFd();
  *host = best->host;
  *folderPath = best->folderPath;
  *elements = best->elements;
  // A duplicate, so the caller owns and closes its own descriptor while the hold keeps the
  // original.
  return best->folder.Duplicate();
}

// The walk by descriptor that a process with root's rights resolves with (HostWalk.h): from the host
// root through the drive's folder, or from a held folder the path lies in, each element after the drive
// looked up as a Windows name.
DWORD ResolveGuarded(const Parsed& parsed, LastElement last, ResolvedPath* resolved) {
  std::vector<WalkStep> steps;
  std::string host;
  std::string startPath = "/";
  std::size_t first = 0;
  UniqueFd start = HeldFolderOf(parsed, &host, &startPath, &first);
  // Without a held folder, the walk starts at "/" through the base's elements, which are taken as
  // written (false) rather than as Windows names.
  if (!start) {
    const std::size_t baseEnd = parsed.starts.empty() ? parsed.host.size() : parsed.starts.front();
    for (std::string& element : HostPathElements(parsed.host.substr(0, baseEnd)))
      steps.push_back({std::move(element), false});
  }
  // first skips the elements the held folder already covers.
  for (std::size_t k = first; k < parsed.starts.size(); ++k) {
    const std::size_t begin = parsed.starts[k];
    const std::size_t end = k + 1 < parsed.starts.size() ? parsed.starts[k + 1] - 1 : parsed.host.size();
    steps.push_back({parsed.host.substr(begin, end - begin), true});
  }
  const std::string walkedFrom = startPath;
  HostWalkResult walked;
  const int error =
      WalkHost(std::move(start), startPath, steps, last == LastElement::Followed, FindCaseVariantAt, &walked);
  if (error != 0) return Win32ErrorFromErrno(error);
  // From a held folder, the walk's path is rebased onto the held host path. Example: host
  // "/m/C/Users", walkedFrom "/real/Users" and walked "/real/Users/x" give "/m/C/Users/x".
  resolved->host = host.empty() ? std::move(walked.path) : host + walked.path.substr(walkedFrom.size());
  resolved->parentExists = walked.parentExists;
  resolved->guarded = true;
  resolved->folder = std::move(walked.folder);
  resolved->name = std::move(walked.name);
  resolved->folderPath = std::move(walked.folderPath);
  return ERROR_SUCCESS;
}

// ResolveWindowsPath, also telling how many elements follow the drive.
DWORD Resolve(std::u16string_view windowsPath, ResolvedPath* resolved, bool wildcards, LastElement last,
              std::size_t* elements) {
  const std::string driveC = CachedDriveC();
  Parsed parsed = Parse(windowsPath, driveC, wildcards);
  if (parsed.error != ERROR_SUCCESS) return parsed.error;
  *elements = parsed.starts.size();
  // The machine's folders are laid out once per thread for each drive C. The outcome is
  // remembered, and it fails only paths on drive C, so Z: paths still resolve.
  thread_local std::string laidOut;
  thread_local DWORD machineError = ERROR_SUCCESS;
  if (laidOut != driveC) {
    machineError = EnsureMachineFolders(fs::path(driveC).parent_path());
    laidOut = driveC;
  }
  if (machineError != ERROR_SUCCESS && OnDriveC(parsed, driveC)) return machineError;
  if (std::shared_ptr<const HostUser> owner = MoveToUserProfile(parsed, driveC)) {
    // The acting user lives in resolved, so its rights last as long as the caller keeps the
    // result.
    resolved->acting = std::make_unique<ActingAsUser>(owner);
    if (const int error = resolved->acting->Error()) return Win32ErrorFromErrno(error);
    resolved->profileOwner = std::move(owner);
  }
  struct stat info {};
  // A pattern is a wildcard in the last element only; the search starts at that element.
  const bool pattern = wildcards && !parsed.starts.empty() &&
                       parsed.host.find_first_of("*?", parsed.starts.back()) != std::string::npos;
  // Patterns never take the guarded walk; they go through ResolveCase, which leaves the last
  // element unresolved.
  if (!pattern && WalksGuarded()) return ResolveGuarded(parsed, last, resolved);
  // Fast path: the path exists in exact case.
  if (!pattern && Exists(parsed.host, &info)) {
    resolved->host = std::move(parsed.host);
    resolved->parentExists = true;
    return ERROR_SUCCESS;
  }
  ResolveCase(parsed, pattern, resolved);
  return ERROR_SUCCESS;
}

// The host path with every link followed; the part that does not exist is kept as it stands.
DWORD FollowLinks(const std::string& host, std::string* followed) {
  std::error_code ec;
  // weakly_canonical follows links as far as the path exists and keeps the missing tail as it
  // stands.
  const fs::path path = fs::weakly_canonical(fs::path(host), ec);
  if (ec) return Win32ErrorFromErrno(ec.value());
  *followed = path.string();
  return ERROR_SUCCESS;
}

}  // namespace

int ResolvedPath::Dir() const {
  // Unguarded, Name is a full host path, so AT_FDCWD lets the same *at calls serve both cases.
  if (!guarded) return AT_FDCWD;
  return folder ? folder.Get() : -1;
}

const char* ResolvedPath::Name() const {
  return guarded ? name.c_str() : host.c_str();
}

DWORD ResolveWindowsPath(std::u16string_view windowsPath, ResolvedPath* resolved, bool wildcards,
                         LastElement last) {
  // With a null resolved, the result goes to a local and is dropped.
  ResolvedPath ignored;
  std::size_t elements = 0;
  return Resolve(windowsPath, resolved != nullptr ? resolved : &ignored, wildcards, last, &elements);
}

DWORD LocateWindowsEntry(std::u16string_view windowsPath, HostEntry* entry) {
  ResolvedPath resolved;
  std::size_t elements = 0;
  if (const DWORD error = Resolve(windowsPath, &resolved, false, LastElement::Entry, &elements)) return error;
  // The drive's root is no entry in a folder.
  if (elements == 0) return ERROR_INVALID_NAME;
  if (resolved.guarded) {
    // A held folder itself is reached as "." in it; its entry is its name in the folder it lies in.
    const fs::path folder(resolved.folderPath);
    const bool itself = resolved.name == ".";
    entry->folder = itself ? folder.parent_path().string() : resolved.folderPath;
    entry->name = itself ? folder.filename().string() : resolved.name;
    return ERROR_SUCCESS;
  }
  // Only the folder's links are followed, so a link that is the last element is named itself.
  const fs::path host(resolved.host);
  if (const DWORD error = FollowLinks(host.parent_path().string(), &entry->folder)) return error;
  entry->name = host.filename().string();
  return ERROR_SUCCESS;
}

// Unlike LocateWindowsEntry, the last element's links are followed as well.
DWORD LocateWindowsFolder(std::u16string_view windowsPath, std::string* folder) {
  ResolvedPath resolved;
  if (const DWORD error = ResolveWindowsPath(windowsPath, &resolved, false, LastElement::Followed))
    return error;
  if (resolved.guarded) {
    *folder = JoinHostPath(resolved.folderPath, resolved.name);
    return ERROR_SUCCESS;
  }
  return FollowLinks(resolved.host, folder);
}

std::uint64_t HoldWindowsFolder(std::u16string_view windowsPath, const ResolvedPath& resolved, int opened) {
  const Parsed parsed = Parse(windowsPath, CachedDriveC(), false);
  // Only a guarded resolution has a descriptor to hold; otherwise 0.
  if (parsed.error != ERROR_SUCCESS || !resolved.guarded) return 0;
  HeldFolder held;
  held.key = Fold(Utf8ToUtf16(parsed.host));
  held.elements = parsed.starts.size();
  held.host = resolved.host;
  held.folderPath = JoinHostPath(resolved.folderPath, resolved.name);
  // Duplicated close-on-exec, so the caller may close its own descriptor.
  held.folder.Reset(::fcntl(opened, F_DUPFD_CLOEXEC, 0));
  if (!held.folder) return 0;
  HeldFolders& folders = Held();
  std::lock_guard<std::mutex> lock(folders.mutex);
  // The token is taken under the lock. The flag is set after the push with release order, so a
  // reader that sees it set also sees the entry.
  held.token = folders.next++;
  const std::uint64_t token = held.token;
  folders.folders.push_back(std::move(held));
  folders.any.store(true, std::memory_order_release);
  return token;
}

void ReleaseWindowsFolder(std::uint64_t token) {
  HeldFolders& folders = Held();
  std::lock_guard<std::mutex> lock(folders.mutex);
  // An unknown token removes nothing; the flag is then recomputed from the list.
  std::erase_if(folders.folders, [token](const HeldFolder& held) { return held.token == token; });
  folders.any.store(!folders.folders.empty(), std::memory_order_release);
}

bool IsHeldWindowsFolder(std::u16string_view windowsPath) {
  HeldFolders& folders = Held();
  if (!folders.any.load(std::memory_order_acquire)) return false;
  const Parsed parsed = Parse(windowsPath, CachedDriveC(), false);
  if (parsed.error != ERROR_SUCCESS) return false;
  const std::u16string key = Fold(Utf8ToUtf16(parsed.host));
  std::lock_guard<std::mutex> lock(folders.mutex);
  for (const HeldFolder& held : folders.folders) {
    // Only the folder itself matches, not a path inside it.
    if (held.key == key) return true;
  }
  return false;
}

std::optional<fs::path> HostPathOf(std::u16string_view windowsPath) {
  ResolvedPath resolved;
  if (ResolveWindowsPath(windowsPath, &resolved) != ERROR_SUCCESS) return std::nullopt;
  return fs::path(resolved.host);
}

bool SameFileName(std::u16string_view a, std::u16string_view b) {
  // Exact equality first, so the folding is done only for names that differ.
  return a == b || Fold(a) == Fold(b);
}

namespace {

// Is `path` equal to or inside `root`, element by element? Both must be absolute and normal.
std::optional<fs::path> RelativeInside(const fs::path& path, const fs::path& root) {
  // Example: "/a/b/c" inside "/a/b" gives "c". "/a/bc" is not inside "/a/b", since elements
  // compare whole.
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the empty element after a trailing separator
    if (p == path.end() || *p != *r) return std::nullopt;
  }
  fs::path rel;
  for (; p != path.end(); ++p) {
    if (!p->empty()) rel /= *p;
  }
  return rel;
}

std::u16string DrivePath(const char16_t* drive, const fs::path& rel) {
  // The drive prefix followed by the elements joined with backslashes; an empty rel leaves just
  // the drive, as "C:\".
  std::u16string out(drive);
  bool first = true;
  for (const fs::path& element : rel) {
    if (!first) out += u'\\';
    out += Utf8ToUtf16(element.string());
    first = false;
  }
  return out;
}

}  // namespace

std::u16string WindowsPathOf(const fs::path& hostPath) {
  // Tried lexically first; then both sides are canonicalised, in case the setup root was named
  // through a link; anything else is on Z:.
  fs::path path = Absolute(hostPath).lexically_normal();
  fs::path driveC = SetupRoot() / "drive_c";
  if (std::optional<fs::path> rel = RelativeInside(path, driveC)) return DrivePath(u"C:\\", *rel);
  // The setup root may have been named through a link.
  std::error_code ec;
  fs::path canonicalC = fs::weakly_canonical(driveC, ec);
  if (!ec) {
    fs::path canonicalPath = fs::weakly_canonical(path, ec);
    if (!ec) {
      if (std::optional<fs::path> rel = RelativeInside(canonicalPath, canonicalC))
        return DrivePath(u"C:\\", *rel);
    }
  }
  std::optional<fs::path> rel = RelativeInside(path, fs::path("/"));
  return DrivePath(u"Z:\\", rel ? *rel : fs::path());
}
