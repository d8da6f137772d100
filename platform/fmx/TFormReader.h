#pragma once

#include "system/UnicodeString.h"

class TComponent;
class TStream;

// Reads a form file into an existing root component (the form): creates the components by registered
// class name, sets their published properties, binds events to the root's published methods and the
// root's published fields to the components of their names. Any unknown class, property, method or
// field raises EReadError naming the source, the line and the name; the components created so far are
// freed again.
class TFormReader {
 public:
  static void ReadRoot(TComponent* root, const UnicodeString& text, const UnicodeString& sourceName);
  // The stream's bytes from its position, as UTF-8 (a byte-order mark is skipped).
  static UnicodeString TextOf(TStream* stream);
  // The root being read, while a form file is read; references to components resolve in it.
  static TComponent* ReadingRoot();
};
