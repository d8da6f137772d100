/*
 * Checks the platform service lookup for the clipboard: text goes in and comes back through the
 * service, the typed and untyped lookups return the same object, and a clipboard service set to
 * null is not offered until it is put back. A lookup that fails returns false and writes null to
 * its out pointer, even when that pointer was preset.
 */
#include <gtest/gtest.h>

#include "fmx/TPlatformServices.h"
#include "support/GuiTest.h"

using PlatformServicesTest = GuiTest;

TEST_F(PlatformServicesTest, ClipboardGivesBackTheTextSetLast) {
  IFMXClipboardService* clipboard = nullptr;
  ASSERT_TRUE(TPlatformServices::Current()->SupportsPlatformService(IID_IFMXClipboardService, clipboard));
  ASSERT_NE(clipboard, nullptr);
  // A Windows path, CR LF line breaks with non-ASCII characters, and an empty string must all come
  // back exactly; even the empty text gives a non-empty TValue.
  for (const char* text : {"C:\\Program Files\\Kelvory", "línea 1\r\nline 2 ✓", ""}) {
    clipboard->SetClipboard(TValue::From(UnicodeString(text)));
    TValue back = clipboard->GetClipboard();
    EXPECT_FALSE(back.IsEmpty());
    EXPECT_EQ(back.AsString(), UnicodeString(text));
  }
}

TEST_F(PlatformServicesTest, TheUntypedLookupFindsTheSameServiceAndNoOther) {
  IFMXClipboardService* typed = nullptr;
  void* untyped = nullptr;
  ASSERT_TRUE(TPlatformServices::Current()->SupportsPlatformService(IID_IFMXClipboardService, typed));
  ASSERT_TRUE(TPlatformServices::Current()->SupportsPlatformService(IID_IFMXClipboardService, &untyped));
  EXPECT_EQ(untyped, typed);
  const TServiceId other{"IFMXDialogService"};
  // Preset to a non-null value so the last check proves that the failed lookup wrote null.
  untyped = &typed;
  EXPECT_FALSE(TPlatformServices::Current()->SupportsPlatformService(other, &untyped));
  EXPECT_EQ(untyped, nullptr);
}

TEST_F(PlatformServicesTest, ATakenAwayClipboardIsNotOffered) {
  IFMXClipboardService* host = nullptr;
  ASSERT_TRUE(TPlatformServices::Current()->SupportsPlatformService(IID_IFMXClipboardService, host));
  TPlatformServices::Current()->SetClipboardService(nullptr);
  IFMXClipboardService* none = host;
  EXPECT_FALSE(TPlatformServices::Current()->SupportsPlatformService(IID_IFMXClipboardService, none));
  EXPECT_EQ(none, nullptr);
  // The host clipboard goes back into the shared service list so that later tests still find it.
  TPlatformServices::Current()->SetClipboardService(host);
  IFMXClipboardService* back = nullptr;
  EXPECT_TRUE(TPlatformServices::Current()->SupportsPlatformService(IID_IFMXClipboardService, back));
  EXPECT_EQ(back, host);
}
