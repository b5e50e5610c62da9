#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QImage;
class QPainter;

// Grid kinds of the chart: they follow the program (ProgramIndexForMaps).
enum MapGridKind : int {
    kGridCentral30 = 0,
    kGridCentral24 = 1,
    kGridCentral10 = 2,
    kGridMacula = 3,
    kGridPeriferico = 4,
    kGridPersonal = 6,
};

// How the painters are asked to paint: brush style 0 solid, 1 clear.
struct MapStyle {
    std::uint8_t brushStyle = 1;
    QColor brushColour = Qt::white;
    QColor fontColour = Qt::black;
    int fontSize = 8;
    QString fontName = QStringLiteral("Arial");
};

// The frame every painted chart shares: a cross of axes with degree ticks, the extent label and
// the blind-spot mark, on an image owned by the caller. Geometry is fixed by SetupChart.
class MapChart {
public:
    static constexpr double kBlindSpotX = 15.5;
    static constexpr double kBlindSpotY = -1.5;

    // The grid kind of a program name.
    static int GridKindOf(const QString& program);
    // Extent and tick step of a personal program: from its grid range (the largest angle the
    // chooser records) or, when that is unknown (0), from the farthest point of the lines.
    static int PersonalExtent(int gridRange, const QStringList& pointLines);
    static int PersonalTickStep(int extent);

    int CentreX() const { return m_centreX; }
    int CentreY() const { return m_centreY; }
    int Radius() const { return m_radius; }
    double Scale() const { return m_scale; }
    int Extent() const { return m_extent; }
    int TickStep() const { return m_tickStep; }
    int GridKind() const { return m_gridKind; }
    bool LeftEye() const { return m_leftEye; }
    const QString& Strategy() const { return m_strategy; }
    const QStringList& PointLines() const { return m_pointLines; }
    const MapStyle& Style() const { return m_style; }

    // Pixel of a field position, before the text offset.
    int PixelX(double x) const;
    int PixelY(double y) const;

    // Fills the whole image with the brush colour.
    void ClearImage(QPainter& canvas) const;
    void DrawAxes(QPainter& canvas) const;
    // Writes a text with its top-left corner at (x, y).
    static void DrawTextAt(QPainter& canvas, int x, int y, const QString& text);

protected:
    // radiusMargin: pixels between the end of an axis and the image's shorter side.
    void SetupChart(const QStringList& pointLines, bool leftEye, QImage& image,
                    const MapStyle& style, const QString& strategy, int gridKind, int radiusMargin,
                    int gridRange);
    // A painter on the target image with the chart's font, pen and brush.
    std::unique_ptr<QPainter> OpenCanvas() const;
    QImage& Image() const;

private:
    QStringList m_pointLines;
    int m_gridKind = kGridCentral30;
    int m_extent = 30;
    int m_tickStep = 10;
    bool m_leftEye = false;
    QImage* m_image = nullptr;
    MapStyle m_style;
    int m_centreX = 0;
    int m_centreY = 0;
    int m_radius = 0;
    double m_scale = 0;
    double m_blindSpotX = kBlindSpotX;
    double m_blindSpotY = kBlindSpotY;
    QString m_strategy;
};
