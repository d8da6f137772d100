// Build-time tool: draws the pages' pictures and the product icon, so the build carries no art it did
// not make itself. Usage: kv-draw-pictures <pictures folder> <icon file>
//
// Every picture is drawn on a 100 x 100 grid and scaled, so one drawing serves every size. Only
// shapes are used: text would make the output depend on the fonts of the building machine.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QSaveFile>
#include <QString>

#include <zlib.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Drawing = std::function<void(QPainter&)>;

QImage Render(const Drawing& draw, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 100.0, size / 100.0);
  draw(painter);
  painter.end();
  return image;
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A PNG whose rows are stored as they are: no filter, deflate's stored blocks. Larger than a compressed
// one, and read with little more than a copy; the pages read their pictures while they open.
QByteArray StoredPngBytes(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGBA8888);
  QByteArray out("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [](QByteArray& to, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) to.append(static_cast<char>((v >> shift) & 0xFF));
  };
  auto chunk = [&](const char* type, const QByteArray& data) {
    be32(out, static_cast<quint32>(data.size()));
    QByteArray typed(type, 4);
    typed.append(data);
    out.append(typed);
    be32(out, static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                         static_cast<uInt>(typed.size()))));
  };
  // IHDR: width, height, bit depth 8, colour type 6 (RGBA), compression 0, filter 0, interlace 0.
  QByteArray header;
  be32(header, static_cast<quint32>(image.width()));
  be32(header, static_cast<quint32>(image.height()));
  header.append("\x08\x06\x00\x00\x00", 5);
  chunk("IHDR", header);
  QByteArray rows;
  for (int y = 0; y < image.height(); ++y) {
    rows.append('\0');  // filter type None
    rows.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
  }
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  QByteArray packed(static_cast<qsizetype>(size), '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.constData()),
            static_cast<uLong>(rows.size()), Z_NO_COMPRESSION);
  packed.truncate(static_cast<qsizetype>(size));
  chunk("IDAT", packed);
  chunk("IEND", QByteArray());
  return out;
}

bool WriteAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

// The product's mark: a rounded tile with a "K" built from three bars.
void DrawProductMark(QPainter& p) {
  QLinearGradient tile(0, 0, 100, 100);
  tile.setColorAt(0, QColor(0x1e, 0x88, 0xe5));
  tile.setColorAt(1, QColor(0x0d, 0x3c, 0x8c));
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(4, 4, 92, 92), 20, 20);
  p.setBrush(QColor(0xff, 0xff, 0xff));
  p.drawRoundedRect(QRectF(24, 20, 14, 60), 3, 3);
  p.drawPolygon(QPolygonF({{38, 52}, {66, 20}, {82, 20}, {48, 58}}));
  p.drawPolygon(QPolygonF({{44, 50}, {56, 42}, {82, 80}, {66, 80}}));
  p.setBrush(QColor(0xff, 0xb3, 0x00));
  p.drawEllipse(QPointF(78, 78), 7, 7);
}

// A closed carton seen from the front, the installer's own sign.
void DrawCarton(QPainter& p) {
  p.setPen(QPen(QColor(0x6d, 0x40, 0x1c), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0xd7, 0x9b, 0x5c));
  p.drawPolygon(QPolygonF({{14, 40}, {86, 40}, {86, 92}, {14, 92}}));
  p.setBrush(QColor(0xe8, 0xb8, 0x7e));
  p.drawPolygon(QPolygonF({{14, 40}, {26, 26}, {74, 26}, {86, 40}}));
  p.setBrush(QColor(0xf3, 0xe2, 0xc7));
  p.setPen(Qt::NoPen);
  p.drawRect(QRectF(44, 40, 12, 52));
}

void DrawDownArrow(QPainter& p, QColor colour) {
  p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(colour);
  p.drawPolygon(QPolygonF({{42, 2}, {58, 2}, {58, 30}, {70, 30}, {50, 52}, {30, 30}, {42, 30}}));
}

void DrawInstallerIcon(QPainter& p) {
  DrawCarton(p);
  DrawDownArrow(p, QColor(0x43, 0xa0, 0x47));
}

void DrawPerson(QPainter& p, QPointF head, double scale, QColor colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(head, 11 * scale, 11 * scale);
  QPainterPath body;
  const double top = head.y() + 14 * scale;
  body.moveTo(head.x() - 20 * scale, top + 34 * scale);
  body.lineTo(head.x() - 20 * scale, top + 12 * scale);
  body.quadTo(head.x() - 20 * scale, top, head.x() - 8 * scale, top);
  body.lineTo(head.x() + 8 * scale, top);
  body.quadTo(head.x() + 20 * scale, top, head.x() + 20 * scale, top + 12 * scale);
  body.lineTo(head.x() + 20 * scale, top + 34 * scale);
  body.closeSubpath();
  p.drawPath(body);
}

void DrawShieldBadge(QPainter& p, QPointF at) {
  QPainterPath shield;
  shield.moveTo(at.x(), at.y() - 14);
  shield.lineTo(at.x() + 12, at.y() - 9);
  shield.quadTo(at.x() + 12, at.y() + 8, at.x(), at.y() + 15);
  shield.quadTo(at.x() - 12, at.y() + 8, at.x() - 12, at.y() - 9);
  shield.closeSubpath();
  p.setPen(QPen(QColor(0xff, 0xff, 0xff), 2));
  p.setBrush(QColor(0xf9, 0xa8, 0x25));
  p.drawPath(shield);
}

void DrawAllUsers(QPainter& p) {
  DrawPerson(p, {26, 30}, 0.8, QColor(0x78, 0x90, 0x9c));
  DrawPerson(p, {74, 30}, 0.8, QColor(0x78, 0x90, 0x9c));
  DrawPerson(p, {50, 24}, 1.0, QColor(0x1e, 0x88, 0xe5));
  DrawShieldBadge(p, {80, 78});
}

void DrawMeOnly(QPainter& p) {
  DrawPerson(p, {50, 20}, 1.4, QColor(0x1e, 0x88, 0xe5));
}

void DrawAbout(QPainter& p) {
  QRadialGradient disc(QPointF(40, 36), 60);
  disc.setColorAt(0, QColor(0x42, 0xa5, 0xf5));
  disc.setColorAt(1, QColor(0x15, 0x65, 0xc0));
  p.setPen(Qt::NoPen);
  p.setBrush(disc);
  p.drawEllipse(QPointF(50, 50), 45, 45);
  p.setBrush(QColor(0xff, 0xff, 0xff));
  p.drawEllipse(QPointF(50, 27), 7, 7);
  p.drawRoundedRect(QRectF(43, 41, 14, 38), 4, 4);
}

void DrawCheckBadge(QPainter& p, QPointF at, double radius) {
  p.setPen(QPen(QColor(0xff, 0xff, 0xff), 3));
  p.setBrush(QColor(0x2e, 0x7d, 0x32));
  p.drawEllipse(at, radius, radius);
  p.setPen(QPen(QColor(0xff, 0xff, 0xff), radius / 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{at.x() - radius * 0.45, at.y()},
                            {at.x() - radius * 0.1, at.y() + radius * 0.38},
                            {at.x() + radius * 0.5, at.y() - radius * 0.35}}));
}

void DrawCrossBadge(QPainter& p, QPointF at, double radius) {
  p.setPen(QPen(QColor(0xff, 0xff, 0xff), 3));
  p.setBrush(QColor(0xc6, 0x28, 0x28));
  p.drawEllipse(at, radius, radius);
  p.setPen(QPen(QColor(0xff, 0xff, 0xff), radius / 3.5, Qt::SolidLine, Qt::RoundCap));
  const double d = radius * 0.4;
  p.drawLine(QPointF(at.x() - d, at.y() - d), QPointF(at.x() + d, at.y() + d));
  p.drawLine(QPointF(at.x() - d, at.y() + d), QPointF(at.x() + d, at.y() - d));
}

void DrawFinish(QPainter& p) {
  p.save();
  p.translate(0, 6);
  p.scale(0.8, 0.8);
  DrawProductMark(p);
  p.restore();
  DrawCheckBadge(p, {74, 74}, 22);
}

void DrawUninstall(QPainter& p) {
  p.save();
  p.translate(0, 4);
  p.scale(0.85, 0.85);
  DrawCarton(p);
  p.restore();
  DrawCrossBadge(p, {72, 70}, 24);
}

// An icon file whose entries are PNG images, which every reader of the format since 2007 accepts.
QByteArray IconFile(const Drawing& draw, const std::vector<int>& sizes) {
  std::vector<QByteArray> images;
  for (int size : sizes) images.push_back(PngBytes(Render(draw, size)));
  QByteArray out;
  auto u8 = [&out](unsigned v) { out.append(static_cast<char>(v & 0xFF)); };
  auto u16 = [&u8](unsigned v) {
    u8(v);
    u8(v >> 8);
  };
  auto u32 = [&u16](unsigned v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // ICONDIR: 0x00 reserved, 0x02 type 1 (icon), 0x04 count.
  u16(0);
  u16(1);
  u16(static_cast<unsigned>(sizes.size()));
  unsigned offset = 6 + 16 * static_cast<unsigned>(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    // ICONDIRENTRY: 0x00 width, 0x01 height (0 means 256), 0x02 colours, 0x03 reserved, 0x04 planes,
    // 0x06 bits per pixel, 0x08 bytes of the image, 0x0C offset of the image.
    u8(sizes[i] >= 256 ? 0 : static_cast<unsigned>(sizes[i]));
    u8(sizes[i] >= 256 ? 0 : static_cast<unsigned>(sizes[i]));
    u8(0);
    u8(0);
    u16(1);
    u16(32);
    u32(static_cast<unsigned>(images[i].size()));
    u32(offset);
    offset += static_cast<unsigned>(images[i].size());
  }
  for (const QByteArray& image : images) out.append(image);
  return out;
}

struct Picture {
  const char* fileName;
  Drawing draw;
  int size;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <pictures folder> <icon file>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const std::vector<Picture> pictures = {
      {"installer-icon-32.png", DrawInstallerIcon, 32},
      {"all-users-256.png", DrawAllUsers, 256},
      {"me-only-128.png", DrawMeOnly, 128},
      {"about-128.png", DrawAbout, 128},
      {"finish-128.png", DrawFinish, 128},
      {"uninstall-128.png", DrawUninstall, 128},
  };
  for (const Picture& picture : pictures) {
    const QString path = folder + "/" + picture.fileName;
    if (!WriteAtomically(path, StoredPngBytes(Render(picture.draw, picture.size)))) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  const QString icon = QString::fromLocal8Bit(argv[2]);
  if (!WriteAtomically(icon, IconFile(DrawProductMark, {16, 32, 48, 256}))) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(icon));
    return 1;
  }
  return 0;
}
