/*
 * Tests the COM layer and its shell-link object. The areas covered are per-thread initialisation
 * counting and apartment model, interface queries with a shared reference count, setter and getter
 * round trips, and the contents of saved .lnk files. File tests build a TempMachine whose drive C
 * is a host folder reached through root.DriveC(), then open a ComScope. SaveLink creates a link,
 * applies a Link's four strings and icon index, and saves the file through IPersistFile. Saved
 * files are checked either by running the host lnkinfo program and extracting its fields with
 * LnkField, or by reading header bytes at fixed offsets.
 */
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/HostFiles.h"
#include "support/RunProgram.h"
#include "support/TempMachine.h"
#include "winapi/DriveMap.h"
#include "winapi/ShellLink.h"
#include "winapi/WinError.h"

namespace {

// The value lnkinfo prints for a label, or "<absent>".
std::string LnkField(const std::string& report, const std::string& label) {
  // The label is inserted into the pattern as-is, so it must hold no regex metacharacters.
  // Multiline lets ^ and $ match at each line, and the first matching line wins. For example, "
  // Icon index : 2" yields "2".
  const std::regex line("^\\s*" + label + "\\s*:\\s*(.*)$", std::regex::multiline);
  std::smatch m;
  return std::regex_search(report, m, line) ? m[1].str() : "<absent>";
}

// An empty string here is still passed to its setter; the file tests expect an empty field to be
// left out of the saved link.
struct Link {
  UnicodeString target, description, workingDir, iconFile;
  int iconIndex = 0;
};

// The setter results are ignored, so the returned HRESULT comes only from creation, QueryInterface
// or Save. Both interfaces are released on every path once creation succeeds.
HRESULT SaveLink(const Link& link, const UnicodeString& file) {
  IShellLinkW* shellLink = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink));
  if (FAILED(hr)) return hr;
  shellLink->SetPath(link.target.c_str());
  shellLink->SetDescription(link.description.c_str());
  shellLink->SetIconLocation(link.iconFile.c_str(), link.iconIndex);
  shellLink->SetWorkingDirectory(link.workingDir.c_str());
  IPersistFile* persist = nullptr;
  hr = shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
  if (SUCCEEDED(hr)) {
    hr = persist->Save(file.c_str(), TRUE);
    persist->Release();
  }
  shellLink->Release();
  return hr;
}

// The constructor expects S_OK, so this must be the thread's first initialisation; an earlier
// unbalanced CoInitialize would make it S_FALSE.
class ComScope {
 public:
  ComScope() { EXPECT_EQ(CoInitialize(nullptr), S_OK); }
  ~ComScope() { CoUninitialize(); }
};

}  // namespace

// The count is traced as 0, then 2 (S_OK then S_FALSE), then 1 (still usable), then 0 (fails
// again). The final S_OK proves the count really returned to zero.
TEST(Com, InitialisationIsCountedPerThread) {
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  // The worker thread has its own count and sees none of this thread's initialisation.
  std::thread([] {
    void* other = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &other),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
  }).join();
  CoUninitialize();
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object), S_OK);
  static_cast<IShellLinkW*>(object)->Release();
  CoUninitialize();
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

// A thread keeps the apartment model of its first initialisation; asking for the other one fails and
// leaves the count as it was.
TEST(Com, AThreadKeepsTheApartmentModelItStartedWith) {
  // A separate thread keeps the multithreaded model from sticking to the test thread, which later
  // tests initialise with CoInitialize.
  std::thread([] {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), RPC_E_CHANGED_MODE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    // Only the S_OK and S_FALSE calls were counted, so two releases bring the count to zero.
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);  // fully released: the next call may choose again
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
  }).join();
}

TEST(Com, ShellLinkAnswersForItsInterfacesOnly) {
  ComScope com;
  // This IID matches nothing, so it is used both as a class id and as an interface id.
  const IID unknownIid = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  // The non-null start value lets the test see that failing calls clear the out pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(unknownIid, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, unknownIid, &object),
            E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);

  IShellLinkW* link = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  IPersistFile* persist = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)), S_OK);
  EXPECT_EQ(link->QueryInterface(unknownIid, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // Both parts share one count: three references now (the object, the persist part, one more).
  IUnknown* unknown = nullptr;
  ASSERT_EQ(persist->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  // COM identity requires the IUnknown from any interface to be one pointer; here it equals the
  // IShellLinkW pointer itself.
  EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(link));
  // Release returns the remaining count, so three references drop to 2, then 1. The AddRef/Release
  // pair then checks 2 and back to 1.
  EXPECT_EQ(unknown->Release(), 2u);
  EXPECT_EQ(persist->Release(), 1u);
  EXPECT_EQ(link->AddRef(), 2u);
  EXPECT_EQ(link->Release(), 1u);
  EXPECT_EQ(link->Release(), 0u);  // freed; the sanitizer build sees a leak or double free otherwise
}

TEST(ShellLink, GettersReturnWhatTheSettersStored) {
  ComScope com;
  IShellLinkW* link = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  link->SetPath(u"C:\\Program Files\\Kelvory\\kelvory.exe");
  link->SetDescription(u"Kelvory");
  link->SetWorkingDirectory(u"C:\\Program Files\\Kelvory");
  link->SetIconLocation(u"C:\\Program Files\\Kelvory\\kelvory.ico", 2);
  // 64 wide characters is enough for the longest string set above, which is 38 characters.
  WideChar buffer[64];
  int index = -1;
  EXPECT_EQ(link->GetPath(buffer, 64, nullptr, 0), S_OK);
  EXPECT_EQ(UnicodeString(buffer), UnicodeString("C:\\Program Files\\Kelvory\\kelvory.exe"));
  EXPECT_EQ(link->GetDescription(buffer, 64), S_OK);
  EXPECT_EQ(UnicodeString(buffer), UnicodeString("Kelvory"));
  EXPECT_EQ(link->GetWorkingDirectory(buffer, 64), S_OK);
  EXPECT_EQ(UnicodeString(buffer), UnicodeString("C:\\Program Files\\Kelvory"));
  EXPECT_EQ(link->GetIconLocation(buffer, 64, &index), S_OK);
  EXPECT_EQ(UnicodeString(buffer), UnicodeString("C:\\Program Files\\Kelvory\\kelvory.ico"));
  EXPECT_EQ(index, 2);
  // A size of 4 keeps 3 characters plus the terminator, so "Kelvory" becomes "Kel", and the call
  // still reports S_OK.
  EXPECT_EQ(link->GetDescription(buffer, 4), S_OK);  // cut short with its terminator
  EXPECT_EQ(UnicodeString(buffer), UnicodeString("Kel"));
  EXPECT_EQ(link->SetDescription(nullptr), E_INVALIDARG);
  link->Release();
}

TEST(ShellLink, SavedLinksReadBackWithLnkinfo) {
  TempMachine root;
  ComScope com;
  // The desktop folder must exist on the host first; otherwise Save fails with
  // ERROR_PATH_NOT_FOUND, as the last test shows.
  const auto folder = root.DriveC() / "Users" / "Public" / "Desktop";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(root.DriveC() / "Program Files" / "Kelvory Ünï");
  // Only the first case's target exists. No icon files are created, because only their path
  // strings are stored.
  std::ofstream(root.DriveC() / "Program Files" / "Kelvory Ünï" / "kelvory.exe") << "program";
  // The cases cover accented Latin, Greek and a check mark in both file names and fields, plus a
  // case where every optional field is empty.
  struct Case {
    const char* file;
    Link link;
  } cases[] = {
      {"C:\\Users\\Public\\Desktop\\Kelvory.lnk",
       {"C:\\Program Files\\Kelvory Ünï\\kelvory.exe", "Kelvory 1.0", "C:\\Program Files\\Kelvory Ünï",
        "C:\\Program Files\\Kelvory Ünï\\kelvory.ico", 2}},
      {"C:\\Users\\Public\\Desktop\\Ελληνικά ✓.lnk",
       {"C:\\Δοκιμή\\app.exe", "Περιγραφή ✓ with spaces", "C:\\Δοκιμή", "C:\\Δοκιμή\\app.ico", 0}},
      {"C:\\Users\\Public\\Desktop\\empty.lnk", {"C:\\x.exe", "", "", "", 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(SaveLink(c.link, c.file), S_OK);
    // lnkinfo runs on the host, so the drive path is mapped to the host file first.
    const auto host = HostPathOf(UnicodeString(c.file));
    ASSERT_TRUE(host && std::filesystem::exists(*host));
    int code = 0;
    const std::string report = RunProgram({"lnkinfo", host->string()}, &code);
    ASSERT_EQ(code, 0) << report;
    EXPECT_EQ(LnkField(report, "Local path"), c.link.target.ToUtf8()) << report;
    auto expectField = [&](const char* label, const UnicodeString& value) {
      // An empty value means lnkinfo prints no line for that label, which LnkField reports as
      // "<absent>".
      EXPECT_EQ(LnkField(report, label), value.IsEmpty() ? "<absent>" : value.ToUtf8()) << report;
    };
    expectField("Description", c.link.description);
    expectField("Working directory", c.link.workingDir);
    expectField("Icon location", c.link.iconFile);
    // The icon index line is expected even when the index is 0.
    EXPECT_EQ(LnkField(report, "Icon index"), std::to_string(c.link.iconIndex)) << report;
  }
}

TEST(ShellLink, TargetAttributesComeFromAnExistingTarget) {
  TempMachine root;
  ComScope com;
  std::filesystem::create_directories(root.DriveC());
  // The 1234-byte size makes the header's size field easy to tell apart from zero.
  std::ofstream(root.DriveC() / "target.exe") << std::string(1234, 'x');
  ASSERT_EQ(SaveLink({"C:\\target.exe", "d", "", "", 0}, "C:\\with.lnk"), S_OK);
  ASSERT_EQ(SaveLink({"C:\\missing.exe", "d", "", "", 0}, "C:\\without.lnk"), S_OK);
  auto read = [&](const char* name) { return ReadHostText(root.DriveC() / name); };
  // Reads a little-endian 32-bit value, the byte order of the .lnk header.
  auto u32 = [](const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(
        static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
        static_cast<unsigned char>(b[at + 2]) << 16 | static_cast<unsigned char>(b[at + 3]) << 24);
  };
  const std::string with = read("with.lnk"), without = read("without.lnk");
  ASSERT_GT(with.size(), 0x4Cu);
  // The header starts with its own size, 0x4C. Offset 0x18 holds file attributes (0x20 is the
  // archive bit), 0x2C–0x33 the write time, 0x34 the file size and 0x3C the show command.
  EXPECT_EQ(u32(with, 0), 0x4Cu);
  EXPECT_EQ(u32(with, 0x18), 0x20u);
  EXPECT_EQ(u32(with, 0x34), 1234u);
  EXPECT_NE(u32(with, 0x2C) | u32(with, 0x30), 0u);
  // A missing target leaves attributes, write time and size at zero instead of failing the save.
  EXPECT_EQ(u32(without, 0x18), 0u);
  EXPECT_EQ(u32(without, 0x34), 0u);
  EXPECT_EQ(u32(without, 0x2C) | u32(without, 0x30), 0u);
  EXPECT_EQ(u32(with, 0x3C), 1u);  // SW_SHOWNORMAL
}

TEST(ShellLink, ANonAnsiTargetGetsQuestionMarksInTheAnsiPathOnly) {
  TempMachine root;
  ComScope com;
  ASSERT_EQ(SaveLink({"C:\\Δ€é.exe", "", "", "", 0}, "C:\\a.lnk"), S_OK);
  const std::string bytes = ReadHostText(root.DriveC() / "a.lnk");
  // Δ has no byte in the expected ANSI code page and becomes '?', while € and é map to 0x80 and
  // 0xE9. The 11 bytes are the 10-character path plus its NUL.
  EXPECT_NE(bytes.find(std::string("C:\\?\x80\xE9.exe\0", 11)), std::string::npos);
  const std::u16string unicode = u"C:\\Δ€é.exe";
  // The UTF-16 little-endian copy of the same path, without its terminator, must appear unchanged.
  const std::string unicodeBytes(reinterpret_cast<const char*>(unicode.data()), unicode.size() * 2);
  EXPECT_NE(bytes.find(unicodeBytes), std::string::npos);
}

TEST(ShellLink, SaveFailsForAFolderThatDoesNotExistAndLeavesNothing) {
  TempMachine root;
  ComScope com;
  EXPECT_EQ(SaveLink({"C:\\x.exe", "d", "", "", 0}, "C:\\No such folder\\a.lnk"),
            HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  // An unmapped drive letter reports the same error as a missing folder.
  EXPECT_EQ(SaveLink({"C:\\x.exe", "d", "", "", 0}, "Q:\\a.lnk"), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(FAILED(SaveLink({"C:\\x.exe", "d", "", "", 0}, "C:\\Users")));  // a folder is in the way
  // The failed save must not create the missing folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(root.DriveC() / "No such folder"));
}
