/*
 * Implements a shell link object and just enough COM startup to create it. CoInitializeEx keeps a
 * per-thread count, and CoCreateInstance builds a ShellLink only once that count is above zero,
 * returning the interface that was asked for. Callers fill the link through the IShellLinkW
 * setters, each of which caps a string at kMaxLinkString characters. IPersistFile::Save then
 * serialises the fields into the binary link layout and writes the file through WriteHostFile.
 * When the target path resolves, the header takes its attributes, times and size from the host
 * file; otherwise those fields stay zero.
 */
#include "winapi/ShellLink.h"

#include <fcntl.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "winapi/DriveMap.h"
#include "winapi/HostFile.h"
#include "winapi/StringApi.h"
#include "winapi/WinError.h"

const CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IShellLinkW = {0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Compares field by field and Data4 bytewise; QueryInterface and CoCreateInstance rely on it to
// match interface and class identifiers.
bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

namespace {

// Successful initialisations on this thread; CoCreateInstance refuses to create anything while it
// is zero.
thread_local int t_comInitCount = 0;
// The apartment bit chosen by the first initialisation on this thread; later initialisations must
// ask for the same one.
thread_local DWORD t_comApartment = COINIT_APARTMENTTHREADED;

// The link format counts each string in a 16-bit field.
constexpr std::size_t kMaxLinkString = 0xFFFF;

// Little-endian writers: Put32(out, 0x4C) appends the bytes 4C 00 00 00.
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put64(std::string& out, std::uint64_t v) {
  Put32(out, static_cast<std::uint32_t>(v));
  Put32(out, static_cast<std::uint32_t>(v >> 32));
}
// Overwrites a field already appended, for LinkInfo offsets known only after later parts are
// written; at + 4 must not exceed out.size().
void Set32(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Example: tv_sec 1 and tv_nsec 500 give 116444736000000000 + 10000000 + 5; a time before 1970
// becomes 0.
std::uint64_t FileTimeOf(const timespec& t) {
  constexpr std::uint64_t kEpochDifference = 116444736000000000ull;  // 1601 to 1970 in 100 ns
  if (t.tv_sec < 0) return 0;
  return kEpochDifference + static_cast<std::uint64_t>(t.tv_sec) * 10000000ull +
         static_cast<std::uint64_t>(t.tv_nsec) / 100;
}

// Copies at most size - 1 characters and always terminates, so truncation still returns S_OK;
// "abcdef" into size 4 yields "abc".
HRESULT CopyOut(const std::u16string& value, LPWSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return E_INVALIDARG;
  const int n = std::min(static_cast<int>(value.size()), size - 1);
  std::memcpy(buffer, value.c_str(), static_cast<std::size_t>(n) * sizeof(WCHAR));
  buffer[n] = 0;
  return S_OK;
}

// On failure the field keeps its earlier value; the cap keeps the 16-bit counts written by
// Serialize from wrapping.
HRESULT Store(LPCWSTR text, std::u16string& field) {
  if (text == nullptr) return E_INVALIDARG;
  std::u16string value(text);
  if (value.size() > kMaxLinkString) return E_INVALIDARG;
  field = std::move(value);
  return S_OK;
}

// The shell link object: one class, one part per interface.
class ShellLink final : public IShellLinkW, public IPersistFile {
 public:
  // IUnknown (both parts)
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // IUnknown is answered with the IShellLinkW part, so every request for IUnknown yields the
    // same pointer.
    if (iid == IID_IUnknown || iid == IID_IShellLinkW) {
      *object = static_cast<IShellLinkW*>(this);
    } else if (iid == IID_IPersistFile || iid == IID_IPersist) {
      *object = static_cast<IPersistFile*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  // refs_ starts at 1 for the creator; the object deletes itself when the count reaches zero.
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // IShellLinkW
  HRESULT GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* findData, DWORD) override {
    // With no path set, the buffer still receives an empty string and the result is S_FALSE.
    if (findData != nullptr) NotImplemented("IShellLinkW::GetPath with find data");
    const HRESULT hr = CopyOut(path_, file, size);
    return FAILED(hr) ? hr : (path_.empty() ? S_FALSE : S_OK);
  }
  HRESULT GetDescription(LPWSTR name, int size) override { return CopyOut(description_, name, size); }
  HRESULT SetDescription(LPCWSTR name) override { return Store(name, description_); }
  HRESULT GetWorkingDirectory(LPWSTR dir, int size) override { return CopyOut(workingDir_, dir, size); }
  HRESULT SetWorkingDirectory(LPCWSTR dir) override { return Store(dir, workingDir_); }
  HRESULT GetArguments(LPWSTR args, int size) override { return CopyOut(arguments_, args, size); }
  HRESULT SetArguments(LPCWSTR args) override { return Store(args, arguments_); }
  HRESULT GetHotkey(WORD* hotkey) override {
    if (hotkey == nullptr) return E_INVALIDARG;
    *hotkey = hotkey_;
    return S_OK;
  }
  HRESULT SetHotkey(WORD hotkey) override {
    hotkey_ = hotkey;
    return S_OK;
  }
  HRESULT GetShowCmd(int* showCmd) override {
    if (showCmd == nullptr) return E_INVALIDARG;
    *showCmd = showCmd_;
    return S_OK;
  }
  HRESULT SetShowCmd(int showCmd) override {
    showCmd_ = showCmd;
    return S_OK;
  }
  HRESULT GetIconLocation(LPWSTR iconPath, int size, int* iconIndex) override {
    if (iconIndex == nullptr) return E_INVALIDARG;
    *iconIndex = iconIndex_;
    // The index is written even when CopyOut then rejects the buffer.
    return CopyOut(iconPath_, iconPath, size);
  }
  HRESULT SetIconLocation(LPCWSTR iconPath, int iconIndex) override {
    const HRESULT hr = Store(iconPath, iconPath_);
    // The index changes only together with a path that was accepted.
    if (SUCCEEDED(hr)) iconIndex_ = iconIndex;
    return hr;
  }
  HRESULT SetPath(LPCWSTR file) override { return Store(file, path_); }

  // IPersistFile
  HRESULT GetClassID(CLSID* clsid) override {
    if (clsid == nullptr) return E_POINTER;
    *clsid = CLSID_ShellLink;
    return S_OK;
  }
  // dirty_ starts true and is cleared only by a Save that remembers its file.
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Load(LPCWSTR, DWORD) override { NotImplemented("IPersistFile::Load"); }
  HRESULT Save(LPCWSTR fileName, BOOL remember) override;
  HRESULT SaveCompleted(LPCWSTR) override { return S_OK; }
  HRESULT GetCurFile(LPWSTR*) override { NotImplemented("IPersistFile::GetCurFile"); }

 private:
  [[noreturn]] static void NotImplemented(const char* what) {
    throw NotBuiltError(std::string("The shell link stand-in does not implement ") + what);
  }
  std::string Serialize() const;

  ULONG refs_ = 1;
  bool dirty_ = true;
  std::u16string path_, description_, workingDir_, arguments_, iconPath_, curFile_;
  int iconIndex_ = 0;
  int showCmd_ = 1;  // SW_SHOWNORMAL
  WORD hotkey_ = 0;
};

// Each optional part appears only when its field is non-empty, and the parts follow in flag order:
// LinkInfo, then name, working folder, arguments and icon.
std::string ShellLink::Serialize() const {
  enum : std::uint32_t {
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
  };
  std::uint32_t flags = IsUnicode;
  if (!path_.empty()) flags |= HasLinkInfo;
  if (!description_.empty()) flags |= HasName;
  if (!workingDir_.empty()) flags |= HasWorkingDir;
  if (!arguments_.empty()) flags |= HasArguments;
  if (!iconPath_.empty()) flags |= HasIconLocation;

  std::uint32_t attributes = 0;
  std::uint64_t created = 0, accessed = 0, written = 0;
  std::uint32_t size = 0;
  if (!path_.empty()) {
    struct stat st {};
    ResolvedPath target;
    // With a guarded path, fstatat does not follow the final link; if resolution or fstatat fails,
    // the attributes, times and size stay zero.
    if (ResolveWindowsPath(path_, &target, false, LastElement::Followed) == ERROR_SUCCESS &&
        target.parentExists &&
        ::fstatat(target.Dir(), target.Name(), &st, target.guarded ? AT_SYMLINK_NOFOLLOW : 0) == 0) {
      attributes = S_ISDIR(st.st_mode) ? 0x10 /*DIRECTORY*/ : 0x20 /*ARCHIVE*/;
      if ((st.st_mode & 0222) == 0) attributes |= 0x1;  // READONLY
      created = FileTimeOf(st.st_ctim);
      accessed = FileTimeOf(st.st_atim);
      written = FileTimeOf(st.st_mtim);
      // A target of 4 GiB or more keeps only the low 32 bits of its size.
      size = static_cast<std::uint32_t>(st.st_size);
    }
  }

  std::string out;
  // ShellLinkHeader, 76 bytes.
  Put32(out, 0x4C);  // 0x00 HeaderSize
  const std::uint8_t clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  out.append(reinterpret_cast<const char*>(clsid), 16);  // 0x04 LinkCLSID
  Put32(out, flags);                                     // 0x14 LinkFlags
  Put32(out, attributes);                                // 0x18 FileAttributes
  Put64(out, created);                                   // 0x1C CreationTime
  Put64(out, accessed);                                  // 0x24 AccessTime
  Put64(out, written);                                   // 0x2C WriteTime
  Put32(out, size);                                      // 0x34 FileSize
  Put32(out, static_cast<std::uint32_t>(iconIndex_));    // 0x38 IconIndex
  Put32(out, static_cast<std::uint32_t>(showCmd_));      // 0x3C ShowCommand
  Put16(out, hotkey_);                                   // 0x40 HotKey
  Put16(out, 0);                                         // 0x42 Reserved1
  Put32(out, 0);                                         // 0x44 Reserved2
  Put32(out, 0);                                         // 0x48 Reserved3

  if (flags & HasLinkInfo) {
    // Every LinkInfo offset is measured from start.
    const std::size_t start = out.size();
    Put32(out, 0);     // 0x00 LinkInfoSize, set below
    Put32(out, 0x24);  // 0x04 LinkInfoHeaderSize: with the Unicode offsets
    Put32(out, 0x1);   // 0x08 LinkInfoFlags: VolumeIDAndLocalBasePath
    Put32(out, 0x24);  // 0x0C VolumeIDOffset
    Put32(out, 0);     // 0x10 LocalBasePathOffset, set below
    Put32(out, 0);     // 0x14 CommonNetworkRelativeLinkOffset
    Put32(out, 0);     // 0x18 CommonPathSuffixOffset, set below
    Put32(out, 0);     // 0x1C LocalBasePathOffsetUnicode, set below
    Put32(out, 0);     // 0x20 CommonPathSuffixOffsetUnicode, set below
    // VolumeID at 0x24: size, fixed drive, serial, label offset, empty label.
    Put32(out, 0x11);
    Put32(out, 3);
    Put32(out, 0);
    Put32(out, 0x10);
    out.push_back('\0');
    // The header is 0x24 bytes and the VolumeID 0x11 (16 bytes plus the empty label's NUL), so the
    // local base path begins at 0x35.
    Set32(out, start + 0x10, static_cast<std::uint32_t>(out.size() - start));
    // The ANSI copy of the path, in the machine's ANSI code page.
    out += WideToMultiByte(CP_ACP, path_);
    out.push_back('\0');
    // The common path suffix is an empty string placed right after the ANSI path; for "C:\a" it
    // lies at 0x3A.
    Set32(out, start + 0x18, static_cast<std::uint32_t>(out.size() - start));
    out.push_back('\0');
    // Pads so the UTF-16 strings start on an even offset; for "C:\a" the position after the
    // suffix's NUL is 0x3B, so the Unicode path starts at 0x3C.
    if ((out.size() - start) % 2 != 0) out.push_back('\0');
    Set32(out, start + 0x1C, static_cast<std::uint32_t>(out.size() - start));
    for (char16_t c : path_) Put16(out, c);
    Put16(out, 0);
    Set32(out, start + 0x20, static_cast<std::uint32_t>(out.size() - start));
    Put16(out, 0);
    // For "C:\a" the Unicode path runs to 0x46, the empty Unicode suffix ends at 0x48, and that is
    // the size stored.
    Set32(out, start, static_cast<std::uint32_t>(out.size() - start));
  }

  // The count is in characters, not bytes; Store's cap keeps it within 16 bits.
  auto putString = [&out](const std::u16string& s) {
    Put16(out, static_cast<std::uint16_t>(s.size()));
    for (char16_t c : s) Put16(out, c);
  };
  if (flags & HasName) putString(description_);
  if (flags & HasWorkingDir) putString(workingDir_);
  if (flags & HasArguments) putString(arguments_);
  if (flags & HasIconLocation) putString(iconPath_);
  Put32(out, 0);  // TerminalBlock
  return out;
}

// A null fileName saves to the remembered file. With remember FALSE the bytes are written, but
// curFile_ and the dirty state are left alone.
HRESULT ShellLink::Save(LPCWSTR fileName, BOOL remember) {
  const std::u16string target = fileName != nullptr ? std::u16string(fileName) : curFile_;
  if (target.empty()) return E_INVALIDARG;
  ResolvedPath resolved;
  if (const DWORD error = ResolveWindowsPath(target, &resolved)) return HRESULT_FROM_WIN32(error);
  if (!resolved.parentExists) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  // Serialises before writing, so the header's file data comes from the target as it is when Save
  // is called.
  const std::string bytes = Serialize();
  const int error = WriteHostFile(resolved.Dir(), resolved.Name(),
                                  [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
  if (error != 0) return HResultFromErrno(error);
  if (remember) {
    curFile_ = target;
    dirty_ = false;
  }
  return S_OK;
}

}  // namespace

// Only the apartment-threaded bit is compared. The first call returns S_OK, later matching calls
// S_FALSE, and a call with the other setting gets RPC_E_CHANGED_MODE without being counted.
HRESULT CoInitializeEx(LPVOID, DWORD coInit) {
  const DWORD apartment = coInit & COINIT_APARTMENTTHREADED;
  if (t_comInitCount == 0) {
    t_comApartment = apartment;
    ++t_comInitCount;
    return S_OK;
  }
  if (apartment != t_comApartment) return RPC_E_CHANGED_MODE;
  ++t_comInitCount;
  return S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) {
  return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

// Calls beyond the matching initialisations are ignored, so the count never goes below zero.
void CoUninitialize() {
  if (t_comInitCount > 0) --t_comInitCount;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (t_comInitCount == 0) return CO_E_NOTINITIALIZED;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  if (!(clsid == CLSID_ShellLink)) return REGDB_E_CLASSNOTREG;
  // QueryInterface adds a reference on success and Release drops the creator's, so the caller ends
  // up holding the only one; on failure the object is deleted and *object stays null.
  auto* link = new ShellLink();
  const HRESULT hr = link->QueryInterface(iid, object);
  link->Release();
  return hr;
}
