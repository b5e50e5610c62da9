#include "ClinicalFields.h"

#include "core/Cp1252.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

// Sensitivity of a healthy 60-year-old eye by eccentricity: about 32 dB at fixation, 28 dB at
// 27 degrees and 20 dB at 55 degrees, the usual slope of the hill of vision.
double Hill(double eccentricity) {
    return 32.0 - 0.1 * eccentricity - 0.0022 * eccentricity * eccentricity;
}

// A repeatable scatter of -1, 0 or +1 dB.
int Scatter(int x, int y) {
    return ((x * 7 + y * 13) % 3 + 3) % 3 - 1;
}

// Loss in dB at a position in right-eye orientation (nasal field at x < 0).
double GlaucomaLoss(double x, double y, double eccentricity) {
    if (y > 0 && eccentricity > 8 && eccentricity < 26 && x < 12)
        return x < 0 ? 24 : 14; // superior arcuate, deepest nasally
    if (y > 0 && x < -15)
        return 26; // nasal step
    if (y < 0 && x < -20)
        return 7; // early inferior nasal loss
    return 0;
}

} // namespace

QStringList ClinicalPointList(ClinicalField field, const QString& programFile, bool leftEye) {
    QFile file(QDir(VZ800_DATA_DIR).filePath("Programas/" + programFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& raw : Cp1252::decode(file.readAll()).split('\n')) {
        const QString position = raw.trimmed().section('%', 0, 1);
        if (position.isEmpty())
            continue;
        const int x = position.section('%', 0, 0).toInt(), y = position.section('%', 1, 1).toInt();
        const double xr = leftEye ? -x : x; // right-eye orientation
        const double eccentricity = std::hypot(x, y);
        double value = Hill(eccentricity) + Scatter(x, y);
        const double blindSpot = std::hypot(xr - 15.5, y + 1.5);
        if (blindSpot < 2.5)
            value = 0;
        else if (blindSpot < 5)
            value -= 12;
        if (field == ClinicalField::Glaucoma)
            value -= GlaucomaLoss(xr, y, eccentricity);
        if (field == ClinicalField::Hemianopia && x < 0)
            value = std::abs(Scatter(x, y)); // 0 or 1 dB: the lost half
        lines << position + "%" +
                     QString::number(std::clamp(static_cast<int>(std::lround(value)), 0, 40));
    }
    return lines;
}
