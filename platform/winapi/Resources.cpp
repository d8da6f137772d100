#include "winapi/Resources.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "winapi/Process.h"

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
bool SameName(const UnicodeString& wanted, const char* stored) {
  const std::u16string_view w = wanted.View();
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

std::optional<std::span<const std::uint8_t>> FindResourceData(const UnicodeString& name, LPCWSTR type) {
  if (type == nullptr || name.IsEmpty()) return std::nullopt;
  const ResourceRecord* first = __start_kv_resource_table;
  const ResourceRecord* last = __stop_kv_resource_table;
  if (first == nullptr || last == nullptr) return std::nullopt;
  const bool numeric = IS_INTRESOURCE(type);
  const UnicodeString typeName = numeric ? UnicodeString() : UnicodeString(type);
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

std::atomic<unsigned> g_tempCounter{0};

}  // namespace

int SaveResourceData(std::span<const std::uint8_t> data, const std::filesystem::path& hostFile) {
  const std::filesystem::path folder = hostFile.parent_path();
  int fd = -1;
  std::filesystem::path temp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder / ("." + hostFile.filename().string() + ".kv" + std::to_string(getpid()) + "_" +
                     std::to_string(g_tempCounter++));
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  const bool release = IsEmbedded(data);
  int error = 0;
  const std::uint8_t* p = data.data();
  const std::uint8_t* end = p + data.size();
  while (p < end && error == 0) {
    const std::size_t n = std::min<std::size_t>(kChunk, static_cast<std::size_t>(end - p));
    const ssize_t written = write(fd, p, n);
    if (written < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    if (release) ReleasePages(p, p + written);
    p += written;
  }
  if (error == 0 && IsHostProgramName(hostFile)) error = MakeExecutable(fd);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temp.c_str(), hostFile.c_str()) != 0) error = errno;
  if (error != 0) unlink(temp.c_str());
  return error;
}
