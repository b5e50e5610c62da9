#include "maps/MapChart.h"

#include "core/Nearest.h"
#include "core/VzError.h"
#include "exam/Vocabulario.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kTickHalf = 4;
// Fonts are sized in points on a 96 dpi screen, whatever resolution the image claims.
constexpr double kScreenDpi = 96.0;
// The largest extent a byte-sized chart can show.
constexpr int kMaxExtent = 90;

struct KindGeometry {
    int extent;
    int tickStep;
};

KindGeometry FixedGeometry(int gridKind) {
    switch (gridKind) {
    case kGridCentral10:
        return {10, 2};
    case kGridMacula:
        return {5, 1};
    case kGridPeriferico:
        return {60, 10};
    default:
        return {30, 10};
    }
}

} // namespace

int MapChart::GridKindOf(const QString& program) {
    return ProgramIndexForMaps(program);
}

int MapChart::PersonalExtent(int gridRange, const QStringList& pointLines) {
    int farthest = gridRange;
    if (farthest <= 0) {
        for (const QString& line : pointLines) {
            bool okX = false, okY = false;
            const int x = line.section('%', 0, 0).trimmed().toInt(&okX);
            const int y = line.section('%', 1, 1).trimmed().toInt(&okY);
            if (okX && okY)
                farthest = std::max({farthest, std::abs(x), std::abs(y)});
        }
        // Round up to whole fives so the last point stays inside the axes.
        farthest = (farthest + 4) / 5 * 5;
    }
    return std::clamp(farthest, 5, kMaxExtent);
}

int MapChart::PersonalTickStep(int extent) {
    if (extent <= 5)
        return 1;
    if (extent <= 10)
        return 2;
    if (extent <= 20)
        return 5;
    return 10;
}

void MapChart::SetupChart(const QStringList& pointLines, bool leftEye, QImage& image,
                          const MapStyle& style, const QString& strategy, int gridKind,
                          int radiusMargin, int gridRange) {
    if (image.isNull())
        throw VzError(QStringLiteral("O mapa não tem imagem onde ser desenhado"));
    m_pointLines.clear();
    for (const QString& line : pointLines)
        if (!line.trimmed().isEmpty())
            m_pointLines << line.trimmed();
    m_leftEye = leftEye;
    m_image = &image;
    m_style = style;
    m_strategy = strategy;
    m_gridKind = gridKind;
    if (gridKind == kGridPersonal) {
        m_extent = PersonalExtent(gridRange, m_pointLines);
        m_tickStep = PersonalTickStep(m_extent);
    } else {
        const KindGeometry geometry = FixedGeometry(gridKind);
        m_extent = geometry.extent;
        m_tickStep = geometry.tickStep;
    }
    m_centreX = static_cast<int>(Nearest(image.width() / 2.0));
    m_centreY = static_cast<int>(Nearest(image.height() / 2.0));
    // A chart smaller than its margins still gets a one-pixel axis rather than a negative one.
    m_radius = std::max<int>(
        1, static_cast<int>(Nearest(std::min(image.width(), image.height()) / 2.0)) - radiusMargin);
    m_scale = static_cast<double>(m_radius) / m_extent;
    m_blindSpotX = leftEye ? -kBlindSpotX : kBlindSpotX;
    m_blindSpotY = kBlindSpotY;
}

int MapChart::PixelX(double x) const {
    const double offset = std::abs(x * m_scale);
    return static_cast<int>(Nearest(x >= 0 ? m_centreX + offset : m_centreX - offset));
}

int MapChart::PixelY(double y) const {
    const double offset = std::abs(y * m_scale);
    return static_cast<int>(Nearest(y >= 0 ? m_centreY - offset : m_centreY + offset));
}

QImage& MapChart::Image() const {
    if (!m_image)
        throw VzError(QStringLiteral("O mapa não foi preparado"));
    return *m_image;
}

std::unique_ptr<QPainter> MapChart::OpenCanvas() const {
    auto canvas = std::make_unique<QPainter>();
    if (!canvas->begin(&Image()))
        throw VzError(QStringLiteral("Não é possível desenhar na imagem do mapa"));
    QFont font(m_style.fontName);
    font.setPixelSize(
        std::max<int>(1, static_cast<int>(Nearest(m_style.fontSize * kScreenDpi / 72.0))));
    canvas->setFont(font);
    canvas->setPen(QPen(m_style.fontColour, 1));
    canvas->setBrush(m_style.brushStyle == 0 ? QBrush(m_style.brushColour) : QBrush(Qt::NoBrush));
    canvas->setRenderHint(QPainter::Antialiasing, false);
    return canvas;
}

void MapChart::ClearImage(QPainter& canvas) const {
    canvas.fillRect(QRect(0, 0, Image().width(), Image().height()), m_style.brushColour);
}

void MapChart::DrawAxes(QPainter& canvas) const {
    const int cx = m_centreX, cy = m_centreY, r = m_radius;
    const int ticks = static_cast<int>(Nearest(static_cast<double>(m_extent) / m_tickStep));
    canvas.drawLine(cx, cy, cx - r, cy);
    canvas.drawLine(cx, cy, cx + r, cy);
    canvas.drawLine(cx, cy, cx, cy - r);
    canvas.drawLine(cx, cy, cx, cy + r);
    for (int k = 1; k <= ticks; ++k) {
        const int d = static_cast<int>(Nearest(m_scale * m_tickStep * k));
        canvas.drawLine(cx - d, cy - kTickHalf, cx - d, cy + kTickHalf);
        canvas.drawLine(cx + d, cy - kTickHalf, cx + d, cy + kTickHalf);
        canvas.drawLine(cx - kTickHalf, cy - d, cx + kTickHalf, cy - d);
        canvas.drawLine(cx - kTickHalf, cy + d, cx + kTickHalf, cy + d);
    }
    DrawTextAt(canvas, cx + r + 4, cy + 2, QString::number(m_extent) + QStringLiteral("º"));
    // The blind spot lies outside the 10 and 5 degree fields, and inside small personal grids
    // it would only confuse.
    const bool blindSpotInside = m_gridKind == kGridPersonal
                                     ? m_extent >= 20
                                     : m_gridKind != kGridCentral10 && m_gridKind != kGridMacula;
    if (blindSpotInside) {
        const int bx = static_cast<int>(Nearest(m_scale * m_blindSpotX + cx));
        const int by = static_cast<int>(Nearest(cy - m_scale * m_blindSpotY));
        canvas.drawPolygon(
            QPolygon({QPoint(bx, by - 4), QPoint(bx + 2, by + 1), QPoint(bx - 2, by + 1)}));
    }
}

void MapChart::DrawTextAt(QPainter& canvas, int x, int y, const QString& text) {
    canvas.drawText(QPoint(x, y + canvas.fontMetrics().ascent()), text);
}
