#pragma once

#include <QImage>
#include <cstddef>

// Reads a PNG straight into a QImage of Format_ARGB32, as Qt reads it (no gamma correction). Qt's own
// reader first looks through its image format plugins and then converts the picture; the pages and the
// program's icon read several pictures while the program starts, and this is quicker. False when the
// bytes are not a PNG or the PNG is broken; image is left as it was then.
bool ReadPng(const void* bytes, size_t size, QImage& image);
