/*
 * Answers Windows questions about the running process from Linux's /proc: the program's own path
 * as a Windows path, and a command line rebuilt from the host arguments with Windows quoting.
 * CommandLineToArgvW parses such a line with the matching rules, so a line made by QuoteArgument
 * splits back into the same arguments. Its result is one malloc block that LocalFree releases.
 */
#include "winapi/ProcessEnv.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "winapi/DriveMap.h"
#include "winapi/StringApi.h"
#include "winapi/WinError.h"

namespace fs = std::filesystem;

namespace {

std::u16string ModulePath() {
  std::error_code ec;
  // On failure the result is an empty string rather than an error.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::u16string() : WindowsPathOf(self);
}

std::vector<std::string> HostArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  // /proc/self/cmdline ends every argument with a NUL, so "a\0b\0" gives {"a","b"} with no empty
  // last argument, while "a\0\0b\0" keeps the empty one in the middle.
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

// The program name as Windows reads it: quoted up to the closing quote, otherwise up to the first blank.
std::size_t ProgramName(std::u16string_view s, std::u16string* name) {
  std::size_t i = 0;
  // Backslashes are not escapes here. In `"C:\Program Files\x.exe" -a` the name is C:\Program
  // Files\x.exe and the index points just past the closing quote; a quote that is never closed
  // takes the rest of the line.
  if (i < s.size() && s[i] == u'"') {
    ++i;
    while (i < s.size() && s[i] != u'"') name->push_back(s[i++]);
    if (i < s.size()) ++i;
  } else {
    while (i < s.size() && s[i] != u' ' && s[i] != u'\t') name->push_back(s[i++]);
  }
  return i;
}

}  // namespace

DWORD GetModuleFileNameW(HINSTANCE hModule, LPWSTR lpFilename, DWORD nSize) {
  if (hModule != nullptr) throw NotBuiltError("GetModuleFileNameW: only the program's own module is built");
  const std::u16string path = ModulePath();
  // An empty or missing buffer gets no characters and returns 0.
  if (lpFilename == nullptr || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The path is cut to nSize-1 characters plus a NUL, and the call returns nSize. A path of 10
  // characters with nSize 5 gives 4 characters and 5.
  if (path.size() >= nSize) {
    std::memcpy(lpFilename, path.data(), (nSize - 1) * sizeof(WCHAR));
    lpFilename[nSize - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  std::memcpy(lpFilename, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

std::u16string QuoteArgument(std::u16string_view argument) {
  // An empty argument is written as "" so that it survives the split.
  if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string_view::npos)
    return std::u16string(argument);
  std::u16string out = u"\"";
  std::size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; elsewhere they stand as they are.
    out.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, u'\\');
  out.push_back(u'"');
  return out;
}

LPCWSTR GetCommandLineW() {
  static std::once_flag once;
  static std::u16string* line = nullptr;
  // Built once and never freed, so the returned pointer stays valid for the life of the process.
  std::call_once(once, [] {
    std::u16string program = ModulePath();
    // Quotes are removed from the program path because ProgramName reads it up to the next quote,
    // with no escapes.
    std::erase(program, u'"');
    auto* made = new std::u16string(u"\"" + program + u"\"");
    const std::vector<std::string> args = HostArguments();
    for (std::size_t i = 1; i < args.size(); ++i) *made += u" " + QuoteArgument(Utf8ToUtf16(args[i]));
    line = made;
  });
  return line->c_str();
}

std::vector<std::u16string> SplitCommandLine(std::u16string_view s) {
  std::vector<std::u16string> args;
  std::size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    if (i >= s.size()) break;
    std::u16string arg;
    bool quoted = false;
    while (i < s.size() && (quoted || (s[i] != u' ' && s[i] != u'\t'))) {
      if (s[i] == u'\\') {
        std::size_t backslashes = 0;
        while (i < s.size() && s[i] == u'\\') {
          ++backslashes;
          ++i;
        }
        // 2n backslashes before a quote give n backslashes and the quote acts as a delimiter; 2n+1
        // give n backslashes and a literal quote, so a\\\"b reads as a\"b.
        if (i < s.size() && s[i] == u'"') {
          arg.append(backslashes / 2, u'\\');
          if (backslashes % 2 == 1) {
            arg.push_back(u'"');
            ++i;
          }
        } else {
          arg.append(backslashes, u'\\');
        }
      } else if (s[i] == u'"') {
        ++i;
        // Inside quotes, a doubled quote is one literal quote and ends the quoted part.
        if (quoted && i < s.size() && s[i] == u'"') {
          arg.push_back(u'"');
          ++i;
          quoted = false;
        } else {
          quoted = !quoted;
        }
      } else {
        arg.push_back(s[i++]);
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

LPWSTR* CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs) {
  if (pNumArgs == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::u16string> args;
  const std::u16string_view line =
      lpCmdLine != nullptr ? std::u16string_view(lpCmdLine) : std::u16string_view();
  // A null or empty line gives a single argument, the module path.
  if (line.empty()) {
    args.push_back(ModulePath());
  } else {
    std::u16string program;
    const std::size_t rest = ProgramName(line, &program);
    args.push_back(std::move(program));
    for (std::u16string& a : SplitCommandLine(line.substr(rest))) args.push_back(std::move(a));
  }
  // One block: the pointer array, then the texts.
  std::size_t bytes = (args.size() + 1) * sizeof(LPWSTR);
  for (const std::u16string& a : args) bytes += (a.size() + 1) * sizeof(WCHAR);
  // The pointers and texts share one allocation, so LocalFree on the returned pointer releases
  // everything and no entry may be freed on its own.
  auto* block = static_cast<char*>(std::malloc(bytes));
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto** pointers = reinterpret_cast<LPWSTR*>(block);
  auto* text = reinterpret_cast<WCHAR*>(block + (args.size() + 1) * sizeof(LPWSTR));
  for (std::size_t i = 0; i < args.size(); ++i) {
    pointers[i] = text;
    std::memcpy(text, args[i].c_str(), (args[i].size() + 1) * sizeof(WCHAR));
    text += args[i].size() + 1;
  }
  pointers[args.size()] = nullptr;
  *pNumArgs = static_cast<int>(args.size());
  return pointers;
}

void* LocalFree(void* hMem) {
  // Always returns nullptr, the value Windows gives when freeing succeeds.
  std::free(hMem);
  return nullptr;
}
