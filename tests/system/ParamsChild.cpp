// Started by the Params tests with known arguments; says on stderr what it saw differently and exits 1.
#include <cstdio>
#include <string>

#include "system/SysUtilsFiles.h"
#include "system/UnicodeString.h"

namespace {

int failures = 0;

void Expect(bool same, const char* what, const std::string& seen) {
  if (same) return;
  std::fprintf(stderr, "%s: %s\n", what, seen.c_str());
  ++failures;
}

void ExpectParam(int index, const char* expected) {
  const UnicodeString seen = ParamStr(index);
  Expect(seen == UnicodeString(expected), ("ParamStr(" + std::to_string(index) + ")").c_str(),
         "\"" + seen.ToUtf8() + "\"");
}

}  // namespace

int main() {
  Expect(ParamCount() == 4, "ParamCount()", std::to_string(ParamCount()));
  ExpectParam(1, "--mode=child");
  ExpectParam(2, "one");
  ExpectParam(3, "two words");
  ExpectParam(4, "caf\xc3\xa9");
  ExpectParam(5, "");
  ExpectParam(-1, "");
  return failures == 0 ? 0 : 1;
}
