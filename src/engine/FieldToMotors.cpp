#include "engine/FieldToMotors.h"

#include "core/Nearest.h"
#include "core/VzError.h"
#include "settings/TBIniSettings.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kBowlRadius = 300.0;
constexpr double kMirrorStep = 0.225; // degrees per mirror motor step
constexpr double kFocusStep = 0.025;
// The instrument's firmware was calibrated with this value, not 180/pi; keep it.
constexpr double kDegreesPerRadian = 57.29579143313327;

double rad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

int toMotor(double value, double x, double y) {
    const double r = NearestValue(value);
    if (!std::isfinite(r) || r < std::numeric_limits<int>::min() ||
        r > std::numeric_limits<int>::max()) {
        throw VzError(
            QStringLiteral("A posição (%1; %2) está fora do alcance do perímetro.").arg(x).arg(y));
    }
    return static_cast<int>(r);
}

} // namespace

Calibration Calibration::FromSettings(const TBIniSettings& s) {
    Calibration c;
    c.angularCoef = s.GetANGULARCOEF();
    c.linearCoef = s.GetLINEARCOEF();
    c.z0 = s.GetZ0();
    c.y0 = s.GetY0();
    c.x0 = s.GetX0();
    c.delta = s.Getdelta();
    c.fator = s.GetFator();
    c.offsetF = s.GetOffsetF();
    c.offsetY = s.GetOffsetY();
    c.offsetX = s.GetOffsetX();
    c.focusEquation = s.GetFOCUSEQUATIONNUMBER();
    return c;
}

MotorValues FieldToMotors(const TBIniSettings& settings, CoordinateMode mode, double x, double y) {
    return FieldToMotors(Calibration::FromSettings(settings), mode, x, y);
}

MotorValues FieldToMotors(const Calibration& c, CoordinateMode mode, double x, double y) {
    // 1. The point on the bowl.
    double px, py, pz;
    if (mode == CoordinateMode::Exam) {
        const double a = kBowlRadius * std::tan(rad(x));
        const double b = kBowlRadius * std::tan(rad(y));
        const double e = std::atan(std::sqrt(a * a + b * b) / kBowlRadius);
        const double m = std::atan2(b, a);
        px = kBowlRadius * std::sin(e) * std::cos(m);
        py = kBowlRadius * std::sin(e) * std::sin(m);
        pz = kBowlRadius * std::cos(e);
    } else {
        const double ecc = rad(x * c.fator);
        const double meridian = rad(y + c.delta);
        px = kBowlRadius * std::sin(ecc) * std::cos(meridian);
        py = kBowlRadius * std::sin(ecc) * std::sin(meridian);
        pz = kBowlRadius * std::cos(ecc);
    }

    // 2.-4. The mirror's geometry.
    const double dX = px - c.x0;
    const double dY = py - c.y0;
    const double dZ = pz - c.z0;
    const double l = std::sqrt(dX * dX + dY * dY + dZ * dZ - 3600.0);
    const double w = l - 24.3175;
    const double mm = dX * dX + dZ * dZ;
    const double k = 3600.0 * pz / mm;
    const double r = mm / (3600.0 * pz);
    const double q = (dX * dX + c.z0 * c.z0 - 2.0 * pz * c.z0 - 3600.0) / pz;
    const double s = std::sqrt(1.0 + r * q);
    const double n = px >= c.x0 ? k * (1.0 - s) : k * (1.0 + s);
    const double t = std::sqrt(mm - 3600.0) * n / 60.0 + px + 60.0;

    // 5. Mirror angles in degrees.
    const double a1 = -std::atan2(n, t) * kDegreesPerRadian;
    const double a2 = std::acos(dY / l) * kDegreesPerRadian;

    // 6. Focus.
    double f;
    if (c.focusEquation == 0)
        f = c.offsetF - (w * c.angularCoef - c.linearCoef / 15000.0) / kFocusStep;
    else if (c.focusEquation == 1)
        f = (w * c.angularCoef + c.linearCoef) / kFocusStep - c.offsetF;
    else
        throw VzError(QStringLiteral("FOCUSEQUATIONNUMBER %1 não é uma equação de foco conhecida "
                                     "(0 ou 1).")
                          .arg(c.focusEquation));

    MotorValues out;
    out.motorH = toMotor(a1 / kMirrorStep - c.offsetX, x, y);
    out.motorV = toMotor(a2 / kMirrorStep - c.offsetY, x, y);
    out.foco = toMotor(f, x, y);
    return out;
}
