/*
 * Turns what an installation left on the emulated machine into values a test can compare: host
 * paths under drive_c for C: paths, lines of XOR-scrambled record files, labelled fields from
 * lnkinfo's report and text with CR LF line ends normalised. The readers throw std::runtime_error
 * naming the file when it is absent or not of the expected form.
 */
#include "support/MachineFiles.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "support/HostProcess.h"

namespace fs = std::filesystem;

fs::path HostPathOf(const fs::path& setupRoot, const std::string& windowsPath) {
  // Drive C in either case followed by a backslash: "C:" alone and "C:/x" are refused.
  if (windowsPath.size() < 3 || (windowsPath[0] != 'C' && windowsPath[0] != 'c') || windowsPath[1] != ':' ||
      windowsPath[2] != '\\')
    throw std::runtime_error("not a path on drive C: " + windowsPath);
  fs::path host = setupRoot / "drive_c";
  std::string part;
  std::istringstream parts(windowsPath.substr(3));
  // Empty parts are skipped, so "C:\a\\b\" gives root/drive_c/a/b.
  while (std::getline(parts, part, '\\')) {
    if (!part.empty()) host /= part;
  }
  return host;
}

std::vector<std::string> DecodeRecordFile(const fs::path& file, uint8_t key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("record file missing: " + file.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The whole file is unscrambled before any check, the mark included.
  for (char& b : bytes) b = static_cast<char>(static_cast<uint8_t>(b) ^ key);
  if (bytes.rfind("\xEF\xBB\xBF", 0) != 0)
    throw std::runtime_error("record file " + file.string() +
                             " does not start with the scrambled byte-order mark");
  std::vector<std::string> lines;
  // Starting at 3 skips the mark; a file holding only the mark gives no lines.
  size_t start = 3;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos)
      throw std::runtime_error("record file " + file.string() +
                               ": the last line has no CR LF: " + bytes.substr(start));
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::map<std::string, std::string> ReadLinkFields(const fs::path& file) {
  const CommandResult r =
      RunCommand({"lnkinfo", file.string()}, {"PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8"});
  if (r.exitCode != 0 || r.output.find("Windows Shortcut information:") == std::string::npos)
    throw std::runtime_error("lnkinfo cannot read " + file.string() + ":\n" + r.output);
  // A label starts and ends with a letter: "  Local path : C:\x" gives "Local path" mapped to
  // "C:\x"; emplace keeps a repeated label's first value.
  static const std::regex field(R"(^\s*([A-Za-z][A-Za-z ]*[A-Za-z])\s*:\s*(.*)$)");
  std::map<std::string, std::string> fields;
  std::istringstream lines(r.output);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, m, field)) fields.emplace(m[1].str(), m[2].str());
  }
  return fields;
}

std::string NormalisedText(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR not followed by LF is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string NormalisedText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return NormalisedText(std::string((std::istreambuf_iterator<char>(in)), {}));
}
