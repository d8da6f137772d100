#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/HostFiles.h"
#include "support/TempMachine.h"
#include "system/Exception.h"
#include "system/TResourceStream.h"
#include "winapi/Process.h"
#include "winapi/Resources.h"

namespace {

// The exact bytes expected of TEST_HELLO, CRLF line ends included; size() is the byte count
// compared with the stream's Size().
const std::string kHello = "Hello, embedded world.\r\nSecond line\r\n";

// Copies a byte view into a std::string so EXPECT_EQ can compare and print it; the explicit size
// keeps embedded zero bytes.
std::string AsString(std::span<const std::uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(Resources, NamesAndNamedTypesMatchWithoutRegardToCase) {
  // One lookup: expected holds the resource's bytes, or is nullptr when the lookup must find
  // nothing.
  struct Case {
    const char* name;
    LPCWSTR type;
    const char* expected;  // nullptr: not found
  } cases[] = {
      {"TEST_HELLO", RT_RCDATA, kHello.c_str()},
      {"test_hello", RT_RCDATA, kHello.c_str()},
      {"Test_Hello", RT_RCDATA, kHello.c_str()},
      {"TEST_ICON", u"RCICON", "\x00\x01\x02icon"},
      {"test_icon", u"rcicon", "\x00\x01\x02icon"},
      {"TEST_ICON", RT_RCDATA, nullptr},
      {"TEST_HELLO", u"RCICON", nullptr},
      {"TEST_HELLO", MAKEINTRESOURCEW(3), nullptr},
      {"TEST_HELL", RT_RCDATA, nullptr},
      {"TEST_HELLOX", RT_RCDATA, nullptr},
      {"", RT_RCDATA, nullptr},
      {"TEST_HELLO\\..\\x", RT_RCDATA, nullptr},
      {"TÉST_HELLO", RT_RCDATA, nullptr},
      {"TEST_HELLO ", RT_RCDATA, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // UnicodeString converts the narrow name; the accented name, the trailing space and the
    // path-like name must all find nothing.
    const auto found = FindResourceData(UnicodeString(c.name), c.type);
    if (c.expected == nullptr) {
      EXPECT_FALSE(found.has_value());
    } else {
      ASSERT_TRUE(found.has_value());
      // Only two expected buffers exist. kHello's is recognised by its pointer. The other is the
      // icon bytes, 7 long: three bytes and the four letters of icon. The size is given because
      // strlen would stop at the leading zero byte.
      const std::size_t size = c.expected == kHello.c_str() ? kHello.size() : 7;
      EXPECT_EQ(AsString(*found), std::string(c.expected, size));
    }
  }
}

TEST(Resources, AnEmptyFileIsEmbeddedAsAnEmptyResource) {
  // A resource made from an empty file is still found, with size 0, rather than reported as
  // missing.
  const auto found = FindResourceData(u"Test_Empty", RT_RCDATA);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->size(), 0u);
}

TEST(ResourceStream, ReadsTheEmbeddedBytesInPlace) {
  TResourceStream stream(HInstance, "test_hello", RT_RCDATA);
  const auto data = FindResourceData(u"TEST_HELLO", RT_RCDATA);
  ASSERT_TRUE(data.has_value());
  // The stream reads the resource's own memory rather than a copy, so the two pointers must be
  // equal.
  EXPECT_EQ(stream.Memory(), static_cast<const void*>(data->data()));
  EXPECT_EQ(stream.Size(), static_cast<int64_t>(kHello.size()));
  std::string text(static_cast<std::size_t>(stream.Size()), '\0');
  stream.ReadBuffer(text.data(), stream.Size());
  EXPECT_EQ(text, kHello);
  char extra;
  // At the end of the data, Read answers 0 bytes instead of raising.
  EXPECT_EQ(stream.Read(&extra, 1), 0);
}

TEST(ResourceStream, RefusesWrites) {
  TResourceStream stream(HInstance, "TEST_HELLO", RT_RCDATA);
  // The refused write leaves the bytes unchanged, as the read of the first byte at position 0
  // shows.
  EXPECT_THROW(stream.WriteBuffer("x", 1), EStreamError);
  stream.SetPosition(0);
  char first;
  stream.ReadBuffer(&first, 1);
  EXPECT_EQ(first, 'H');
}

TEST(ResourceStream, AMissingResourceRaisesResNotFoundNamingIt) {
  // A missing name, and names carrying ';' or a path prefix, each raise EResNotFound.
  for (const char* name : {"RESOURCE_99", "Test_Hello;rm", "..\\TEST_HELLO"}) {
    try {
      TResourceStream stream(HInstance, name, RT_RCDATA);
      ADD_FAILURE() << "no exception for " << name;
    } catch (const EResNotFound& e) {
      // Pos answers 0 when the text is absent, so a nonzero position means the message names the
      // resource asked for.
      EXPECT_NE(e.Message.Pos(name), 0) << e.Message;
    }
  }
}

TEST(ResourceStream, SaveToFileWritesTheWholeResourceAndReplacesAnOldFile) {
  TempMachine root;
  std::filesystem::create_directories(root.DriveC() / "Out");
  {
    std::ofstream old(root.DriveC() / "Out" / "hello.txt", std::ios::binary);
    // The old file is 1000 bytes, longer than the resource, so a save that kept its tail would
    // fail the comparison below.
    old << std::string(1000, 'x');
  }
  TResourceStream stream(HInstance, "TEST_HELLO", RT_RCDATA);
  stream.SaveToFile("C:\\Out\\hello.txt");
  EXPECT_EQ(ReadHostText(root.DriveC() / "Out" / "hello.txt"), kHello);
  // Saving does not depend on the read position, and leaves no temporary file behind.
  stream.SetPosition(5);
  stream.SaveToFile("C:\\Out\\again.txt");
  EXPECT_EQ(ReadHostText(root.DriveC() / "Out" / "again.txt"), kHello);
  // Exactly the two saved files remain in Out.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.DriveC() / "Out"), {}), 2);
}

TEST(ResourceStream, SaveToFileGivesExeFilesTheRunBitOnly) {
  TempMachine root;
  TResourceStream stream(HInstance, "TEST_HELLO", RT_RCDATA);
  // The upper-case .EXE extension still counts as an exe.
  stream.SaveToFile("C:\\Tool.EXE");
  stream.SaveToFile("C:\\notes.txt");
  struct stat st {};
  ASSERT_EQ(stat((root.DriveC() / "Tool.EXE").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  ASSERT_EQ(stat((root.DriveC() / "notes.txt").c_str(), &st), 0);
  // The .txt file must have no run bit for anyone.
  EXPECT_FALSE(st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
}

TEST(ResourceStream, SaveToFileInAMissingFolderRaisesCreateErrorNamingTheFile) {
  TempMachine root;
  TResourceStream stream(HInstance, "TEST_HELLO", RT_RCDATA);
  // Both a folder missing on C: and a drive letter with no mapping raise EFCreateError.
  for (const char* path : {"C:\\No such folder\\a.txt", "Q:\\a.txt"}) {
    try {
      stream.SaveToFile(path);
      ADD_FAILURE() << "no exception for " << path;
    } catch (const EFCreateError& e) {
      EXPECT_NE(e.Message.Pos(path), 0) << e.Message;
    }
  }
}

TEST(Process, MarkExecutableIfExeAddsRunBitsWhereReadBitsAre) {
  TempMachine root;
  const auto exe = root.Root() / "a.exe";
  const auto txt = root.Root() / "a.exe.txt";
  // a.exe.txt ends in .txt, so only the final extension decides whether a file is marked.
  for (const auto& p : {exe, txt}) {
    std::ofstream(p) << "x";
    // From 0640, run bits go only where read bits are: owner and group read, so 0640 becomes 0750,
    // and others get nothing.
    chmod(p.c_str(), 0640);
    MarkExecutableIfExe(p);
  }
  struct stat st {};
  ASSERT_EQ(stat(exe.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  ASSERT_EQ(stat(txt.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}
