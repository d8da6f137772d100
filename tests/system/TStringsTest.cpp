/*
 * Exercises TStringList through three helpers that pass it through an in-memory stream. Saved
 * captures the bytes SaveToStream writes, Load fills a stream and rewinds it before
 * LoadFromStream, and Lines copies the list out for comparison. The tests cover the encoding and
 * byte order mark on save and load, and splitting text at any line break. They also cover reading
 * from the current stream position, file errors whose message carries the path, editing with index
 * checks, and how often OnChange fires.
 */
#include <gtest/gtest.h>

#include "support/HostFiles.h"
#include "support/TempFolder.h"
#include "system/Exception.h"
#include "system/TMemoryStream.h"
#include "system/TStrings.h"

namespace {

// Returns exactly Size() bytes from the stream's buffer. The encoding, including nullptr, is
// passed on unchanged, so tests can check what a save without an encoding writes.
std::vector<uint8_t> Saved(const TStrings& list, TEncoding* encoding) {
  TMemoryStream stream;
  list.SaveToStream(&stream, encoding);
  const auto* p = static_cast<const uint8_t*>(stream.Memory());
  return std::vector<uint8_t>(p, p + stream.Size());
}

// Copies the lines by index so EXPECT_EQ can compare whole lists and print both sides on a
// mismatch.
std::vector<UnicodeString> Lines(const TStrings& list) {
  std::vector<UnicodeString> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// Writes only when there are bytes, so the empty case loads from an empty stream. The rewind to 0
// is needed because WriteBuffer leaves the position at the end, and LoadFromStream reads from the
// position onward.
void Load(TStrings& list, const std::vector<uint8_t>& bytes, TEncoding* encoding) {
  TMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  list.LoadFromStream(&stream, encoding);
}

}  // namespace

TEST(StringList, SavesWithTheRunTimeDefaults) {
  TStringList list;
  EXPECT_EQ(Saved(list, TEncoding::UTF8), Bytes({0xEF, 0xBB, 0xBF}));  // an empty list: the mark alone
  list.Add("KEY=é");
  list.Add("B");
  EXPECT_EQ(Saved(list, TEncoding::UTF8),
            Bytes({0xEF, 0xBB, 0xBF, 'K', 'E', 'Y', '=', 0xC3, 0xA9, '\r', '\n', 'B', '\r', '\n'}));
  // Without an encoding: the ANSI code page, which has no mark.
  EXPECT_EQ(Saved(list, nullptr), Bytes({'K', 'E', 'Y', '=', 0xE9, '\r', '\n', 'B', '\r', '\n'}));
  // UTF-16 little-endian: a two-byte mark, then each character as two bytes, low byte first.
  EXPECT_EQ(Saved(list, TEncoding::Unicode), Bytes({0xFF, 0xFE, 'K',  0, 'E', 0, 'Y',  0, '=',  0, 0xE9, 0,
                                                    '\r', 0,    '\n', 0, 'B', 0, '\r', 0, '\n', 0}));

  // All three settings act together: no mark, a bare LF between lines and none after the last, so
  // the output ends at 'B'.
  list.WriteBOM = false;
  list.TrailingLineBreak = false;
  list.LineBreak = "\n";
  EXPECT_EQ(Saved(list, TEncoding::UTF8), Bytes({'K', 'E', 'Y', '=', 0xC3, 0xA9, '\n', 'B'}));
}

TEST(StringList, LoadDetectsTheMarkOrFallsBack) {
  // A mark in the data overrides the given encoding, so the big-endian mark with UTF8 given still
  // decodes as UTF-16. Without a mark the given encoding is used, or ANSI when none is given, and
  // an invalid byte becomes U+FFFD.
  struct Case {
    std::vector<uint8_t> bytes;
    TEncoding* given;
    std::vector<UnicodeString> lines;
  } cases[] = {
      {Bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xA9, '\r', '\n', 'b', '\r', '\n'}), TEncoding::UTF8, {"é", "b"}},
      {Bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xA9, '\r', '\n'}), nullptr, {"é"}},
      {Bytes({0xFF, 0xFE, 0xE9, 0, '\n', 0, 'b', 0}), nullptr, {"é", "b"}},
      {Bytes({0xFE, 0xFF, 0, 0xE9, 0, '\r', 0, 'b'}), TEncoding::UTF8, {"é", "b"}},
      {Bytes({0xE9, '\r', '\n', 'b'}), nullptr, {"é", "b"}},  // no mark: ANSI
      {Bytes({0xC3, 0xA9}), TEncoding::UTF8, {"é"}},
      {Bytes({'a', 0xFF, 'b'}), TEncoding::UTF8, {u"a\uFFFDb"}},
      {Bytes({0xEF, 0xBB, 0xBF}), TEncoding::UTF8, {}},
      {{}, nullptr, {}},
  };
  for (const Case& c : cases) {
    TStringList list;
    // Every case starts with this line, so an expected list without it shows that a load replaces
    // the contents rather than appending. The two empty cases show that a lone mark or an empty
    // stream clears the list.
    list.Add("old line");
    Load(list, c.bytes, c.given);
    EXPECT_EQ(Lines(list), c.lines) << c.bytes.size();
  }
}

TEST(StringList, TextSplitsAtCrLfLfAndCr) {
  struct Case {
    const char* text;
    std::vector<UnicodeString> lines;
    // Text() rebuilds the text with every line followed by CR LF, so a missing final break is
    // added. "\n\r" gives two empty lines because LF followed by CR is two breaks, not one CR LF.
    const char* joined;
  } cases[] = {
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}, "a\r\nb\r\nc\r\nd\r\n"},
      {"a\r\n\r\nb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
      {"a\n", {"a"}, "a\r\n"},
      {"\r\n", {""}, "\r\n"},
      {"\n\r", {"", ""}, "\r\n\r\n"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << c.text;
    EXPECT_EQ(list.Text(), c.joined);
  }
}

TEST(StringList, LoadReadsFromTheStreamPosition) {
  TMemoryStream stream;
  stream.WriteBuffer("skip\r\nkeep\r\n", 12);
  // Position 6 is just past "skip\r\n" (4 + 2 bytes), so only the second line is read.
  stream.SetPosition(6);
  TStringList list;
  list.LoadFromStream(&stream);
  EXPECT_EQ(Lines(list), (std::vector<UnicodeString>{"keep"}));
}

TEST(StringList, FilesRoundTripAndFailuresNameThePath) {
  TempFolder folder;
  TStringList list;
  list.Add("Zoë");
  list.Add("");
  // Saved with UTF8 the file starts with the mark. LoadFromFile without an encoding detects it,
  // and the empty second line survives the round trip.
  list.SaveToFile(folder.Windows("list.txt"), TEncoding::UTF8);
  EXPECT_EQ(ReadHostFile(folder.Host() / "list.txt"),
            Bytes({0xEF, 0xBB, 0xBF, 'Z', 'o', 0xC3, 0xAB, '\r', '\n', '\r', '\n'}));
  TStringList back;
  back.LoadFromFile(folder.Windows("list.txt"));
  EXPECT_EQ(Lines(back), Lines(list));

  // With no encoding the file is ANSI without a mark, so the same character takes one byte instead
  // of two.
  list.SaveToFile(folder.Windows("batch.bat"));
  EXPECT_EQ(ReadHostFile(folder.Host() / "batch.bat"), Bytes({'Z', 'o', 0xEB, '\r', '\n', '\r', '\n'}));

  const UnicodeString missing = folder.Windows("missing.txt");
  try {
    back.LoadFromFile(missing);
    ADD_FAILURE() << "loaded a missing file";
  } catch (const EFOpenError& e) {
    // Pos returns 0 when the text is absent, so a nonzero result shows the message names the path.
    EXPECT_NE(e.Message.Pos(missing), 0) << e.Message;
  }
  const UnicodeString noFolder = folder.Windows("no folder\\list.txt");
  try {
    list.SaveToFile(noFolder, TEncoding::UTF8);
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message.Pos(noFolder), 0) << e.Message;
  }
  EXPECT_EQ(Lines(back), Lines(list));  // a failed load leaves the lines alone
}

TEST(StringList, EditingAndIndexErrors) {
  TStringList list;
  // Add returns the index the new line took.
  EXPECT_EQ(list.Add("b"), 0);
  EXPECT_EQ(list.Add("d"), 1);
  list.Insert(0, "a");
  // After Insert(0) the list is a, b, d, so index 2 puts c before d; Put then replaces d at index
  // 3.
  list.Insert(2, "c");
  list.Put(3, "D");
  EXPECT_EQ(Lines(list), (std::vector<UnicodeString>{"a", "b", "c", "D"}));
  list.Delete(1);
  EXPECT_EQ(list.Get(1), "c");
  EXPECT_EQ(list.IndexOf("d"), 2);  // without regard to case
  EXPECT_EQ(list.IndexOf("x"), -1);
  // With three lines left (a, c, D), -1 and 3 are the nearest indices outside 0..2. Insert accepts
  // 3 as an append, so its first bad index is 4.
  for (int bad : {-1, 3}) {
    EXPECT_THROW(list.Get(bad), EStringListError);
    EXPECT_THROW(list.Put(bad, "x"), EStringListError);
    EXPECT_THROW(list.Delete(bad), EStringListError);
  }
  EXPECT_THROW(list.Insert(4, "x"), EStringListError);
  try {
    list.Get(7);
  } catch (const EStringListError& e) {
    // The message includes the offending index.
    EXPECT_EQ(e.Message, "List index out of bounds (7)");
  }
  // A count of 6 shows that adding the list to itself appends its three lines exactly once.
  list.AddStrings(&list);
  EXPECT_EQ(list.Count(), 6);
  TStringList copy;
  copy.Add("gone");
  // Assign replaces the target's contents, so "gone" does not survive.
  copy.Assign(&list);
  EXPECT_EQ(Lines(copy), Lines(list));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, OnChangeFiresOncePerChangeOrBatch) {
  TStringList list;
  int calls = 0;
  list.OnChange = [&](TStrings* sender) {
    EXPECT_EQ(sender, &list);
    ++calls;
  };
  list.Add("a");
  EXPECT_EQ(calls, 1);
  // Replacing all lines with SetText fires once, not once per line.
  list.SetText("x\r\ny\r\nz");
  EXPECT_EQ(calls, 2);
  list.Put(0, "w");
  list.Delete(0);
  // Put and Delete fire one call each, taking the count from 2 to 4.
  EXPECT_EQ(calls, 4);
  // Changes between BeginUpdate and EndUpdate hold back the event, and EndUpdate fires a single
  // call for the whole batch.
  list.BeginUpdate();
  list.Add("1");
  list.Add("2");
  EXPECT_EQ(calls, 4);
  list.EndUpdate();
  EXPECT_EQ(calls, 5);
  // A stream load of two lines likewise fires once.
  Load(list, Bytes("p\r\nq"), nullptr);
  EXPECT_EQ(calls, 6);
}
