// Total and pattern deviations of Central 30 and Central 24 exams against normal arrays given
// directly; the database row is read by TDNormalRef, tested with a real database.
#include "analysis/IndexList.h"
#include "analysis/TBNormalRef.h"
#include "AnalysisFixtures.h"
#include "QtPrinters.h"
#include "analysis/NormSetSelector.h"
#include "core/VzError.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

constexpr bool kRight = false;
constexpr bool kLeft = true;

// Normal 30 everywhere except where a test says otherwise.
TArrayOfByte flatNormals(std::uint8_t value = 30) {
    return TArrayOfByte(kCentral30Points, value);
}

TBNormalRef normalRef(TArrayOfByte normals, bool loads = true) {
    return TBNormalRef(std::make_unique<RecordingNormalRef>(
        std::move(normals), TArrayOfByte(kCentral30Points, 2), loads));
}

using Deviation = QStringList (TBNormalRef::*)(const QStringList&, std::uint8_t, const QString&,
                                               bool);

} // namespace

TEST(TBNormalRef, BlindSpotPointsHaveNoValueInEveryDeviationList) {
    const struct {
        Deviation op;
        const char* program;
        const char* grid;
        bool leftEye;
        int blindX;
    } cases[] = {
        {&TBNormalRef::TotalDeviation30, "Central 30º", "C30.txt", kRight, 15},
        {&TBNormalRef::PatternDeviation30, "Central 30º", "C30.txt", kRight, 15},
        {&TBNormalRef::TotalDeviation30, "Central 30º", "C30.txt", kLeft, -15},
        {&TBNormalRef::PatternDeviation30, "Central 30º", "C30.txt", kLeft, -15},
        {&TBNormalRef::TotalDeviation24, "Central 24º", "C24OD.txt", kRight, 15},
        {&TBNormalRef::PatternDeviation24, "Central 24º", "C24OS.txt", kLeft, -15},
    };
    for (const auto& c : cases) {
        const std::vector<QPoint> grid = ProgramGrid(c.grid);
        TBNormalRef ref = normalRef(flatNormals());
        const QStringList lines = (ref.*c.op)(PointLines(grid, std::vector<int>(grid.size(), 28)),
                                              60, c.program, c.leftEye);
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(grid.size())) << c.program;
        int blind = 0;
        for (std::size_t i = 0; i < grid.size(); ++i) {
            const QString xy = QString::number(grid[i].x()) + '%' + QString::number(grid[i].y());
            ASSERT_TRUE(lines[i].startsWith(xy + "%")) << lines[i].toStdString();
            if (grid[i].x() == c.blindX && std::abs(grid[i].y()) == 3) {
                EXPECT_EQ(lines[i], xy + "%-100");
                ++blind;
            } else {
                EXPECT_NE(LineValue(lines[i]), -100) << lines[i].toStdString();
            }
        }
        EXPECT_EQ(blind, 2) << c.program << " left " << c.leftEye;
    }
}

TEST(TBNormalRef, TotalDeviationKeepsTheSignOfT1AndUsesTheFirstDetermination) {
    TBNormalRef ref = normalRef(flatNormals());
    const QStringList points = {"-9%27%-1", "-3%27%28%31", "3%27%33%30%29", "9%27%0"};
    EXPECT_EQ(ref.TotalDeviation30(points, 50, "Central 30º", kRight),
              (QStringList{"-9%27%-31", "-3%27%-2", "3%27%3", "9%27%-30"}));
}

TEST(TBNormalRef, Central24PointMeetsTheNormalOfItsOwnPosition) {
    TArrayOfByte normals(kCentral30Points);
    std::iota(normals.begin(), normals.end(), 0); // normal value = Central 30 index
    for (bool leftEye : {kRight, kLeft}) {
        const std::vector<QPoint> grid = ProgramGrid(leftEye ? "C24OS.txt" : "C24OD.txt");
        const std::vector<QPoint> c30 = ProgramGrid("C30.txt");
        TBNormalRef ref = normalRef(normals);
        const QStringList lines = ref.TotalDeviation24(
            PointLines(grid, std::vector<int>(grid.size(), 0)), 50, "Central 24º", leftEye);
        ASSERT_EQ(lines.size(), 54);
        for (int i = 0; i < 54; ++i) {
            if (LineValue(lines[i]) == -100)
                continue;
            const int c30Index = -LineValue(lines[i]);
            EXPECT_EQ(c30[c30Index], grid[i]) << "point " << i << " left " << leftEye;
        }
    }
}

namespace {

// n values from top down to bottom, each repeated `each` times.
std::vector<int> run(int top, int bottom, int each) {
    std::vector<int> v;
    for (int d = top; d >= bottom; --d)
        v.insert(v.end(), each, d);
    return v;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(TBNormalRef, GeneralHeightIsTheBestOfTheFieldNeverADefect) {
    const struct {
        const char* what;
        std::vector<int> deviations;
        int gh;
    } cases[] = {
        // A field of many values: the 7th distinct value from the top (here 0, where the 7th
        // counting repeats would be +5).
        {"spread field", run(6, -6, 4), 0},
        {"all equal", {2, 2, 2, 2, 2, 2, 2, 2}, 2},
        {"fewer than 7 values", {9, 8, 7, 6, 5, -3}, -3},
        {"empty", {}, 0},
        // Fewer than 7 distinct values: the 7th from the top counting repeats, never the
        // defect at the bottom.
        {"uniform defect", {0, 0, 0, 0, 0, 0, 0, 0, -12, -12, -12, -12}, 0},
        {"few values", {3, 3, 3, 1, 1, 1, 1, -20}, 1},
        // Healthy points of five distinct values (+1 .. -3) and an arcuate defect of five points
        // at -10 and three at -20 make seven distinct values, the 7th being -20: below the
        // median, so the 7th counting repeats (+1) stands instead.
        {"arcuate defect", run(1, -3, 9) + run(-10, -10, 5) + run(-20, -20, 3), 1},
        // The same rule on a short list: the 7th distinct value (-1) is the 9th of ten.
        {"short list", {5, 5, 4, 3, 3, 2, 1, 0, -1, -8}, 1},
        {"unsorted", {-8, -1, 0, 1, 2, 3, 3, 4, 5, 5}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBNormalRef::GeneralHeight(c.deviations), c.gh) << c.what;
}

TEST(TBNormalRef, PatternDeviation30RanksOnlyTheCentralPoints) {
    // Ranked total deviations 5, 5, 4, 3, 3, 2, 1, 0, -1 and -8 on ten central points, 0 on the
    // other ranked ones; the excluded points carry +20, which must not lift the general height.
    const std::vector<QPoint> grid = ProgramGrid("C30.txt");
    const QString excluded = PatternExcludedList(kRight);
    std::vector<int> t1(kCentral30Points, 30);
    const int central[] = {31, 32, 33, 34, 41, 42, 43, 44, 21, 22};
    const int td[] = {5, 5, 4, 3, 3, 2, 1, 0, -1, -8};
    for (int k = 0; k < 10; ++k)
        t1[central[k]] = 30 + td[k];
    for (int i = 0; i < kCentral30Points; ++i)
        if (IndexListContains(excluded, i))
            t1[i] = 50;
    TBNormalRef ref = normalRef(flatNormals());
    const QStringList lines =
        ref.PatternDeviation30(PointLines(grid, t1), 50, "Central 30º", kRight);
    ASSERT_EQ(lines.size(), kCentral30Points);
    // The 7th distinct value from the top (-1) lies below the median (0): GH is the 7th
    // counting repeats, +1.
    EXPECT_EQ(LineValue(lines[22]), -9); // TD -8
    EXPECT_EQ(LineValue(lines[21]), -2); // TD -1
    EXPECT_EQ(LineValue(lines[50]), -1); // TD 0
    EXPECT_EQ(LineValue(lines[0]), 19);  // excluded from the ranking, still corrected
    EXPECT_EQ(LineValue(lines[35]), -100);
}

TEST(TBNormalRef, PatternDeviation24LeavesTheBlindSpotOutOfTheRanking) {
    // A healthy field of six distinct deviations (+2 .. -3) whose unseen blind spot measured
    // 0 dB: ranked, the blind spot's -30 would be the 7th distinct value and lift every pattern
    // deviation by 30 dB.
    for (bool leftEye : {kRight, kLeft}) {
        const std::vector<QPoint> grid = ProgramGrid(leftEye ? "C24OS.txt" : "C24OD.txt");
        std::vector<int> t1(kCentral24Points);
        for (int i = 0; i < kCentral24Points; ++i)
            t1[i] = 30 + i % 6 - 3;
        const std::array<int, 2> blindSpot =
            BlindSpotIndices(true, leftEye ? "Olho Esquerdo" : "Olho Direito");
        t1[blindSpot[0]] = t1[blindSpot[1]] = 0;
        TBNormalRef ref = normalRef(flatNormals());
        const QStringList lines =
            ref.PatternDeviation24(PointLines(grid, t1), 50, "Central 24º", leftEye);
        ASSERT_EQ(lines.size(), kCentral24Points);
        for (int i = 0; i < kCentral24Points; ++i) {
            const int expected = i == blindSpot[0] || i == blindSpot[1] ? -100 : t1[i] - 30 - 2;
            EXPECT_EQ(LineValue(lines[i]), expected) << i << " left " << leftEye;
        }
    }
}

TEST(TBNormalRef, NoLinesWhenTheNormsDoNotCoverThePoints) {
    const std::vector<QPoint> grid = ProgramGrid("C30.txt");
    const QStringList points = PointLines(grid, std::vector<int>(grid.size(), 30));
    const struct {
        const char* what;
        TArrayOfByte normals;
        bool loads;
    } cases[] = {
        {"load failed", flatNormals(), false},
        {"short row", TArrayOfByte(40, 30), true},
    };
    const Deviation ops[] = {&TBNormalRef::TotalDeviation30, &TBNormalRef::TotalDeviation24,
                             &TBNormalRef::PatternDeviation30, &TBNormalRef::PatternDeviation24};
    for (const auto& c : cases)
        for (Deviation op : ops) {
            TBNormalRef ref = normalRef(c.normals, c.loads);
            EXPECT_TRUE((ref.*op)(points, 50, "Central 30º", kRight).isEmpty()) << c.what;
        }
}

TEST(TBNormalRef, LoadsWithTheCurrentSelectorTheAgeAndTheProgram) {
    auto source = std::make_unique<RecordingNormalRef>(flatNormals(), TArrayOfByte(76, 2));
    RecordingNormalRef* seen = source.get();
    TBNormalRef ref(std::move(source));
    for (const char* selector : {"0", "1", ""}) {
        NormSetSelectorScope scope(selector);
        ref.TotalDeviation24({"-3%3%30"}, 47, "Central 24º", kLeft);
        EXPECT_EQ(seen->lastSelector, selector);
        EXPECT_EQ(seen->lastAge, 47);
        EXPECT_EQ(seen->lastProgram, "Central 24º");
    }
}

TEST(TBNormalRef, ParseThresholds) {
    TBNormalRef ref = normalRef(flatNormals());
    EXPECT_EQ(ref.ParseThresholds({"3%3%31", "-3%3%30%28", "9%-3%0%1%2", "-27%-9%-1"}),
              (std::vector<int>{31, 30, 0, -1}));
    EXPECT_EQ(ref.Coordinates(), (QStringList{"3%3", "-3%3", "9%-3", "-27%-9"}));

    for (const char* bad : {"3%3", "3", "", "x%3%30", "3%y%30", "3%3%", "3%3%3a", "3%3%%4"})
        EXPECT_THROW(ref.ParseThresholds({"3%3%31", bad}), ConvertError) << bad;
}

TEST(NormSetSelector, ChoosesTheFirstSetOnlyForZero) {
    EXPECT_TRUE(NormSetSelector::selectsFirstSet("0"));
    for (const char* other : {"1", "", "00", " 0", "2"})
        EXPECT_FALSE(NormSetSelector::selectsFirstSet(other)) << other;
}

TEST(NormSetSelector, StoredExamRule) {
    const QDateTime exam(QDate(2020, 5, 10), QTime(0, 0));
    const QDateTime before(QDate(2020, 5, 9), QTime(23, 59));
    const QDateTime after(QDate(2020, 5, 10), QTime(8, 0));
    EXPECT_EQ(NormSetSelector::forStoredExam(exam, before), "1");
    EXPECT_EQ(NormSetSelector::forStoredExam(exam, after), "0");
    EXPECT_EQ(NormSetSelector::forStoredExam(exam, exam), "0");
    EXPECT_EQ(NormSetSelector::forStoredExam(exam, std::nullopt), "1");
    EXPECT_EQ(NormSetSelector::forStoredExam(std::nullopt, after), "1");
    EXPECT_EQ(NormSetSelector::forStoredExam(exam, QDateTime()), "1");
}
