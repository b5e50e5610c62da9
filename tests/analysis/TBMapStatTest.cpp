// Probability classes from the statistical limit files, the symbol files and the legend.
#include "analysis/TBMapStat.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "core/AppHome.h"
#include "core/VzError.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A base file whose point i has the limits (i, i + 1, i + 2, i + 3), or fewer lines.
QString baseFile(int lines = 304) {
    QString text;
    for (int n = 0; n < lines; ++n)
        text += QString::number(n / 4 + n % 4) + "\r\n";
    return text;
}

} // namespace

TEST(TBMapStat, BaseFileByAge) {
    const struct {
        int age;
        const char* file;
    } cases[] = {{5, "base_30"},  {39, "base_30"}, {40, "base_40"}, {49, "base_40"},
                 {50, "base_50"}, {69, "base_60"}, {70, "base_70"}, {89, "base_80"},
                 {90, "base_90"}, {95, "base_90"}, {255, "base_90"}};
    // Ages under 40 use base_30, ages from 90 up (255 included) use base_90, and the rest round
    // down to their decade.
    for (const auto& c : cases)
        EXPECT_EQ(TBMapStat::StatBaseFile(c.age),
                  QStringLiteral("Bases_estatisticas/%1.txt").arg(c.file))
            << c.age;
}

TEST(TBMapStat, ClassesAgainstTheLimits) {
    // Deviations are negative. -5 reaches the first limit and is class 5, -4 stays at 6, -8 passes
    // 7 but not 9 and gives 2, and anything from -12 down is 0.5.
    const TBMapStat::Limits limits{5, 7, 9, 11};
    const struct {
        int d;
        double cls;
    } cases[] = {{3, 6},  {0, 6},   {-4, 6},  {-5, 5},    {-7, 5},    {-8, 2},
                 {-9, 2}, {-10, 1}, {-11, 1}, {-12, 0.5}, {-100, 0.5}};
    for (const auto& c : cases)
        EXPECT_EQ(TBMapStat::ClassForLimits(c.d, limits), c.cls) << c.d;
}

TEST(TBMapStat, PointProbabilityReadsTheDecadesFileAndThePointsOwnRow) {
    // Only base_60 exists, so age 65 finds its file. Age 45 needs base_40, which is absent and
    // raises FileError.
    TempHome home(TempHome::Contents::Empty);
    home.writeFile("Bases_estatisticas/base_60.txt", baseFile());
    TBMapStat stat;
    // Central 30 point 20 has limits (20, 21, 22, 23).
    EXPECT_EQ(stat.PointProbability(-19, 20, "Central 30º", "Olho Direito", 65), 6.0);
    EXPECT_EQ(stat.PointProbability(-20, 20, "Central 30º", "Olho Direito", 65), 5.0);
    // A right-eye Central 24 point 0 is Central 30 point 5: limits (5, 6, 7, 8).
    EXPECT_EQ(stat.PointProbability(-5, 0, "Central 24º", "Olho Direito", 65), 5.0);
    EXPECT_EQ(stat.PointProbability(-9, 0, "Central 24º", "Olho Direito", 65), 0.5);
    // The right eye keeps point 28 (x = -27, y = 3) as its 24-degree point 18, the left eye
    // point 29.
    EXPECT_EQ(stat.Central24Table()[18], stat.StatisticalTable()[28]);
    // Asking for the left eye remaps the 24-degree table, so its index 18 now reads point 29.
    stat.PointProbability(-1, 0, "Central 24º", "Olho Esquerdo", 65);
    EXPECT_EQ(stat.Central24Table()[18], stat.StatisticalTable()[29]);

    EXPECT_THROW(stat.PointProbability(-5, 54, "Central 24º", "Olho Direito", 65), VzError);
    EXPECT_THROW(stat.PointProbability(-5, 76, "Central 30º", "Olho Direito", 65), VzError);
    EXPECT_THROW(stat.PointProbability(-5, 0, "Central 30º", "Olho Direito", 45), FileError);
}

TEST(TBMapStat, ShortFileKeepsTheRestOfTheTable) {
    TempHome home(TempHome::Contents::Empty);
    home.writeFile("full.txt", baseFile());
    // Six lines of 99 cover all four of point 0's limits and the first two of point 1's.
    home.writeFile("short.txt", QString(baseFile(6)).replace(QRegularExpression("\\d+"), "99"));
    home.writeFile("bad.txt", "5\r\n7\r\nsete\r\n");
    TBMapStat stat;
    stat.LoadStatBase(home.file("full.txt"), "Olho Direito", "Central 30º");
    stat.LoadStatBase(home.file("short.txt"), "Olho Direito", "Central 30º");
    EXPECT_EQ(stat.StatisticalTable()[0], (TBMapStat::Limits{99, 99, 99, 99}));
    // Lines the short file does not reach keep the values loaded from the full file, so point 1
    // keeps 3 and 4.
    EXPECT_EQ(stat.StatisticalTable()[1], (TBMapStat::Limits{99, 99, 3, 4}));
    EXPECT_EQ(stat.StatisticalTable()[75], (TBMapStat::Limits{75, 76, 77, 78}));
    EXPECT_THROW(stat.LoadStatBase(home.file("bad.txt"), "Olho Direito", "Central 30º"),
                 ConvertError);
    EXPECT_THROW(stat.LoadStatBase(home.file("none.txt"), "Olho Direito", "Central 30º"),
                 FileError);
}

TEST(TBMapStat, SymbolFileByTheWholePartOfTheClass) {
    TempHome home(TempHome::Contents::Empty);
    const struct {
        double cls;
        const char* file;
    } cases[] = {{6, "Bitmaps_stat/9.bmp"},
                 {5, "Bitmaps_stat/PNG/imagem1.bmp"},
                 {2, "Bitmaps_stat/PNG/imagem2.bmp"},
                 {1, "Bitmaps_stat/PNG/imagem3.bmp"},
                 {0.5, "Bitmaps_stat/PNG/imagem4.bmp"},
                 {3, "Bitmaps_stat/PNG/imagem4.bmp"}};
    // 0.5 and 3 both resolve to imagem4.bmp, and 6 resolves to 9.bmp.
    for (const auto& c : cases)
        EXPECT_EQ(TBMapStat::ProbabilitySymbolFile(c.cls), home.file(c.file)) << c.cls;
}

TEST(TBMapStat, LegendDrawsTheFourSymbolsWithWhiteTransparent) {
    TempHome home;
    QImage surface(60, 80, QImage::Format_ARGB32);
    surface.fill(Qt::transparent);
    {
        QPainter painter(&surface);
        // The painter's scope ends here so drawing is finished before the pixels are read.
        TBMapStat().DrawProbabilityLegend(painter);
    }
    // Row 4 is the solid 0.5 % symbol; its white margin above the square stays transparent.
    EXPECT_EQ(surface.pixel(5, 60 + 7), qRgba(0, 0, 0, 255));
    // Row 4 starts at y = 60: legend rows are 20 pixels apart.
    EXPECT_EQ(qAlpha(surface.pixel(5, 60 + 0)), 0);
    // Row 1's sparse dots leave white gaps, which must not paint.
    EXPECT_EQ(qAlpha(surface.pixel(0, 2)), 0);
    // Some text ink to the right of each symbol.
    for (int n = 0; n < 4; ++n) {
        bool ink = false;
        // Symbols are 15 pixels tall and the text is searched from x = 15 rightward.
        for (int y = 20 * n; y < 20 * n + 15 && !ink; ++y)
            for (int x = 15; x < 60 && !ink; ++x)
                ink = qAlpha(surface.pixel(x, y)) != 0;
        EXPECT_TRUE(ink) << "legend row " << n + 1;
    }

    // The legend reads its symbol files from the home when it draws, so removing one makes the
    // next draw throw FileError.
    QFile::remove(home.file("Bitmaps_stat/3.bmp"));
    QPainter painter(&surface);
    EXPECT_THROW(TBMapStat().DrawProbabilityLegend(painter), FileError);
}
