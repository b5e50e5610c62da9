// The shipped test programs: the indices that the run, the analysis and the map drawers name
// must fall where they expect them.
#include "QtPrinters.h"
#include "core/VzError.h"
#include "exam/ProgramFile.h"
#include "exam/TDataObject.h"

#include <QDir>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds the path under the Programas folder of VZ800_DATA_DIR and returns the grid points in file
// order, so every index checked below is a position in that order.
std::vector<QPoint> shipped(const char* file) {
    return ReadGridCoordinates(
        ReadProgramFile(QDir(VZ800_DATA_DIR).filePath(QString("Programas/") + file)));
}

// Quadrant 1 is upper left, 2 upper right, 3 lower left; anything else, including a point with x
// or y equal to 0, falls to 4. For example (-9, 9) gives 1, (9, -9) gives 4 and (0, 5) gives 4.
int quadrant(QPoint p) {
    if (p.x() < 0 && p.y() > 0)
        return 1;
    if (p.x() > 0 && p.y() > 0)
        return 2;
    if (p.x() < 0 && p.y() < 0)
        return 3;
    return 4;
}

// Counts runs of consecutive points that share a y, so a y that comes back after a change starts a
// new row. It also checks that x strictly increases within a run. For example (-1,1), (1,1),
// (0,-1) gives {2, 1}; empty input gives an empty vector.
std::vector<int> rowLengths(const std::vector<QPoint>& pts) {
    std::vector<int> lengths;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0 || pts[i].y() != pts[i - 1].y())
            lengths.push_back(0);
        else
            EXPECT_GT(pts[i].x(), pts[i - 1].x()) << "x must increase within a row";
        // back() has an element here because index 0 always pushes the first count.
        ++lengths.back();
    }
    return lengths;
}

} // namespace

// The row lengths sum to 76, and x runs from -27 to 27 in steps of 6 in the widest rows.
TEST(ProgramData, Central30) {
    const auto p = shipped("C30.txt");
    ASSERT_EQ(p.size(), 76u);
    EXPECT_EQ(rowLengths(p), (std::vector<int>{4, 6, 8, 10, 10, 10, 10, 8, 6, 4}));
    EXPECT_EQ(p.front(), QPoint(-9, 27));
    EXPECT_EQ(p.back(), QPoint(9, -27));
    for (const QPoint& q : p) {
        // An absolute value of 3 modulo 6 makes every coordinate an odd multiple of 3, so no point
        // lies on an axis.
        EXPECT_EQ(std::abs(q.x()) % 6, 3);
        EXPECT_EQ(std::abs(q.y()) % 6, 3);
    }
    // The rows of 4, 6 and 8 put 18 points before the y = 9 row, which runs -27, -21, -15, -9, ...
    // Its fourth point, -9, is therefore index 21. The y = 3 row starts at 28, so -15 is index 30
    // and 15 is index 35.
    EXPECT_EQ(p[21], QPoint(-9, 9));
    EXPECT_EQ(p[24], QPoint(9, 9));
    EXPECT_EQ(p[51], QPoint(-9, -9));
    EXPECT_EQ(p[54], QPoint(9, -9));
    EXPECT_EQ(p[35], QPoint(15, 3));
    EXPECT_EQ(p[45], QPoint(15, -3));
    EXPECT_EQ(p[30], QPoint(-15, 3));
    EXPECT_EQ(p[40], QPoint(-15, -3));
}

// Each entry names the Central 30 indices that the Central 24 file drops. blindSpot holds the
// indices, after removal, of the (±15, ±3) points.
TEST(ProgramData, Central24IsCentral30WithoutTheEyesRemovalList) {
    const auto c30 = shipped("C30.txt");
    const struct {
        const char* file;
        const char* removed;
        std::array<int, 2> blindSpot;
    } eyes[] = {
        {"C24OD.txt", "%0%1%2%3%4%9%10%17%18%27%37%47%48%57%58%65%66%71%72%73%74%75%", {25, 34}},
        {"C24OS.txt", "%0%1%2%3%4%9%10%17%18%27%28%38%48%57%58%65%66%71%72%73%74%75%", {19, 28}},
    };
    for (const auto& e : eyes) {
        std::vector<QPoint> expected;
        for (int k = 0; k < 76; ++k) {
            // Wrapping the index in % on both sides keeps short numbers from matching inside
            // longer ones. k = 1 looks for "%1%", which is listed; k = 7 looks for "%7%", which is
            // absent even though "%71%" is present.
            if (!QString(e.removed).contains(QString("%%1%").arg(k)))
                expected.push_back(c30[k]);
        }
        const auto p = shipped(e.file);
        // Both lists name 22 indices, and 76 - 22 leaves 54.
        ASSERT_EQ(p.size(), 54u) << e.file;
        EXPECT_EQ(p, expected) << e.file;
        EXPECT_EQ(rowLengths(p), (std::vector<int>{4, 6, 8, 9, 9, 8, 6, 4}));
        // Seeds, one per quadrant at (+-9, +-9).
        EXPECT_EQ(p[12], QPoint(-9, 9)) << e.file;
        EXPECT_EQ(p[15], QPoint(9, 9)) << e.file;
        EXPECT_EQ(p[38], QPoint(-9, -9)) << e.file;
        EXPECT_EQ(p[41], QPoint(9, -9)) << e.file;
        // The blind-spot pair lies at x = 15 in the C24OD file and at x = -15 in the C24OS file.
        const int side = e.file == std::string("C24OD.txt") ? 15 : -15;
        EXPECT_EQ(p[e.blindSpot[0]], QPoint(side, 3)) << e.file;
        EXPECT_EQ(p[e.blindSpot[1]], QPoint(side, -3)) << e.file;
    }
}

// Points lie on odd coordinates within 10 of the centre. The four seed indices must fall in
// quadrants 1 to 4 in that order.
TEST(ProgramData, Central10) {
    const auto p = shipped("C10.txt");
    ASSERT_EQ(p.size(), 68u);
    EXPECT_EQ(rowLengths(p), (std::vector<int>{2, 6, 8, 8, 10, 10, 8, 8, 6, 2}));
    for (const QPoint& q : p) {
        EXPECT_EQ(std::abs(q.x()) % 2, 1);
        EXPECT_EQ(std::abs(q.y()) % 2, 1);
        EXPECT_LE(std::hypot(q.x(), q.y()), 10.0);
    }
    EXPECT_EQ(p.front().y(), 9);
    EXPECT_EQ(p.back().y(), -9);
    const int seeds[] = {18, 21, 46, 49};
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(quadrant(p[seeds[q]]), q + 1) << seeds[q];
}

TEST(ProgramData, MaculaAndFoveal) {
    const auto m = shipped("Macula.txt");
    ASSERT_EQ(m.size(), 16u);
    EXPECT_EQ(rowLengths(m), (std::vector<int>{4, 4, 4, 4}));
    EXPECT_EQ(m.front(), QPoint(-3, 3));
    // Index 5 is the second point of the second row: rows at y = 3, 1, -1, -3 and x = -3, -1, 1,
    // 3.
    EXPECT_EQ(m[5], QPoint(-1, 1));
    EXPECT_EQ(m.back(), QPoint(3, -3));
    // The foveal program is the single centre point.
    EXPECT_EQ(shipped("LFoveal.txt"), std::vector<QPoint>{QPoint(0, 0)});
}

TEST(ProgramData, Peripheral30To60) {
    const auto p = shipped("C3060.txt");
    ASSERT_EQ(p.size(), 68u);
    EXPECT_EQ(rowLengths(p), (std::vector<int>{4, 8, 10, 6, 6, 6, 6, 8, 8, 6}));
    QSet<int> quadrantsWithSeeds;
    for (const QPoint& q : p) {
        const double ecc = std::hypot(q.x(), q.y());
        // Every point must lie in the ring between 30 and 62 from the centre.
        EXPECT_GE(ecc, 30.0) << q.x() << "," << q.y();
        EXPECT_LE(ecc, 62.0) << q.x() << "," << q.y();
    }
    // The set keeps only which quadrants hold at least one of the four indexed points, not how
    // many.
    for (int s : {20, 21, 38, 39})
        quadrantsWithSeeds.insert(quadrant(p[s]));
    // The drawer's row structure cannot hold a seed in every quadrant; the seed start then
    // begins the other quadrants at the program's start level.
    EXPECT_EQ(quadrantsWithSeeds, (QSet<int>{2, 4}));
}

// A text that SetHardware does not accept as a whole number throws ConvertError, with the text
// quoted in the message.
TEST(TDataObject, HardwareTextsBecomeWholeNumbersOrChangeNothing) {
    TDataObject d;
    d.SetHardware("1500", "7500", "100", "200", "5");
    EXPECT_EQ(d.GetPrimeiroEstagio(), 1500);
    EXPECT_EQ(d.GetSegundoEstagio(), 7500);
    EXPECT_EQ(d.GetIntensidadeCupula(), 100);
    EXPECT_EQ(d.GetTempoEstimulo(), 200);
    EXPECT_EQ(d.GetVelocidadeMotores(), 5);
    for (const char* bad : {"error", "70000", "1.5"}) {
        try {
            d.SetHardware("1", "2", "3", bad, "5");
            ADD_FAILURE() << bad;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), QString("'%1' is not a valid integer value").arg(bad));
        }
        // The bad text is the fourth argument, yet the first-stage value is still 1500 afterwards,
        // so a failed call sets none of the five values.
        EXPECT_EQ(d.GetPrimeiroEstagio(), 1500);
    }
    d.SetIdentificacao("Dr. A", "Maria", "67", "12/12/2026", "10:00", "01/02/1959", "+1,00",
                       "Olho Direito", "20/20");
    EXPECT_EQ(d.GetNomePaciente(), "Maria");
    EXPECT_EQ(d.GetNomeOlho(), "Olho Direito");
    // Setting the identification leaves the id at 0.
    EXPECT_EQ(d.GetId(), 0);
}
