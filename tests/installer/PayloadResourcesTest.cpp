/*
 * Checks the resources embedded in the test program, as read through FindResourceData. The checks
 * cover lookup by name without regard to case, and lookup by type. They also cover the byte
 * formats of the payloads: ELF programs and sample INI and help text (only when
 * KELVORY_SAMPLE_PAYLOADS is defined), licences in UTF-8 with CRLF line ends, square PNG pictures,
 * and an icon container that holds PNG images. Find returns a view of the embedded bytes, and the
 * helpers read the headers directly from that view.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "system/UnicodeString.h"
#include "winapi/Resources.h"

namespace {

std::string_view Bytes(std::span<const std::uint8_t> data) {
  // The view points into the resource data without copying it, so it is valid only as long as that
  // data is.
  return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

std::string_view Find(const char* name, LPCWSTR type = RT_RCDATA) {
  const auto found = FindResourceData(UnicodeString(name), type);
  // A missing resource gives an empty view, so the tests fail on size or emptiness checks instead
  // of reading through a null pointer.
  return found ? Bytes(*found) : std::string_view();
}

std::uint32_t BigEndian32(std::string_view bytes, size_t at) {
  std::uint32_t v = 0;
  // Reads four bytes with the most significant first. For example, 00 00 01 00 builds up 0, 0, 1
  // and then 256.
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

#ifdef KELVORY_SAMPLE_PAYLOADS
constexpr bool SamplePayloads = true;
#else
constexpr bool SamplePayloads = false;
#endif

// The literal is split because "\x7fELF" would read the E and F as further hex digits of the
// escape.
constexpr std::string_view ElfMagic(
    "\x7f"
    "ELF",
    4);
constexpr std::string_view PngMagic("\x89PNG\r\n\x1a\n", 8);

}  // namespace

// Both names and type strings match in any case ("rcicon" finds "RCICON"). The last check shows
// that the type is part of the match.
TEST(PayloadResources, AreFoundByNameWithoutRegardToCase) {
  struct Case {
    const char* name;
    LPCWSTR type;
  } cases[] = {
      {"RESOURCE_1", RT_RCDATA},     {"Resource_1", RT_RCDATA},
      {"resource_2", RT_RCDATA},     {"Resource_3", RT_RCDATA},
      {"RESOURCE_4", RT_RCDATA},     {"resource_4", RT_RCDATA},
      {"RESOURCE_100", RT_RCDATA},   {"Resource_101", RT_RCDATA},
      {"ICON_1", u"RCICON"},         {"Icon_1", u"RCICON"},
      {"icon_1", u"rcicon"},         {"picture_uninstall", RT_RCDATA},
      {"Picture_Finish", RT_RCDATA}, {"PICTURE_INSTALLER_ICON", RT_RCDATA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Find(c.name, c.type).empty());
  }
  // The icon is of its own type, not raw data.
  EXPECT_FALSE(FindResourceData(u"ICON_1", RT_RCDATA).has_value());
}

TEST(PayloadResources, TheProgramsAreBuiltExecutables) {
  if (!SamplePayloads) GTEST_SKIP() << "the real product's files are embedded";
  for (const char* name : {"RESOURCE_1", "RESOURCE_4"}) {
    SCOPED_TRACE(name);
    const std::string_view program = Find(name);
    ASSERT_GT(program.size(), 4u);
    EXPECT_EQ(program.substr(0, 4), ElfMagic);
  }
  // The two embedded programs must differ, so one resource is not standing in for the other.
  EXPECT_NE(Find("RESOURCE_1"), Find("RESOURCE_4"));
}

TEST(PayloadResources, TheIniDefaultsAndHelpAreTheSamples) {
  if (!SamplePayloads) GTEST_SKIP() << "the real product's files are embedded";
  EXPECT_NE(Find("RESOURCE_2").find("[General]"), std::string_view::npos);
  EXPECT_NE(Find("RESOURCE_3").find("Kelvory 1.0 help"), std::string_view::npos);
}

TEST(PayloadResources, TheLicencesAreUtf8WithoutByteOrderMarkWithCrLf) {
  for (const char* name : {"RESOURCE_100", "RESOURCE_101"}) {
    SCOPED_TRACE(name);
    const std::string_view text = Find(name);
    ASSERT_GT(text.size(), 3u);
    EXPECT_NE(text.substr(0, 3), std::string_view("\xEF\xBB\xBF"));
    // Valid UTF-8 converts without replacement characters.
    EXPECT_EQ(UnicodeString::FromUtf8(text).View().find(u'\uFFFD'), std::u16string_view::npos);
    // Every line, including the last, must end in CRLF. The loop rejects any LF without a CR
    // before it and any CR without an LF after it. For example, in "a\r\nb\n" it stops with "bare
    // LF at byte 4".
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
      }
      if (text[i] == '\r') {
        ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
      }
    }
  }
  // The Spanish text carries characters outside ASCII as UTF-8 (an n with tilde: C3 B1).
  EXPECT_NE(Find("RESOURCE_101").find("\xC3\xB1"), std::string_view::npos);
  // The two licence texts must differ from each other.
  EXPECT_NE(Find("RESOURCE_100"), Find("RESOURCE_101"));
}

TEST(PayloadResources, ThePicturesArePngsOfTheirImageListSizes) {
  struct Case {
    const char* name;
    std::uint32_t size;
  } cases[] = {
      {"PICTURE_INSTALLER_ICON", 32}, {"PICTURE_ALL_USERS", 256}, {"PICTURE_ME_ONLY", 128},
      {"PICTURE_ABOUT", 128},         {"PICTURE_FINISH", 128},    {"PICTURE_UNINSTALL", 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view png = Find(c.name);
    // More than 24 bytes means the width and height fields at bytes 16 to 23 are present.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), PngMagic);
    // The IHDR chunk comes first: width at byte 16, height at byte 20.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // Width and height must both equal the listed size, so each picture is square.
    EXPECT_EQ(BigEndian32(png, 16), c.size);
    EXPECT_EQ(BigEndian32(png, 20), c.size);
  }
}

TEST(PayloadResources, TheIconHoldsPngImagesFromSmallToLarge) {
  const std::string_view icon = Find("ICON_1", u"RCICON");
  ASSERT_GT(icon.size(), 6u);
  // An ICO file starts with a reserved zero word followed by type 1. The image count follows as a
  // little-endian 16-bit value.
  EXPECT_EQ(icon.substr(0, 4), std::string_view("\0\0\1\0", 4));
  // Little-endian: bytes 04 00 give 4.
  const unsigned count = static_cast<std::uint8_t>(icon[4]) | static_cast<std::uint8_t>(icon[5]) << 8;
  ASSERT_EQ(count, 4u);
  // In an ICO entry a width byte of 0 stands for 256, so the fourth image is the largest.
  const unsigned widths[] = {16, 32, 48, 0};
  for (unsigned i = 0; i < count; ++i) {
    // The directory entries are 16 bytes each and start right after the 6-byte header, so entry i
    // starts at byte 6 + 16 × i (for example, byte 54 for the fourth entry).
    const std::string_view entry = icon.substr(6 + 16 * i, 16);
    EXPECT_EQ(static_cast<std::uint8_t>(entry[0]), widths[i]);
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    // Walking from byte 3 down to byte 0 shifts the highest-order byte in first, which reads the
    // little-endian size and offset. For example, 10 00 00 00 gives 16.
    for (int b = 3; b >= 0; --b) {
      size = (size << 8) | static_cast<std::uint8_t>(entry[8 + b]);
      offset = (offset << 8) | static_cast<std::uint8_t>(entry[12 + b]);
    }
    // The image must fit inside the resource before its first eight bytes are compared with the
    // PNG signature.
    ASSERT_LE(static_cast<size_t>(offset) + size, icon.size());
    EXPECT_EQ(icon.substr(offset, 8), PngMagic);
  }
}
