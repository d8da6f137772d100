#include "winapi/RegistryHive.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/HostFiles.h"
#include "winapi/StringApi.h"

namespace {

// A one-digit byte must not borrow the comma after it as its second digit.
TEST(RegistryHive, HexValuesAreTwoDigitBytesBetweenCommas) {
  const std::u16string head = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=";
  // Pairs such as 41,00,42,00,00,00 read back as "AB" with the closing zero dropped; a blank after
  // a comma is allowed, and the type number may carry leading zeros.
  const struct {
    std::u16string data;
    bool isString;
    std::u16string read;
  } read[] = {
      {u"hex(1):41,00,42,00,00,00", true, u"AB"},
      {u"hex(1):41,00, 42,00", true, u"AB"},
      {u"hex(00000001):41,00", true, u"A"},
      {u"hex(1):", true, u""},
      {u"hex:", false, u"hex:"},
      {u"hex:0a,FF", false, u"hex:0a,FF"},
      {u"hex(b):01,02,03,04,05,06,07,08", false, u"hex(b):01,02,03,04,05,06,07,08"},
      {u"dword:0000002A", false, u"dword:0000002A"},
  };
  for (const auto& c : read) {
    SCOPED_TRACE(Utf16ToUtf8(c.data));
    const RegistryHive hive =
        RegistryHive::Parse(Utf16Le(head + c.data + u"\r\n"), u"HKEY_CURRENT_USER", u"t.reg");
    const RegistryHive::Key* key = hive.FindKey(u"A");
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->values.size(), 1u);
    EXPECT_EQ(key->values[0].isString, c.isString);
    EXPECT_EQ(key->values[0].data, c.read);
  }
  // These cases cover a one-digit byte, a trailing comma, an empty slot, a blank in place of a
  // comma, three digits run together, and an empty, non-numeric or over-long type.
  const std::u16string refused[] = {
      u"hex(1):41,0,42,00",
      u"hex(1):4,1",
      u"hex(1):41,00,",
      u"hex(1):41,,00",
      u"hex(1):41 00",
      u"hex(1):410",
      u"hex(1):41,00,4",
      u"hex:1",
      u"hex:0g",
      u"hex:,",
      u"hex(,):01",
      u"hex( ):01",
      u"hex():01",
      u"hex(123456789):01",
      u"dword:0000 02a",
      u"dword:0000,02a",
  };
  for (const std::u16string& data : refused) {
    SCOPED_TRACE(Utf16ToUtf8(data));
    // Parse must throw; reaching ADD_FAILURE means the bad data was accepted.
    try {
      RegistryHive::Parse(Utf16Le(head + data + u"\r\n"), u"HKEY_CURRENT_USER", u"t.reg");
      ADD_FAILURE() << "no exception";
    } catch (const RegistryHiveError& e) {
      EXPECT_NE(e.Message().find(u"t.reg does not parse at line 4:"), std::u16string::npos) << e.what();
    }
  }
}

}  // namespace
