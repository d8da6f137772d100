#pragma once

#include "winapi/WinTypes.h"

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

constexpr DWORD NORM_IGNORECASE = 0x00000001;
constexpr DWORD SORT_STRINGSORT = 0x00001000;

constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

// Linguistic comparison in the user's locale (LC_ALL, LC_COLLATE, LANG; "C", "POSIX" or none is en_US):
// letters first, then accents, then case, lower case first. A length of -1 means NUL-terminated. Returns
// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, or 0 for a null text or a negative length other than -1.
// Other locales and flags than those above are not built (NotBuiltError).
int CompareStringW(LCID locale, DWORD flags, LPCWSTR string1, int count1, LPCWSTR string2, int count2);
