#include "winapi/DriveMap.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "winapi/MachineFolders.h"

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

std::string NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HostHome() {
  std::string home = NonEmptyEnv("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

fs::path Absolute(const fs::path& p) {
  if (p.is_absolute()) return p;
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return (ec ? fs::path("/") : cwd) / p;
}

// Appends the elements of a Windows path after its root. ".." never climbs above the root, as on Windows.
void AppendElements(std::u16string_view rest, std::vector<std::u16string>& elements) {
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    size_t start = i;
    while (i < rest.size() && !IsSeparator(rest[i])) ++i;
    std::u16string_view element = rest.substr(start, i - start);
    if (element.empty() || element == u".") continue;
    if (element == u"..") {
      if (!elements.empty()) elements.pop_back();
      continue;
    }
    elements.emplace_back(element);
  }
}

fs::path Join(fs::path base, const std::vector<std::u16string>& elements) {
  for (const std::u16string& element : elements) base /= Utf16ToUtf8(element);
  return base;
}

// Is `path` equal to or inside `root`, element by element? Both must be absolute and normal.
std::optional<fs::path> RelativeInside(const fs::path& path, const fs::path& root) {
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

UnicodeString DrivePath(const char16_t* drive, const fs::path& rel) {
  std::u16string out(drive);
  bool first = true;
  for (const fs::path& element : rel) {
    if (!first) out += u'\\';
    out += Utf8ToUtf16(element.string());
    first = false;
  }
  return UnicodeString(std::move(out));
}

}  // namespace

fs::path SetupRoot() {
  std::string root = NonEmptyEnv("SETUP_ROOT");
  if (!root.empty()) return Absolute(fs::path(root)).lexically_normal();
  std::string data = NonEmptyEnv("XDG_DATA_HOME");
  fs::path base = !data.empty() && fs::path(data).is_absolute() ? fs::path(data)
                                                                : fs::path(HostHome()) / ".local" / "share";
  return (base / "kelvory-setup").lexically_normal();
}

std::optional<fs::path> MapWindowsPath(const UnicodeString& windowsPath, const fs::path& setupRoot) {
  std::u16string_view path = windowsPath.View();
  // The long-path prefix \\?\ names the same path.
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] == u'?' &&
      IsSeparator(path[3]))
    path.remove_prefix(4);
  if (path.empty()) return std::nullopt;
  // Network shares (\\server\share) are not part of the machine.
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return std::nullopt;

  std::vector<std::u16string> elements;
  if (path.size() >= 2 && path[1] == u':') {
    if (!IsAsciiLetter(path[0])) return std::nullopt;
    char16_t drive = path[0] | 0x20;
    AppendElements(path.substr(2), elements);
    if (drive == u'c') return Join(setupRoot / "drive_c", elements);
    if (drive == u'z') return Join(fs::path("/"), elements);
    return std::nullopt;
  }
  if (IsSeparator(path[0])) {
    AppendElements(path, elements);
    return Join(setupRoot / "drive_c", elements);
  }
  // A relative path is relative to the current folder, as on Windows; the host's current folder is the
  // host form of the same folder.
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) return std::nullopt;
  fs::path base = cwd.lexically_normal();
  UnicodeString windowsCwd = WindowsPathOf(base);
  return MapWindowsPath(windowsCwd + u"\\" + windowsPath, setupRoot);
}

std::optional<fs::path> HostPathOf(const UnicodeString& windowsPath) {
  fs::path root = SetupRoot();
  std::optional<fs::path> host = MapWindowsPath(windowsPath, root);
  if (host) EnsureMachineFolders(root);
  return host;
}

UnicodeString WindowsPathOf(const fs::path& hostPath) {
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
