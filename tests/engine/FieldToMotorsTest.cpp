/*
 * Checks FieldToMotors, which turns a field point (x, y) into rounded horizontal, vertical and
 * focus motor values under a TBIniSettings calibration. Most tests start from CalibrationSettings
 * and change single keys with Set before converting, so each expected value follows from the keys
 * the test sets. The cases cover both half-fields of the mirror, an off-axis mirror, calibration
 * mode's polar input, the offsets and the two accepted focus equations, calibration text that is
 * not a number, and every point of the shipped programs.
 */
#include "engine/FieldToMotors.h"
#include "EngineFixtures.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "exam/ProgramFile.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"

#include <gtest/gtest.h>
#include <vector>

// With every calibration value zero the pole lands at (-26, 400) with focus 0. The other two cases
// show the axes: x = 10 adds 23 to motorH, while y = 10 takes 45 off motorV, so a point higher in
// the field gives a smaller vertical motor.
TEST(FieldToMotors, ZeroCalibration) {
    const TBIniSettings s = CalibrationSettings("0");
    const struct {
        CoordinateMode mode;
        double x, y;
        MotorValues expected;
    } cases[] = {
        {CoordinateMode::Exam, 0, 0, {-26, 400, 0}},
        {CoordinateMode::Exam, 10, 0, {-3, 400, 0}},
        {CoordinateMode::Exam, 0, 10, {-26, 355, 0}},
    };
    for (const auto& c : cases) {
        const MotorValues m = FieldToMotors(s, c.mode, c.x, c.y);
        EXPECT_EQ(m, c.expected) << c.x << "," << c.y << " gave " << m.motorH << " " << m.motorV
                                 << " " << m.foco;
    }
}

namespace {

struct FieldCase {
    double x, y;
    MotorValues expected;
};

// Converts each case in Exam mode and reports the point with all three motors it got, so a table
// of cases needs only coordinates and expected values.
void ExpectMotors(const TBIniSettings& s, const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        const MotorValues m = FieldToMotors(s, CoordinateMode::Exam, c.x, c.y);
        EXPECT_EQ(m, c.expected) << "(" << c.x << ", " << c.y << ") gave " << m.motorH << " "
                                 << m.motorV << " " << m.foco;
    }
}

} // namespace

// The expected values are worked out by hand from the conversion's formulas (a desk
// calculation, not this code), so that the two half-fields, which take different branches of
// the mirror geometry, are each held to the formula rather than to each other. Unrounded
// values in the comments.
TEST(FieldToMotors, ShippedCalibrationInEveryQuadrant) {
    // The calibration data/VZ800.ini ships with.
    TBIniSettings s = CalibrationSettings("0");
    s.Set(TBIniSettings::OffsetF, "200");
    s.Set(TBIniSettings::Fator, "1");
    // Motors round to the nearest whole number (-72.587 to -73, 20.746 to 21). Points mirrored in
    // y share motorH and sit equally either side of 400 (386.410 and 413.590). Points mirrored in
    // x are not equally far from the pole's -26 (-19.007 is 6.993 right, -32.340 is 6.340 left),
    // which is the branch difference these cases pin down.
    s.Set(TBIniSettings::ANGULARCOEF, "0.01");
    // W is the same everywhere with the mirror at the centre: focus 200 - 269.62 * 0.4 = 92.15.
    ExpectMotors(s, {
                        {3, 3, {-19, 386, 92}},     // -19.007 386.410
                        {-3, 3, {-32, 386, 92}},    // -32.340 386.410
                        {-3, -3, {-32, 414, 92}},   // -32.340 413.590
                        {3, -3, {-19, 414, 92}},    // -19.007 413.590
                        {9, 21, {-7, 306, 92}},     // -7.446 305.723
                        {-21, 9, {-73, 362, 92}},   // -72.587 361.841
                        {-9, -21, {-47, 494, 92}},  // -47.446 494.277
                        {21, -9, {21, 438, 92}},    // 20.746 438.159
                        {-1, 0, {-28, 400, 92}},    // -27.860 400.000
                        {-6, -54, {-57, 647, 92}},  // -57.374 646.668
                        {-42, 42, {-124, 246, 92}}, // -124.277 246.302
                        {42, -42, {62, 554, 92}},   // 62.390 553.698
                        {-54, -6, {-146, 416, 92}}, // -145.687 416.036
                        {54, 6, {94, 384, 92}},     // 94.313 383.964
                        // The outer column of each eye's Central 24 program.
                        {27, 3, {34, 388, 92}},    // 34.334 387.873
                        {-27, 3, {-86, 388, 92}},  // -85.666 387.873
                        {27, -3, {34, 412, 92}},   // 34.334 412.128
                        {-27, -3, {-86, 412, 92}}, // -85.666 412.128
                        // Where each eye's blind-spot search starts.
                        {15.5, -1.5, {9, 407, 92}},    // 8.798 406.557
                        {-15.5, -1.5, {-60, 407, 92}}, // -60.090 406.557
                    });
}

// A mirror off the axis: the half-field is decided by the bowl point's side of the mirror's X0,
// not by the sign of x, and focus equation 1 follows the distance to the mirror.
TEST(FieldToMotors, OffAxisMirrorInEveryQuadrant) {
    // Every key that places the mirror or its focus is moved away from zero, so no value can hide
    // an error in another. Unlike the shipped case, focus now changes from point to point, between
    // 124 and 130.
    TBIniSettings s = CalibrationSettings("0", 1);
    s.Set(TBIniSettings::OffsetX, "3.5");
    s.Set(TBIniSettings::OffsetY, "-2");
    s.Set(TBIniSettings::OffsetF, "150");
    s.Set(TBIniSettings::X0, "4");
    s.Set(TBIniSettings::Y0, "-3");
    s.Set(TBIniSettings::Z0, "-2");
    s.Set(TBIniSettings::LINEARCOEF, "1.5");
    s.Set(TBIniSettings::ANGULARCOEF, "0.02");
    ExpectMotors(s, {
                        {3, 3, {-16, 386, 127}},        // -15.646 385.918 127.317
                        {-3, 3, {-39, 386, 128}},       // -38.678 385.941 127.656
                        {-3, -3, {-39, 413, 127}},      // -38.678 412.909 127.402
                        {3, -3, {-16, 413, 127}},       // -15.646 412.925 127.062
                        {-27, 3, {-86, 387, 129}},      // -86.169 387.460 128.765
                        {27, -3, {31, 412, 126}},       // 30.833 411.530 125.595
                        {-42, 42, {-123, 248, 130}},    // -122.842 248.274 129.886
                        {54, 6, {88, 383, 124}},        // 87.987 383.239 124.204
                        {15.5, -1.5, {7, 406, 126}},    // 6.995 405.946 126.374
                        {-15.5, -1.5, {-62, 406, 128}}, // -62.306 405.917 128.108
                        // Right of the centre but left of X0 (bowl x 2.58 < 4): the left branch.
                        {0.5, 10, {-34, 354, 128}}, // -34.483 354.405 127.733
                    });
}

// In calibration mode the second argument is taken as a meridian, so an eccentricity of 0 must
// give the pole's motors for every meridian tried, including ones past 180 and 270.
TEST(FieldToMotors, CalibrationModePutsEccentricityZeroAtThePole) {
    TBIniSettings s = CalibrationSettings("0");
    s.Set(TBIniSettings::Fator, "1");
    const MotorValues pole = FieldToMotors(s, CoordinateMode::Exam, 0, 0);
    for (double meridian : {0.0, 45.0, 90.0, 180.0, 271.0})
        EXPECT_EQ(FieldToMotors(s, CoordinateMode::Calibration, 0, meridian), pole) << meridian;
}

// OffsetX and OffsetY equal the pole's motors under zero calibration (-26, 400), so the pole comes
// out at 0, 0; OffsetF and ANGULARCOEF then fix the focus for each equation number.
TEST(FieldToMotors, OffsetsAndBothFocusEquations) {
    TBIniSettings s = CalibrationSettings("0");
    s.Set(TBIniSettings::OffsetX, "-26");
    s.Set(TBIniSettings::OffsetY, "400");
    s.Set(TBIniSettings::OffsetF, "100");
    s.Set(TBIniSettings::ANGULARCOEF, "0.01");
    // W = sqrt(300^2 - 3600) - 24.3175 = 269.6218...
    const MotorValues m0 = FieldToMotors(s, CoordinateMode::Exam, 0, 0);
    EXPECT_EQ(m0.motorH, 0);
    EXPECT_EQ(m0.motorV, 0);
    EXPECT_EQ(m0.foco, -8); // 100 - 269.62 * 0.01 / 0.025 = -7.85
    // At the pole equation 1 gives the opposite sign to equation 0: 7.85 rounds to 8.
    s.Set(TBIniSettings::FOCUSEQUATIONNUMBER, "1");
    EXPECT_EQ(FieldToMotors(s, CoordinateMode::Exam, 0, 0).foco, 8); // 107.85 - 100
    s.Set(TBIniSettings::FOCUSEQUATIONNUMBER, "2");
    // Equations 0 and 1 convert here; equation 2 raises VzError instead of giving a focus.
    EXPECT_THROW(FieldToMotors(s, CoordinateMode::Exam, 0, 0), VzError);
}

// With '.' as the decimal separator, "1.000,5" reads as no number. The SettingsError message names
// the file, section, key, the text and the separator in use, and FAIL makes the test fail if
// nothing is thrown.
TEST(FieldToMotors, ACalibrationTextThatIsNoNumberStopsTheConversion) {
    DecimalSeparatorScope point('.');
    TBIniSettings s = CalibrationSettings("0");
    s.Set(TBIniSettings::OffsetY, "1.000,5");
    try {
        FieldToMotors(s, CoordinateMode::Exam, 0, 0);
        FAIL();
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.message(), "VZ800.ini, seção [HARDWARE], chave OffsetY: \"1.000,5\" não é um "
                               "número (escrito com o separador decimal \".\").");
    }
}

// Reads the settings and the program files of a fresh temporary home and converts every grid point
// of seven programs, so a calibration that puts any point outside what a frame can carry is
// caught.
TEST(FieldToMotors, ShippedCalibrationReachesEveryPointOfEveryProgram) {
    TempHome home;
    TBIniSettings s;
    s.LoadSettings();
    for (const char* file : {"C30.txt", "C24OD.txt", "C24OS.txt", "C10.txt", "Macula.txt",
                             "C3060.txt", "LFoveal.txt"}) {
        const QStringList lines = ReadProgramFile(home.file(QString("Programas/") + file));
        for (const QPoint& p : ReadGridCoordinates(lines)) {
            const MotorValues m = FieldToMotors(s, CoordinateMode::Exam, p.x(), p.y());
            // Frames carry a sign and four digits.
            for (int v : {m.motorH, m.motorV, m.foco})
                EXPECT_LT(std::abs(v), 10000) << file << " " << p.x() << "," << p.y();
        }
    }
}
