#pragma once

#include "maps/MapChart.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class QImage;

// The "Pontos" map: the thresholds laid on a 10 x 10 grid of 6-degree steps, its empty corners
// extrapolated, refined to 28 x 28 cells of 2 degrees by linear and bilinear interpolation, and
// every cell inside the field drawn with the grey tile of its value. One map per object: Setup,
// then DrawTileMap30 (Central 30) or DrawTileMap (Central 24).
class TBMapPontos : public MapChart {
public:
    static constexpr int kCoarse = 10;
    static constexpr int kFine = 28;

    // As TBMapNumerico::Setup, with the axes 7 pixels short of the image's shorter side.
    void Setup(const QStringList& pointLines, bool leftEye, QImage& image, std::uint8_t brushStyle,
               const QColor& brushColour, const QColor& fontColour, int fontSize,
               const QString& fontName, const QString& strategy, int gridKind);

    // Raise FileError when a tile bitmap is missing, ConvertError on a bad point line and
    // VzError when the list has fewer lines than the program has points.
    void DrawTileMap30();
    void DrawTileMap();

    // The steps of the drawing, public for the viewer's legend and for inspection.
    void PlacePoints();
    void BuildFineGrid();
    void ExtrapolateCorners();
    // The tile of a cell value, relative to the application folder; a value outside -1..50
    // keeps the previous cell's tile.
    static QString TileBitmapFile(double value, const QString& previous);

    // P(row, col), rows and columns 0..9; G(r, c), rows and columns 1..28.
    double P(int row, int col) const { return m_p.at(row).at(col); }
    double G(int r, int c) const { return m_g.at(r).at(c); }
    void SetG(int r, int c, double value) { m_g.at(r).at(c) = value; }
    int TileWidth() const;
    int TileHeight() const;

private:
    void PlaceCentral24();
    void PlaceCentral30();
    void ExtrapolateCorner(const std::array<std::array<int, 2>, 6>& cells, int dc, int dr);
    void Interpolate(int r, int c);
    // Draws cells 1..count whose distance from the centre, in cells, is below the half's limit.
    void DrawTiles(int count, double leftLimit, double rightLimit);

    std::array<std::array<double, kCoarse>, kCoarse> m_p{};
    // Index 0 unused: the fine grid counts from 1.
    std::array<std::array<double, kFine + 1>, kFine + 1> m_g{};
};
