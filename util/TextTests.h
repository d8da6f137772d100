#pragma once

#include <cstdint>
#include <vector>

#include "system/TRegEx.h"
#include "system/UnicodeString.h"

// Tests on texts and small conversions. A character is one UTF-16 code unit; letter case is ASCII only
// (A-Z upper, a-z lower); the space is U+0020.

bool HasUpperCase(UnicodeString text);
bool HasLowerCase(UnicodeString text);
bool IsSingleUpperCase(UnicodeString text);
// The first (last) character compares equal to a space in the user's locale.
bool StartsWithSpace(UnicodeString text);
bool EndsWithSpace(UnicodeString text);
bool HasDoubleSpace(UnicodeString text);
bool ContainsChar(UnicodeString text, WideChar ch);
bool ContainsUnderscore(UnicodeString text);
bool ContainsDot(UnicodeString text);
bool HasSpaceBeforeChar(UnicodeString text, WideChar ch);
bool HasSpaceAfterChar(UnicodeString text, WideChar ch);
bool HasCharWithoutSpaceBefore(UnicodeString text, WideChar ch);
bool HasSpaceWithoutCharBefore(UnicodeString text, WideChar ch);
bool IsEmptyText(UnicodeString text);
bool AllCharsBelow256(UnicodeString text);
// Lead and continuation bytes only: over-long forms, surrogates and values above U+10FFFF pass.
bool IsValidUtf8(std::vector<uint8_t>::const_iterator first, std::vector<uint8_t>::const_iterator last);

UnicodeString BoolToYesNo(bool value);
// "%.2f %s" in steps of 1024 with the units Bytes, KB, MB, GB, TB and the locale's decimal separator.
UnicodeString FormatByteSize(int count);
UnicodeString ByteToBinary(char byte);
// ab.cde.fgh-jk from abcdefghijk; character 9 is not copied.
UnicodeString FormatDottedId(UnicodeString text);
// A text of that length whose characters are U+0000, for the caller to overwrite.
UnicodeString MakeText(int length);

bool MatchesRegEx(UnicodeString input, UnicodeString pattern, TRegExOptions options);
// Both draw one value from the C run time's rand. A count (n) below 1 has no answer and raises
// EArgumentOutOfRangeException instead of dividing by zero.
int RandomInRange(int low, int count);
int RandomBelow(int n);
int MinInt(int a, int b);
int PlaceholderZero();
int PlaceholderTextAction(UnicodeString text);
