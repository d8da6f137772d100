/*
 * Keeps the emulated machine's environment in one process-wide table keyed by the upper-cased
 * name, so lookups ignore case while each Variable keeps the spelling it was stored with. The
 * table is built lazily from the host's environ and then patched with Windows defaults wherever
 * the host has no value in Windows form. Every reader and writer takes TableMutex before calling
 * Locked, which builds the table on first use; ResetEnvironment rebuilds it under the same mutex.
 * Lookup drops the lock before it calls EnsureMachineFolders, so the table is never held locked
 * while the folders are laid out.
 */
#include "winapi/Environment.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include <unicode/uchar.h>

#include "winapi/DriveMap.h"
#include "winapi/MachineFolders.h"
#include "winapi/StringApi.h"
#include "winapi/WinError.h"

extern char** environ;

namespace {

// The name as it was spelled when the entry was made, kept apart from the upper-cased key it is
// filed under.
struct Variable {
  std::u16string name;
  std::u16string value;
};

using Table = std::map<std::u16string, Variable>;

// Upper-cases each UTF-16 unit on its own with u_toupper, so "Path", "path" and "PATH" all give
// the key "PATH".
std::u16string Key(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& c : key) c = static_cast<char16_t>(u_toupper(c));
  return key;
}

// Host values of these names are host paths (TEMP=/tmp, PATH=/usr/bin:/bin) unless they already have a
// Windows form.
bool IsWindowsPath(std::u16string_view v) {
  // A drive form: OR-ing 0x20 folds an ASCII capital to lower case ('C' 0x43 becomes 'c' 0x63), so
  // "C:\x" and "c:" pass while "1:" does not.
  if (v.size() >= 2 && v[1] == u':') {
    char16_t c = v[0] | 0x20;
    return c >= u'a' && c <= u'z';
  }
  // Otherwise only a leading backslash counts, so "\Users" passes and "/tmp" or "" fails.
  return !v.empty() && v[0] == u'\\';
}

// Every profile path is derived from MachineUserName: for a user named <user>, TEMP becomes
// C:\Users\<user>\AppData\Local\Temp.
std::vector<std::pair<std::u16string, std::u16string>> WindowsDefaults() {
  const std::u16string user = MachineUserName();
  const std::u16string profile = u"C:\\Users\\" + user;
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
      {u"PATH", u"C:\\Windows\\system32;C:\\Windows;C:\\Windows\\System32\\Wbem"},
  };
}

Table BuildFromHost() {
  Table table;
  // A null environ simply gives an empty host part.
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text(*entry);
    size_t eq = text.find('=');
    // A name may begin with '=' on Windows; a host entry never does, but skip anything without a name.
    if (eq == std::string_view::npos || eq == 0) continue;
    std::u16string name = Utf8ToUtf16(text.substr(0, eq));
    std::u16string value = Utf8ToUtf16(text.substr(eq + 1));
    // try_emplace keeps the first host entry when two names differ only by case.
    table.try_emplace(Key(name), Variable{name, value});
  }
  // Three cases for each default: absent, it is added; present in host form (TEMP=/tmp), it is
  // replaced; present in Windows form (TEMP=D:\t), the host value stays.
  for (auto& [name, value] : WindowsDefaults()) {
    auto it = table.find(Key(name));
    if (it == table.end()) {
      table.emplace(Key(name), Variable{name, value});
    } else if (!IsWindowsPath(it->second.value)) {
      // The whole Variable is replaced, so the default's spelling wins over the host's, e.g. a
      // host "Path" entry becomes "PATH".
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

// The caller must already hold TableMutex; the first call pays for BuildFromHost.
Table& Locked() {
  std::optional<Table>& table = TheTable();
  if (!table) table = BuildFromHost();
  return *table;
}

std::optional<std::u16string> Lookup(std::u16string_view name) {
  std::optional<std::u16string> result;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    Table& table = Locked();
    auto it = table.find(Key(name));
    if (it != table.end()) result = it->second.value;
  }
  // A machine root must not work in is refused by the file functions; reading a variable goes on.
  EnsureMachineFolders(SetupRoot());
  return result;
}

// Rejects "" and any name holding '=', such as "A=B".
bool IsValidName(std::u16string_view name) {
  return !name.empty() && name.find(u'=') == std::u16string_view::npos;
}

}  // namespace

// For value "abc" (length 3): a size of 3 or less returns 4, the size needed; a size of 4 copies
// "abc" and its terminator and returns 3. An empty value copies only the terminator and returns 0
// without setting the last error.
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
  if (!name) return 0;
  std::optional<std::u16string> value = Lookup(name);
  if (!value) {
    if (buffer && size > 0) buffer[0] = 0;
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  const DWORD length = static_cast<DWORD>(value->size());
  if (!buffer || size <= length) return length + 1;
  std::copy_n(value->c_str(), length + 1, buffer);
  return length;
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  // Validation happens before the lock is taken, so bad names never touch the table.
  if (!name || !IsValidName(name)) return FailWith(ERROR_INVALID_PARAMETER);
  const std::u16string text(name);
  std::lock_guard<std::mutex> lock(TableMutex());
  Table& table = Locked();
  if (!value) {
    // Removing a name that is not set still returns TRUE.
    table.erase(Key(text));
    return TRUE;
  }
  auto it = table.find(Key(text));
  // Windows keeps the spelling the variable was first created with.
  if (it != table.end()) {
    it->second.value = value;
  } else {
    table.emplace(Key(text), Variable{text, value});
  }
  return TRUE;
}

std::u16string GetEnvironmentValue(std::u16string_view name) {
  // Goes through Lookup, so this read also lays out the machine folders.
  return Lookup(name).value_or(std::u16string());
}

void ResetEnvironment() {
  std::lock_guard<std::mutex> lock(TableMutex());
  // Every value set since the last build is dropped, and the table is built again at once rather
  // than on the next read.
  TheTable() = BuildFromHost();
}
