/*
 * Tests the stream classes: growth, seeking and short reads in TMemoryStream; a read-only
 * TCustomMemoryStream over borrowed bytes; saving to and loading from files; TFileStream error
 * messages and the execute bit; and line splitting, encoding detection and end handling in
 * TStreamReader. Paths are passed in Windows form through TempFolder::Windows and checked on the
 * host through TempFolder::Host, so the path mapping is exercised as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "support/HostFiles.h"
#include "support/TempFolder.h"
#include "system/Exception.h"
#include "system/TFileStream.h"
#include "system/TMemoryStream.h"
#include "system/TStreamReader.h"

namespace {

// A read-only view of bytes owned elsewhere, as a resource stream is.
class ViewStream : public TCustomMemoryStream {
 public:
  // SetPointer points the stream at the caller's buffer. CustomStreamReadsInPlaceAndRefusesWrites
  // relies on Memory() returning that same address.
  ViewStream(void* data, int64_t size) { SetPointer(data, size); }
};

// Copies Size() bytes starting at Memory() and ignores Position, so the result is always the whole
// block.
std::vector<uint8_t> ContentOf(TCustomMemoryStream& stream) {
  const auto* p = static_cast<const uint8_t*>(stream.Memory());
  return std::vector<uint8_t>(p, p + stream.Size());
}

}  // namespace

TEST(MemoryStream, WritingGrowsTheBlockAndSeekingPastTheEndLeavesZeros) {
  TMemoryStream stream;
  EXPECT_EQ(stream.Size(), 0);
  stream.WriteBuffer("abc", 3);
  EXPECT_EQ(stream.Position(), 3);
  // Seeking past the end only moves the position. Here 3 + 2 = 5, and the next write at 5 extends
  // the block, filling the two skipped bytes with zeros.
  EXPECT_EQ(stream.Seek(2, soCurrent), 5);
  stream.WriteBuffer("z", 1);
  EXPECT_EQ(ContentOf(stream), Bytes({'a', 'b', 'c', 0, 0, 'z'}));
  std::vector<uint8_t> big(100000, 0x5A);
  stream.SetPosition(1);
  // Writing from position 1 overwrites everything after 'a' and grows the block to 1 + 100000 =
  // 100001 bytes.
  stream.WriteBuffer(big.data(), static_cast<int64_t>(big.size()));
  EXPECT_EQ(stream.Size(), 100001);
  EXPECT_EQ(static_cast<const uint8_t*>(stream.Memory())[0], 'a');
  stream.SetSize(2);
  // Shrinking the block below the position pulls Position back to the new size.
  EXPECT_EQ(stream.Position(), 2);
  stream.Clear();
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
}

TEST(MemoryStream, SeekOriginsAndReadingPastTheEnd) {
  TMemoryStream stream;
  stream.WriteBuffer("0123456789", 10);
  EXPECT_EQ(stream.Seek(-3, soEnd), 7);
  EXPECT_EQ(stream.Seek(-2, soCurrent), 5);
  EXPECT_EQ(stream.Seek(4, soBeginning), 4);
  char buffer[16] = {};
  // Six of the ten bytes remain after position 4, so Read returns the count it got instead of
  // failing. The zeroed buffer keeps the text terminated.
  EXPECT_EQ(stream.Read(buffer, 16), 6);  // short read at the end
  EXPECT_STREQ(buffer, "456789");
  EXPECT_EQ(stream.Read(buffer, 16), 0);
  // A position beyond the end is accepted, and reads there return 0.
  stream.SetPosition(50);
  EXPECT_EQ(stream.Read(buffer, 1), 0);
  stream.SetPosition(8);
  // Unlike Read, ReadBuffer requires the full count. Only two bytes remain after position 8, so a
  // request for 3 throws EReadError.
  EXPECT_THROW(stream.ReadBuffer(buffer, 3), EReadError);
}

TEST(MemoryStream, CustomStreamReadsInPlaceAndRefusesWrites) {
  char data[] = "payload";
  ViewStream view(data, 7);
  EXPECT_EQ(view.Memory(), data);
  char buffer[8] = {};
  view.ReadBuffer(buffer, 7);
  EXPECT_STREQ(buffer, "payload");
  // A write to the view throws EWriteError and leaves the borrowed bytes unchanged.
  EXPECT_THROW(view.WriteBuffer("x", 1), EWriteError);
  EXPECT_STREQ(data, "payload");
}

TEST(MemoryStream, SaveWritesTheWholeBlockWhateverThePosition) {
  TempFolder folder;
  TMemoryStream stream;
  stream.WriteBuffer("hello", 5);  // position at the end
  // SaveToFile writes the block from offset 0 even though the position is at 5 after the write.
  stream.SaveToFile(folder.Windows("out.bin"));
  EXPECT_EQ(ReadHostFile(folder.Host() / "out.bin"), Bytes("hello"));
  TMemoryStream copy;
  stream.SaveToStream(&copy);
  EXPECT_EQ(ContentOf(copy), Bytes("hello"));

  // Replacing keeps no temporary file behind.
  TMemoryStream shorter;
  shorter.WriteBuffer("hi", 2);
  // The shorter content must replace the old file, not overlay it, so the file ends as two bytes.
  shorter.SaveToFile(folder.Windows("out.bin"));
  EXPECT_EQ(ReadHostFile(folder.Host() / "out.bin"), Bytes("hi"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Host()), {}), 1);

  TMemoryStream loaded;
  loaded.LoadFromFile(folder.Windows("out.bin"));
  EXPECT_EQ(ContentOf(loaded), Bytes("hi"));
  // LoadFromFile leaves the position at 0, so the content can be read at once.
  EXPECT_EQ(loaded.Position(), 0);
}

TEST(MemoryStream, CopyFromZeroCopiesTheWholeSource) {
  TMemoryStream source, target;
  source.WriteBuffer("abcdef", 6);
  // A count of 0 copies the whole source from its start, whatever its position. The position is at
  // the end after the write, yet 6 bytes are copied.
  EXPECT_EQ(target.CopyFrom(&source, 0), 6);
  source.SetPosition(2);
  // A nonzero count copies from the source's current position: three bytes from position 2 give
  // 'cde'.
  EXPECT_EQ(target.CopyFrom(&source, 3), 3);
  EXPECT_EQ(ContentOf(target), Bytes("abcdefcde"));
  source.SetPosition(5);
  // Only one byte remains after position 5, so a copy of 3 throws EReadError.
  EXPECT_THROW(target.CopyFrom(&source, 3), EReadError);
}

TEST(FileStream, FailuresNameTheWindowsPath) {
  TempFolder folder;
  // The reason text depends on what is missing: a missing file, a missing folder and an unmapped
  // drive each give a different reason. The empty name opens the folder itself, which is refused
  // as access denied.
  struct Case {
    UnicodeString path;
    uint16_t mode;
    bool create;
    const char* reason;
  } cases[] = {
      {folder.Windows("missing.txt"), fmOpenRead, false, "The system cannot find the file specified."},
      {folder.Windows("no\\such\\folder.txt"), fmOpenRead, false,
       "The system cannot find the path specified."},
      {folder.Windows("no\\such\\folder.txt"), fmCreate, true, "The system cannot find the path specified."},
      {"Q:\\unmapped\\a.txt", fmOpenRead, false, "The system cannot find the path specified."},
      {"Q:\\unmapped\\a.txt", fmCreate, true, "The system cannot find the path specified."},
      {folder.Windows(""), fmOpenRead, false, "Access is denied."},
  };
  for (const Case& c : cases) {
    // The message quotes the path exactly as given, in Windows form, followed by the reason.
    // fmCreate failures must raise EFCreateError and open failures EFOpenError, and each catch
    // checks that the case agrees.
    const UnicodeString expected =
        (c.create ? "Cannot create file \"" : "Cannot open file \"") + c.path + "\". " + c.reason;
    try {
      TFileStream stream(c.path, c.mode);
      ADD_FAILURE() << c.path << " was opened";
    } catch (const EFCreateError& e) {
      EXPECT_TRUE(c.create);
      EXPECT_EQ(e.Message, expected);
    } catch (const EFOpenError& e) {
      EXPECT_FALSE(c.create);
      EXPECT_EQ(e.Message, expected);
    }
  }
  TMemoryStream stream;
  // The file helpers of TMemoryStream raise the same two exception types.
  EXPECT_THROW(stream.SaveToFile(folder.Windows("none\\x.bin")), EFCreateError);
  EXPECT_THROW(stream.LoadFromFile(folder.Windows("none.bin")), EFOpenError);
}

TEST(FileStream, CreateReadWriteAndProgramsGetTheRunBit) {
  TempFolder folder;
  {
    // The uppercase .EXE name still counts as a program and gets the owner execute bit. The .txt
    // file written next does not.
    TFileStream out(folder.Windows("tool.EXE"), fmCreate);
    out.WriteBuffer("MZ", 2);
    EXPECT_EQ(out.Size(), 2);
  }
  {
    TFileStream out(folder.Windows("notes.txt"), fmCreate);
    out.WriteBuffer("text", 4);
  }
  struct stat info {};
  ASSERT_EQ(stat((folder.Host() / "tool.EXE").c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IXUSR, 0u);
  ASSERT_EQ(stat((folder.Host() / "notes.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & S_IXUSR, 0u);

  TFileStream in(folder.Windows("notes.txt"), fmOpenRead | fmShareDenyWrite);
  EXPECT_EQ(in.Size(), 4);
  in.SetPosition(2);
  char buffer[8] = {};
  // Of the four bytes, two remain after position 2, so the read is short.
  EXPECT_EQ(in.Read(buffer, 8), 2);
  EXPECT_STREQ(buffer, "xt");
  // Write on a stream opened for reading returns 0 instead of throwing.
  EXPECT_EQ(in.Write("no", 2), 0);  // opened for reading only
  EXPECT_EQ(in.FileName(), folder.Windows("notes.txt"));
}

namespace {

// Bytes of text in the encoding, behind its preamble when bom is set.
std::vector<uint8_t> Encoded(TEncoding* encoding, const UnicodeString& text, bool bom) {
  // The preamble, the encoding's byte-order mark, is put in front only when bom is set.
  std::vector<uint8_t> bytes = bom ? encoding->GetPreamble() : std::vector<uint8_t>();
  const std::vector<uint8_t> body = encoding->GetBytes(text);
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

std::vector<UnicodeString> ReadAllLines(TStreamReader& reader) {
  std::vector<UnicodeString> lines;
  while (!reader.EndOfStream()) lines.push_back(reader.ReadLine());
  return lines;
}

}  // namespace

TEST(StreamReader, LinesSurviveBufferBoundaries) {
  // Every split position of CR LF and of multi-byte characters against the 128-byte buffer.
  for (int pad = 120; pad <= 136; ++pad) {
    const UnicodeString first = UnicodeString(u'x', pad);
    // The lone CR after the multi-byte characters, the lone LF and the blank line between two CR
    // LF pairs check that each of CR, LF and CR LF ends exactly one line.
    const UnicodeString text = first + "\r\n€😀é\rsecond\nthird\r\n\r\nlast";
    for (TEncoding* encoding : {TEncoding::UTF8, TEncoding::Unicode, TEncoding::BigEndianUnicode}) {
      const std::vector<uint8_t> bytes = Encoded(encoding, text, false);
      TMemoryStream stream;
      stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
      stream.SetPosition(0);
      TStreamReader reader(&stream, encoding, false, 16);  // raised to the minimum of 128
      const std::vector<UnicodeString> expected = {first, u"€😀é", "second", "third", "", "last"};
      EXPECT_EQ(ReadAllLines(reader), expected) << encoding->EncodingName() << " pad " << pad;
    }
  }
}

TEST(StreamReader, ByteOrderMarkDetection) {
  const UnicodeString text = "é1\r\nb";
  // With detect set, a byte-order mark overrides the given encoding and becomes CurrentEncoding,
  // while unmarked ANSI keeps the given encoding. Without detection, the given encoding's own mark
  // is still skipped, but a mark from another encoding is decoded as text, as the last row shows.
  struct Case {
    TEncoding* written;
    bool bom;
    TEncoding* given;
    bool detect;
    TEncoding* current;
    std::vector<UnicodeString> lines;
  } cases[] = {
      {TEncoding::Unicode, true, TEncoding::UTF8, true, TEncoding::Unicode, {"é1", "b"}},
      {TEncoding::BigEndianUnicode, true, TEncoding::UTF8, true, TEncoding::BigEndianUnicode, {"é1", "b"}},
      {TEncoding::UTF8, true, TEncoding::ANSI, true, TEncoding::UTF8, {"é1", "b"}},
      {TEncoding::UTF8, true, TEncoding::UTF8, false, TEncoding::UTF8, {"é1", "b"}},  // own mark skipped
      {TEncoding::ANSI, false, TEncoding::ANSI, true, TEncoding::ANSI, {"é1", "b"}},
      {TEncoding::UTF8, true, TEncoding::ANSI, false, TEncoding::ANSI, {"ï»¿Ã©1", "b"}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = Encoded(c.written, text, c.bom);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    TStreamReader reader(&stream, c.given, c.detect);
    EXPECT_EQ(ReadAllLines(reader), c.lines) << c.written->EncodingName();
    EXPECT_EQ(reader.CurrentEncoding(), c.current) << c.written->EncodingName();
  }
}

TEST(StreamReader, ReadsFilesAndTheirEnds) {
  TempFolder folder;
  WriteHostFile(folder.Host() / "a.txt", Bytes("one\r\ntwo\r\n"));
  WriteHostFile(folder.Host() / "empty.txt", {});
  {
    // ReadToEnd returns the rest including the final CR LF, which ReadLine would strip. At the
    // end, ReadLine returns an empty string instead of throwing.
    TStreamReader reader(folder.Windows("a.txt"), TEncoding::UTF8, true, 10000);
    EXPECT_EQ(reader.ReadLine(), "one");
    EXPECT_EQ(reader.ReadToEnd(), "two\r\n");
    EXPECT_TRUE(reader.EndOfStream());
    EXPECT_EQ(reader.ReadLine(), "");
  }
  {
    // An empty file is at its end straight after construction.
    TStreamReader reader(folder.Windows("empty.txt"), true);
    EXPECT_TRUE(reader.EndOfStream());
  }
  {
    // A lone CR as the very last byte ends the line and adds no empty one.
    WriteHostFile(folder.Host() / "cr.txt", Bytes("a\rb\r"));
    TStreamReader reader(folder.Windows("cr.txt"));
    EXPECT_EQ(ReadAllLines(reader), (std::vector<UnicodeString>{"a", "b"}));
  }
  {
    // Invalid UTF-8 and a sequence cut off by the end of the file are read as U+FFFD.
    WriteHostFile(folder.Host() / "bad.txt", Bytes({'a', 0xFF, '\n', 'b', 0xE2, 0x82}));
    TStreamReader reader(folder.Windows("bad.txt"));
    EXPECT_EQ(ReadAllLines(reader), (std::vector<UnicodeString>{u"a\uFFFD", u"b\uFFFD"}));
  }
  // A missing file makes the constructor throw EFOpenError, the same type TFileStream raises.
  EXPECT_THROW(TStreamReader(folder.Windows("missing.txt"), true), EFOpenError);
}
