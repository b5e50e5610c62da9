#pragma once

#include "core/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <vector>

// The positions of a shipped test program, as "x%y" lines.
inline QStringList ProgramPositions(const QString& file) {
    QFile f(QDir(VZ800_DATA_DIR).filePath("Programas/" + file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList positions;
    for (const QString& line : Cp1252::decode(f.readAll()).split('\n'))
        if (!line.trimmed().isEmpty())
            positions << line.trimmed().section('%', 0, 1);
    return positions;
}

// A point list over a program: the value of each position from a function of x and y.
inline QStringList PointList(const QString& file, const std::function<int(int, int)>& value) {
    QStringList lines;
    for (const QString& p : ProgramPositions(file)) {
        const int x = p.section('%', 0, 0).toInt(), y = p.section('%', 1, 1).toInt();
        lines << p + "%" + QString::number(value(x, y));
    }
    return lines;
}

inline QImage WhiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Pixels that are not white inside a rectangle.
inline int Ink(const QImage& image, const QRect& rect) {
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++count;
    return count;
}

// The font the painters use for a point size: pixels on a 96 dpi screen.
inline QFont MapFont(int pointSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qRound(pointSize * 96.0 / 72.0));
    return font;
}

struct PlacedText {
    QPoint corner;
    QString text;
};

// A white image of the same size with only the texts, each by its top-left corner.
inline QImage TextsAlone(const QImage& like, int pointSize, const std::vector<PlacedText>& texts) {
    QImage image = WhiteImage(like.width(), like.height());
    QPainter p(&image);
    p.setFont(MapFont(pointSize));
    p.setPen(Qt::black);
    for (const PlacedText& t : texts)
        p.drawText(t.corner + QPoint(0, p.fontMetrics().ascent()), t.text);
    return image;
}

// True when the rectangle reads the same in both images.
inline bool SameRegion(const QImage& a, const QImage& b, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// The image shows exactly these texts, with nothing else in the box around them.
inline bool ShowsTexts(const QImage& image, int pointSize, const std::vector<PlacedText>& texts) {
    const QImage expected = TextsAlone(image, pointSize, texts);
    const QFontMetrics metrics(MapFont(pointSize));
    QRect box;
    for (const PlacedText& t : texts)
        box |= QRect(t.corner - QPoint(1, 0),
                     QSize(metrics.horizontalAdvance(t.text) + 2, metrics.height()));
    return Ink(expected, box) > 0 && SameRegion(image, expected, box);
}

inline bool ShowsText(const QImage& image, int pointSize, int x, int y, const QString& text) {
    return ShowsTexts(image, pointSize, {{{x, y}, text}});
}
