// The emulated machine's command interpreter (its cmd.exe): "/c" followed by a batch file. The batch is
// read and run by BatchScript; here its commands act on the drive map: "if exist", cd, del and rmdir, and
// ping to the local host as a pause.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "winapi/DriveMap.h"
#include "winapi/StringApi.h"
#include "winapi/programs/BatchScript.h"

namespace fs = std::filesystem;

namespace {

void Say(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

std::string Utf8(std::u16string_view s) {
  return Utf16ToUtf8(s);
}

std::optional<fs::path> Host(const std::u16string& windowsPath) {
  return HostPathOf(windowsPath);
}

wchar_t DriveOf(std::u16string_view s) {
  if (s.size() >= 2 && s[1] == u':') return static_cast<wchar_t>(s[0] | 0x20);
  return L'c';
}

// The batch's commands acted out on the drive map, with the real interpreter's messages.
class DriveHost : public BatchHost {
 public:
  void Say(const std::string& text) override { ::Say(text); }

  bool Exists(const std::u16string& path) override {
    const auto host = Host(path);
    std::error_code ec;
    return host && fs::exists(*host, ec);
  }

  // As the real interpreter: cd into another drive sets that drive's folder and keeps the current one.
  void ChangeFolder(const std::u16string& folder) override {
    const auto host = Host(folder);
    std::error_code ec;
    if (!host || !fs::is_directory(*host, ec)) {
      Say("The system cannot find the path specified.");
      return;
    }
    const std::u16string current = WindowsPathOf(fs::current_path(ec));
    if (DriveOf(folder) != DriveOf(current)) return;
    fs::current_path(*host, ec);
    if (ec) Say("The system cannot find the path specified.");
  }

  void Delete(const std::vector<std::u16string>& args) override {
    for (const std::u16string& arg : args) {
      if (IsSwitch(arg)) continue;
      if (arg.find_first_of(u"*?") != std::u16string::npos) {
        Say("This interpreter does not delete by wildcard: " + Utf8(arg));
        continue;
      }
      const auto host = Host(arg);
      std::error_code ec;
      if (!host || !fs::exists(fs::symlink_status(*host, ec))) {
        Say("Could Not Find " + Utf8(arg));
        continue;
      }
      if (fs::is_directory(fs::symlink_status(*host, ec))) {
        Say("This interpreter does not delete the files of a folder: " + Utf8(arg));
        continue;
      }
      if (!fs::remove(*host, ec) || ec) Say("Access is denied.");
    }
  }

  void RemoveFolder(const std::vector<std::u16string>& args) override {
    bool tree = false;
    for (const std::u16string& arg : args) {
      if (LowerAscii(arg) == u"/s") tree = true;
    }
    for (const std::u16string& arg : args) {
      if (IsSwitch(arg)) continue;
      const auto host = Host(arg);
      std::error_code ec;
      if (!host || !fs::is_directory(fs::symlink_status(*host, ec))) {
        Say("The system cannot find the file specified.");
        continue;
      }
      if (IsDriveRoot(*host)) {
        Say("The process cannot access the file because it is being used by another process.");
        continue;
      }
      if (tree) {
        fs::remove_all(*host, ec);
      } else {
        fs::remove(*host, ec);
      }
      if (ec) Say(ec == std::errc::directory_not_empty ? "The directory is not empty." : "Access is denied.");
    }
  }

  void Pause(long seconds) override { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }

 private:
  static bool IsSwitch(const std::u16string& arg) { return arg.size() == 2 && arg[0] == u'/'; }

  static bool IsDriveRoot(const fs::path& host) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(host, ec);
    if (ec || canonical == canonical.root_path()) return true;
    const auto driveC = HostPathOf(u"C:\\");
    return driveC && fs::equivalent(canonical, *driveC, ec);
  }
};

bool IsBatchName(const std::u16string& name) {
  const std::u16string lower = LowerAscii(name);
  return lower.ends_with(u".bat") || lower.ends_with(u".cmd");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8ToUtf16(argv[i]));
  if (args.size() < 2 || LowerAscii(args[0]) != u"/c") {
    Say("This interpreter runs one batch file: cmd.exe /c \"file.bat\"");
    return 1;
  }
  if (!IsBatchName(args[1])) {
    Say("'" + Utf8(args[1]) +
        "' is not recognized as an internal or external command,\n"
        "operable program or batch file.");
    return 1;
  }
  const auto host = Host(args[1]);
  std::ifstream in;
  if (host) in.open(*host, std::ios::binary);
  if (!in) {
    Say("The system cannot find the path specified.");
    return 1;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  DriveHost drive;
  const std::u16string text = MultiByteToWide(CP_ACP, bytes);
  BatchScript batch(BatchLines(text), drive);
  while (batch.Step()) {
  }
  return 0;
}
