/*
 * Tests the simulated patient and the normal field it is built on. Covered are the
 * frequency-of-seeing curve, how often stimuli at chosen places and levels are seen, the blind
 * spot and fixation loss, each patient kind's regional losses, patient files and their errors, and
 * the normal-reference CSV with the field passing through it. Patients come from QuietOptions with
 * a chosen kind, eye and error rates. Seen rates are counted over 2000 answers from a fixed-seed
 * SimRandom, so every run draws the same numbers and exact comparisons with 0 or 1 hold.
 */
#include "sim/SimPatient.h"
#include "QtPrinters.h"
#include "SimFixtures.h"
#include "TempHome.h"
#include "sim/NormalField.h"
#include "sim/SimRandom.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The false-positive, false-negative and fixation-loss rates default to zero, so unless a test
// raises them the answers depend on the threshold alone. The normal field is built for the
// options' age.
SimPatient PatientOf(PatientKind kind, SimEye eye = SimEye::OD, double fp = 0, double fn = 0,
                     double fixationLoss = 0) {
    SimOptions o = QuietOptions();
    o.patient = kind;
    o.eye = eye;
    o.fp = fp;
    o.fn = fn;
    o.fixationLoss = fixationLoss;
    return SimPatient(o, NormalField(o.age));
}

// Returns the fraction of 2000 answers at one place and level that were seen. An empty level is a
// dark stimulus. The fixed seed 99 makes the result repeat exactly.
double SeenRate(const SimPatient& p, double x, double y, std::optional<double> level) {
    SimRandom random(99);
    int seen = 0;
    for (int i = 0; i < 2000; ++i)
        seen += p.respond(x, y, level, random).seen;
    return seen / 2000.0;
}

} // namespace

TEST(SimPatient, FrequencyOfSeeingFollowsTheVariabilityModel) {
    // This is the probability that a standard normal variable exceeds 1. It is the seen share one
    // sigma past the threshold, before the error rates scale it.
    const double phiMinus1 = 0.15865525393145707; // 1 - Phi(1)
    // Sigma follows exp(-0.081 t + 3.27) and is capped at 6 dB. At 30 dB sigma is about 2.32, at
    // 12 dB it is about 9.9 and so capped, and at 0 dB the cap is written directly.
    const struct {
        double threshold, sigma;
    } cases[] = {
        {30, std::exp(-0.081 * 30 + 3.27)}, // 2.32 dB
        {12, std::exp(-0.081 * 12 + 3.27)}, // 9.9 dB, capped
        {0, 6.0},
    };
    for (const auto& c : cases) {
        const double sigma = std::min(6.0, c.sigma);
        // At the threshold the curve is halfway. With false positives 0.1 (third argument) and
        // false negatives 0.2, the result is 0.1 + (1 - 0.1 - 0.2) × 0.5 = 0.45.
        EXPECT_NEAR(SimPatient::FrequencyOfSeeing(c.threshold, c.threshold, 0.1, 0.2),
                    0.1 + 0.7 * 0.5, 1e-12);
        // One sigma above the threshold in dB is a dimmer stimulus, so the seen share drops to 1 -
        // Phi(1): 0.1 + 0.7 × 0.1587 ≈ 0.211.
        EXPECT_NEAR(SimPatient::FrequencyOfSeeing(c.threshold + sigma, c.threshold, 0.1, 0.2),
                    0.1 + 0.7 * phiMinus1, 1e-9)
            << c.threshold;
    }
    // Far from the threshold only the error rates remain.
    EXPECT_NEAR(SimPatient::FrequencyOfSeeing(50, 10, 0.03, 0.01), 0.03, 1e-6);
    // A stimulus 40 dB brighter than the threshold is missed only through false negatives, giving
    // 1 - 0.01.
    EXPECT_NEAR(SimPatient::FrequencyOfSeeing(0, 40, 0.03, 0.01), 0.99, 1e-6);
}

TEST(SimPatient, NormalCentralPointSeesTheBrightestAndNeverTheDimmest) {
    const SimPatient p = PatientOf(PatientKind::Normal);
    // A normal patient with zero error rates sees 0 dB at 3,3 in all 2000 draws and 50 dB in none.
    EXPECT_EQ(SeenRate(p, 3, 3, 0.0), 1.0);
    EXPECT_EQ(SeenRate(p, 3, 3, 50.0), 0.0);
    // A dark stimulus is answered by false positives only.
    EXPECT_EQ(SeenRate(p, 3, 3, std::nullopt), 0.0);
    // With a false-positive rate of 0.2, the dark stimulus is seen about that often, within 0.03
    // over 2000 draws.
    EXPECT_NEAR(SeenRate(PatientOf(PatientKind::Normal, SimEye::OD, 0.2), 3, 3, std::nullopt), 0.2,
                0.03);
}

TEST(SimPatient, BlindSpotIsSeenOnlyWhenFixationIsLost) {
    for (SimEye eye : {SimEye::OD, SimEye::OS}) {
        // The blind spot lies at positive x for OD and is mirrored for OS, so side flips every x
        // below.
        const double side = eye == SimEye::OD ? 1 : -1;
        // Even a patient who presses at random does not see a stimulus on the optic disc.
        EXPECT_EQ(SeenRate(PatientOf(PatientKind::Normal, eye, 0.5), side * 15.5, -1.5, 0.0), 0);
        // Even 10 dB at 14,-3 is never seen, so the disc covers that point too.
        EXPECT_EQ(SeenRate(PatientOf(PatientKind::Normal, eye), side * 14, -3, 10.0), 0);
        // The other eye's blind-spot position is seeing field.
        EXPECT_EQ(SeenRate(PatientOf(PatientKind::Normal, eye), -side * 15.5, -1.5, 10.0), 1);
        // 2.5 degrees out of the centre the disc ends.
        EXPECT_EQ(SeenRate(PatientOf(PatientKind::Normal, eye), side * 15.5, 1.5, 10.0), 1);
        // With fixation lost a quarter of the time, the 10 dB stimulus on the disc is seen at
        // about that rate, within 0.03.
        EXPECT_NEAR(
            SeenRate(PatientOf(PatientKind::Normal, eye, 0, 0, 0.25), side * 15.5, -1.5, 10.0),
            0.25, 0.03);
    }
}

// Each case gives the expected drop below the age-50 normal field at one point, and zero means the
// point is untouched. The paired OD and OS cases show the defect mirroring with the eye.
TEST(SimPatient, DefectsLowerTheirRegionOnly) {
    const NormalField normal(50);
    const struct {
        PatientKind kind;
        SimEye eye;
        double x, y, loss;
    } cases[] = {
        // Superior arcuate: above the horizontal raphe, around fixation, nasal of the blind spot.
        {PatientKind::Glaucoma, SimEye::OD, -9, 15, 20},
        {PatientKind::Glaucoma, SimEye::OS, 9, 15, 20},
        {PatientKind::Glaucoma, SimEye::OD, -9, -15, 0}, // below the raphe
        {PatientKind::Glaucoma, SimEye::OD, 3, 3, 0},    // central island
        {PatientKind::Glaucoma, SimEye::OD, 27, 9, 0},   // temporal of the blind spot
        {PatientKind::Glaucoma, SimEye::OD, -27, 3, 25}, // nasal step
        {PatientKind::Glaucoma, SimEye::OS, 27, 3, 25},
        {PatientKind::Glaucoma, SimEye::OS, -27, 3, 0},
        {PatientKind::Depressed, SimEye::OD, -21, -9, 8},
        {PatientKind::Depressed, SimEye::OD, 0, 0, 8},
    };
    for (const auto& c : cases) {
        const SimPatient p = PatientOf(c.kind, c.eye);
        // Loss is measured as the normal threshold minus the patient's true threshold, and must
        // match to 1e-9.
        EXPECT_NEAR(normal.threshold(c.x, c.y) - p.trueThreshold(c.x, c.y), c.loss, 1e-9)
            << int(c.kind) << " at " << c.x << "," << c.y;
    }
    for (SimEye eye : {SimEye::OD, SimEye::OS}) {
        // For either eye, hemianopia removes all sensitivity at -3,3 while 3,3 stays normal. The
        // lost half is therefore at negative x whatever the eye. The point -9,-9 is never seen,
        // even at 0 dB.
        const SimPatient p = PatientOf(PatientKind::Hemianopia, eye);
        EXPECT_EQ(p.trueThreshold(-3, 3), SimPatient::kNoSensitivity);
        EXPECT_EQ(p.trueThreshold(3, 3), normal.threshold(3, 3));
        EXPECT_EQ(SeenRate(p, -9, -9, 0.0), 0);
    }
}

TEST(SimPatient, PatientFileGivesTheListedPointsAndNormalElsewhere) {
    TempHome home(TempHome::Contents::Empty);
    // Lines are x%y%threshold, and a comma is read as a decimal sign, so -3,5 is -3.5. The listed
    // -50 reads back as kNoSensitivity, and the trailing blank lines are accepted.
    home.writeFile("p.txt", "3%3%12\n-3,5%2.5%-50\n\n");
    SimPatient p = PatientOf(PatientKind::File);
    p.setFilePoints(SimPatient::ReadPatientFile(home.file("p.txt")));
    EXPECT_EQ(p.trueThreshold(3, 3), 12);
    EXPECT_EQ(p.trueThreshold(-3.5, 2.5), SimPatient::kNoSensitivity);
    EXPECT_EQ(SeenRate(p, -3.5, 2.5, 0.0), 0);
    // Any point not listed keeps the age-50 normal field.
    EXPECT_EQ(p.trueThreshold(9, 9), NormalField(50).threshold(9, 9));
}

// A patient with no noise at all, for replaying an exam whose every threshold can be worked
// out beforehand: seen exactly at or below the threshold, whatever the rates say.
TEST(SimPatient, DeterministicPatientSeesExactlyUpToTheThreshold) {
    // Every rate is 0.3, yet each case expects exactly 0 or 1, so deterministic mode must ignore
    // the rates.
    SimOptions o = QuietOptions();
    o.patient = PatientKind::File;
    o.deterministic = true;
    o.fp = o.fn = o.fixationLoss = 0.3;
    SimPatient p(o, NormalField(o.age));
    // The point 15,-3 is listed at 30 dB but lies on the disc. The blind spot still hides it, as
    // the last case checks.
    p.setFilePoints({{3, 3, 27}, {15, -3, 30}});
    const struct {
        double x, y;
        std::optional<double> level;
        double rate;
    } cases[] = {
        {3, 3, 27.0, 1},  {3, 3, 26.0, 1},      {3, 3, 28.0, 0}, {3, 3, 0.0, 1},
        {3, 3, {}, 0},    {15.5, -1.5, 0.0, 0}, // the blind spot, fixation never lost
        {15, -3, 0.0, 0},                       // a listed point inside the blind spot
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeenRate(p, c.x, c.y, c.level), c.rate)
            << c.x << "," << c.y << " at " << c.level.value_or(-1);
}

// Each malformed file must throw SimUsageError naming both the failure and the file path.
// Thresholds 61 and -51 fall outside the accepted range, and 3.0 equals 3 as a duplicate. A
// missing file must throw too.
TEST(SimPatient, BadPatientFilesNameFileAndLine) {
    TempHome home(TempHome::Contents::Empty);
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"3%3%12\n3%9\n", "line 2"},
        {"3%3%12%4\n", "line 1"},
        {"x%3%12\n", "'x' is not a number"},
        {"3%3%61\n", "outside"},
        {"3%3%-51\n", "outside"},
        {"3%3%12\n3.0%3%10\n", "given twice"},
        {"\n\n", "no point"},
    };
    for (const auto& c : cases) {
        home.writeFile("bad.txt", c.text);
        try {
            SimPatient::ReadPatientFile(home.file("bad.txt"));
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const SimUsageError& e) {
            EXPECT_TRUE(e.message().contains(c.mentions)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(home.file("bad.txt")));
        }
    }
    EXPECT_THROW(SimPatient::ReadPatientFile(home.file("missing.txt")), SimUsageError);
}

TEST(NormalField, PassesThroughTheShippedNormsAndFollowsTheHillElsewhere) {
    const auto rows = ReadNormalRefCsv(ShippedHome() + "/schema/normalref.csv");
    // The table holds one row per age from 10 to 90 and is indexed by age. Ages below or above
    // that range clamp to the nearest end row.
    ASSERT_EQ(rows.size(), 81u); // ages 10 to 90
    EXPECT_EQ(&NormalRowForAge(rows, 5), &rows.at(10));
    EXPECT_EQ(&NormalRowForAge(rows, 47), &rows.at(47));
    EXPECT_EQ(&NormalRowForAge(rows, 95), &rows.at(90));

    std::vector<QPointF> grid;
    for (int y = 27; y >= -27; y -= 6) {
        const int reach = std::abs(y) == 27   ? 9
                          : std::abs(y) == 21 ? 15
                          : std::abs(y) == 15 ? 21
                                              : 27;
        for (int x = -reach; x <= reach; x += 6)
            grid.emplace_back(x, y);
    }
    ASSERT_EQ(grid.size(), 76u);
    NormalField field(60);
    // After useGridNorms, the field must return the age-60 values exactly at each grid point.
    field.useGridNorms(grid, rows.at(60));
    for (std::size_t i = 0; i < grid.size(); ++i)
        EXPECT_DOUBLE_EQ(field.threshold(grid[i].x(), grid[i].y()), rows.at(60)[i]) << i;

    // Between grid points the field stays within its neighbours; near one it tends to it.
    const double a = field.threshold(3, 3), b = field.threshold(9, 3);
    // The midpoint of 3,3 and 9,3 must stay within half a dB of the two ends. A point 0.05 degrees
    // from 3,3 must be within 0.1 dB of it.
    const double mid = field.threshold(6, 3);
    EXPECT_GE(mid, std::min(a, b) - 0.5);
    EXPECT_LE(mid, std::max(a, b) + 0.5);
    EXPECT_NEAR(field.threshold(3.05, 3), a, 0.1);
    // The fovea stands above the central grid points, and the periphery falls away.
    EXPECT_GT(field.threshold(0, 0), std::max({a, field.threshold(-3, 3), field.threshold(3, -3),
                                               field.threshold(-3, -3)}) -
                                         0.5);
    // Along six directions beyond 27 degrees, each 3-degree step outward must lower the threshold,
    // up to 60 degrees.
    for (const QPointF dir : {QPointF(0, 1), QPointF(1, 0), QPointF(0, -1), QPointF(-1, 0),
                              QPointF(0.7071, 0.7071), QPointF(-0.7071, -0.7071)}) {
        for (double e = 27; e < 60; e += 3)
            EXPECT_LT(field.threshold(dir.x() * (e + 3), dir.y() * (e + 3)),
                      field.threshold(dir.x() * e, dir.y() * e))
                << dir.x() << "," << dir.y() << " at " << e;
    }
    // The fovea value for age 50 is fixed at 34.52 dB.
    EXPECT_NEAR(NormalField::Hill(50, 0, 0), 34.52, 1e-9);
}

TEST(NormalField, MalformedNormsFail) {
    TempHome home(TempHome::Contents::Empty);
    const QString header = "Idade;Programa;Arquivo;Variancia;Arquivo_2;Variancia_2\n";
    const QString row76 = QString("30 ").repeated(75) + "30";
    // The four bodies are: no data row, too few threshold values, an age that is not a number, and
    // five fields where the header has six. %1 is replaced with 76 valid values, so only the named
    // part is wrong.
    const char* const bodies[] = {
        "",                             // no row
        "40;Central 30º;1 2 3;x;y;z\n", // too few values
        "forty;Central 30º;%1;x;y;z\n", // age
        "40;Central 30º;%1;x;y\n",      // fields
    };
    for (const char* body : bodies) {
        QFile f(home.file("n.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((header + QString::fromUtf8(body).replace("%1", row76)).toUtf8());
        f.close();
        EXPECT_THROW(ReadNormalRefCsv(home.file("n.csv")), FileError) << body;
    }
    // A file that does not exist must also throw FileError.
    EXPECT_THROW(ReadNormalRefCsv(home.file("none.csv")), FileError);
}
