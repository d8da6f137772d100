#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "system/UnicodeString.h"
#include "winapi/WinTypes.h"

// The registry's root keys and access rights, with their Windows values.
struct HKEY__;
using HKEY = HKEY__*;
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));
using REGSAM = DWORD;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
// Rights that change a key: opening with one of them is a write.
constexpr REGSAM KEY_ANY_WRITE = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x00010000 /*DELETE*/;

// One hive: a root key's keys and values as a regedit export file (UTF-16 LE with a byte-order mark, CR LF,
// "Windows Registry Editor Version 5.00", [ROOT\path] sections, "name"="value" lines). Key and value names
// compare without regard to case and keep the spelling they were first written with. String values are
// read and written; values of other types are kept as they are.
class RegistryHive {
 public:
  struct Value {
    UnicodeString name;  // empty: the key's default value, written @
    bool isString = true;
    UnicodeString data;  // the text of a string; for another type, its regedit form after '='
  };
  struct Key {
    UnicodeString path;  // below the root, segments separated by '\'; empty for the root itself
    std::vector<Value> values;
  };

  // "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE"; empty for an unknown root.
  static UnicodeString RootName(HKEY root);
  // $SETUP_ROOT/registry/<root name>.reg
  static std::filesystem::path FileOf(HKEY root);

  // Reads a hive; a missing file is an empty hive. A file that does not parse raises ERegistryException
  // naming the file and the line.
  static RegistryHive Load(const std::filesystem::path& file, const UnicodeString& rootName);
  // Parses the bytes of a hive file; errors name sourceName and the line.
  static RegistryHive Parse(const std::string& bytes, const UnicodeString& rootName,
                            const UnicodeString& sourceName);
  // The regedit form of the hive, keys ordered so that every key follows its parent.
  std::string Serialize() const;

  // Reads the hive, lets change edit it, and replaces the file atomically (temporary file, fsync,
  // rename), all under an exclusive lock on <file>.lock so that writers in other processes lose nothing.
  // change returns false to leave the file untouched. A hive that does not parse is never overwritten.
  static void Update(const std::filesystem::path& file, const UnicodeString& rootName,
                     const std::function<bool(RegistryHive&)>& change);

  Key* FindKey(const UnicodeString& path);
  const Key* FindKey(const UnicodeString& path) const;
  // Creates the key and any missing parents; returns it.
  Key& CreateKey(const UnicodeString& path);
  // Removes the key and every key below it; false when it does not exist.
  bool DeleteKey(const UnicodeString& path);
  static Value* FindValue(Key& key, const UnicodeString& name);
  static const Value* FindValue(const Key& key, const UnicodeString& name);
  static void SetString(Key& key, const UnicodeString& name, const UnicodeString& text);
  static bool DeleteValue(Key& key, const UnicodeString& name);

  const std::vector<Key>& Keys() const { return keys_; }
  const UnicodeString& Root() const { return root_; }

 private:
  UnicodeString root_;
  std::vector<Key> keys_;
};

// Splits and checks a key path as Windows does: segments separated by one backslash, a trailing backslash
// allowed, no empty segment, names up to 255 characters, at most 512 levels. ".." is a plain name.
// Returns false for a path Windows refuses.
bool NormalizeKeyPath(const UnicodeString& path, UnicodeString& normalized);
