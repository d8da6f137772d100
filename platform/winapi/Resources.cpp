#include "winapi/Resources.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "winapi/DriveMap.h"
#include "winapi/HostFile.h"
#include "winapi/WinError.h"

namespace {

// One record per embedded file, laid down by the .S file that kv_add_resource generates.
struct ResourceRecord {
  const char* name;           // 0x00 NUL-terminated ASCII
  std::uint64_t typeId;       // 0x08 numeric type, 0 for a named type
  const char* typeName;       // 0x10 NUL-terminated ASCII, empty for a numeric type
  const std::uint8_t* begin;  // 0x18
  const std::uint8_t* end;    // 0x20
};
static_assert(sizeof(ResourceRecord) == 40);

// Names of the embedded tables are plain ASCII, so an ASCII fold decides; any other character cannot match.
bool SameName(std::u16string_view w, const char* stored) {
  std::size_t i = 0;
  for (; i < w.size(); ++i) {
    const char c = stored[i];
    if (c == '\0') return false;
    const char16_t a = w[i];
    if (a > 0x7F) return false;
    auto fold = [](unsigned v) { return (v >= 'a' && v <= 'z') ? v - 32 : v; };
    if (fold(a) != fold(static_cast<unsigned char>(c))) return false;
  }
  return stored[i] == '\0';
}

int g_moduleAnchor;

}  // namespace

extern "C" {
extern const ResourceRecord __start_kv_resource_table[] __attribute__((weak));
extern const ResourceRecord __stop_kv_resource_table[] __attribute__((weak));
}

const HINSTANCE HInstance = reinterpret_cast<HINSTANCE>(&g_moduleAnchor);

std::optional<std::span<const std::uint8_t>> FindResourceData(std::u16string_view name, LPCWSTR type) {
  if (type == nullptr || name.empty()) return std::nullopt;
  const ResourceRecord* first = __start_kv_resource_table;
  const ResourceRecord* last = __stop_kv_resource_table;
  if (first == nullptr || last == nullptr) return std::nullopt;
  const bool numeric = IS_INTRESOURCE(type);
  const std::u16string_view typeName = numeric ? std::u16string_view() : std::u16string_view(type);
  for (const ResourceRecord* r = first; r != last; ++r) {
    if (numeric) {
      if (r->typeId != reinterpret_cast<std::uintptr_t>(type)) continue;
    } else if (r->typeId != 0 || !SameName(typeName, r->typeName)) {
      continue;
    }
    if (SameName(name, r->name)) return std::span<const std::uint8_t>(r->begin, r->end);
  }
  return std::nullopt;
}

namespace {

constexpr std::size_t kChunk = 1 << 20;

// The embedded payload occupies whole pages of its own (see KelvoryEmbed.cmake), read-only and never
// written, so dropping them only costs a re-read from the program file if they are read again.
void ReleasePages(const std::uint8_t* from, const std::uint8_t* to) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
  std::uintptr_t b = reinterpret_cast<std::uintptr_t>(to) & ~(page - 1);
  if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
}

bool IsEmbedded(std::span<const std::uint8_t> data) {
  const ResourceRecord* first = __start_kv_resource_table;
  const ResourceRecord* last = __stop_kv_resource_table;
  if (first == nullptr || last == nullptr) return false;
  for (const ResourceRecord* r = first; r != last; ++r) {
    if (data.data() >= r->begin && data.data() + data.size() <= r->end) return true;
  }
  return false;
}

}  // namespace

BOOL SaveResourceData(std::span<const std::uint8_t> data, LPCWSTR fileName) {
  ResolvedPath resolved;
  if (const DWORD error = ResolveWindowsPath(fileName != nullptr ? fileName : u"", &resolved))
    return FailWith(error);
  if (!resolved.parentExists) return FailWith(ERROR_PATH_NOT_FOUND);
  const bool release = IsEmbedded(data);
  const int error = WriteHostFile(resolved.Dir(), resolved.Name(), [&](int fd) {
    const std::uint8_t* p = data.data();
    const std::uint8_t* end = p + data.size();
    while (p < end) {
      const std::size_t n = std::min<std::size_t>(kChunk, static_cast<std::size_t>(end - p));
      if (const int failed = WriteAll(fd, p, n)) return failed;
      // The disk starts on each chunk while the next is copied, so the flush at the end waits only for
      // the last one.
      ::sync_file_range(fd, p - data.data(), static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
      if (release) ReleasePages(p, p + n);
      p += n;
    }
    return 0;
  });
  return error == 0 ? TRUE : FailWithErrno(error);
}
