#pragma once

#include "system/UnicodeString.h"
#include "winapi/Registry.h"

// The run-time library's registry object over the registry functions. Set RootKey and Access before
// OpenKey; an open key stays on the root it was opened on. Failures to write raise ERegistryException; a
// hive file that does not parse raises it too (naming the file and line) and is never overwritten.
class TRegistry {
 public:
  TRegistry();
  explicit TRegistry(REGSAM access);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey = HKEY_CURRENT_USER;
  REGSAM Access = KEY_ALL_ACCESS;

  // A key starting with '\' is below the root; any other is below the open key (or the root). False when
  // the key does not exist and canCreate is false, when the path is one Windows refuses, and when writing
  // is asked under HKEY_LOCAL_MACHINE by a process that is not elevated (root): access denied.
  bool OpenKey(const UnicodeString& key, bool canCreate);
  bool OpenKeyReadOnly(const UnicodeString& key);
  void CloseKey();
  // The open key's path below the root, empty when none is open.
  UnicodeString CurrentPath() const { return open_ ? currentPath_ : UnicodeString(); }

  void WriteString(const UnicodeString& name, const UnicodeString& value);
  // An empty text when the value does not exist; ERegistryException for a value that is not a string.
  UnicodeString ReadString(const UnicodeString& name);
  bool ValueExists(const UnicodeString& name);
  bool DeleteValue(const UnicodeString& name);
  bool KeyExists(const UnicodeString& key);
  // Deletes the key with every key below it.
  bool DeleteKey(const UnicodeString& key);

 private:
  // The key's path below the root: from the root after a leading '\', else below the open key.
  UnicodeString Resolve(const UnicodeString& key) const;

  bool open_ = false;
  HKEY openKey_ = nullptr;
  HKEY openRoot_ = nullptr;
  UnicodeString currentPath_;
};
