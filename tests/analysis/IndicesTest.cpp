// MD, PSD, SF and CPSD: the formulas on small hand-checked fixtures, and CalcIndices' choice of
// what to compute and what to keep when something fails.
#include "analysis/Indices.h"
#include "AnalysisFixtures.h"
#include "QtPrinters.h"
#include "ScriptedMessageService.h"
#include "analysis/TBNormalRef.h"
#include "core/VzError.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kC30 = QStringLiteral("Central 30º");
const QString kC24 = QStringLiteral("Central 24º");
const QString kRightEye = QStringLiteral("Olho Direito");

TArrayOfTMatExame pointsWithT1(const std::vector<int>& t1) {
    TArrayOfTMatExame points(t1.size());
    for (std::size_t i = 0; i < t1.size(); ++i)
        points[i].det1 = static_cast<std::int8_t>(t1[i]);
    return points;
}

void retest(TMatExame& p, int second) {
    p.reteste = 1;
    p.det2 = static_cast<std::int8_t>(second);
}

GlobalIndices indices(TArrayOfByte normals, TArrayOfByte spreads, const TArrayOfTMatExame& points,
                      std::uint8_t fluctuation = 1, const QString& program = kC30,
                      const QString& strategy = "Limiar Completo", bool loads = true) {
    TBNormalRef ref(
        std::make_unique<RecordingNormalRef>(std::move(normals), std::move(spreads), loads));
    return CalcIndices(ref, 60, fluctuation, "1", points, strategy, program, kRightEye);
}

ExamNorms c30Norms(TArrayOfByte spreads) {
    return NormsForExam(TArrayOfByte(kCentral30Points, 30), spreads, kC30, kRightEye);
}

} // namespace

TEST(Indices, OnlyThresholdExamsOfTheCentralProgramsAreEligible) {
    const struct {
        const char* program;
        const char* strategy;
        bool eligible;
    } cases[] = {
        {"Central 30º", "Limiar Completo", true},
        {"Central 24º", "LimiarRapido2", true},
        {"Central 30º", "BuscaB", true},
        {"Central 24º", "step3", true},
        {"Central 30º", "Alisc", true},
        {"Central 30º", "LimiarFast", true},
        {"Central 30º", "Screening", false},
        {"Central 30º", "Limiar Rápido", false},
        {"Central 10º", "Limiar Completo", false},
        {"Mácula", "Limiar Completo", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IndicesEligible(c.program, c.strategy), c.eligible) << c.program << c.strategy;
        ScriptedMessageService messages;
        const std::size_t n = QString(c.program) == kC24 ? 54 : 76;
        const GlobalIndices g =
            indices(TArrayOfByte(76, 30), TArrayOfByte(76, 2),
                    pointsWithT1(std::vector<int>(n, 25)), 0, c.program, c.strategy);
        EXPECT_EQ(g.md != kIndexNotComputed, c.eligible) << c.program << c.strategy;
        EXPECT_EQ(g.sf, kIndexNotComputed);
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST(Indices, MdWeightsEachDeviationByTheInverseSquaredSpread) {
    ExamNorms norms{{30, 30}, {1, 2}, {35, 45}, false};
    EXPECT_DOUBLE_EQ(CalcMD({26, 30}, norms), -3.2);
}

TEST(Indices, MdLeavesTheBlindSpotOut) {
    std::vector<int> t1(76, 30);
    t1[35] = t1[45] = 0; // right eye's blind spot
    EXPECT_DOUBLE_EQ(CalcMD(t1, c30Norms(TArrayOfByte(76, 2))), 0.0);
    t1[30] = 26; // the left eye's blind spot is an ordinary point of a right eye
    EXPECT_DOUBLE_EQ(CalcMD(t1, c30Norms(TArrayOfByte(76, 2))), -4.0 / 74);
}

TEST(Indices, PsdUsesConstantDivisorsAndTheFirstNMinus2Spreads) {
    // Deviations +2 and -2 on two points, 0 elsewhere: MD = 0 and B = 8 with unit spreads.
    std::vector<int> t1(76, 30);
    t1[0] = 32;
    t1[1] = 28;
    TArrayOfByte spreads(76, 1);
    EXPECT_NEAR(CalcPSD(t1, c30Norms(spreads)), std::sqrt((74.0 / 76) * (8.0 / 74)), 1e-12);
    // The last two spreads are not summed; the blind-spot point's spread is.
    spreads[75] = 5;
    spreads[74] = 5;
    spreads[35] = 3;
    EXPECT_NEAR(CalcPSD(t1, c30Norms(spreads)), std::sqrt((82.0 / 76) * (8.0 / 74)), 1e-12);

    // Central 24 divides by 54 and 52.
    std::vector<int> t24(54, 30);
    t24[0] = 32;
    t24[1] = 28;
    const ExamNorms norms24 =
        NormsForExam(TArrayOfByte(76, 30), TArrayOfByte(76, 1), kC24, kRightEye);
    EXPECT_NEAR(CalcPSD(t24, norms24), std::sqrt((52.0 / 54) * (8.0 / 52)), 1e-12);
}

TEST(Indices, SfFromTheRetestedPoints) {
    // Spreads 2 and 2, differences 2 and 0: P = 4, Q = (4 / 8 + 0) / 2 = 0.25, SF = 1.
    TArrayOfTMatExame points = pointsWithT1(std::vector<int>(76, 30));
    retest(points[5], 32);
    retest(points[20], 30);
    const Retests r = CollectRetests(points, c30Norms(TArrayOfByte(76, 2)), T1Field::FromText);
    EXPECT_EQ(r.first, (std::vector<int>{30, 30}));
    EXPECT_EQ(r.second, (std::vector<int>{32, 30}));
    EXPECT_DOUBLE_EQ(CalcSF(r), 1.0);
}

TEST(Indices, CpsdIsNeverTheRootOfANegativeNumber) {
    const struct {
        double psd, sf;
        const char* program;
        double cpsd;
    } cases[] = {
        {1.0, 1.0, "Central 30º", 0.0}, // 1.28 SF^2 exceeds PSD^2
        {1.1, 1.0, "Central 30º", 0.0},
        {1.1, 1.0, "Central 24º", std::sqrt(1.21 - 1.14)},
        {2.0, 1.0, "Central 30º", std::sqrt(4.0 - 1.28)},
        {2.0, 1.0, "Central 24º", std::sqrt(4.0 - 1.14)},
        {0.0, 0.0, "Central 30º", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalcCPSD(c.psd, c.sf, c.program), c.cpsd, 1e-12) << c.psd << c.program;
}

TEST(Indices, NormalFieldGivesZeroIndices) {
    TArrayOfTMatExame points = pointsWithT1(std::vector<int>(76, 30));
    retest(points[3], 30);
    ScriptedMessageService messages;
    const GlobalIndices g = indices(TArrayOfByte(76, 30), TArrayOfByte(76, 2), points);
    EXPECT_EQ(g.md, 0.0);
    EXPECT_EQ(g.psd, 0.0);
    EXPECT_EQ(g.sf, 0.0);
    EXPECT_EQ(g.cpsd, 0.0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(Indices, FluctuationOffLeavesSfAndCpsdUncomputed) {
    TArrayOfTMatExame points = pointsWithT1(std::vector<int>(76, 28));
    retest(points[3], 20);
    ScriptedMessageService messages;
    const GlobalIndices g = indices(TArrayOfByte(76, 30), TArrayOfByte(76, 2), points, 0);
    EXPECT_DOUBLE_EQ(g.md, -2.0);
    EXPECT_EQ(g.sf, kIndexNotComputed);
    EXPECT_EQ(g.cpsd, kIndexNotComputed);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(Indices, FailuresShowErroAndKeepWhatWasComputed) {
    const TArrayOfTMatExame plain = pointsWithT1(std::vector<int>(76, 28));
    TArrayOfTMatExame retested = plain;
    retest(retested[10], 26);
    TArrayOfByte zeroAtPoint10(76, 2);
    zeroAtPoint10[10] = 0;
    const struct {
        const char* what;
        TArrayOfByte normals, spreads;
        TArrayOfTMatExame points;
        bool loads;
        bool mdAndPsd;
    } cases[] = {
        {"no retested point", TArrayOfByte(76, 30), TArrayOfByte(76, 2), plain, true, true},
        {"norms not loaded", TArrayOfByte(76, 30), TArrayOfByte(76, 2), retested, false, false},
        {"short norms row", TArrayOfByte(60, 30), TArrayOfByte(60, 2), retested, true, false},
        {"zero spread", TArrayOfByte(76, 30), zeroAtPoint10, retested, true, false},
    };
    for (const auto& c : cases) {
        ScriptedMessageService messages;
        const GlobalIndices g =
            indices(c.normals, c.spreads, c.points, 1, kC30, "Limiar Completo", c.loads);
        ASSERT_EQ(messages.shown.size(), 1) << c.what;
        EXPECT_EQ(messages.shown[0].text, "ERRO");
        EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::Information);
        EXPECT_EQ(g.md != kIndexNotComputed, c.mdAndPsd) << c.what;
        EXPECT_EQ(g.psd != kIndexNotComputed, c.mdAndPsd) << c.what;
        EXPECT_EQ(g.sf, kIndexNotComputed) << c.what;
        EXPECT_EQ(g.cpsd, kIndexNotComputed) << c.what;
    }
}

TEST(Indices, FirstValueOfALiveRunIsTheLevelOfPointsMeasuredOnce) {
    TMatExame once;
    once.nivel = 27;
    once.det1 = 5;
    TMatExame again = once;
    again.reteste = 1;
    EXPECT_EQ(PointT1(once, T1Field::FromRun), 27);
    EXPECT_EQ(PointT1(again, T1Field::FromRun), 5);
    EXPECT_EQ(PointT1(once, T1Field::FromText), 5);
}

TEST(Indices, Central24UsesTheEyesSubsetOfTheNorms) {
    // Normal = 30 except at the Central 30 points the right eye's Central 24 leaves out.
    TArrayOfByte normals(76, 30);
    for (int i = 0; i < 76; ++i)
        if (IndexListContains(Central24RemovedList(kRightEye), i))
            normals[i] = 0;
    ScriptedMessageService messages;
    const GlobalIndices g =
        indices(normals, TArrayOfByte(76, 2), pointsWithT1(std::vector<int>(54, 30)), 0, kC24);
    EXPECT_EQ(g.md, 0.0);
    EXPECT_EQ(g.psd, 0.0);
}

TEST(Indices, Central24OfALeftEyeWithUnequalSpreadsAgainstHandComputedValues) {
    // Normals 25 + (i mod 7) and spreads 2 over the Central 30 order, with spreads 1 at 29 and
    // 37, 4 at 30 (the left eye's blind spot) and at 28 (which the left eye's Central 24 leaves
    // out), and 3 at 70. The left eye's Central 24 keeps these Central 30 indices, in order:
    const int kept[54] = {5,  6,  7,  8,  11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25, 26,
                          29, 30, 31, 32, 33, 34, 35, 36, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                          49, 50, 51, 52, 53, 54, 55, 56, 59, 60, 61, 62, 63, 64, 67, 68, 69, 70};
    TArrayOfByte normals(76), spreads(76, 2);
    for (int i = 0; i < 76; ++i)
        normals[i] = static_cast<std::uint8_t>(25 + i % 7);
    spreads[29] = spreads[37] = 1;
    spreads[30] = spreads[28] = 4;
    spreads[70] = 3;
    // Deviations, in the 54-point order: -6 at 18 (spread 1), +4 at 26 (spread 1), -9 at 53
    // (spread 3), the unseen blind spot (19) at 0 dB, 0 elsewhere (spread 2).
    std::vector<int> deviation(54, 0);
    deviation[18] = -6;
    deviation[26] = 4;
    deviation[53] = -9;
    std::vector<int> t1(54);
    for (int k = 0; k < 54; ++k)
        t1[k] = normals[kept[k]] + deviation[k];
    t1[19] = 0;
    TArrayOfTMatExame points = pointsWithT1(t1);
    // Retested: 5 (spread 2) two above, 18 (spread 1) one below, 37 (spread 2) the same.
    retest(points[5], t1[5] + 2);
    retest(points[18], t1[18] - 1);
    retest(points[37], t1[37]);

    // By hand. MD: the weights 1/S^2 of the 52 points outside the blind spot are 1, 1, 1/9 and
    // 49 times 1/4, summing to 517/36; the weighted deviations sum to -6 + 4 - 1 = -3.
    const double md = -3.0 / (517.0 / 36.0);
    // PSD: A = the first 52 spreads squared, the blind spot's 16 included and 53's 9 left out:
    // 1 + 16 + 1 + 49 * 4 = 214; B sums (d - MD)^2 / S^2 outside the blind spot.
    const double b =
        49 * md * md / 4 + (-6 - md) * (-6 - md) + (4 - md) * (4 - md) + (-9 - md) * (-9 - md) / 9;
    const double psd = std::sqrt((214.0 / 54) * (b / 52));
    // SF: P = (4 + 1 + 4) / 3 = 3, Q = (4 / 8 + 1 / 2 + 0) / 3 = 1/3, SF = 1; CPSD with k = 1.14.
    const double cpsd = std::sqrt(psd * psd - 1.14);

    ScriptedMessageService messages;
    TBNormalRef ref(std::make_unique<RecordingNormalRef>(normals, spreads));
    const GlobalIndices g = CalcIndices(ref, 60, 1, "1", points, "Limiar Completo", kC24,
                                        QStringLiteral("Olho Esquerdo"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_NEAR(g.md, md, 1e-12);
    EXPECT_NEAR(g.psd, psd, 1e-12);
    EXPECT_NEAR(g.sf, 1.0, 1e-12);
    EXPECT_NEAR(g.cpsd, cpsd, 1e-12);
    EXPECT_NEAR(g.md, -0.2089, 1e-4);
    EXPECT_NEAR(g.psd, 2.1450, 1e-4);
    EXPECT_NEAR(g.cpsd, 1.8604, 1e-4);
}
