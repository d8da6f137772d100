/*
 * Checks TBitmap loading from files and streams. A PNG is built in memory by Qt and either written
 * into a temporary folder and read back through its Windows path, or placed in a stream after
 * other bytes. Failed loads must raise the right exception and keep the picture loaded before.
 * TempFolder supplies both the host path the file is written to and the Windows path handed to
 * TBitmap.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>

#include "fmx/TBitmap.h"
#include "support/GuiTest.h"
#include "support/TempFolder.h"
#include "system/Exception.h"
#include "system/TMemoryStream.h"
#include "winapi/DriveMap.h"

namespace fs = std::filesystem;

namespace {

constexpr TAlphaColor kRed = 0xFFFF0000;
constexpr TAlphaColor kHalfBlue = 0x800000FF;

// A 3x2 picture: red at (0,0), half-transparent blue at (2,1), white elsewhere.
QByteArray SamplePng() {
  // ARGB32 keeps the alpha channel, so the half-transparent pixel survives the PNG round trip.
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(0xFFFFFFFF);
  image.setPixel(0, 0, kRed);
  image.setPixel(2, 1, kHalfBlue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

void ExpectSample(const TBitmap& bitmap) {
  ASSERT_EQ(bitmap.Width(), 3);
  ASSERT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.Pixel(0, 0), kRed);
  EXPECT_EQ(bitmap.Pixel(2, 1), kHalfBlue);
  EXPECT_EQ(bitmap.Pixel(1, 0), 0xFFFFFFFFu);
}

class BitmapTest : public GuiTest {
 protected:
  UnicodeString WriteFile(const char* name, const QByteArray& bytes) {
    // The temporary ofstream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(dir_ / name, std::ios::binary).write(bytes.constData(), bytes.size());
    return folder_.Windows(name);
  }
  TempFolder folder_;
  // Members are initialized in declaration order, so folder_ exists before Host is called on it;
  // swapping the two lines would read an unconstructed folder.
  const fs::path dir_ = folder_.Host();
};

}  // namespace

TEST_F(BitmapTest, LoadsAPngFileNamedByItsWindowsPath) {
  UnicodeString file = WriteFile("picture one.png", SamplePng());
  EXPECT_TRUE(file.View().starts_with(u"Z:\\"));
  TBitmap bitmap;
  int changes = 0;
  bitmap.OnChange = [&] { ++changes; };
  bitmap.LoadFromFile(file);
  ExpectSample(bitmap);
  // A successful load fires OnChange once.
  EXPECT_EQ(changes, 1);
}

TEST_F(BitmapTest, LoadsAPngFromTheStreamsPositionOn) {
  TMemoryStream stream;
  stream.Write("head", 4);
  QByteArray png = SamplePng();
  stream.Write(png.constData(), png.size());
  // Position 4 skips the "head" bytes; the load must start there and leave the stream at its end.
  stream.SetPosition(4);
  TBitmap bitmap;
  bitmap.LoadFromStream(&stream);
  ExpectSample(bitmap);
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_F(BitmapTest, AFailedLoadRaisesAndKeepsThePicture) {
  // A 2x2 red picture to keep: after each failed load, the width must still be 2 and pixel (1,1)
  // still red.
  TBitmap bitmap(2, 2);
  bitmap.Clear(kRed);
  UnicodeString garbage = WriteFile("not-a-picture.png", QByteArray("this is no picture"));
  struct Case {
    const char* what;
    std::function<void()> load;
    bool openError;
  };
  TMemoryStream empty;
  TMemoryStream text;
  text.Write("plain text", 10);
  text.SetPosition(0);
  const Case cases[] = {
      {"missing file", [&] { bitmap.LoadFromFile(WindowsPathOf(dir_ / "missing.png")); }, true},
      {"unmapped drive", [&] { bitmap.LoadFromFile("Q:\\pictures\\a.png"); }, true},
      {"folder", [&] { bitmap.LoadFromFile(WindowsPathOf(dir_)); }, true},
      {"garbage file", [&] { bitmap.LoadFromFile(garbage); }, false},
      {"empty stream", [&] { bitmap.LoadFromStream(&empty); }, false},
      {"text stream", [&] { bitmap.LoadFromStream(&text); }, false},
  };
  // Failures to open (a missing file, an unmapped drive, a folder) raise EFOpenError; content that
  // is not a picture, including an empty stream, raises EInvalidOperation.
  for (const Case& c : cases) {
    if (c.openError) {
      EXPECT_THROW(c.load(), EFOpenError) << c.what;
    } else {
      EXPECT_THROW(c.load(), EInvalidOperation) << c.what;
    }
    ASSERT_EQ(bitmap.Width(), 2) << c.what;
    EXPECT_EQ(bitmap.Pixel(1, 1), kRed) << c.what;
  }
}
