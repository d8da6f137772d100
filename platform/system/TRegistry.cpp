#include "system/TRegistry.h"

#include <unistd.h>

#include "system/Exception.h"

TRegistry::TRegistry() = default;

TRegistry::TRegistry(REGSAM access) : Access(access) {}

TRegistry::~TRegistry() {
  CloseKey();
}

bool TRegistry::Resolve(const UnicodeString& key, UnicodeString& path) const {
  UnicodeString full;
  if (!key.IsEmpty() && key[1] == u'\\') {
    full = key.SubString(2, key.Length() - 1);
  } else if (open_ && openRoot_ == RootKey && !currentPath_.IsEmpty()) {
    full = key.IsEmpty() ? currentPath_ : currentPath_ + "\\" + key;
  } else {
    full = key;
  }
  return !RegistryHive::RootName(RootKey).IsEmpty() && NormalizeKeyPath(full, path);
}

// Windows answers access denied to a process that is not elevated when it asks to change
// HKEY_LOCAL_MACHINE; root is the elevated process here.
bool TRegistry::MayWrite(HKEY root) const {
  return root != HKEY_LOCAL_MACHINE || geteuid() == 0;
}

bool TRegistry::OpenKey(const UnicodeString& key, bool canCreate) {
  UnicodeString path;
  if (!Resolve(key, path)) return false;
  const bool wantsWrite = (Access & KEY_ANY_WRITE) != 0;
  if (wantsWrite && !MayWrite(RootKey)) return false;
  const auto file = RegistryHive::FileOf(RootKey);
  const UnicodeString rootName = RegistryHive::RootName(RootKey);
  bool exists = path.IsEmpty() || RegistryHive::Load(file, rootName).FindKey(path) != nullptr;
  if (!exists) {
    if (!canCreate || !MayWrite(RootKey)) return false;
    RegistryHive::Update(file, rootName, [&](RegistryHive& hive) {
      if (hive.FindKey(path) != nullptr) return false;
      hive.CreateKey(path);
      return true;
    });
  }
  CloseKey();
  open_ = true;
  openRoot_ = RootKey;
  openAccess_ = Access;
  currentPath_ = path;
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
  open_ = false;
  openRoot_ = nullptr;
  openAccess_ = 0;
  currentPath_ = UnicodeString();
}

void TRegistry::WriteString(const UnicodeString& name, const UnicodeString& value) {
  const UnicodeString failed = "Failed to set data for '" + name + "'";
  if (!open_ || (openAccess_ & KEY_SET_VALUE) == 0 || !MayWrite(openRoot_)) throw ERegistryException(failed);
  for (WideChar c : name.View()) {
    if (c == u'\r' || c == u'\n' || c == 0) throw ERegistryException(failed);
  }
  bool written = false;
  RegistryHive::Update(
      RegistryHive::FileOf(openRoot_), RegistryHive::RootName(openRoot_), [&](RegistryHive& hive) {
        // Another process may have deleted the open key meanwhile; Windows then refuses the write.
        RegistryHive::Key* k =
            currentPath_.IsEmpty() ? &hive.CreateKey(currentPath_) : hive.FindKey(currentPath_);
        if (k == nullptr) return false;
        RegistryHive::SetString(*k, name, value);
        written = true;
        return true;
      });
  if (!written) throw ERegistryException(failed);
}

UnicodeString TRegistry::ReadString(const UnicodeString& name) {
  if (!open_) return UnicodeString();
  const RegistryHive hive =
      RegistryHive::Load(RegistryHive::FileOf(openRoot_), RegistryHive::RootName(openRoot_));
  const RegistryHive::Key* k = hive.FindKey(currentPath_);
  const RegistryHive::Value* v = k ? RegistryHive::FindValue(*k, name) : nullptr;
  if (v == nullptr) return UnicodeString();
  if (!v->isString) throw ERegistryException("Invalid data type for '" + name + "'");
  return v->data;
}

bool TRegistry::ValueExists(const UnicodeString& name) {
  if (!open_) return false;
  const RegistryHive hive =
      RegistryHive::Load(RegistryHive::FileOf(openRoot_), RegistryHive::RootName(openRoot_));
  const RegistryHive::Key* k = hive.FindKey(currentPath_);
  return k != nullptr && RegistryHive::FindValue(*k, name) != nullptr;
}

bool TRegistry::DeleteValue(const UnicodeString& name) {
  if (!open_ || (openAccess_ & KEY_SET_VALUE) == 0 || !MayWrite(openRoot_)) return false;
  bool deleted = false;
  RegistryHive::Update(RegistryHive::FileOf(openRoot_), RegistryHive::RootName(openRoot_),
                       [&](RegistryHive& hive) {
                         RegistryHive::Key* k = hive.FindKey(currentPath_);
                         deleted = k != nullptr && RegistryHive::DeleteValue(*k, name);
                         return deleted;
                       });
  return deleted;
}

bool TRegistry::KeyExists(const UnicodeString& key) {
  UnicodeString path;
  if (!Resolve(key, path)) return false;
  if (path.IsEmpty()) return true;
  return RegistryHive::Load(RegistryHive::FileOf(RootKey), RegistryHive::RootName(RootKey)).FindKey(path) !=
         nullptr;
}

bool TRegistry::DeleteKey(const UnicodeString& key) {
  UnicodeString path;
  if (!Resolve(key, path) || path.IsEmpty() || !MayWrite(RootKey)) return false;
  bool deleted = false;
  RegistryHive::Update(RegistryHive::FileOf(RootKey), RegistryHive::RootName(RootKey),
                       [&](RegistryHive& hive) {
                         deleted = hive.DeleteKey(path);
                         return deleted;
                       });
  return deleted;
}
