// The grey-tile points map: placing the points, the corners, the fine grid, the tile choice
// and the painted tiles.
#include "maps/TBMapPontos.h"

#include "MapFixtures.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "analysis/TBMapStat.h"
#include "core/VzError.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct PointsMap {
    QImage image = WhiteImage(480, 380);
    TBMapPontos map;

    PointsMap(const QStringList& lines, int gridKind, bool leftEye = false) {
        map.Setup(lines, leftEye, image, 1, Qt::white, Qt::black, 8, "Arial", "Limiar Completo",
                  gridKind);
    }
};

QStringList Uniform(const QString& program, int value) {
    return PointList(program, [value](int, int) { return value; });
}

// Point n (1-based) of a list carries the value n.
QStringList Numbered(const QString& program) {
    int n = 0;
    return PointList(program, [&n](int, int) { return ++n; });
}

} // namespace

TEST(TBMapPontos, Central24PointsAndBorderPerEye) {
    PointsMap right(Numbered("C24OD.txt"), 1, false);
    PointsMap left(Numbered("C24OS.txt"), 1, true);
    right.map.BuildFineGrid();
    left.map.BuildFineGrid();
    const TBMapPontos& r = right.map;
    const TBMapPontos& l = left.map;
    // Rows 4 and 5 start at column 0 for the right eye, at column 1 for the left eye; the
    // temporal end of those rows is fixed at 50.
    EXPECT_EQ(r.P(4, 0), 19);
    EXPECT_EQ(r.P(4, 8), 27);
    EXPECT_EQ(r.P(5, 0), 28);
    EXPECT_EQ(r.P(4, 9), 50);
    EXPECT_EQ(r.P(5, 9), 50);
    EXPECT_EQ(l.P(4, 1), 19);
    EXPECT_EQ(l.P(5, 9), 36);
    EXPECT_EQ(l.P(4, 0), 50);
    EXPECT_EQ(l.P(5, 0), 50);
    // The other rows and the fixed border are the same for both eyes.
    for (const TBMapPontos* m : {&r, &l}) {
        EXPECT_EQ(m->P(1, 3), 1);
        EXPECT_EQ(m->P(8, 6), 54);
        EXPECT_EQ(m->P(0, 3), 60);
        EXPECT_EQ(m->P(0, 4), 50);
        EXPECT_EQ(m->P(0, 6), 70);
        EXPECT_EQ(m->P(9, 9), 0);
        // Knot (3R + 1, 3C + 1) carries P(R, C).
        EXPECT_EQ(m->G(13, 4), m->P(4, 1));
    }
}

TEST(TBMapPontos, Central30PlacementIgnoresExtraLinesAndKeepsTheSignOfT1) {
    QStringList lines = Numbered("C30.txt");
    lines[0] = "-9%27%-1%30";
    lines << "0%0%44";
    PointsMap m(lines, 0);
    m.map.BuildFineGrid();
    EXPECT_EQ(m.map.P(0, 3), -1);
    EXPECT_EQ(m.map.P(0, 6), 4);
    EXPECT_EQ(m.map.P(3, 0), 19);
    EXPECT_EQ(m.map.P(9, 6), 76);
    EXPECT_EQ(m.map.P(0, 0), 0);
}

TEST(TBMapPontos, UniformFieldInterpolatesToItself) {
    PointsMap m(Uniform("C30.txt", 30), 0);
    m.map.BuildFineGrid();
    for (int r = 1; r <= 28; ++r)
        for (int c = 1; c <= 28; ++c)
            ASSERT_NEAR(m.map.G(r, c), 30, 1e-9) << r << "," << c;
}

TEST(TBMapPontos, FineGridInterpolatesBetweenKnots) {
    // A field that rises 6 dB per 6 degrees to the right: the fine grid rises 2 dB per cell.
    PointsMap m(PointList("C30.txt", [](int x, int) { return 30 + x; }), 0);
    m.map.BuildFineGrid();
    EXPECT_NEAR(m.map.G(13, 13), 30 - 3, 1e-9); // knot at x = -3
    EXPECT_NEAR(m.map.G(13, 14), 30 - 1, 1e-9); // row knot, column between knots
    EXPECT_NEAR(m.map.G(14, 14), 30 - 1, 1e-9); // bilinear
    EXPECT_NEAR(m.map.G(15, 15), 30 + 1, 1e-9);
}

TEST(TBMapPontos, CornerExtrapolationIsClamped) {
    PointsMap m({}, 0);
    const struct {
        double nearKnot, farKnot, expected;
    } cases[] = {{35, 30, 40}, {38, 25, 40}, {1, 5, 0}, {20, 22, 18}};
    for (const auto& c : cases) {
        // The top-left corner cell (1, 7) from (1, 10), (1, 13) and (4, 7), (7, 7).
        m.map.SetG(1, 10, c.nearKnot);
        m.map.SetG(1, 13, c.farKnot);
        m.map.SetG(4, 7, c.nearKnot);
        m.map.SetG(7, 7, c.farKnot);
        m.map.ExtrapolateCorners();
        EXPECT_EQ(m.map.G(1, 7), c.expected) << c.nearKnot << " " << c.farKnot;
    }
}

TEST(TBMapPontos, LaterCornerCellsUseTheJustExtrapolatedOnes) {
    PointsMap m(PointList("C30.txt", [](int x, int y) { return 20 + (x + y) / 6; }), 0);
    m.map.BuildFineGrid();
    // (1, 4) is extrapolated from (1, 7) and (4, 4), both extrapolated just before it.
    const double fromRow = 2 * m.map.G(1, 7) - m.map.G(1, 10);
    const double fromCol = 2 * m.map.G(4, 4) - m.map.G(7, 4);
    EXPECT_DOUBLE_EQ(m.map.G(1, 4), (fromRow + fromCol) / 2);
    EXPECT_DOUBLE_EQ(m.map.G(1, 7), 20 + (-9 + 27) / 6 - 1);
}

TEST(TBMapPontos, TileFileOfAValue) {
    const struct {
        double value;
        const char* file;
    } cases[] = {{-1, "1"},    {-1.9, "1"},  {0, "1"},     {0.9, "1"},   {1, "2"},
                 {5.9, "2"},   {6, "3"},     {10, "3"},    {11, "4"},    {20, "5"},
                 {25, "6"},    {30, "7"},    {31, "8"},    {36, "9"},    {40.9, "9"},
                 {41.0, "10"}, {50.9, "10"}, {-2, "prev"}, {51, "prev"}, {70, "prev"}};
    for (const auto& c : cases) {
        const QString expected = QString(c.file) == "prev" ? QString("Bitmaps/x.bmp")
                                                           : QString("Bitmaps/%1.bmp").arg(c.file);
        EXPECT_EQ(TBMapPontos::TileBitmapFile(c.value, "Bitmaps/x.bmp"), expected) << c.value;
    }
}

TEST(TBMapPontos, ViewerGeometry) {
    PointsMap m({}, 0);
    EXPECT_EQ(m.map.Radius(), 183);
    EXPECT_EQ(m.map.TileWidth(), 13);
    EXPECT_EQ(m.map.TileHeight(), 13);
}

namespace {

// The shipped tile n stretched over the 13 x 13 cell at (x, y), alone on white.
QImage TileAlone(const QImage& like, int n, int x, int y) {
    QImage image = WhiteImage(like.width(), like.height());
    QPainter p(&image);
    p.drawImage(QRect(x, y, 13, 13),
                TBMapStat::LoadTransparentBitmap(
                    QDir(VZ800_DATA_DIR).filePath(QString("Bitmaps/%1.bmp").arg(n))),
                QRect(0, 0, 5, 5));
    return image;
}

} // namespace

TEST(TBMapPontos, Central30TilesInsideTheCircle) {
    TempHome home;
    PointsMap m(Uniform("C30.txt", 0), 0);
    m.map.DrawTileMap30();
    // Column i = 1 starts at x = 57; its cell j = 14 (13 cells from the centre) is drawn, black.
    const int y14 = 190 - 183 + 13 * 13;
    EXPECT_EQ(Ink(m.image, QRect(57, y14, 13, 13)), 13 * 13);
    EXPECT_EQ(Ink(m.image, QRect(56, y14, 1, 13)), 0);
    // Corner cells lie outside the circle of 14.3 cells.
    EXPECT_EQ(Ink(m.image, QRect(57, 7, 13 * 3, 13 * 3)), 0);
}

TEST(TBMapPontos, UniformThirtyDrawsTileSevenEverywhere) {
    TempHome home;
    PointsMap m(Uniform("C30.txt", 30), 0);
    m.map.DrawTileMap30();
    // Cells (i, j) = (5, 5) and (20, 9), away from the axes.
    for (const auto& [i, j] : {std::pair{5, 5}, std::pair{20, 9}, std::pair{10, 24}}) {
        const int x = 57 + 13 * (i - 1), y = 7 + 13 * (j - 1);
        EXPECT_TRUE(SameRegion(m.image, TileAlone(m.image, 7, x, y), QRect(x, y, 13, 13)))
            << i << "," << j;
    }
}

TEST(TBMapPontos, Central24HalvesPerEye) {
    TempHome home;
    for (bool leftEye : {false, true}) {
        PointsMap m(Uniform(leftEye ? "C24OS.txt" : "C24OD.txt", 0), 1, leftEye);
        m.map.DrawTileMap();
        // Row j = 13 (above the axis and its ticks), 13 cells out on either side: drawn on the
        // nasal side only.
        const int y = 7 + 13 * 12;
        const int leftCell = 57 + 13 * 0, rightCell = 57 + 13 * 26;
        const int nasal = leftEye ? rightCell : leftCell, temporal = leftEye ? leftCell : rightCell;
        EXPECT_EQ(Ink(m.image, QRect(nasal, y, 13, 13)), 13 * 13) << leftEye;
        EXPECT_EQ(Ink(m.image, QRect(temporal, y, 13, 13)), 0) << leftEye;
        // 11 cells out is inside the temporal limit of 11.4.
        const int temporal11 = leftEye ? 57 + 13 * 2 : 57 + 13 * 25;
        EXPECT_GT(Ink(m.image, QRect(temporal11, y, 13, 13)), 0) << leftEye;
    }
}

TEST(TBMapPontos, AShortListIsRefusedNotPaintedAsBlindness) {
    const struct {
        const char* program;
        int gridKind;
        bool leftEye;
        const char* message;
    } cases[] = {
        {"C30.txt", 0, false,
         "O exame tem 75 pontos; o mapa de pontos do Central 30º precisa de 76"},
        {"C24OD.txt", 1, false,
         "O exame tem 53 pontos; o mapa de pontos do Central 24º precisa de 54"},
        {"C24OS.txt", 1, true,
         "O exame tem 53 pontos; o mapa de pontos do Central 24º precisa de 54"},
    };
    for (const auto& c : cases) {
        QStringList lines = Uniform(c.program, 30);
        lines.removeLast();
        PointsMap m(lines, c.gridKind, c.leftEye);
        try {
            if (c.gridKind == 0)
                m.map.DrawTileMap30();
            else
                m.map.DrawTileMap();
            ADD_FAILURE() << c.program << ": painted";
        } catch (const VzError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(Ink(m.image, m.image.rect()), 0) << c.program << ": something was painted";
    }
}

TEST(TBMapPontos, MissingTileIsAnErrorInPortuguese) {
    TempHome home(TempHome::Contents::Empty);
    PointsMap m(Uniform("C30.txt", 30), 0);
    try {
        m.map.DrawTileMap30();
        ADD_FAILURE() << "painted without its tiles";
    } catch (const FileError& e) {
        EXPECT_TRUE(
            e.message().startsWith("Não foi possível abrir o arquivo " + home.path() + "/Bitmaps/"))
            << e.what();
    }
}

TEST(TBMapPontos, AMapWithoutAnImageSaysSoInPortuguese) {
    QImage none;
    TBMapPontos map;
    try {
        map.Setup(Uniform("C30.txt", 30), false, none, 1, Qt::white, Qt::black, 8, "Arial",
                  "Limiar Completo", 0);
        ADD_FAILURE() << "set up on no image";
    } catch (const VzError& e) {
        EXPECT_EQ(e.message(), "O mapa não tem imagem onde ser desenhado");
    }
}
