#pragma once

#include <cstdint>
#include <string>

#include "winapi/WinTypes.h"

// The registry: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE over their hive files (RegistryHive.h). Every
// change is one read-modify-write of the hive under its folder's lock, so writers in other processes lose
// nothing. Names of keys and values compare without regard to case and keep their first spelling. As on
// Windows, changing HKEY_LOCAL_MACHINE needs an elevated (root) process: ERROR_ACCESS_DENIED otherwise.
// A hive that does not parse gives ERROR_REGISTRY_CORRUPT and is never overwritten; one that cannot be
// read or written ERROR_CANTREAD / ERROR_CANTWRITE.

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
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

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Key paths are checked as Windows checks them: segments separated by one backslash, a trailing
// backslash allowed, no empty segment, names up to 255 characters, at most 512 levels; ".." is a plain
// name. Anything else is ERROR_BADKEY.
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                     LPDWORD lpdwDisposition);
LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
// REG_SZ (and REG_EXPAND_SZ) values; other types are not built (ERROR_CALL_NOT_IMPLEMENTED). A key that
// another process deleted meanwhile gives ERROR_KEY_DELETED.
LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                    DWORD cbData);
// A string value's bytes with their terminator; REG_DWORD and the hex types as their bytes.
// ERROR_FILE_NOT_FOUND for a missing value, ERROR_MORE_DATA when lpData is too small (*lpcbData then says
// how much is needed).
LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData);
LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
// A key without subkeys (ERROR_ACCESS_DENIED when it has some, as on Windows).
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
// A key with everything below it.
LONG RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey);
LONG RegCloseKey(HKEY hKey);

// What the last ERROR_REGISTRY_CORRUPT, ERROR_CANTREAD or ERROR_CANTWRITE of this thread was about: the
// hive file and, for one that does not parse, the line and why.
std::u16string RegLastFailureDetail();
