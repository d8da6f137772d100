/*
 * Handles identical buffers and empty texts before calling CompareStringW.
 */
#include "system/StrCompare.h"

#include "system/Exception.h"
#include "winapi/CompareString.h"

int AnsiCompareStr(const UnicodeString& s1, const UnicodeString& s2) {
  const int length1 = s1.Length();
  const int length2 = s2.Length();
  if (length1 == length2 && s1.c_str() == s2.c_str()) return 0;
  if (length1 == 0 || length2 == 0) return length1 == 0 ? (length2 == 0 ? 0 : -1) : 1;
  const int result = CompareStringW(LOCALE_USER_DEFAULT, 0, s1.c_str(), length1, s2.c_str(), length2);
  if (result == 0) throw EConvertError("AnsiCompareStr: the texts cannot be compared");
  // CompareStringW's 1, 2 and 3 for less, equal and greater become -1, 0 and 1.
  return result - CSTR_EQUAL;
}
