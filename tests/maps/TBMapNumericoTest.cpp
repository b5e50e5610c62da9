// The numeric and probability chart: geometry, the numbers, the Screening marks, the symbols
// and the failures, checked on the painted image.
#include "maps/TBMapNumerico.h"

#include "MapFixtures.h"
#include "QtPrinters.h"
#include "ScriptedMessageService.h"
#include "TempHome.h"
#include "core/VzError.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QColor kBlack(Qt::black);

// A chart painted with the viewer's settings (clear brush, white, black, Arial).
struct Chart {
    QImage image;
    TBMapNumerico map;

    Chart(const QStringList& lines, int width = 480, int height = 380, int gridKind = 0,
          bool leftEye = false, const QString& strategy = "Limiar Completo", int fontSize = 8,
          int gridRange = 0)
        : image(WhiteImage(width, height)) {
        image.fill(Qt::gray); // the painter must clear it
        map.Setup(lines, leftEye, image, 1, Qt::white, kBlack, fontSize, "Arial", strategy,
                  gridKind, gridRange);
    }
    bool black(int x, int y) const { return image.pixelColor(x, y) == kBlack; }
};

} // namespace

TEST(TBMapNumerico, GeometryOfTheViewerAndReportCharts) {
    const struct {
        int width, height, kind;
        int cx, cy, radius, extent, step;
        double scale;
    } cases[] = {
        {480, 380, 0, 240, 190, 175, 30, 10, 175.0 / 30},
        {380, 300, 0, 190, 150, 135, 30, 10, 4.5},
        {380, 300, 1, 190, 150, 135, 30, 10, 4.5},
        {480, 380, 2, 240, 190, 175, 10, 2, 17.5},
        {480, 380, 3, 240, 190, 175, 5, 1, 35.0},
        {480, 380, 4, 240, 190, 175, 60, 10, 175.0 / 60},
        {481, 381, 0, 240, 190, 175, 30, 10, 175.0 / 30}, // 240.5 and 190.5 round to even
    };
    for (const auto& c : cases) {
        Chart chart({}, c.width, c.height, c.kind);
        const TBMapNumerico& m = chart.map;
        EXPECT_EQ(QPoint(m.CentreX(), m.CentreY()), QPoint(c.cx, c.cy)) << c.width << " " << c.kind;
        EXPECT_EQ(m.Radius(), c.radius);
        EXPECT_DOUBLE_EQ(m.Scale(), c.scale);
        EXPECT_EQ(m.Extent(), c.extent);
        EXPECT_EQ(m.TickStep(), c.step);
    }
}

TEST(TBMapNumerico, AxesTicksAndExtentLabel) {
    Chart chart({});
    chart.map.DrawNumeric(false);
    const int cx = 240, cy = 190;
    // The painter cleared the grey it was given.
    EXPECT_EQ(chart.image.pixelColor(2, 2), QColor(Qt::white));
    for (int d : {58, 117, 175}) {
        EXPECT_TRUE(chart.black(cx + d, cy - 4)) << d;
        EXPECT_TRUE(chart.black(cx - d, cy + 4)) << d;
        EXPECT_TRUE(chart.black(cx - 4, cy - d)) << d;
        EXPECT_TRUE(chart.black(cx + 4, cy + d)) << d;
        EXPECT_FALSE(chart.black(cx + d + 1, cy - 4)) << d;
        EXPECT_FALSE(chart.black(cx + d, cy - 5)) << d;
    }
    // The axes end at the radius.
    EXPECT_TRUE(chart.black(cx + 175, cy));
    EXPECT_FALSE(chart.black(cx + 176, cy));
    EXPECT_FALSE(chart.black(cx, cy - 176));
    EXPECT_TRUE(ShowsText(chart.image, 8, cx + 175 + 4, cy + 2, "30º"));
}

TEST(TBMapNumerico, TextCornerOfAPoint) {
    const struct {
        int fontSize;
        QString line;
        QPoint corner;
    } cases[] = {
        {8, "0%0%30", {235, 184}},
        {7, "0%0%30", {236, 185}},
        // 9 * 5.8333 = 52.5 rounds to even; -9 mirrors it.
        {8, "9%-9%30", {240 + 52 - 5, 190 + 52 - 6}},
        {8, "-9%9%30", {240 - 52 - 5, 190 - 52 - 6}},
    };
    for (const auto& c : cases) {
        Chart chart({}, 480, 380, 0, false, "Limiar Completo", c.fontSize);
        chart.map.ParsePointLine(c.line);
        EXPECT_EQ(QPoint(chart.map.PointX(), chart.map.PointY()), c.corner) << c.line.toStdString();
    }
}

TEST(TBMapNumerico, ParsesOneTwoOrThreeValues) {
    Chart chart({});
    TBMapNumerico& m = chart.map;
    m.ParsePointLine("-27%3%31");
    EXPECT_EQ(m.X(), -27);
    EXPECT_EQ(m.Y(), 3);
    EXPECT_EQ(m.Value1(), 31);
    EXPECT_EQ(m.Value2(), TBMapNumerico::kAbsent);
    EXPECT_EQ(m.Value3(), TBMapNumerico::kAbsent);
    m.ParsePointLine("3%-3%28%30%29");
    EXPECT_EQ(m.Value1(), 28);
    EXPECT_EQ(m.Value2(), 30);
    EXPECT_EQ(m.Value3(), 29);
    m.ParsePointLine("3%-3%-100");
    EXPECT_EQ(m.Value1(), TBMapNumerico::kNoValue);
    // A line of another shape must not leave the previous point's values at a new place.
    for (const char* bad : {"3%-3", "3", "3%-3%1%2%3%4", "a%3%30", "3%3%x"})
        EXPECT_THROW(m.ParsePointLine(bad), ConvertError) << bad;
}

TEST(TBMapNumerico, ThresholdsDeviationsBlanksAndRetests) {
    // x, y chosen off the axes; each line's text, and where it is written.
    const QStringList lines = {"15%9%-1", "-15%9%-7", "15%-9%-100", "-15%-9%28%31%30", "21%15%0"};
    Chart threshold(lines);
    threshold.map.DrawNumeric(false);
    Chart deviation(lines);
    deviation.map.DrawNumeric(true);

    // -1 on the threshold map, -7 on a deviation map.
    EXPECT_TRUE(ShowsText(threshold.image, 8, 240 + 88 - 5, 190 - 52 - 6, "<0"));
    EXPECT_TRUE(ShowsText(threshold.image, 8, 240 - 88 - 5, 190 - 52 - 6, "<0"));
    EXPECT_TRUE(ShowsText(deviation.image, 8, 240 + 88 - 5, 190 - 52 - 6, "-1"));
    EXPECT_TRUE(ShowsText(deviation.image, 8, 240 - 88 - 5, 190 - 52 - 6, "-7"));
    EXPECT_TRUE(ShowsText(threshold.image, 8, 240 + 122 - 5, 190 - 88 - 6, "0"));
    // -100: nothing at all around the point.
    for (const QImage& image : {threshold.image, deviation.image})
        EXPECT_EQ(Ink(image, QRect(240 + 88 - 12, 190 + 52 - 12, 24, 40)), 0);
    // A retested point: the first value, then the further ones in parentheses below it.
    const int px = 240 - 88 - 5, py = 190 + 52 - 6;
    EXPECT_TRUE(
        ShowsTexts(threshold.image, 8,
                   {{{px, py}, "28"}, {{px - 4, py + 10}, "(31)"}, {{px - 4, py + 20}, "(30)"}}));
}

TEST(TBMapNumerico, FurtherValuesKeepTheirSignAndMinusOneReadsAsAbsent) {
    Chart chart({"-15%-9%5%-3%-1"});
    chart.map.DrawNumeric(true);
    const int px = 240 - 88 - 5, py = 190 + 52 - 6;
    EXPECT_TRUE(ShowsTexts(chart.image, 8, {{{px, py}, "5"}, {{px - 4, py + 10}, "(-3)"}}));
}

TEST(TBMapNumerico, ScreeningDiscsAndSquares) {
    Chart chart({"15%9%1", "-15%9%0"}, 480, 380, 0, false, "Screening");
    chart.map.DrawNumeric(false);
    const QPoint seen(240 + 88 - 5, 190 - 52 - 6), missed(240 - 88 - 5, 190 - 52 - 6);
    EXPECT_EQ(chart.image.pixelColor(seen), QColor(Qt::blue));
    EXPECT_EQ(chart.image.pixelColor(missed), QColor(Qt::red));
    // A disc leaves its box's corners; a square fills them.
    EXPECT_EQ(chart.image.pixelColor(seen + QPoint(-3, -3)), QColor(Qt::white));
    EXPECT_EQ(chart.image.pixelColor(missed + QPoint(-3, -3)), QColor(Qt::red));
    // No numbers: nothing beyond the mark's box.
    EXPECT_EQ(Ink(chart.image, QRect(seen + QPoint(5, -4), QSize(12, 14))), 0);
}

TEST(TBMapNumerico, BlindSpotTrianglePerEyeAndNoneOnSmallFields) {
    // Right eye: nearest(15.5 * 5.8333 + 240) = 330, nearest(190 + 1.5 * 5.8333) = 199.
    const struct {
        int kind;
        bool leftEye;
        int bx;
        bool drawn;
    } cases[] = {{0, false, 330, true},
                 {0, true, 150, true},
                 {1, false, 330, true},
                 {2, false, 0, false},
                 {3, true, 0, false}};
    for (const auto& c : cases) {
        Chart chart({}, 480, 380, c.kind, c.leftEye);
        chart.map.DrawNumeric(false);
        // Below the ticks and left of the extent label, only the vertical axis and the mark.
        const int ink =
            Ink(chart.image, QRect(0, 195, 400, 8)) - Ink(chart.image, QRect(240, 195, 1, 8));
        if (!c.drawn) {
            EXPECT_EQ(ink, 0) << c.kind;
            continue;
        }
        EXPECT_GT(ink, 0) << c.kind;
        // The apex 4 pixels above the mark's centre, the base a pixel below it.
        EXPECT_TRUE(chart.black(c.bx, 195)) << c.kind << c.leftEye;
        EXPECT_TRUE(chart.black(c.bx - 2, 200)) << c.kind << c.leftEye;
        EXPECT_EQ(Ink(chart.image, QRect(c.bx - 2, 195, 5, 6)), ink) << c.kind;
    }
}

TEST(TBMapNumerico, PersonalProgramsGetAnExtentFromTheirGridRange) {
    const struct {
        QStringList lines;
        int gridRange, extent, step;
    } cases[] = {
        {{"4%4%30", "27%-21%28"}, 30, 30, 10},
        {{"4%4%30", "27%-21%28"}, 0, 30, 10}, // stored exams: from the farthest point
        {{"2%2%30", "-8%4%28"}, 0, 10, 2},
        {{"2%2%30"}, 4, 5, 1},
        {{}, 0, 5, 1}, // never a zero extent or step
        {{"1%1%30"}, 200, 90, 10},
    };
    for (const auto& c : cases) {
        Chart chart(c.lines, 480, 380, 6, false, "Limiar Completo", 8, c.gridRange);
        EXPECT_EQ(chart.map.Extent(), c.extent) << c.gridRange;
        EXPECT_EQ(chart.map.TickStep(), c.step) << c.gridRange;
        chart.map.DrawNumeric(false);
        EXPECT_TRUE(ShowsText(chart.image, 8, 240 + 175 + 4, 192, QString::number(c.extent) + "º"));
    }
}

TEST(TBMapNumerico, PaintingFailuresAreReportedOnce) {
    ScriptedMessageService messages;
    Chart chart({"15%9%30", "oops", "-15%9%30"});
    chart.map.DrawNumeric(false);
    ASSERT_EQ(messages.texts(),
              QStringList{"Problemas ao gerar o mapa numérico!\r\nFavor entrar em contato com o "
                          "suporte técnico"});
    // What was painted before the failure stays; nothing after it.
    EXPECT_TRUE(ShowsText(chart.image, 8, 240 + 88 - 5, 190 - 52 - 6, "30"));
    EXPECT_EQ(Ink(chart.image, QRect(240 - 88 - 5, 190 - 52 - 6, 20, 12)), 0);
}

namespace {

// A deviation list over the Central 30 positions: -100 at the right eye's blind spot, d
// elsewhere.
QStringList DeviationList(int d) {
    return PointList("C30.txt",
                     [d](int x, int y) { return x == 15 && (y == 3 || y == -3) ? -100 : d; });
}

// The symbol of a class alone, placed for a point whose text corner is (px, py).
QImage SymbolAlone(const QImage& like, double cls, QPoint corner) {
    QImage image = WhiteImage(like.width(), like.height());
    QPainter p(&image);
    const QImage symbol = TBMapStat::LoadTransparentBitmap(TBMapStat::ProbabilitySymbolFile(cls));
    p.drawImage(QRect(corner.x() - 5, corner.y() - 7, 10, 14), symbol, QRect(0, 0, 10, 15));
    return image;
}

} // namespace

TEST(TBMapNumerico, ProbabilitySymbolsFromTheAgesLimits) {
    TempHome home;
    // Every limit 5, 7, 9, 11: -6 is p < 5 %, -20 p < 0.5 %.
    QString limits;
    for (int i = 0; i < 76; ++i)
        limits += "5\r\n7\r\n9\r\n11\r\n";
    home.writeFile("Bases_estatisticas/base_60.txt", limits);
    QStringList lines = DeviationList(0);
    lines[0] = "-9%27%-6";   // point 0
    lines[20] = "-15%9%-20"; // point 20
    // Text corners on the 380 x 300 chart (scale 4.5, font 7: offsets 4 and 5); halves
    // round to even.
    const struct {
        QPoint corner;
        double cls;
    } cases[] = {{{150 - 4, 28 - 5}, 5}, {{122 - 4, 110 - 5}, 0.5}, {{230 - 4, 56 - 5}, 6}};
    QImage image = WhiteImage(380, 300);
    TBMapNumerico map;
    map.Setup(lines, false, image, 1, Qt::white, Qt::black, 7, "Arial", "Limiar Completo", 0);
    map.DrawProbability(65, "Olho Direito", "Central 30º");
    for (const auto& c : cases) {
        const QImage expected = SymbolAlone(image, c.cls, c.corner);
        const QRect box(c.corner - QPoint(8, 8), QSize(16, 16));
        EXPECT_GT(Ink(expected, box), 0);
        EXPECT_TRUE(SameRegion(image, expected, box)) << c.cls;
    }
    // The blind-spot point (15, 3) stays blank.
    EXPECT_EQ(Ink(image, QRect(258 - 4 - 5, 136 - 5 - 7, 10, 14)), 0);
}

TEST(TBMapNumerico, ScreeningProbabilityMapsAndMissingLimitsShowNoSymbols) {
    TempHome home;
    {
        QImage image = WhiteImage(380, 300);
        TBMapNumerico map;
        map.Setup(DeviationList(-30), false, image, 1, Qt::white, Qt::black, 7, "Arial",
                  "Screening", 0);
        map.DrawProbability(65, "Olho Direito", "Central 30º");
        // Only the frame: the axes and the ticks, the label and the blind-spot mark.
        EXPECT_EQ(Ink(image, QRect(10, 10, 100, 100)), 0);
    }
    ScriptedMessageService messages;
    QFile::remove(home.file("Bases_estatisticas/base_60.txt"));
    QImage image = WhiteImage(380, 300);
    TBMapNumerico map;
    map.Setup(DeviationList(-30), false, image, 1, Qt::white, Qt::black, 7, "Arial",
              "Limiar Completo", 0);
    map.DrawProbability(65, "Olho Direito", "Central 30º");
    EXPECT_EQ(messages.texts(),
              QStringList{"Problemas ao gerar o mapa estatístico!\r\nFavor entrar em contato "
                          "com o suporte técnico"});
    EXPECT_EQ(Ink(image, QRect(10, 10, 100, 100)), 0);
}
