#pragma once

#include <QByteArray>
#include <QImage>

// The clinic logo as the database and the reports keep it: a complete Windows BMP file with 32
// bits per pixel.
namespace BmpImage {
// Uncompressed, bottom-up, BGRA; a null image gives an empty array.
QByteArray Encode32(const QImage& image);
// Any picture Qt reads (BMP, JPEG, PNG); a null image for an empty array. Raises VzError when
// the bytes are not a picture.
QImage Decode(const QByteArray& bytes);
} // namespace BmpImage
