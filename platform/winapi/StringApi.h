#pragma once

#include <string>
#include <string_view>

#include "winapi/WinTypes.h"

// Code page conversions: UTF-8, the ANSI code page (Windows-1252, as on an English Windows) and US-ASCII,
// through ICU's converters.

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr UINT CP_WINDOWS_1252 = 1252;
constexpr UINT CP_US_ASCII = 20127;

using LPBOOL = BOOL*;

// As on Windows: a count of -1 converts up to and including the terminator; an output size of 0 asks
// for the size needed. Bytes a code page leaves undefined become U+FFFD (Windows-1252 defines all but
// none: 0x81, 0x8D, 0x8F, 0x90 and 0x9D are U+0081 ... U+009D, as Windows maps them). Returns 0 and sets
// the last error for a code page that is not built, a null text or a buffer that is too small.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
// Characters a single-byte code page lacks become lpDefaultChar's first byte, or '?'; a surrogate pair
// becomes one such byte. *lpUsedDefaultChar tells whether that happened.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);

// The two calls above for whole texts; an unknown code page gives an empty text.
std::u16string MultiByteToWide(UINT codePage, std::string_view bytes);
std::string WideToMultiByte(UINT codePage, std::u16string_view text);

// UTF-8 <-> UTF-16 where the stand-ins meet the host; invalid sequences and lone surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The text with the letters A-Z in lower case and every other character as it is: for the words of
// commands and schemes, which are compared without regard to ASCII letter case only.
std::u16string LowerAscii(std::u16string_view text);
