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

TEST(FieldToMotors, CalibrationModePutsEccentricityZeroAtThePole) {
    TBIniSettings s = CalibrationSettings("0");
    s.Set(TBIniSettings::Fator, "1");
    const MotorValues pole = FieldToMotors(s, CoordinateMode::Exam, 0, 0);
    for (double meridian : {0.0, 45.0, 90.0, 180.0, 271.0})
        EXPECT_EQ(FieldToMotors(s, CoordinateMode::Calibration, 0, meridian), pole) << meridian;
}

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
    s.Set(TBIniSettings::FOCUSEQUATIONNUMBER, "1");
    EXPECT_EQ(FieldToMotors(s, CoordinateMode::Exam, 0, 0).foco, 8); // 107.85 - 100
    s.Set(TBIniSettings::FOCUSEQUATIONNUMBER, "2");
    EXPECT_THROW(FieldToMotors(s, CoordinateMode::Exam, 0, 0), VzError);
}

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
