#include "maps/TBMapPontos.h"

#include "analysis/TBMapStat.h"
#include "core/AppHome.h"
#include "core/Convert.h"
#include "core/Nearest.h"
#include "core/VzError.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Columns of the Central 30 shape in each row of P.
constexpr std::array<std::array<int, 2>, TBMapPontos::kCoarse> kCentral30Rows{
    {{3, 6}, {2, 7}, {1, 8}, {0, 9}, {0, 9}, {0, 9}, {0, 9}, {1, 8}, {2, 7}, {3, 6}}};

// Central 24: rows 1..8 of P; rows 4 and 5 start one column later for the left eye.
struct Row24 {
    int row, first, last;
};
constexpr std::array<Row24, 8> kCentral24Rows{
    {{1, 3, 6}, {2, 2, 7}, {3, 1, 8}, {4, 0, 8}, {5, 0, 8}, {6, 1, 8}, {7, 2, 7}, {8, 3, 6}}};

// The Central 24 grid's surroundings get fixed values so that the interpolation fades out
// beyond the tested field instead of falling to 0 dB.
struct Border {
    int row, col;
    double value;
};
constexpr std::array<Border, 20> kCentral24Border{
    {{0, 3, 60}, {1, 7, 60}, {3, 0, 60}, {3, 9, 60}, {6, 0, 60}, {6, 9, 60}, {0, 4, 50},
     {0, 5, 50}, {9, 3, 50}, {9, 4, 50}, {9, 5, 50}, {9, 6, 50}, {0, 6, 70}, {1, 2, 70},
     {2, 1, 70}, {2, 8, 70}, {7, 1, 70}, {7, 8, 70}, {8, 2, 70}, {8, 7, 70}}};

using Corner = std::array<std::array<int, 2>, 6>;
constexpr Corner kTopLeft{{{1, 7}, {4, 4}, {7, 1}, {1, 4}, {4, 1}, {1, 1}}};
constexpr Corner kTopRight{{{1, 22}, {4, 25}, {7, 28}, {1, 25}, {4, 28}, {1, 28}}};
constexpr Corner kBottomLeft{{{22, 1}, {25, 4}, {28, 7}, {25, 1}, {28, 4}, {28, 1}}};
constexpr Corner kBottomRight{{{22, 28}, {25, 25}, {28, 22}, {25, 28}, {28, 25}, {28, 28}}};

constexpr double kExtrapolatedMax = 40.0;

bool IsKnot(int p) {
    return (p - 1) % 3 == 0;
}

// The knot just left of (or above) a position.
int KnotBefore(int p) {
    return 3 * static_cast<int>(Nearest((p + 1) / 3.0)) - 2;
}

// T1 of a point line: the third field, sign included.
double FirstValue(const QString& line) {
    return StrToFloat(line.section('%', 2, 2));
}

} // namespace

void TBMapPontos::Setup(const QStringList& pointLines, bool leftEye, QImage& image,
                        std::uint8_t brushStyle, const QColor& brushColour,
                        const QColor& fontColour, int fontSize, const QString& fontName,
                        const QString& strategy, int gridKind) {
    const MapStyle style{brushStyle, brushColour, fontColour, fontSize, fontName};
    SetupChart(pointLines, leftEye, image, style, strategy, gridKind, 7, 0);
}

void TBMapPontos::PlacePoints() {
    // A cell without its point would hold 0 dB and be painted as blindness: a short list is
    // refused rather than drawn.
    const bool central24 = GridKind() == kGridCentral24;
    const int needed = central24 ? kCentral24Points : kCentral30Points;
    if (PointLines().size() < needed)
        throw VzError(
            QStringLiteral("O exame tem %1 pontos; o mapa de pontos do %2 precisa de %3")
                .arg(PointLines().size())
                .arg(central24 ? QStringLiteral("Central 24º") : QStringLiteral("Central 30º"))
                .arg(needed));
    if (central24)
        PlaceCentral24();
    else
        PlaceCentral30();
}

void TBMapPontos::PlaceCentral24() {
    const QStringList& lines = PointLines();
    const int shift = LeftEye() ? 1 : 0;
    int n = 0;
    for (const Row24& row : kCentral24Rows) {
        const bool shifted = row.row == 4 || row.row == 5;
        for (int col = row.first; col <= row.last && n < lines.size(); ++col)
            m_p[row.row][col + (shifted ? shift : 0)] = FirstValue(lines[n++]);
    }
    for (const Border& b : kCentral24Border)
        m_p[b.row][b.col] = b.value;
    const int temporalCol = LeftEye() ? 0 : 9;
    m_p[4][temporalCol] = 50;
    m_p[5][temporalCol] = 50;
}

void TBMapPontos::PlaceCentral30() {
    const QStringList& lines = PointLines();
    int n = 0;
    for (int row = 0; row < kCoarse; ++row)
        for (int col = kCentral30Rows[row][0]; col <= kCentral30Rows[row][1] && n < lines.size();
             ++col)
            m_p[row][col] = FirstValue(lines[n++]);
}

void TBMapPontos::BuildFineGrid() {
    m_p = {};
    PlacePoints();
    m_g = {};
    for (int row = 0; row < kCoarse; ++row)
        for (int col = 0; col < kCoarse; ++col)
            m_g[3 * row + 1][3 * col + 1] = m_p[row][col];
    ExtrapolateCorners();
    for (int r = 1; r <= kFine; ++r)
        for (int c = 1; c <= kFine; ++c)
            if (!IsKnot(r) || !IsKnot(c))
                Interpolate(r, c);
}

void TBMapPontos::Interpolate(int r, int c) {
    if (IsKnot(r)) {
        const int l = KnotBefore(c), rt = l + 3;
        m_g[r][c] = ((rt - c) * m_g[r][l] + (c - l) * m_g[r][rt]) / 3.0;
    } else if (IsKnot(c)) {
        const int t = KnotBefore(r), b = t + 3;
        m_g[r][c] = ((b - r) * m_g[t][c] + (r - t) * m_g[b][c]) / 3.0;
    } else {
        const int l = KnotBefore(c), rt = l + 3, t = KnotBefore(r), b = t + 3;
        m_g[r][c] = ((b - r) * (rt - c) * m_g[t][l] + (b - r) * (c - l) * m_g[t][rt] +
                     (r - t) * (rt - c) * m_g[b][l] + (r - t) * (c - l) * m_g[b][rt]) /
                    9.0;
    }
}

void TBMapPontos::ExtrapolateCorners() {
    ExtrapolateCorner(kTopLeft, 3, 3);
    ExtrapolateCorner(kTopRight, -3, 3);
    ExtrapolateCorner(kBottomLeft, 3, -3);
    ExtrapolateCorner(kBottomRight, -3, -3);
}

// dc, dr: the step towards the knots inside the field, along the row and along the column.
void TBMapPontos::ExtrapolateCorner(const Corner& cells, int dc, int dr) {
    for (const auto& [r, c] : cells) {
        const double alongRow = 2 * m_g[r][c + dc] - m_g[r][c + 2 * dc];
        const double alongCol = 2 * m_g[r + dr][c] - m_g[r + 2 * dr][c];
        m_g[r][c] = std::clamp((alongRow + alongCol) / 2.0, 0.0, kExtrapolatedMax);
    }
}

QString TBMapPontos::TileBitmapFile(double value, const QString& previous) {
    const double whole = std::trunc(value);
    if (whole < -1 || whole > 50)
        return previous;
    int tile = 1;
    if (whole >= 41)
        tile = 10;
    else if (whole >= 1)
        tile = (static_cast<int>(whole) - 1) / 5 + 2;
    return QStringLiteral("Bitmaps/%1.bmp").arg(tile);
}

int TBMapPontos::TileWidth() const {
    return static_cast<int>(Nearest(2.0 * Radius() / kFine));
}

int TBMapPontos::TileHeight() const {
    return TileWidth();
}

void TBMapPontos::DrawTileMap30() {
    DrawTiles(kFine, 14.3, 14.3);
}

void TBMapPontos::DrawTileMap() {
    // The nasal half reaches the 27-degree step points, the temporal half only 21 degrees.
    const double nasal = 13.8, temporal = 11.4;
    if (LeftEye())
        DrawTiles(kFine - 1, temporal, nasal);
    else
        DrawTiles(kFine - 1, nasal, temporal);
}

void TBMapPontos::DrawTiles(int count, double leftLimit, double rightLimit) {
    BuildFineGrid();
    const auto canvas = OpenCanvas();
    ClearImage(*canvas);
    DrawAxes(*canvas);
    const int tw = TileWidth(), th = TileHeight();
    QHash<QString, QImage> tiles;
    QString file;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            const int x = static_cast<int>(Nearest((i - 1) * tw)) + CentreX() - Radius();
            const int y = static_cast<int>(Nearest((j - 1) * th)) + CentreY() - Radius();
            file = TileBitmapFile(m_g[j][i], file);
            if (!tiles.contains(file))
                tiles.insert(file, TBMapStat::LoadTransparentBitmap(AppHome::file(file)));
            const int di = i <= 14 ? 14 - i : i - 15;
            const int dj = j <= 14 ? 14 - j : j - 15;
            const double limit = i <= 14 ? leftLimit : rightLimit;
            if (std::sqrt(di * di + dj * dj) < limit)
                canvas->drawImage(QRect(x, y, tw, th), tiles.value(file), QRect(0, 0, 5, 5));
        }
    }
}
