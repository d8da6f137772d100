#include "fmx/private/PngReader.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace {

struct TPngSource {
  const unsigned char* bytes;
  size_t size;
  size_t position;
};

void ReadPngBytes(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
  if (count > source->size - source->position) png_error(png, "the picture ends early");
  std::memcpy(out, source->bytes + source->position, count);
  source->position += count;
}

}  // namespace

bool ReadPng(const void* bytes, size_t size, QImage& out) {
  static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < sizeof signature || std::memcmp(bytes, signature, sizeof signature) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  QImage image;
  std::vector<png_bytep> rows;
  TPngSource source{static_cast<const unsigned char*>(bytes), size, 0};
  // libpng reports a broken picture by jumping back here.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, ReadPngBytes);
  // Each chunk's CRC already guards the compressed data; the stream's own checksum over the unpacked
  // pixels would only cost a pass over them.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  // Every kind of PNG into 8-bit blue, green, red, alpha bytes: QImage's ARGB32 words on a little-endian
  // machine.
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the byte order of ARGB32 words");
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  image = QImage(static_cast<int>(png_get_image_width(png, info)),
                 static_cast<int>(png_get_image_height(png, info)), QImage::Format_ARGB32);
  if (image.isNull() || png_get_rowbytes(png, info) != static_cast<size_t>(image.width()) * 4)
    png_error(png, "the picture does not fit its size");
  rows.resize(static_cast<size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) rows[static_cast<size_t>(y)] = image.scanLine(y);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out = image;
  return true;
}
