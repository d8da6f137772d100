#include "winapi/Environment.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "winapi/DriveMap.h"
#include "winapi/MachineFolders.h"

extern char** environ;

namespace {

struct Variable {
  UnicodeString name;
  UnicodeString value;
};

using Table = std::map<UnicodeString, Variable>;

UnicodeString Key(const UnicodeString& name) {
  return name.UpperCase();
}

// Host values of these names are host paths (TEMP=/tmp) unless they already have a Windows form.
bool IsWindowsPath(const UnicodeString& value) {
  std::u16string_view v = value.View();
  if (v.size() >= 2 && v[1] == u':') {
    char16_t c = v[0] | 0x20;
    return c >= u'a' && c <= u'z';
  }
  return !v.empty() && v[0] == u'\\';
}

std::vector<std::pair<UnicodeString, UnicodeString>> WindowsDefaults() {
  const UnicodeString user = MachineUserName();
  const UnicodeString profile = u"C:\\Users\\" + user;
  return {
      {u"SystemDrive", u"C:"},
      {u"SystemRoot", u"C:\\Windows"},
      {u"windir", u"C:\\Windows"},
      {u"USERPROFILE", profile},
      {u"HOMEDRIVE", u"C:"},
      {u"HOMEPATH", u"\\Users\\" + user},
      {u"APPDATA", profile + u"\\AppData\\Roaming"},
      {u"LOCALAPPDATA", profile + u"\\AppData\\Local"},
      {u"TEMP", profile + u"\\AppData\\Local\\Temp"},
      {u"TMP", profile + u"\\AppData\\Local\\Temp"},
      {u"ProgramFiles", u"C:\\Program Files"},
      {u"ProgramW6432", u"C:\\Program Files"},
      {u"ProgramFiles(x86)", u"C:\\Program Files (x86)"},
      {u"CommonProgramFiles", u"C:\\Program Files\\Common Files"},
      {u"ProgramData", u"C:\\ProgramData"},
      {u"ALLUSERSPROFILE", u"C:\\ProgramData"},
      {u"PUBLIC", u"C:\\Users\\Public"},
  };
}

Table BuildFromHost() {
  Table table;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text(*entry);
    size_t eq = text.find('=');
    // A name may begin with '=' on Windows; a host entry never does, but skip anything without a name.
    if (eq == std::string_view::npos || eq == 0) continue;
    UnicodeString name = UnicodeString::FromUtf8(text.substr(0, eq));
    UnicodeString value = UnicodeString::FromUtf8(text.substr(eq + 1));
    table.try_emplace(Key(name), Variable{name, value});
  }
  for (auto& [name, value] : WindowsDefaults()) {
    auto it = table.find(Key(name));
    if (it == table.end()) {
      table.emplace(Key(name), Variable{name, value});
    } else if (!IsWindowsPath(it->second.value)) {
      it->second = Variable{name, value};
    }
  }
  return table;
}

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<Table>& TheTable() {
  static std::optional<Table> table;
  return table;
}

Table& Locked() {
  std::optional<Table>& table = TheTable();
  if (!table) table = BuildFromHost();
  return *table;
}

std::optional<UnicodeString> Lookup(const UnicodeString& name) {
  std::optional<UnicodeString> result;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    Table& table = Locked();
    auto it = table.find(Key(name));
    if (it != table.end()) result = it->second.value;
  }
  EnsureMachineFolders(SetupRoot());
  return result;
}

bool IsValidName(std::u16string_view name) {
  return !name.empty() && name.find(u'=') == std::u16string_view::npos;
}

}  // namespace

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
  if (!name) return 0;
  std::optional<UnicodeString> value = Lookup(UnicodeString(name));
  if (!value) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  const DWORD length = static_cast<DWORD>(value->Length());
  if (!buffer || size <= length) return length + 1;
  std::copy_n(value->c_str(), length + 1, buffer);
  return length;
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  if (!name || !IsValidName(name)) return FALSE;
  UnicodeString text(name);
  std::lock_guard<std::mutex> lock(TableMutex());
  Table& table = Locked();
  if (!value) {
    table.erase(Key(text));
    return TRUE;
  }
  auto it = table.find(Key(text));
  // Windows keeps the spelling the variable was first created with.
  if (it != table.end()) {
    it->second.value = UnicodeString(value);
  } else {
    table.emplace(Key(text), Variable{text, UnicodeString(value)});
  }
  return TRUE;
}

UnicodeString GetEnvironmentValue(const UnicodeString& name) {
  return Lookup(name).value_or(UnicodeString());
}

void ResetEnvironment() {
  std::lock_guard<std::mutex> lock(TableMutex());
  TheTable() = BuildFromHost();
}

std::vector<std::pair<UnicodeString, UnicodeString>> WindowsVariables() {
  std::vector<std::pair<UnicodeString, UnicodeString>> result;
  std::lock_guard<std::mutex> lock(TableMutex());
  Table& table = Locked();
  for (auto& [name, unused] : WindowsDefaults()) {
    auto it = table.find(Key(name));
    if (it != table.end()) result.emplace_back(name, it->second.value);
  }
  return result;
}
