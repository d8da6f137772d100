/*
 * Implements the registry calls over RegistryHive files. Every HKEY a caller gets is a number
 * registered in a process-wide KeyTable, which remembers the hive root, the key path below it and
 * the rights asked for. Each call first resolves its handle, and any subkey through Below, and
 * checks rights with MayWrite. It then works on the hive inside Guarded, which turns the hive's
 * exceptions into Windows error codes and keeps the message for RegLastFailureDetail. Reads load
 * the hive file afresh each time. Writes go through Update, whose callback returns whether
 * anything changed, so an unchanged hive is not written back.
 */
#include "winapi/Registry.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "winapi/RegistryHive.h"
#include "winapi/StringApi.h"

namespace {

// Rights that change a key: opening with one of them is a write.
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x00010000 /*DELETE*/;

// The message of this thread's last hive failure, set only by Guarded and never cleared, so after
// later successful calls it still holds the older failure.
thread_local std::u16string t_failure;

// What a handle stands for: the hive root's name, the normalized path below it (empty for the root
// itself) and the rights asked for when it was opened.
struct OpenKey {
  std::u16string root;
  std::u16string path;
  REGSAM access = 0;
};

// Hands out handles and maps them back to OpenKey entries under one mutex, since any thread may
// open or close keys.
class KeyTable {
 public:
  // Handles count up from 0x1000 in steps of four (0x1000, 0x1004, 0x1008 for the first three
  // opens) and are never handed out twice, so a closed handle stays unknown instead of naming a
  // later key.
  HKEY Add(OpenKey key) {
    std::lock_guard lock(mutex_);
    const auto handle = reinterpret_cast<HKEY>(next_);
    next_ += 4;
    keys_.emplace(handle, std::move(key));
    return handle;
  }
  bool Remove(HKEY handle) {
    std::lock_guard lock(mutex_);
    return keys_.erase(handle) == 1;
  }
  // The two predefined roots are answered without the table and with every right; other handles
  // return a copy of their entry, so a concurrent Remove cannot change what the caller holds.
  std::optional<OpenKey> Find(HKEY handle) {
    if (handle == HKEY_CURRENT_USER) return OpenKey{u"HKEY_CURRENT_USER", u"", KEY_ALL_ACCESS};
    if (handle == HKEY_LOCAL_MACHINE) return OpenKey{u"HKEY_LOCAL_MACHINE", u"", KEY_ALL_ACCESS};
    std::lock_guard lock(mutex_);
    const auto found = keys_.find(handle);
    if (found == keys_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::mutex mutex_;
  std::uintptr_t next_ = 0x1000;
  std::map<HKEY, OpenKey> keys_;
};

// Allocated once and never freed, so the table outlives static destruction and handles can still
// be looked up and closed then.
KeyTable& Keys() {
  static KeyTable* table = new KeyTable();
  return *table;
}

// Windows answers access denied to a process that is not elevated when it asks to change
// HKEY_LOCAL_MACHINE; root is the elevated process here.
bool MayWrite(const std::u16string& root) {
  return root != u"HKEY_LOCAL_MACHINE" || geteuid() == 0;
}

// The key below which lpSubKey lies, joined and checked; ERROR_SUCCESS or why not.
LONG Below(HKEY hKey, LPCWSTR subKey, OpenKey* key) {
  const std::optional<OpenKey> parent = Keys().Find(hKey);
  if (!parent) return ERROR_INVALID_HANDLE;
  std::u16string sub = subKey != nullptr ? std::u16string(subKey) : std::u16string();
  // Windows refuses a subkey that starts with a backslash.
  if (!sub.empty() && sub[0] == u'\\') return ERROR_BADKEY;
  const std::u16string full =
      parent->path.empty() || sub.empty() ? parent->path + sub : parent->path + u"\\" + sub;
  std::u16string normalized;
  if (!NormalizeKeyPath(full, normalized)) return ERROR_BADKEY;
  *key = OpenKey{parent->root, normalized, parent->access};
  return ERROR_SUCCESS;
}

// Runs body against the hive, turning the store's failures into Windows errors.
template <typename Body>
LONG Guarded(DWORD failure, Body body) {
  try {
    return body();
  } catch (const RegistryHiveError& e) {
    t_failure = e.Message();
    // Only Parser failures carry "does not parse" in their message; read and write failures take
    // the code the caller passes, ERROR_CANTREAD or ERROR_CANTWRITE, and exceptions of other types
    // pass through.
    return e.Message().find(u"does not parse") != std::u16string::npos ? ERROR_REGISTRY_CORRUPT : failure;
  }
}

RegistryHive LoadHive(const std::u16string& root) {
  return RegistryHive::Load(RegistryHive::FileOf(root), root);
}

// Always answers ERROR_SUCCESS, because a failed read or write arrives as a RegistryHiveError for
// Guarded; the hive is written only when change returns true.
LONG Update(const std::u16string& root, const std::function<bool(RegistryHive&)>& change) {
  RegistryHive::Update(RegistryHive::FileOf(root), root, change);
  return ERROR_SUCCESS;
}

// True when some key lies under path: its path is longer than path plus a backslash, its first
// path.size() characters name the same key case-insensitively, and the next character is a
// backslash. For Software, SOFTWARE\App counts but SoftwareX\App does not.
bool HasSubkeys(const RegistryHive& hive, const std::u16string& path) {
  const std::u16string prefix = path + u"\\";
  for (const RegistryHive::Key& k : hive.Keys()) {
    if (k.path.size() > prefix.size() && hive.FindKey(k.path.substr(0, path.size())) == hive.FindKey(path) &&
        k.path[path.size()] == u'\\')
      return true;
  }
  return false;
}

}  // namespace

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                     LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  if (const LONG error = Below(hKey, lpSubKey, &key)) return error;
  key.access = samDesired;
  const bool mayWrite = MayWrite(key.root);
  // Asking for a write right on HKEY_LOCAL_MACHINE without root fails before the hive is touched,
  // even for a key that exists.
  if ((samDesired & kWriteRights) != 0 && !mayWrite) return ERROR_ACCESS_DENIED;
  return Guarded(ERROR_CANTWRITE, [&]() -> LONG {
    bool created = false;
    // The root itself (empty path) is never created; a missing key needs write permission on its
    // hive even when samDesired asked only for reading.
    if (!key.path.empty() && LoadHive(key.root).FindKey(key.path) == nullptr) {
      if (!mayWrite) return ERROR_ACCESS_DENIED;
      // The key is looked for again under the hive lock: if another process created it since the
      // load above, nothing is written and the disposition says an existing key was opened.
      Update(key.root, [&](RegistryHive& hive) {
        if (hive.FindKey(key.path) != nullptr) return false;
        hive.CreateKey(key.path);
        created = true;
        return true;
      });
    }
    if (lpdwDisposition != nullptr)
      *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *phkResult = Keys().Add(key);
    return ERROR_SUCCESS;
  });
}

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  if (const LONG error = Below(hKey, lpSubKey, &key)) return error;
  if ((samDesired & kWriteRights) != 0 && !MayWrite(key.root)) return ERROR_ACCESS_DENIED;
  key.access = samDesired;
  return Guarded(ERROR_CANTREAD, [&]() -> LONG {
    // The root key needs no section in the hive file; any other key must be there, matched
    // case-insensitively.
    if (!key.path.empty() && LoadHive(key.root).FindKey(key.path) == nullptr) return ERROR_FILE_NOT_FOUND;
    *phkResult = Keys().Add(key);
    return ERROR_SUCCESS;
  });
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  const std::optional<OpenKey> key = Keys().Find(hKey);
  if (!key) return ERROR_INVALID_HANDLE;
  // Writing needs KEY_SET_VALUE among the handle's rights as well as permission on the hive.
  if ((key->access & KEY_SET_VALUE) == 0 || !MayWrite(key->root)) return ERROR_ACCESS_DENIED;
  if (dwType != REG_SZ && dwType != REG_EXPAND_SZ) return ERROR_CALL_NOT_IMPLEMENTED;
  const std::u16string name = lpValueName != nullptr ? std::u16string(lpValueName) : std::u16string();
  for (char16_t c : name) {
    // A hive file's value line cannot carry these in a name.
    if (c == u'\r' || c == u'\n' || c == 0) return ERROR_INVALID_PARAMETER;
  }
  // cbData counts bytes: an odd last byte is dropped and one trailing NUL is removed, so hi sent
  // as 6 bytes is stored as hi, while embedded NULs stay.
  std::u16string text(cbData / sizeof(WCHAR), u'\0');
  if (lpData != nullptr && !text.empty()) std::memcpy(text.data(), lpData, text.size() * sizeof(WCHAR));
  if (!text.empty() && text.back() == 0) text.pop_back();
  return Guarded(ERROR_CANTWRITE, [&]() -> LONG {
    bool written = false;
    Update(key->root, [&](RegistryHive& hive) {
      // A value on the root key creates the root's section if the file lacks it. A key that is
      // gone once the lock is held leaves written false, so nothing is saved and the caller gets
      // ERROR_KEY_DELETED.
      RegistryHive::Key* k = key->path.empty() ? &hive.CreateKey(key->path) : hive.FindKey(key->path);
      if (k == nullptr) return false;
      RegistryHive::SetString(*k, name, text);
      written = true;
      return true;
    });
    return written ? ERROR_SUCCESS : ERROR_KEY_DELETED;
  });
}

namespace {

// Reads a digit of either case by folding letters to lower case and checks nothing; the forms it
// reads were checked when the hive was parsed.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  return (c | 0x20) - u'a' + 10;
}

// The type and bytes of a value kept in its regedit form ("dword:0000002a", "hex(7):41,00,...").
void TypedBytes(const std::u16string& form, DWORD* type, std::string* bytes) {
  // Example: dword:0000002a gives REG_DWORD and the little-endian bytes 2a 00 00 00; hex:01,ff
  // gives REG_BINARY and the bytes 01 ff.
  const std::size_t colon = form.find(u':');
  const std::u16string_view kind = std::u16string_view(form).substr(0, colon);
  const std::u16string_view data = std::u16string_view(form).substr(colon + 1);
  if (kind == u"dword") {
    *type = REG_DWORD;
    std::uint32_t v = 0;
    for (char16_t c : data) v = v * 16 + static_cast<std::uint32_t>(HexDigit(c));
    for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return;
  }
  *type = REG_BINARY;
  // hex(n) carries its type number between the parentheses, so hex(7) gives REG_MULTI_SZ, while
  // plain hex keeps REG_BINARY.
  if (kind.size() > 5) {
    DWORD t = 0;
    for (char16_t c : kind.substr(4, kind.size() - 5)) t = t * 16 + static_cast<DWORD>(HexDigit(c));
    *type = t;
  }
  // high holds the first digit of a byte until its second arrives; commas and blanks between bytes
  // are skipped.
  int high = -1;
  for (char16_t c : data) {
    if (c == u',' || c == u' ') continue;
    if (high < 0) {
      high = HexDigit(c);
    } else {
      bytes->push_back(static_cast<char>(high * 16 + HexDigit(c)));
      high = -1;
    }
  }
}

}  // namespace

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData) {
  const std::optional<OpenKey> key = Keys().Find(hKey);
  if (!key) return ERROR_INVALID_HANDLE;
  if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
  const std::u16string name = lpValueName != nullptr ? std::u16string(lpValueName) : std::u16string();
  return Guarded(ERROR_CANTREAD, [&]() -> LONG {
    const RegistryHive hive = LoadHive(key->root);
    const RegistryHive::Key* k = hive.FindKey(key->path);
    // A missing root key only means the file has no section for it yet, while a missing key that a
    // handle was opened on has been removed since.
    if (k == nullptr) return key->path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    const RegistryHive::Value* v = RegistryHive::FindValue(*k, name);
    if (v == nullptr) return ERROR_FILE_NOT_FOUND;
    DWORD type = REG_SZ;
    std::string bytes;
    if (v->isString) {
      // String values come back as UTF-16 with their terminator, so abc gives 8 bytes.
      bytes.assign(reinterpret_cast<const char*>(v->data.c_str()), (v->data.size() + 1) * sizeof(WCHAR));
    } else {
      TypedBytes(v->data, &type, &bytes);
    }
    if (lpType != nullptr) *lpType = type;
    // Without lpcbData only the type is asked for; with lpcbData but no lpData the call reports
    // the size needed.
    if (lpcbData == nullptr) return ERROR_SUCCESS;
    // room is read before *lpcbData is overwritten with the size needed, so a 4-byte buffer for
    // abc returns ERROR_MORE_DATA with *lpcbData set to 8.
    const DWORD room = *lpcbData;
    *lpcbData = static_cast<DWORD>(bytes.size());
    if (lpData == nullptr) return ERROR_SUCCESS;
    if (room < bytes.size()) return ERROR_MORE_DATA;
    std::memcpy(lpData, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  const std::optional<OpenKey> key = Keys().Find(hKey);
  if (!key) return ERROR_INVALID_HANDLE;
  if ((key->access & KEY_SET_VALUE) == 0 || !MayWrite(key->root)) return ERROR_ACCESS_DENIED;
  const std::u16string name = lpValueName != nullptr ? std::u16string(lpValueName) : std::u16string();
  return Guarded(ERROR_CANTWRITE, [&]() -> LONG {
    bool deleted = false;
    Update(key->root, [&](RegistryHive& hive) {
      RegistryHive::Key* k = hive.FindKey(key->path);
      // change returns true only when a value was removed, so deleting a missing value leaves the
      // file as it was.
      deleted = k != nullptr && RegistryHive::DeleteValue(*k, name);
      return deleted;
    });
    return deleted ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

namespace {

// Shared by RegDeleteKeyW and RegDeleteTreeW; tree lets a key with subkeys go together with all of
// them.
LONG DeleteKey(HKEY hKey, LPCWSTR lpSubKey, bool tree) {
  OpenKey key;
  if (const LONG error = Below(hKey, lpSubKey, &key)) return error;
  if (!MayWrite(key.root)) return ERROR_ACCESS_DENIED;
  if (key.path.empty()) return ERROR_ACCESS_DENIED;  // the stand-in never empties a whole hive
  return Guarded(ERROR_CANTWRITE, [&]() -> LONG {
    LONG result = ERROR_SUCCESS;
    Update(key.root, [&](RegistryHive& hive) {
      if (hive.FindKey(key.path) == nullptr) {
        result = ERROR_FILE_NOT_FOUND;
        // Returning false leaves the file unwritten; result carries the reason out of the lambda.
        return false;
      }
      if (!tree && HasSubkeys(hive, key.path)) {
        result = ERROR_ACCESS_DENIED;
        return false;
      }
      return hive.DeleteKey(key.path);
    });
    return result;
  });
}

}  // namespace

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  return DeleteKey(hKey, lpSubKey, false);
}

LONG RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
  // A null subkey makes Below name hKey's own key, which is then deleted with everything below it;
  // on a predefined root that is the empty path, which DeleteKey refuses.
  return DeleteKey(hKey, lpSubKey, true);
}

LONG RegCloseKey(HKEY hKey) {
  // The predefined roots are not in the table; closing them succeeds and changes nothing.
  if (hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  return Keys().Remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

std::u16string RegLastFailureDetail() {
  // Empty until a hive failure happens on this thread.
  return t_failure;
}
