#pragma once

#include "system/TMemoryStream.h"
#include "system/UnicodeString.h"
#include "winapi/WinTypes.h"

// A read-only memory stream over an embedded resource, in place: the bytes are never copied. A resource
// that is not embedded raises EResNotFound naming it.
class TResourceStream : public TCustomMemoryStream {
 public:
  TResourceStream(HINSTANCE instance, const UnicodeString& resName, LPCWSTR resType);

  // Writes the whole resource to a file (created or replaced whole); the payload's pages are released as
  // they are written, so extracting a large payload does not keep it resident. A file named *.exe gets
  // the run bit. EFCreateError names the file when it cannot be written.
  void SaveToFile(const UnicodeString& fileName);
};
