#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include <stdexcept>
#include <string>

#include "winapi/WinTypes.h"

// A hive file that does not parse or cannot be read or written; the message names the file (and the line).
class RegistryHiveError : public std::runtime_error {
 public:
  explicit RegistryHiveError(const std::u16string& message);
  const std::u16string& Message() const { return message_; }

 private:
  std::u16string message_;
};

// One hive: a root key's keys and values as a regedit export file (UTF-16 LE with a byte-order mark, CR LF,
// "Windows Registry Editor Version 5.00", [ROOT\path] sections, "name"="value" lines). Key and value names
// compare without regard to case and keep the spelling they were first written with. String values are
// read and written; values of other types are kept as they are.
class RegistryHive {
 public:
  struct Value {
    std::u16string name;  // empty: the key's default value, written @
    bool isString = true;
    std::u16string data;  // the text of a string; for another type, its regedit form after '='
  };
  struct Key {
    std::u16string path;  // below the root, segments separated by '\'; empty for the root itself
    std::vector<Value> values;
  };

  // $SETUP_ROOT/registry/<root name>.reg
  static std::filesystem::path FileOf(const std::u16string& rootName);

  // Reads a hive; a missing file is an empty hive. A file that does not parse raises RegistryHiveError
  // naming the file and the line.
  static RegistryHive Load(const std::filesystem::path& file, const std::u16string& rootName);
  // Parses the bytes of a hive file; errors name sourceName and the line.
  static RegistryHive Parse(const std::string& bytes, const std::u16string& rootName,
                            const std::u16string& sourceName);
  // The regedit form of the hive, keys ordered so that every key follows its parent.
  std::string Serialize() const;

  // Reads the hive, lets change edit it, and replaces the file whole (HostFile.h), all under an exclusive
  // lock on the hive's folder so that writers in other processes lose nothing. change returns false to
  // leave the file untouched. A hive that does not parse is never overwritten.
  static void Update(const std::filesystem::path& file, const std::u16string& rootName,
                     const std::function<bool(RegistryHive&)>& change);

  Key* FindKey(const std::u16string& path);
  const Key* FindKey(const std::u16string& path) const;
  // Creates the key and any missing parents; returns it.
  Key& CreateKey(const std::u16string& path);
  // Removes the key and every key below it; false when it does not exist.
  bool DeleteKey(const std::u16string& path);
  static Value* FindValue(Key& key, const std::u16string& name);
  static const Value* FindValue(const Key& key, const std::u16string& name);
  static void SetString(Key& key, const std::u16string& name, const std::u16string& text);
  static bool DeleteValue(Key& key, const std::u16string& name);

  const std::vector<Key>& Keys() const { return keys_; }
  const std::u16string& Root() const { return root_; }

 private:
  // The hive of a file read with the outcome `error` (ENOENT: an empty hive).
  static RegistryHive FromFile(int error, const std::string& bytes, const std::filesystem::path& file,
                               const std::u16string& rootName);

  std::u16string root_;
  std::vector<Key> keys_;
};

// Splits and checks a key path as Windows does: segments separated by one backslash, a trailing backslash
// allowed, no empty segment, names up to 255 characters, at most 512 levels. ".." is a plain name.
// Returns false for a path Windows refuses.
bool NormalizeKeyPath(const std::u16string& path, std::u16string& normalized);
