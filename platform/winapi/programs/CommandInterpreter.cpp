// The emulated machine's command interpreter (its cmd.exe): "/c" followed by a batch file. It runs the
// batch commands the system's own batch files use, against the drive map: @echo off, labels and goto,
// "if exist", cd, del, rmdir and ping to the local host as a pause. Any other command is reported as
// unknown, as the real interpreter reports a command it cannot find, and the batch goes on.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "winapi/DriveMap.h"
#include "winapi/StringApi.h"

namespace fs = std::filesystem;

namespace {

std::u16string Lower(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return out;
}

void Say(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
}

std::string Utf8(std::u16string_view s) {
  return Utf16ToUtf8(s);
}

// Blank-separated words; double quotes group and are removed; ">" starts a redirection word.
std::vector<std::u16string> Words(std::u16string_view line) {
  std::vector<std::u16string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
    if (i >= line.size()) break;
    std::u16string word;
    bool quoted = false;
    if (line[i] == u'>') word += line[i++];
    while (i < line.size() && (quoted || (line[i] != u' ' && line[i] != u'\t' && line[i] != u'>'))) {
      if (line[i] == u'"') {
        quoted = !quoted;
      } else {
        word += line[i];
      }
      ++i;
    }
    words.push_back(word);
  }
  return words;
}

std::optional<fs::path> Host(const std::u16string& windowsPath) {
  return HostPathOf(windowsPath);
}

wchar_t DriveOf(std::u16string_view s) {
  if (s.size() >= 2 && s[1] == u':') return static_cast<wchar_t>(s[0] | 0x20);
  return L'c';
}

class Batch {
 public:
  explicit Batch(std::vector<std::u16string> lines) : lines_(std::move(lines)) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::u16string_view l = Trimmed(lines_[i]);
      if (l.starts_with(u':'))
        labels_.emplace(Lower(Words(l.substr(1)).empty() ? u"" : Words(l.substr(1))[0]), i);
    }
  }

  int Run() {
    while (next_ < lines_.size() && !ended_) Execute(Trimmed(lines_[next_++]));
    return 0;
  }

 private:
  static std::u16string_view Trimmed(std::u16string_view l) {
    while (!l.empty() && (l.front() == u' ' || l.front() == u'\t')) l.remove_prefix(1);
    while (!l.empty() && (l.back() == u' ' || l.back() == u'\t')) l.remove_suffix(1);
    return l;
  }

  void Execute(std::u16string_view line) {
    if (line.starts_with(u'@')) line.remove_prefix(1);
    if (line.empty() || line.starts_with(u':')) return;
    if (line.find(u'%') != std::u16string_view::npos || line.find(u'|') != std::u16string_view::npos ||
        line.find(u'&') != std::u16string_view::npos) {
      Say("This interpreter does not expand variables or join commands: " + Utf8(line));
      return;
    }
    Command(Words(line));
  }

  void Command(std::vector<std::u16string> words) {
    if (words.empty()) return;
    // A redirection to NUL only silences the command; this interpreter writes nothing but errors.
    if (words.size() >= 2 && words[words.size() - 2] == u">" && Lower(words.back()) == u"nul") {
      words.resize(words.size() - 2);
    } else if (!words.empty() && Lower(words.back()) == u">nul") {
      words.pop_back();
    }
    const std::u16string name = Lower(words[0]);
    const std::vector<std::u16string> args(words.begin() + 1, words.end());
    if (name == u"echo" && args.size() == 1 && (Lower(args[0]) == u"off" || Lower(args[0]) == u"on")) return;
    if (name == u"goto" && args.size() == 1) return Goto(args[0]);
    if (name == u"if" && args.size() >= 3 && Lower(args[0]) == u"exist") return IfExist(args);
    if ((name == u"cd" || name == u"chdir") && args.size() == 1) return ChangeFolder(args[0]);
    if ((name == u"del" || name == u"erase") && !args.empty()) return Delete(args);
    if ((name == u"rmdir" || name == u"rd") && !args.empty()) return RemoveFolder(args);
    if (name == u"ping" && !args.empty()) return Ping(args);
    Say("'" + Utf8(words[0]) +
        "' is not recognized as an internal or external command,\n"
        "operable program or batch file.");
  }

  void Goto(const std::u16string& label) {
    std::u16string l = Lower(label);
    if (l.starts_with(u':')) l.erase(0, 1);
    const auto found = labels_.find(l);
    if (found == labels_.end()) {
      Say("The system cannot find the batch label specified - " + Utf8(label));
      ended_ = true;
      return;
    }
    next_ = found->second + 1;
  }

  void IfExist(const std::vector<std::u16string>& args) {
    const auto host = Host(args[1]);
    std::error_code ec;
    if (host && fs::exists(*host, ec)) Command(std::vector<std::u16string>(args.begin() + 2, args.end()));
  }

  // As the real interpreter: cd into another drive sets that drive's folder and keeps the current one.
  void ChangeFolder(const std::u16string& folder) {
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

  static bool IsSwitch(const std::u16string& arg) { return arg.size() == 2 && arg[0] == u'/'; }

  static bool IsDriveRoot(const fs::path& host) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(host, ec);
    if (ec || canonical == canonical.root_path()) return true;
    const auto driveC = HostPathOf(u"C:\\");
    return driveC && fs::equivalent(canonical, *driveC, ec);
  }

  void Delete(const std::vector<std::u16string>& args) {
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

  void RemoveFolder(const std::vector<std::u16string>& args) {
    bool tree = false;
    for (const std::u16string& arg : args) {
      if (Lower(arg) == u"/s") tree = true;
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

  // Echo requests to the local host one second apart: a pause of count - 1 seconds.
  void Ping(const std::vector<std::u16string>& args) {
    const std::u16string host = Lower(args[0]);
    if (host != u"127.0.0.1" && host != u"localhost") {
      Say("This interpreter pings only the local host: " + Utf8(args[0]));
      return;
    }
    long count = 4;
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
      if (Lower(args[i]) == u"-n") count = std::strtol(Utf8(args[i + 1]).c_str(), nullptr, 10);
    }
    if (count > 1) std::this_thread::sleep_for(std::chrono::seconds(count - 1));
  }

  std::vector<std::u16string> lines_;
  std::map<std::u16string, std::size_t> labels_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

std::vector<std::u16string> Lines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::u16string current;
  for (char16_t c : text) {
    if (c == u'\n') {
      lines.push_back(current);
      current.clear();
    } else if (c != u'\r') {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

bool IsBatchName(const std::u16string& name) {
  const std::u16string lower = Lower(name);
  return lower.ends_with(u".bat") || lower.ends_with(u".cmd");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8ToUtf16(argv[i]));
  if (args.size() < 2 || Lower(args[0]) != u"/c") {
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
  return Batch(Lines(MultiByteToWide(CP_ACP, bytes))).Run();
}
