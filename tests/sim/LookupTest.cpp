/*
 * Checks that the simulator's lookups invert the workstation's conversions. MotorLookup turns
 * motor values back into field positions, and LedLookup turns LED values back into dB levels.
 * Positions come from program files and from MotorLookup::BlindSpotSearch. Each is converted with
 * FieldToMotors, passed through MotorLookup::OnTheLine and looked up again. Calibrations are
 * varied through CalibrationWith.
 */
#include "QtPrinters.h"
#include "SimFixtures.h"
#include "TempHome.h"
#include "engine/DeviceFrames.h"
#include "exam/ProgramFile.h"
#include "settings/TBIniSettings.h"
#include "sim/LedLookup.h"
#include "sim/MotorLookup.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Starts from the shipped settings, so every calibration field other than the two offsets and x0,
// z0 stays as shipped.
Calibration CalibrationWith(double offsetX, double offsetY, double x0, double z0) {
    TBIniSettings s;
    s.LoadSettingsFrom(ShippedHome());
    Calibration c = Calibration::FromSettings(s);
    c.offsetX = offsetX;
    c.offsetY = offsetY;
    c.x0 = x0;
    c.z0 = z0;
    return c;
}

// Each grid point of each shipped program file is added, and duplicates shared between programs
// are kept. The points BlindSpotSearch gives for x 15.5 and -15.5 at y -1.5 are added too.
std::vector<QPointF> ShippedPositions() {
    std::vector<QPointF> out;
    const QDir dir(ShippedHome() + "/Programas");
    for (const QString& name : dir.entryList({"*.txt"}, QDir::Files))
        for (const QPoint& p : ReadGridCoordinates(ReadProgramFile(dir.filePath(name))))
            out.emplace_back(p);
    for (double side : {15.5, -15.5})
        for (const QPointF& p : MotorLookup::BlindSpotSearch(side, -1.5))
            out.push_back(p);
    return out;
}

} // namespace

TEST(MotorLookup, EveryPositionTheWorkstationSendsComesBackExactly) {
    const std::vector<QPointF> positions = ShippedPositions();
    // The floor keeps an empty or unread Programas folder from turning the loop below into a test
    // of nothing.
    ASSERT_GT(positions.size(), 300u);
    // The shipped calibration, one with offsets, and one whose motor values need more than
    // the four digits a frame carries.
    for (const Calibration& c : {CalibrationWith(0, 0, 0, 0), CalibrationWith(-26, 400, 3, -2),
                                 CalibrationWith(-12000, 0, 0, 0)}) {
        MotorLookup lookup(c);
        // Registering the shipped positions is what lets them come back as exactly the same point,
        // rather than only a nearby one.
        lookup.addShippedPositions(ShippedHome() + "/Programas");
        for (const QPointF& p : positions) {
            const MotorValues m = FieldToMotors(c, CoordinateMode::Exam, p.x(), p.y());
            EXPECT_EQ(
                lookup.position(MotorLookup::OnTheLine(m.motorH), MotorLookup::OnTheLine(m.motorV)),
                p)
                << p.x() << "," << p.y() << " offsetX " << c.offsetX;
        }
    }
}

TEST(MotorLookup, AnyOtherPositionIsFoundBySearch) {
    const Calibration c = CalibrationWith(0, 0, 0, 0);
    MotorLookup lookup(c);
    for (const QPointF p : {QPointF(7.3, -12.6), QPointF(-41.2, 33.9), QPointF(0.4, 0.2)}) {
        const MotorValues m = FieldToMotors(c, CoordinateMode::Exam, p.x(), p.y());
        // No positions are registered here, so position() has to search, and the raw motor values
        // are used without OnTheLine.
        const QPointF found = lookup.position(m.motorH, m.motorV);
        // A motor step is 0.225 degrees of mirror: positions closer than that share values.
        EXPECT_LT(std::hypot(found.x() - p.x(), found.y() - p.y()), 0.3) << p.x() << "," << p.y();
        // The found point may differ from p, but it must give the same motor values, so the
        // workstation would have sent identical frames for it.
        EXPECT_EQ(FieldToMotors(c, CoordinateMode::Exam, found.x(), found.y()), m);
    }
}

TEST(LedLookup, WholeLevelsComeBackExactlyAndOthersContinuously) {
    // With a weak second stage the dimmest levels share LED values, so it is checked to 40 dB.
    for (const auto& [s1, s2] : {std::pair{1500, 7500}, std::pair{1000, 1000}}) {
        const LedLookup leds(s1, s2);
        for (int dB = 0; dB <= (s2 == 7500 ? 50 : 40); ++dB)
            EXPECT_EQ(leds.level(LedValue(dB, s1, s2)), double(dB)) << dB << " with " << s1;
        // An LED value of zero maps to no level at all.
        EXPECT_EQ(leds.level(0), std::nullopt);
    }
    const LedLookup leds(1500, 7500);
    // A value between whole levels gives 10·log10(s1/value). For 1400 with a first stage of 1500,
    // that is about 0.30 dB.
    EXPECT_NEAR(*leds.level(1400), 10 * std::log10(1500.0 / 1400), 1e-9);
}

// A personal program holds whole degrees anywhere within its largest angle (at most 80): its
// points come back exactly, also when it was saved after the simulator started.
TEST(MotorLookup, APersonalProgramsPointsComeBackExactly) {
    TempHome home(TempHome::Contents::Empty);
    QDir().mkpath(home.file("Programas"));
    // A one-point C30 file gives the folder a program before the lookup reads it.
    home.writeFile("Programas/C30.txt", "3%3\n");
    const Calibration c = CalibrationWith(0, 0, 0, 0);
    MotorLookup lookup(c);
    lookup.addShippedPositions(home.file("Programas"));
    const std::vector<QPoint> pontos = {{78, 0},  {-55, -55}, {0, -78}, {37, -52},
                                        {-70, 5}, {1, 1},     {-2, 7},  {61, 12}};
    QStringList linhas;
    for (const QPoint& p : pontos)
        linhas << QString("%1%%2").arg(p.x()).arg(p.y());
    // The file is written after addShippedPositions, one "x%y" per line with CRLF line ends, in
    // the Personalizado subfolder.
    home.writeFile("Programas/Personalizado/100624_094107.pontos", linhas.join("\r\n"));
    for (const QPoint& p : pontos) {
        const MotorValues m = FieldToMotors(c, CoordinateMode::Exam, p.x(), p.y());
        EXPECT_EQ(
            lookup.position(MotorLookup::OnTheLine(m.motorH), MotorLookup::OnTheLine(m.motorV)),
            QPointF(p))
            << p.x() << "," << p.y();
    }
}
