#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Host files read and written directly, past the program's stand-ins, to see exactly what they wrote or
// to give them exactly these bytes.

// The bytes of a host file; empty when it is missing or cannot be read.
std::vector<uint8_t> ReadHostFile(const std::filesystem::path& path);
// The same bytes held in a std::string.
std::string ReadHostText(const std::filesystem::path& path);

// Writes exactly these bytes to a host file, making its folder first when it is missing.
void WriteHostFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void WriteHostText(const std::filesystem::path& path, std::string_view bytes);

// A text as a UTF-16LE file holds it, byte-order mark first (the form of the registry's export files).
std::string Utf16Le(std::u16string_view text);

// Byte values written as numbers ({0xEF, 0xBB, 0xBF}) or as the bytes of a text.
std::vector<uint8_t> Bytes(std::initializer_list<int> values);
std::vector<uint8_t> Bytes(const std::string& text);

// One entry of a host tree as lstat shows it: what a run must leave as it was when it changes nothing.
struct HostTreeEntry {
  std::string path;  // relative to the tree's root, "." for the root itself
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;     // type and permission bits
  uintmax_t size = 0;  // of a regular file; 0 for anything else
  bool operator==(const HostTreeEntry&) const = default;
};
void PrintTo(const HostTreeEntry& entry, std::ostream* os);

// Every entry of the tree, the root first and the rest in path order; links are listed, not followed.
// Empty when the root does not exist. Throws std::runtime_error naming an entry that cannot be read.
std::vector<HostTreeEntry> HostTreeSnapshot(const std::filesystem::path& root);
