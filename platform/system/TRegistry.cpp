/*
 * Wraps the registry calls in an object that holds at most one open key at a time, along with its
 * handle, the root it came from and its path below that root. Resolve turns a caller's key into a
 * path below RootKey; OpenKey, KeyExists and DeleteKey all go through it. Value reads, writes and
 * deletes act on the open key's handle, so they need a successful OpenKey first. Every registry
 * result passes through Checked, which raises on hive-level failures and passes any other code
 * back to the caller as a return value.
 */
#include "system/TRegistry.h"

#include <vector>

#include "system/Exception.h"

namespace {

// A hive that cannot be read or written, or does not parse, raises; anything else is an answer.
LONG Checked(LONG result) {
  // Only these three codes raise. Not-found, access denied and the like come back unchanged, so
  // callers turn them into false or an empty result.
  if (result == ERROR_REGISTRY_CORRUPT || result == ERROR_CANTREAD || result == ERROR_CANTWRITE)
    throw ERegistryException(UnicodeString(RegLastFailureDetail()));
  return result;
}

}  // namespace

TRegistry::TRegistry() = default;

TRegistry::TRegistry(REGSAM access) : Access(access) {}

TRegistry::~TRegistry() {
  CloseKey();
}

UnicodeString TRegistry::Resolve(const UnicodeString& key) const {
  UnicodeString full;
  // UnicodeString indexes from 1, so key[1] is the first character; the IsEmpty test keeps that
  // index in range. The leading backslash is dropped, so "\Software\X" becomes "Software\X".
  if (!key.IsEmpty() && key[1] == u'\\') {
    full = key.SubString(2, key.Length() - 1);
  } else if (open_ && openRoot_ == RootKey && !currentPath_.IsEmpty()) {
    full = key.IsEmpty() ? currentPath_ : currentPath_ + "\\" + key;
  } else {
    full = key;
  }
  return full;
}

bool TRegistry::OpenKey(const UnicodeString& key, bool canCreate) {
  const UnicodeString path = Resolve(key);
  HKEY opened = nullptr;
  const LONG result = canCreate ? RegCreateKeyExW(RootKey, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                  Access, nullptr, &opened, nullptr)
                                : RegOpenKeyExW(RootKey, path.c_str(), 0, Access, &opened);
  // On failure the previously open key stays open, because CloseKey runs only after the new handle
  // is obtained.
  if (Checked(result) != ERROR_SUCCESS) return false;
  // Closing has to wait until now, because Resolve above needed the old currentPath_ to resolve a
  // relative key.
  CloseKey();
  open_ = true;
  openKey_ = opened;
  openRoot_ = RootKey;
  // A trailing backslash is trimmed so later relative keys join with exactly one separator:
  // "Software\X\" is stored as "Software\X".
  currentPath_ = path.IsEmpty() || path[path.Length()] != u'\\' ? path : path.SubString(1, path.Length() - 1);
  return true;
}

bool TRegistry::OpenKeyReadOnly(const UnicodeString& key) {
  const REGSAM saved = Access;
  Access = KEY_READ;
  const bool ok = OpenKey(key, false);
  Access = saved;
  return ok;
}

void TRegistry::CloseKey() {
  // The handle is closed only while one is open. Every field is then reset, so CurrentPath and
  // Resolve see no key.
  if (open_) RegCloseKey(openKey_);
  open_ = false;
  openKey_ = nullptr;
  openRoot_ = nullptr;
  currentPath_ = UnicodeString();
}

void TRegistry::WriteString(const UnicodeString& name, const UnicodeString& value) {
  const UnicodeString failed = "Failed to set data for '" + name + "'";
  if (!open_) throw ERegistryException(failed);
  const LONG result =
      RegSetValueExW(openKey_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.Length() + 1) * sizeof(WideChar)));
  if (Checked(result) != ERROR_SUCCESS) throw ERegistryException(failed);
}

UnicodeString TRegistry::ReadString(const UnicodeString& name) {
  if (!open_) return UnicodeString();
  DWORD type = REG_NONE;
  DWORD size = 0;
  // A first query with no buffer learns the value's type and byte size. A value that does not
  // exist returns empty here without raising.
  if (Checked(RegQueryValueExW(openKey_, name.c_str(), nullptr, &type, nullptr, &size)) != ERROR_SUCCESS)
    return UnicodeString();
  if (type != REG_SZ && type != REG_EXPAND_SZ)
    throw ERegistryException("Invalid data type for '" + name + "'");
  // One extra zeroed unit past the reported size keeps the text terminated even if the stored data
  // lacks a null; a size of 8 gives 5 units.
  std::vector<WideChar> data(size / sizeof(WideChar) + 1, u'\0');
  if (Checked(RegQueryValueExW(openKey_, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(data.data()),
                               &size)) != ERROR_SUCCESS)
    return UnicodeString();
  std::size_t length = size / sizeof(WideChar);
  // A stored terminating null is dropped, so "abc" stored as 8 bytes yields a length of 3.
  if (length > 0 && data[length - 1] == 0) --length;
  return UnicodeString(data.data(), static_cast<int>(length));
}

bool TRegistry::ValueExists(const UnicodeString& name) {
  // Without an open key this answers false instead of raising, as DeleteValue does.
  if (!open_) return false;
  return Checked(RegQueryValueExW(openKey_, name.c_str(), nullptr, nullptr, nullptr, nullptr)) ==
         ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const UnicodeString& name) {
  if (!open_) return false;
  return Checked(RegDeleteValueW(openKey_, name.c_str())) == ERROR_SUCCESS;
}

// A separate KEY_READ handle is opened and closed at once, leaving the open key and Access
// untouched.
bool TRegistry::KeyExists(const UnicodeString& key) {
  HKEY opened = nullptr;
  if (Checked(RegOpenKeyExW(RootKey, Resolve(key).c_str(), 0, KEY_READ, &opened)) != ERROR_SUCCESS)
    return false;
  RegCloseKey(opened);
  return true;
}

bool TRegistry::DeleteKey(const UnicodeString& key) {
  const UnicodeString path = Resolve(key);
  // An empty path would name the root itself, so it is refused. RegDeleteTreeW removes the key
  // along with all its subkeys. With a key open, an empty key resolves to that key's path, and
  // DeleteKey removes it.
  if (path.IsEmpty()) return false;
  return Checked(RegDeleteTreeW(RootKey, path.c_str())) == ERROR_SUCCESS;
}
