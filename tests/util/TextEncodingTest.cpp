/*
 * Tests the text-file encoding helpers end to end: the numeric classes from DetectTextEncoding,
 * the labels from TextEncodingName, the decoder OpenTextReader picks, and how LoadTextFileToMemo
 * appends a file to a memo. The TextFiles fixture creates C:\enc inside a temporary machine of its
 * own. Tests write raw bytes there through Write and pass the returned Windows path to the code
 * under test. A replacement for the global no-throw operator new[] lets one test make the loader's
 * buffer allocation fail on demand, through the thread-local failChunkBuffer flag.
 */
#include "util/TextEncoding.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "fmx/TMemo.h"
#include "support/GuiTest.h"
#include "support/HostFiles.h"
#include "support/TempMachine.h"
#include "system/Exception.h"
#include "system/TEncoding.h"
#include "system/TStreamReader.h"
#include "system/TStrings.h"
#include "winapi/DriveMap.h"

namespace {

// Set by a test to make the next no-throw allocation of the memo loader's chunk buffer fail.
thread_local bool failChunkBuffer = false;

}  // namespace

// Replaces the program-wide no-throw array new. While failChunkBuffer is set, the first request of
// exactly 10000 bytes returns nullptr and clears the flag. A single allocation fails, and every
// other size, before or after, is served normally.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (failChunkBuffer && size == 10000) {
    failChunkBuffer = false;
    return nullptr;
  }
  // Every other request goes through the throwing operator new[]. Any exception it throws,
  // std::bad_alloc included, becomes nullptr, as the no-throw form requires.
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Repeat(uint8_t byte, size_t count) {
  return Bytes(count, byte);
}

// Builds UTF-16 file bytes: the byte-order mark FE FF or FF FE, then each UTF-16 code unit of the
// converted text as two bytes. Big-endian puts the high byte first and little-endian the low byte
// first, so 'A' (0x0041) gives 00 41 or 41 00.
Bytes Utf16(const char* utf8, bool bigEndian) {
  Bytes bytes = bigEndian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
  for (char16_t c : Utf8ToUtf16(utf8)) {
    const auto hi = static_cast<uint8_t>(c >> 8);
    const auto lo = static_cast<uint8_t>(c & 0xFF);
    bytes.push_back(bigEndian ? hi : lo);
    bytes.push_back(bigEndian ? lo : hi);
  }
  return bytes;
}

// Text files in C:\enc on a machine of their own in a temporary folder.
class TextFiles : public GuiTest {
 protected:
  // GuiTest::SetUp runs first, then drive_c/enc is created under the machine's root so that Write
  // has a folder to place files in.
  void SetUp() override {
    GuiTest::SetUp();
    std::filesystem::create_directories(root_ / "drive_c" / "enc");
  }

  // Writes the file and returns its Windows path.
  UnicodeString Write(const std::string& name, const Bytes& bytes) const {
    // u8path reads the name as UTF-8, so non-ASCII names reach the host file system as the same
    // characters that the returned UnicodeString path names.
    const std::filesystem::path host = root_ / "drive_c" / "enc" / std::filesystem::u8path(name);
    WriteHostFile(host, bytes);
    return UnicodeString("C:\\enc\\") + UnicodeString(name);
  }

  // root_ is declared after machine_ and so is initialized after it, which means machine_ already
  // exists when Root() is called.
  TempMachine machine_;
  const std::filesystem::path root_ = machine_.Root();
};

// Copies every memo line out as UTF-8 so that whole memo contents can be compared in one
// EXPECT_EQ.
std::vector<std::string> LinesOf(const TMemo& memo) {
  std::vector<std::string> lines;
  for (int i = 0; i < memo.Lines()->Count(); ++i) lines.push_back(memo.Lines()->Get(i).ToUtf8());
  return lines;
}

// The codes follow NamesOfTheCodes: 1 binary, 2 ascii, 3 utf8bom, 4 utf8nobom, 5 utf16le, 6
// utf16be, 7 ansi. A byte-order mark wins over whatever follows it. A zero byte gives binary. An
// unfinished sequence, a stray continuation byte, a C0 lead or a lead of F5 gives ansi. Over-long
// three-byte forms, encoded surrogates and F4 90 80 80 still pass as UTF-8.
TEST_F(TextFiles, DetectionByMarkAndByTheFirstBytes) {
  const Bytes kUtf8Text = Text("caf\xC3\xA9\n");
  // The last four rows show that only the first 4096 bytes are scanned. A zero at index 4095 gives
  // binary, but one at index 4096 is ignored. A two-byte sequence whose lead sits at index 4095
  // counts as cut off and gives ansi. One that finishes at index 4095 is whole, even though
  // another lead follows at 4096.
  const struct {
    const char* name;
    Bytes bytes;
    int code;
  } cases[] = {
      {"empty file", {}, 2},
      {"one letter", Text("a"), 2},
      {"ASCII lines", Text("one\r\ntwo\r\n"), 2},
      {"UTF-8 mark, then zero bytes", {0xEF, 0xBB, 0xBF, 0x00, 0x00}, 3},
      {"UTF-8 mark alone", {0xEF, 0xBB, 0xBF}, 3},
      {"UTF-16 LE mark, then zero bytes", {0xFF, 0xFE, 0x00, 0x00}, 5},
      {"UTF-16 LE mark alone", {0xFF, 0xFE}, 5},
      {"UTF-16 BE mark", {0xFE, 0xFF, 0x00, 0x41}, 6},
      {"two of three UTF-8 mark bytes", {0xEF, 0xBB}, 7},
      {"UTF-8 without mark, three bytes", {0xC3, 0xA9, 0x0A}, 4},
      {"UTF-8 without mark", kUtf8Text, 4},
      {"zero byte among text", Text(std::string("text\0text", 9)), 1},
      {"zero byte and high bytes", {0xC3, 0xA9, 0x00}, 1},
      {"sequence broken by ASCII", {0xC3, 0x41, 0xA9}, 7},
      {"over-long two-byte form", {0xC0, 0x80}, 7},
      {"over-long three-byte form passes", {0xE0, 0x80, 0x80}, 4},
      {"encoded surrogate passes", {0xED, 0xA0, 0x80}, 4},
      {"beyond U+10FFFF after F4 passes", {0xF4, 0x90, 0x80, 0x80}, 4},
      {"lead byte F5", {0xF5, 0x80, 0x80, 0x80}, 7},
      {"stray continuation byte", {0x41, 0x80}, 7},
      {"Latin-1 text", Text("caf\xE9"), 7},
      {"sequence cut off by the end", {0x41, 0xC3}, 7},
      {"zero byte at 4096", Join(Repeat('a', 4095), {0x00}), 1},
      {"zero byte after 4096", Join(Repeat('a', 4096), {0x00}), 2},
      {"UTF-8 cut by the scan", Join(Repeat('a', 4095), {0xC3, 0xA9, 0x0A}), 7},
      {"UTF-8 completed by byte 4096", Join(Repeat('a', 4094), {0xC3, 0xA9, 0xC3, 0xA9}), 4},
  };
  // The counter gives each case its own file, f0.txt, f1.txt and so on, so no case reads bytes
  // left by another.
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectTextEncoding(Write("f" + std::to_string(i++) + ".txt", c.bytes)), c.code);
  }
}

// Code 0 (unknown) is the answer whenever the file cannot be opened: when it is absent, is a
// folder, lies on an unmapped drive or has an empty path.
TEST_F(TextFiles, DetectionGivesUnknownForWhatCannotBeOpened) {
  EXPECT_EQ(DetectTextEncoding("C:\\enc\\missing.txt"), 0);
  EXPECT_EQ(DetectTextEncoding("C:\\enc"), 0) << "a folder";
  EXPECT_EQ(DetectTextEncoding("Q:\\enc\\x.txt"), 0) << "an unmapped drive";
  EXPECT_EQ(DetectTextEncoding(""), 0);
  // The byte stream takes a narrow name in the ANSI code page, which has no Cyrillic letters.
  const UnicodeString cyrillic = Write("\xD0\xB6.txt", Text("plain"));
  EXPECT_EQ(DetectTextEncoding(cyrillic), 0);
  // A name whose characters the ANSI code page can spell opens and is classified as usual.
  const UnicodeString latin = Write("\xC3\xA9t\xC3\xA9.txt", Text("plain"));
  EXPECT_EQ(DetectTextEncoding(latin), 2);
  // Z: is the host's root.
  const UnicodeString viaZ = WindowsPathOf(root_ / "drive_c" / "enc" / "\xC3\xA9t\xC3\xA9.txt");
  EXPECT_EQ(DetectTextEncoding(viaZ), 2);
}

// Codes 0 to 7 map to these labels in order. A code outside that range, above or below, gives an
// empty name.
TEST(TextEncoding, NamesOfTheCodes) {
  const char* const names[] = {"unknown",   "binary",  "ascii",   "utf8bom",
                               "utf8nobom", "utf16le", "utf16be", "ansi"};
  for (int code = 0; code < 8; ++code) EXPECT_EQ(TextEncodingName(code), names[code]) << code;
  EXPECT_EQ(TextEncodingName(8), "");
  EXPECT_EQ(TextEncodingName(-1), "");
}

// CurrentEncoding must match the detected class. Both UTF-8 classes give UTF8, the UTF-16 classes
// give Unicode and BigEndianUnicode, ansi gives ANSI, and both ascii and binary give ASCII. Marks
// are consumed rather than returned as text, and the binary row shows that a zero byte stays
// inside its line.
TEST_F(TextFiles, ReaderDecodesByTheDetectedClass) {
  const struct {
    const char* name;
    Bytes bytes;
    TEncoding* encoding;
    std::vector<std::string> lines;
  } cases[] = {
      {"utf8bom", Join({0xEF, 0xBB, 0xBF}, Text("caf\xC3\xA9\r\nx")), TEncoding::UTF8, {"caf\xC3\xA9", "x"}},
      {"utf8nobom", Text("caf\xC3\xA9\nx"), TEncoding::UTF8, {"caf\xC3\xA9", "x"}},
      {"utf16le",
       Utf16("caf\xC3\xA9\r\n\xE2\x82\xAC", false),
       TEncoding::Unicode,
       {"caf\xC3\xA9", "\xE2\x82\xAC"}},
      {"utf16be",
       Utf16("caf\xC3\xA9\r\n\xE2\x82\xAC", true),
       TEncoding::BigEndianUnicode,
       {"caf\xC3\xA9", "\xE2\x82\xAC"}},
      {"ansi", Text("caf\xE9\r\n\x80"), TEncoding::ANSI, {"caf\xC3\xA9", "\xE2\x82\xAC"}},
      {"ascii", Text("plain\nx"), TEncoding::ASCII, {"plain", "x"}},
      {"binary", Text(std::string("a\0b", 3)), TEncoding::ASCII, {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<TStreamReader> reader(
        OpenTextReader(Write(std::string(c.name) + ".txt", c.bytes), 256));
    ASSERT_NE(reader, nullptr);
    std::vector<std::string> lines;
    while (!reader->EndOfStream()) lines.push_back(reader->ReadLine().ToUtf8());
    EXPECT_EQ(reader->CurrentEncoding(), c.encoding);
    EXPECT_EQ(lines, c.lines);
  }
  // A missing file makes OpenTextReader throw EFOpenError instead of returning a reader. The
  // delete means any reader that did come back would not leak.
  EXPECT_THROW(delete OpenTextReader("C:\\enc\\missing.txt", 256), EFOpenError);
}

// LoadTextFileToMemo appends to what the memo already holds and returns 0. UTF-16 and UTF-8 files
// are split into lines with the mark dropped, and a trailing line break adds no empty line. Ansi,
// ascii and binary files are added as one entry holding the whole converted text, line breaks
// included. An empty file adds one empty entry.
TEST_F(TextFiles, MemoGetsLinesOrOneEntryAppendedToWhatItHeld) {
  // Builds at least 25000 bytes of numbered lines, each line with two 0xE9 bytes. That makes the
  // ansi file larger than the 10000-byte request that the allocation hook watches.
  const std::string big = [] {
    std::string s;
    for (int i = 0; s.size() < 25000; ++i) s += "r\xE9sum\xE9 " + std::to_string(i) + "\r\n";
    return s;
  }();
  // The expected memo entry is the same text with each 0xE9 byte replaced by C3 A9, which is what
  // the test requires the loader to produce for these ansi bytes.
  std::string bigUtf8;
  for (char ch : big) {
    if (ch == '\xE9') {
      bigUtf8 += "\xC3\xA9";
    } else {
      bigUtf8 += ch;
    }
  }
  const struct {
    const char* name;
    Bytes bytes;
    std::vector<std::string> added;
  } cases[] = {
      {"utf16le", Utf16("one\r\ntwo\r\nthr\xC3\xA9\x65", false), {"one", "two", "thr\xC3\xA9\x65"}},
      {"utf16be", Utf16("one\ntwo", true), {"one", "two"}},
      {"utf8bom", Join({0xEF, 0xBB, 0xBF}, Text("one\r\n\r\ntwo\r\n")), {"one", "", "two"}},
      {"utf8nobom", Text("caf\xC3\xA9\ntwo"), {"caf\xC3\xA9", "two"}},
      {"ansi", Text("caf\xE9\r\nline two\r\n"), {"caf\xC3\xA9\r\nline two\r\n"}},
      {"ascii", Text("one\r\ntwo"), {"one\r\ntwo"}},
      {"binary", Text(std::string("a\0b\r\nc", 6)), {std::string("a\0b\r\nc", 6)}},
      {"ansi over several chunks", Text(big), {bigUtf8}},
      {"empty", {}, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh memo for each case, seeded with "before" so that appending rather than replacing is
    // checked.
    TMemo memo(nullptr);
    memo.Lines()->Add("before");
    EXPECT_EQ(LoadTextFileToMemo(Write(std::string(c.name) + ".txt", c.bytes), &memo), 0);
    std::vector<std::string> expected{"before"};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(LinesOf(memo), expected);
  }
}

// A failure to open returns -1 and leaves the memo's lines untouched.
TEST_F(TextFiles, MemoStaysAsItWasWhenTheFileIsMissingOrUnreadable) {
  TMemo memo(nullptr);
  memo.Lines()->Add("before");
  EXPECT_EQ(LoadTextFileToMemo("C:\\enc\\missing.txt", &memo), -1);
  EXPECT_EQ(LoadTextFileToMemo("C:\\enc", &memo), -1) << "a folder is not a file";
  EXPECT_EQ(LinesOf(memo), std::vector<std::string>{"before"});

  // A file whose name the ANSI code page cannot spell is detected as unknown and still read, as UTF-8.
  const UnicodeString cyrillic = Write("\xD0\xB6.txt", Text("caf\xC3\xA9\nx"));
  // After this load the memo holds three lines, the count that the locked-file check below relies
  // on.
  EXPECT_EQ(LoadTextFileToMemo(cyrillic, &memo), 0);
  EXPECT_EQ(LinesOf(memo), (std::vector<std::string>{"before", "caf\xC3\xA9", "x"}));

  // Skipped when running as root, because root can open files regardless of permission bits.
  if (geteuid() != 0) {
    const UnicodeString locked = Write("locked.txt", Text("secret"));
    // Mode 0 removes every permission on the host file, so the open fails and the loader throws
    // EFOpenError instead of returning -1.
    chmod((root_ / "drive_c" / "enc" / "locked.txt").c_str(), 0);
    EXPECT_THROW(LoadTextFileToMemo(locked, &memo), EFOpenError);
    // Three lines means "before" plus the two from the earlier load, so the failed call added
    // nothing.
    EXPECT_EQ(memo.Lines()->Count(), 3);
  }
}

// Without its buffer the loader would add nothing and still answer 0; it reports the failure instead.
TEST_F(TextFiles, MemoLoaderReportsAMissingBuffer) {
  TMemo memo(nullptr);
  memo.Lines()->Add("before");
  const UnicodeString ansi = Write("ansi.txt", Text("caf\xE9"));
  // Arms the hook so that the loader's 10000-byte no-throw buffer allocation fails, and the loader
  // must turn that into EOutOfMemory.
  failChunkBuffer = true;
  EXPECT_THROW(LoadTextFileToMemo(ansi, &memo), EOutOfMemory);
  // The hook clears the flag itself when it fires. Resetting it here also keeps a flag that was
  // never consumed from failing a later allocation.
  failChunkBuffer = false;
  EXPECT_EQ(LinesOf(memo), std::vector<std::string>{"before"});
  // With the hook disarmed, the same file loads and appends its one line.
  EXPECT_EQ(LoadTextFileToMemo(ansi, &memo), 0);
  EXPECT_EQ(LinesOf(memo), (std::vector<std::string>{"before", "caf\xC3\xA9"}));
}

}  // namespace
