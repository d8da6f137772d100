/*
 * Serves an embedded resource's bytes as a memory stream that points straight at them, and can
 * write those bytes out to a file.
 */
#include "system/TResourceStream.h"

#include "system/Exception.h"
#include "system/SysUtils.h"
#include "winapi/Resources.h"
#include "winapi/WinError.h"

TResourceStream::TResourceStream(HINSTANCE instance, const UnicodeString& resName, LPCWSTR resType) {
  // Resources are looked up only in the running module; any other instance is reported as not
  // found.
  const auto data = instance == HInstance ? FindResourceData(resName.View(), resType) : std::nullopt;
  if (!data) throw EResNotFound("Resource " + resName + " not found");
  // The const is cast away only so the pointer fits SetPointer.
  SetPointer(const_cast<std::uint8_t*>(data->data()), static_cast<int64_t>(data->size()));
}

void TResourceStream::SaveToFile(const UnicodeString& fileName) {
  const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(Memory()),
                                           static_cast<std::size_t>(Size()));
  if (!SaveResourceData(data, fileName.c_str()))
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(GetLastError()));
}
