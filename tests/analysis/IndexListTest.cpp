// Index-list texts, the Central 24 subset and the blind-spot points, checked against the
// shipped program files that give every index its position.
#include "analysis/IndexList.h"
#include "AnalysisFixtures.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

std::vector<int> zeroTo75() {
    std::vector<int> v(kCentral30Points);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

bool contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

} // namespace

TEST(IndexList, MatchesWholeIndicesOnly) {
    const QString list = QStringLiteral("%1%10%75%");
    struct Case {
        int index;
        bool in;
    } cases[] = {{1, true},  {10, true}, {75, true}, {0, false},
                 {5, false}, {7, false}, {11, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IndexListContains(list, c.index), c.in) << c.index;
}

TEST(SubsetTo24, RightEyeOfZeroTo75) {
    const std::vector<int> kept = SubsetTo24(zeroTo75(), "Olho Direito");
    ASSERT_EQ(kept.size(), 54u);
    EXPECT_EQ(std::vector<int>(kept.begin(), kept.begin() + 6),
              (std::vector<int>{5, 6, 7, 8, 11, 12}));
    EXPECT_TRUE(contains(kept, 28));
    EXPECT_TRUE(contains(kept, 38));
    EXPECT_FALSE(contains(kept, 37));
    EXPECT_FALSE(contains(kept, 47));
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
}

TEST(SubsetTo24, KeepsThePositionsOfTheEyesProgram) {
    const std::vector<QPoint> c30 = ProgramGrid("C30.txt");
    const struct {
        const char* eye;
        const char* program;
    } cases[] = {{"Olho Direito", "C24OD.txt"}, {"Olho Esquerdo", "C24OS.txt"}, {"", "C24OS.txt"}};
    for (const auto& c : cases)
        EXPECT_EQ(SubsetTo24(c30, c.eye), ProgramGrid(c.program)) << c.eye;
}

TEST(SubsetTo24, ShortArrayYieldsOnlyWhatItHas) {
    EXPECT_TRUE(SubsetTo24(std::vector<int>{}, "Olho Direito").empty());
    EXPECT_EQ(SubsetTo24(std::vector<int>{0, 1, 2, 3, 4, 5, 6}, "Olho Direito"),
              (std::vector<int>{5, 6}));
}

TEST(BlindSpotIndices, FallOnTheBlindSpotPositions) {
    const struct {
        bool central24;
        const char* eye;
        const char* program;
        int x;
    } cases[] = {{false, "Olho Direito", "C30.txt", 15},
                 {false, "Olho Esquerdo", "C30.txt", -15},
                 {true, "Olho Direito", "C24OD.txt", 15},
                 {true, "Olho Esquerdo", "C24OS.txt", -15}};
    for (const auto& c : cases) {
        const std::vector<QPoint> grid = ProgramGrid(c.program);
        const std::array<int, 2> bs = BlindSpotIndices(c.central24, c.eye);
        EXPECT_EQ(grid.at(bs[0]), QPoint(c.x, 3)) << c.program << " " << c.eye;
        EXPECT_EQ(grid.at(bs[1]), QPoint(c.x, -3)) << c.program << " " << c.eye;
    }
}

TEST(PatternExcludedList, IsTheOuterRingTheOtherNasalStepAndTheBlindSpot) {
    const std::vector<QPoint> c30 = ProgramGrid("C30.txt");
    for (bool leftEye : {false, true}) {
        const QString list = PatternExcludedList(leftEye);
        const int blindX = leftEye ? -15 : 15;
        const int otherNasalX = leftEye ? -27 : 27;
        for (int i = 0; i < kCentral30Points; ++i) {
            const QPoint p = c30[i];
            const bool outer = std::abs(p.y()) == 27 || std::abs(p.x()) + std::abs(p.y()) > 30;
            const bool expected =
                outer || p.x() == otherNasalX || (p.x() == blindX && std::abs(p.y()) == 3);
            EXPECT_EQ(IndexListContains(list, i), expected) << i << " left " << leftEye;
        }
    }
}
