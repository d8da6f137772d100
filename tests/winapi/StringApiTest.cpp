#include "winapi/StringApi.h"

#include <gtest/gtest.h>

#include <string>

#include "winapi/RegistryHive.h"

namespace {

// Every byte of the ANSI code page comes back as it went, the five bytes Windows-1252 leaves undefined
// included (they are the C1 controls U+0081 ... U+009D, as Windows maps them).
TEST(CodePages, EveryAnsiByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string text = MultiByteToWide(CP_ACP, all);
  ASSERT_EQ(text.size(), all.size());
  for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text[b - 1], char16_t(b));
  EXPECT_EQ(text[0x80 - 1], u'\u20AC');
  EXPECT_EQ(WideToMultiByte(CP_ACP, text), all);
  // A character the code page lacks is '?', a surrogate pair one '?'.
  EXPECT_EQ(WideToMultiByte(CP_ACP, u"a\u0444b\U0001D11Ec"), "a?b?c");
  char out[8] = {};
  BOOL used = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0444", 1, out, 8, "#", &used), 1);
  EXPECT_EQ(out[0], '#');
  EXPECT_EQ(used, TRUE);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20AC", -1, nullptr, 0, nullptr, nullptr), 2);
  EXPECT_EQ(MultiByteToWideChar(1251, 0, "x", 1, nullptr, 0), 0);
}

TEST(HiveReader, AKeyLineWithATrailingBackslashIsTheRootKey) {
  std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\]\r\n\"Top\"=\"1\"\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Kelvory\\]\r\n\"A\"=\"2\"\r\n";
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  const RegistryHive hive = RegistryHive::Parse(bytes, u"HKEY_CURRENT_USER", u"test.reg");
  const RegistryHive::Key* root = hive.FindKey(u"");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(RegistryHive::FindValue(*root, u"Top"), nullptr);
  const RegistryHive::Key* key = hive.FindKey(u"software\\kelvory");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(RegistryHive::FindValue(*key, u"a")->data, u"2");
  // Two backslashes still name an empty key.
  std::string twice = bytes;
  const std::string bad = "\\\x00\\\x00]\x00";
  const std::size_t at = twice.find(std::string("\\\x00]\x00", 4));
  twice.replace(at, 4, bad.substr(0, 6));
  EXPECT_THROW(RegistryHive::Parse(twice, u"HKEY_CURRENT_USER", u"test.reg"), RegistryHiveError);
}

}  // namespace
