#include "records/BmpImage.h"

#include "core/VzError.h"

#include <QtEndian>

namespace {

void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

namespace BmpImage {

// Layout: the 14-byte file header and the 40-byte BITMAPINFOHEADER of the Windows BMP format,
// then the rows from the bottom up, 4 bytes per pixel in blue, green, red, alpha order.
QByteArray Encode32(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const quint32 width = quint32(argb.width());
    const quint32 height = quint32(argb.height());
    const quint32 pixelBytes = width * height * 4;
    const quint32 offset = 14 + 40;
    QByteArray out;
    out.reserve(int(offset + pixelBytes));
    out.append("BM", 2);
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // no compression
    put32(out, pixelBytes);
    put32(out, 2835); // 72 dots per inch
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = int(height) - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (quint32 x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const char bgra[4] = {char(qBlue(p)), char(qGreen(p)), char(qRed(p)), char(qAlpha(p))};
            out.append(bgra, 4);
        }
    }
    return out;
}

QImage Decode(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    QImage image;
    if (!image.loadFromData(bytes))
        throw VzError(QStringLiteral("O logotipo gravado não é uma imagem válida"));
    return image;
}

} // namespace BmpImage
