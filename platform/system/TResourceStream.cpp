#include "system/TResourceStream.h"

#include <cstring>

#include "system/Exception.h"
#include "winapi/DriveMap.h"
#include "winapi/Resources.h"

TResourceStream::TResourceStream(HINSTANCE instance, const UnicodeString& resName, LPCWSTR resType) {
  const auto data = instance == HInstance ? FindResourceData(resName, resType) : std::nullopt;
  if (!data) throw EResNotFound("Resource " + resName + " not found");
  SetPointer(const_cast<std::uint8_t*>(data->data()), static_cast<int64_t>(data->size()));
}

void TResourceStream::SaveToFile(const UnicodeString& fileName) {
  const auto host = HostPathOf(fileName);
  const int error =
      host ? SaveResourceData({static_cast<const std::uint8_t*>(Memory()), static_cast<std::size_t>(Size())},
                              *host)
           : ENOENT;
  if (error != 0) {
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + UnicodeString(std::strerror(error)));
  }
}
