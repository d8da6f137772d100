#pragma once

#include "system/UnicodeString.h"

// The run-time library's locale-aware, case-sensitive comparison: negative, 0 or positive. Two texts in
// the same buffer and two empty texts are equal, an empty text is below any other; otherwise
// CompareStringW with LOCALE_USER_DEFAULT and no flags decides.
int AnsiCompareStr(const UnicodeString& s1, const UnicodeString& s2);
