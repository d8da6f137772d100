#include "fmx/private/TProgramIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "fmx/private/PngReader.h"
#include "winapi/Resources.h"

namespace {

// Window managers draw a window's icon in the title bar, the task bar and the window switcher; larger
// images would only make every window's icon property bigger and slower to send.
constexpr int kLargestWindowIcon = 64;

unsigned Little(std::span<const std::uint8_t> bytes, size_t at, int count) {
  unsigned value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
  return value;
}

struct TIconImage {
  int side;
  std::span<const std::uint8_t> png;
};

// The PNG images of an icon file up to kLargestWindowIcon: ICONDIR (0x00 reserved, 0x02 type 1, 0x04
// count), then per image a 16-byte ICONDIRENTRY (0x00 width, 0x01 height, 0 meaning 256; 0x08 size of the
// image's bytes; 0x0C their offset). Images stored as DIBs are passed over.
std::vector<TIconImage> IconImages(std::span<const std::uint8_t> file) {
  std::vector<TIconImage> images;
  if (file.size() < 6 || Little(file, 0, 2) != 0 || Little(file, 2, 2) != 1) return images;
  const unsigned count = Little(file, 4, 2);
  for (unsigned i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * static_cast<size_t>(i);
    if (entry + 16 > file.size()) break;
    const int side = file[entry] == 0 ? 256 : file[entry];
    const size_t size = Little(file, entry + 8, 4);
    const size_t offset = Little(file, entry + 12, 4);
    if (side > kLargestWindowIcon || offset > file.size() || size > file.size() - offset || size < 8)
      continue;
    if (file[offset] != 0x89 || file[offset + 1] != 'P') continue;
    images.push_back({side, file.subspan(offset, size)});
  }
  return images;
}

// Reads an image of the icon the first time a size of it is asked for.
class TIconFileEngine : public QIconEngine {
 public:
  explicit TIconFileEngine(std::vector<TIconImage> images) : images_(std::move(images)) {}

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const TIconImage& image : images_) sizes.append(QSize(image.side, image.side));
    return sizes;
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (images_.empty()) return QPixmap();
    // The smallest image at least as large as asked, else the largest there is.
    const TIconImage* best = nullptr;
    for (const TIconImage& image : images_) {
      const bool fits = image.side >= size.width() && image.side >= size.height();
      if (best == nullptr || (fits && (best->side < size.width() || image.side < best->side)) ||
          (!fits && best->side < size.width() && image.side > best->side))
        best = &image;
    }
    QPixmap pixmap = Decoded(*best);
    if (pixmap.isNull() || pixmap.size() == size) return pixmap;
    return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QIconEngine* clone() const override { return new TIconFileEngine(*this); }
  bool isNull() override { return images_.empty(); }

 private:
  QPixmap Decoded(const TIconImage& image) {
    auto it = decoded_.find(image.side);
    if (it != decoded_.end()) return it->second;
    QImage picture;
    QPixmap pixmap;
    if (ReadPng(image.png.data(), image.png.size(), picture)) pixmap = QPixmap::fromImage(picture);
    decoded_.emplace(image.side, pixmap);
    return pixmap;
  }

  std::vector<TIconImage> images_;
  std::map<int, QPixmap> decoded_;
};

}  // namespace

QIcon ProgramIcon() {
  auto data = FindResourceData(u"ICON_1", u"RCICON");
  if (!data) return QIcon();
  std::vector<TIconImage> images = IconImages(*data);
  if (images.empty()) return QIcon();
  return QIcon(new TIconFileEngine(std::move(images)));
}
