/*
 * Checks the XOR record format end to end. XorStringsToStream turns a string list into a byte
 * stream, and XorMemoryStream flips every byte of a memory stream in place. XorSaveStringsToFile
 * and XorLoadStringsFromFile carry the same bytes to and from a file on the emulated C: drive.
 * Expected bytes are written by hand as the plain encoding (the UTF-8 byte order mark, then each
 * line followed by CR LF) and then scrambled with the helper below. File tests run in a fresh
 * machine whose C:\records folder maps to a host folder they inspect directly.
 */
#include "util/XorStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/HostFiles.h"
#include "support/MachineTest.h"
#include "system/Exception.h"
#include "system/SysUtilsFiles.h"
#include "system/TEncoding.h"
#include "util/RecordKey.h"
#include "winapi/DriveMap.h"

namespace {

using Bytes = std::vector<uint8_t>;

// XOR with one key byte is its own inverse, so the same helper both scrambles and unscrambles.
// With key 0x00 the bytes come back unchanged, and with 0xFF each is inverted, e.g. 0x41 becomes
// 0xBE. The vector is taken by value, so the caller's copy is left intact.
Bytes Scrambled(Bytes plain, uint8_t key) {
  for (uint8_t& b : plain) b ^= key;
  return plain;
}

// Copies Size() bytes from the start of the buffer, whatever the stream's current position.
Bytes ContentOf(TMemoryStream& stream) {
  const auto* p = static_cast<const uint8_t*>(stream.Memory());
  return Bytes(p, p + stream.Size());
}

// UTF-8 strings let gtest compare and print the lists readably.
std::vector<std::string> Lines(const TStrings& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i].ToUtf8());
  return lines;
}

// Record files go to C:\records on a machine of their own in a temporary folder.
class RecordFiles : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Every file test writes under C:\records, so the folder must exist before the test body runs.
    ASSERT_TRUE(ForceDirectories("C:\\records"));
  }
  // Host("") yields the records folder itself, which the replacing test lists.
  std::filesystem::path Host(const char* name) const { return root_ / "drive_c" / "records" / name; }
  Bytes ReadHost(const char* name) const { return ReadHostFile(Host(name)); }
  void WriteHost(const char* name, const Bytes& bytes) const { WriteHostFile(Host(name), bytes); }
};

TEST(XorStrings, StreamHoldsTheExactScrambledBytes) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    Bytes plain;
  };
  // The empty list still yields the three-byte mark, and an empty line yields a bare CR LF.
  const Case cases[] = {
      {"empty list", {}, {0xEF, 0xBB, 0xBF}},
      {"the line A", {"A"}, {0xEF, 0xBB, 0xBF, 0x41, 0x0D, 0x0A}},
      {"small n with tilde", {"\xC3\xB1"}, {0xEF, 0xBB, 0xBF, 0xC3, 0xB1, 0x0D, 0x0A}},
      {"two lines, one empty", {"", "K=v"}, {0xEF, 0xBB, 0xBF, 0x0D, 0x0A, 'K', '=', 'v', 0x0D, 0x0A}},
  };
  for (const Case& c : cases) {
    // Keys 0x00 and 0xFF bracket the range; with 0x00 the stream must equal the plain encoding
    // exactly.
    for (uint8_t key : {RecordKey, uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0xA5}}) {
      SCOPED_TRACE(std::string(c.name) + ", key " + std::to_string(key));
      TStringList list;
      for (const char* line : c.lines) list.Add(line);
      // The returned stream belongs to the caller, hence the unique_ptr.
      std::unique_ptr<TMemoryStream> stream(XorStringsToStream(&list, key));
      ASSERT_NE(stream, nullptr);
      EXPECT_EQ(ContentOf(*stream), Scrambled(c.plain, key));
      // A caller that reads the stream back must rewind it first.
      EXPECT_EQ(stream->Position(), stream->Size()) << "the stream is left at its end";
    }
  }
}

TEST(XorStrings, MemoryStreamPassTwiceRestoresAndKeepsPositionAndSize) {
  // A fixed seed keeps the random contents the same on every run.
  std::mt19937 rng(7);
  // Lengths around the pass's block size catch a wrong tail.
  for (int size : {0, 1, 7, 8, 31, 32, 33, 63, 64, 65, 100, 1000}) {
    SCOPED_TRACE(size);
    Bytes original(static_cast<size_t>(size));
    for (uint8_t& b : original) b = static_cast<uint8_t>(rng());
    TMemoryStream stream;
    // For size 0 nothing is written, so the pass also meets an empty stream.
    if (size > 0) stream.WriteBuffer(original.data(), size);
    // Starting mid-stream shows that the pass covers the bytes before the position too and puts
    // the position back afterwards.
    stream.SetPosition(size / 2);
    const uint8_t key = 0x3C;
    // The pass returns 0 on success; a second pass with the same key must restore the original
    // bytes.
    EXPECT_EQ(XorMemoryStream(&stream, key), 0);
    EXPECT_EQ(ContentOf(stream), Scrambled(original, key));
    EXPECT_EQ(stream.Position(), size / 2);
    EXPECT_EQ(stream.Size(), size);
    XorMemoryStream(&stream, key);
    EXPECT_EQ(ContentOf(stream), original);
  }
}

TEST(XorStrings, PassWorksOnTheStreamsOwnBuffer) {
  TMemoryStream stream;
  const Bytes bytes{1, 2, 3};
  stream.WriteBuffer(bytes.data(), 3);
  // An unchanged buffer address shows the bytes are rewritten in place, not reallocated.
  const void* before = stream.Memory();
  XorMemoryStream(&stream, RecordKey);
  EXPECT_EQ(stream.Memory(), before);
}

TEST_F(RecordFiles, FileEqualsStreamAndReadsBackTheSameLines) {
  TStringList list;
  for (const char* line :
       {"NAME=Kelvory", "", "PATH=C:\\Program Files\\Kelvory", "ESPA\xC3\x91OL=s\xC3\xAD"}) {
    list.Add(line);
  }
  // The file must hold the very bytes that XorStringsToStream produces for the same list and key.
  EXPECT_EQ(XorSaveStringsToFile(&list, "C:\\records\\uninstall.dat", RecordKey), 0);
  std::unique_ptr<TMemoryStream> stream(XorStringsToStream(&list, RecordKey));
  EXPECT_EQ(ReadHost("uninstall.dat"), ContentOf(*stream));

  TStringList back;
  // This line must not survive the load, because loading replaces the list's contents.
  back.Add("old line");
  EXPECT_EQ(XorLoadStringsFromFile("C:\\records\\uninstall.dat", &back, RecordKey), 0);
  // The final CR LF must not add an empty last line.
  EXPECT_EQ(Lines(back), Lines(list)) << "same lines, no trailing empty line";
}

TEST_F(RecordFiles, SavingReplacesTheFileAndLeavesNothingBeside) {
  // 5000 bytes of old content against a 6-byte result catch a save that overwrites without
  // truncating.
  WriteHost("kelvory.dat", Bytes(5000, 0x11));
  TStringList list;
  list.Add("A");
  XorSaveStringsToFile(&list, "C:\\records\\kelvory.dat", RecordKey);
  EXPECT_EQ(ReadHost("kelvory.dat"), Scrambled({0xEF, 0xBB, 0xBF, 0x41, 0x0D, 0x0A}, RecordKey));
  int files = 0;
  // Exactly one entry afterwards shows that no temporary or backup file is left beside the record.
  for (const auto& entry : std::filesystem::directory_iterator(Host(""))) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "kelvory.dat");
  }
  EXPECT_EQ(files, 1);
}

TEST_F(RecordFiles, SavingWhereNoFileCanBeMadeRaisesAndKeepsNothing) {
  TStringList list;
  list.Add("A");
  // Saving reports failure by raising, unlike loading, which returns -1, and the missing subfolder
  // is not created on the way.
  EXPECT_THROW(XorSaveStringsToFile(&list, "C:\\records\\missing\\x.dat", RecordKey), EStreamError);
  EXPECT_FALSE(std::filesystem::exists(Host("missing")));
}

TEST_F(RecordFiles, MissingFileGivesMinusOneAndLeavesTheList) {
  TStringList list;
  list.Add("keep");
  list.Add("these");
  // A missing file and a folder both give -1 and leave the list as it was.
  EXPECT_EQ(XorLoadStringsFromFile("C:\\records\\nothing.dat", &list, RecordKey), -1);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"keep", "these"}));
  EXPECT_EQ(XorLoadStringsFromFile("C:\\records", &list, RecordKey), -1) << "a folder is not a record";
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(RecordFiles, LoadingFollowsASymbolicLink) {
  TStringList list;
  list.Add("via link");
  XorSaveStringsToFile(&list, "C:\\records\\target.dat", RecordKey);
  // The link is made on the host side; the load must read the target's bytes through it.
  std::filesystem::create_symlink(Host("target.dat"), Host("link.dat"));
  TStringList back;
  EXPECT_EQ(XorLoadStringsFromFile("C:\\records\\link.dat", &back, RecordKey), 0);
  EXPECT_EQ(Lines(back), (std::vector<std::string>{"via link"}));
}

TEST_F(RecordFiles, FilesThatAreNotRecordsLoadWhateverTheyDecodeTo) {
  TStringList written;
  written.Add("KEY=value");
  written.Add("\xC3\xB1");
  XorSaveStringsToFile(&written, "C:\\records\\u.dat", RecordKey);
  TStringList wrongKey;
  // This key differs from the writer's only in its lowest bit, yet loading still returns 0.
  // Nothing in the format checks the key, so the result is simply different lines.
  EXPECT_EQ(XorLoadStringsFromFile("C:\\records\\u.dat", &wrongKey, static_cast<uint8_t>(RecordKey ^ 0x01)),
            0);
  EXPECT_NE(Lines(wrongKey), Lines(written));

  std::mt19937 rng(11);
  // Sizes 0 to 3 cover files no longer than the byte order mark, and 4096 a larger one.
  for (int size : {0, 1, 2, 3, 17, 4096}) {
    SCOPED_TRACE(size);
    Bytes noise(static_cast<size_t>(size));
    for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());
    WriteHost("noise.dat", noise);
    TStringList list;
    list.Add("previous");
    // Random bytes load without error and replace the earlier line.
    EXPECT_EQ(XorLoadStringsFromFile("C:\\records\\noise.dat", &list, RecordKey), 0);
    // What the same bytes decode to when read the ordinary way.
    TMemoryStream plain;
    Bytes unscrambled = Scrambled(noise, RecordKey);
    if (!unscrambled.empty()) plain.WriteBuffer(unscrambled.data(), static_cast<int64_t>(unscrambled.size()));
    plain.SetPosition(0);
    TStringList expected;
    // The expected lines come from the ordinary UTF-8 loader run on the unscrambled bytes, so the
    // XOR loader must differ from it only by the key.
    expected.LoadFromStream(&plain, TEncoding::UTF8);
    EXPECT_EQ(Lines(list), Lines(expected));
  }
}

}  // namespace
