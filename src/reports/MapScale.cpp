#include "reports/MapScale.h"

#include "analysis/TBMapStat.h"
#include "core/AppHome.h"
#include "core/Nearest.h"

#include <QFont>
#include <QPainter>

namespace MapScale {

namespace {

constexpr int kGrey = 1;
constexpr int kTile = 12;

} // namespace

QColor BandColour(int band, int mapKind) {
    // From the highest band ("41-50") down to "0".
    static const int grey[kBands] = {255, 204, 179, 153, 128, 102, 77, 51, 26, 0};
    static const QRgb colour[kBands] = {qRgb(255, 0, 0),    qRgb(233, 129, 26), qRgb(252, 219, 0),
                                        qRgb(150, 202, 28), qRgb(0, 162, 58),   qRgb(0, 146, 104),
                                        qRgb(0, 148, 166),  qRgb(0, 133, 204),  qRgb(0, 85, 155),
                                        qRgb(0, 0, 155)};
    const int i = std::clamp(band, 1, kBands) - 1;
    return mapKind == kGrey ? QColor(grey[i], grey[i], grey[i]) : QColor(colour[i]);
}

QImage Draw(int mapKind) {
    QImage image(kSize, QImage::Format_RGB32);
    // A picture of its own for every kind: no band of an earlier kind shows through a tile.
    image.fill(Qt::white);
    const int bandHeight = static_cast<int>(Nearest(kSize.height() / double(kBands)));
    QPainter painter(&image);
    for (int band = 1; band <= kBands; ++band) {
        const int top = (band - 1) * bandHeight;
        if (mapKind == 1 || mapKind == 2) {
            // Each band also covers the first row of the next, which that band overwrites.
            painter.fillRect(QRect(0, top, kSize.width(), bandHeight + 1),
                             BandColour(band, mapKind));
            continue;
        }
        const QImage tile = TBMapStat::LoadTransparentBitmap(
            AppHome::file(QStringLiteral("Bitmaps/%1.bmp").arg(kBands + 1 - band)));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                painter.drawImage(QRect(col * kTile, top + row * kTile, kTile, kTile), tile,
                                  QRect(0, 0, 5, 5));
    }
    return image;
}

QImage ProbabilityLegend() {
    // The four rows of symbols and texts, 15.1 x 20.1 mm at 96 pixels to the inch.
    QImage image(57, 76, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    TBMapStat().DrawProbabilityLegend(painter);
    return image;
}

} // namespace MapScale
