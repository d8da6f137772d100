/*
 * Reads and writes host files byte for byte in binary mode, builds byte vectors and UTF-16LE texts
 * for test inputs, and snapshots a directory tree with lstat so that two snapshots can be compared
 * entry by entry. The vector forms forward to the string forms, so both share one path, and a file
 * that cannot be opened reads as empty instead of throwing.
 */
#include "support/HostFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

std::vector<uint8_t> ReadHostFile(const fs::path& path) {
  const std::string text = ReadHostText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string ReadHostText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHostFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  WriteHostText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteHostText(const fs::path& path, std::string_view bytes) {
  // A failure here is dropped through ec; the ofstream below then fails to open and nothing is
  // written.
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string Utf16Le(std::u16string_view text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    // Low byte first: 'A' (0x0041) becomes 0x41 0x00; each char16_t unit is written on its own.
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

void PrintTo(const HostTreeEntry& entry, std::ostream* os) {
  char mode[16];
  // Type and permission bits in octal: a regular file with mode 0644 prints 0100644.
  std::snprintf(mode, sizeof mode, "%07o", static_cast<unsigned>(entry.mode));
  *os << entry.path << " " << entry.uid << ":" << entry.gid << " " << mode;
  if (S_ISREG(entry.mode)) *os << " " << entry.size << " bytes";
}

std::vector<HostTreeEntry> HostTreeSnapshot(const fs::path& root) {
  std::vector<HostTreeEntry> entries;
  const auto add = [&](const fs::path& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
      throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
    entries.push_back({path == root ? "." : path.lexically_relative(root).string(), info.st_uid, info.st_gid,
                       info.st_mode, S_ISREG(info.st_mode) ? static_cast<uintmax_t>(info.st_size) : 0});
  };
  std::error_code ec;
  // symlink_status, so a dangling link as root still counts and is listed; a status error reads as
  // missing and gives an empty snapshot.
  if (!fs::exists(fs::symlink_status(root, ec))) return entries;
  add(root);
  if (fs::is_directory(fs::symlink_status(root, ec))) {
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
      add(it->path());
    if (ec) throw std::runtime_error("cannot list " + root.string() + ": " + ec.message());
  }
  // Skipping the first entry keeps the root in front; the rest sort byte-wise, so "a/b" comes
  // before "a0" because '/' is below '0'.
  std::sort(entries.begin() + 1, entries.end(),
            [](const HostTreeEntry& a, const HostTreeEntry& b) { return a.path < b.path; });
  return entries;
}
