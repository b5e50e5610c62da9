#include "sim/SimPatient.h"

#include "core/Cp1252.h"
#include "sim/SimRandom.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

// Defect shapes. Depths in dB below the age-normal field; positions in right-eye orientation
// with u the nasal distance from the vertical meridian (negative on the temporal side).

// Glaucoma: a superior arcuate (Bjerrum-area) scotoma from beside the blind spot around
// fixation, with a deeper nasal step along the horizontal raphe.
constexpr double kArcuateDepth = 20.0;
constexpr double kArcuateInner = 10.0, kArcuateOuter = 22.0, kArcuateEdge = 3.0;
constexpr double kArcuateTemporalEnd = -12.0; // u where the arc starts, beside the blind spot
constexpr double kNasalStepDepth = 25.0;
constexpr double kNasalStepFrom = 15.0; // u
constexpr double kNasalStepHeight = 12.0;

// Diffuse loss, as a dense cataract gives.
constexpr double kDiffuseDepth = 8.0;

constexpr double kPositionTolerance = 0.01; // degrees: file positions are matched exactly

double ramp(double v) {
    return std::clamp(v, 0.0, 1.0);
}

double arcuateDepth(double u, double y) {
    if (y <= 0)
        return 0; // glaucomatous loss respects the horizontal raphe
    const double e = std::hypot(u, y);
    const double radial = ramp((e - (kArcuateInner - kArcuateEdge)) / kArcuateEdge) *
                          ramp(((kArcuateOuter + kArcuateEdge) - e) / kArcuateEdge);
    const double angular = ramp((u - (kArcuateTemporalEnd - kArcuateEdge)) / kArcuateEdge);
    double depth = kArcuateDepth * radial * angular;
    if (u >= kNasalStepFrom && y <= kNasalStepHeight)
        depth = std::max(depth, kNasalStepDepth);
    return depth;
}

double standardNormalCdf(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

[[noreturn]] void badFile(const QString& path, int line, const QString& why) {
    throw SimUsageError(QStringLiteral("%1 line %2: %3").arg(path, QString::number(line), why));
}

double numberOf(const QString& path, int line, const QString& text, double min, double max) {
    bool ok = false;
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = t.toDouble(&ok);
    if (!ok)
        badFile(path, line, QStringLiteral("'%1' is not a number").arg(text));
    if (v < min || v > max)
        badFile(path, line,
                QStringLiteral("%1 is outside %2 to %3")
                    .arg(text, QString::number(min), QString::number(max)));
    return v;
}

} // namespace

SimPatient::SimPatient(const SimOptions& o, NormalField normal)
    : m_kind(o.patient), m_eye(o.eye), m_deterministic(o.deterministic), m_fp(o.fp), m_fn(o.fn),
      m_fixationLoss(o.fixationLoss), m_normal(std::move(normal)) {}

void SimPatient::setFilePoints(std::vector<PatientPoint> points) {
    m_filePoints = std::move(points);
}

QPointF SimPatient::blindSpotCentre() const {
    return {m_eye == SimEye::OD ? kBlindSpotX : -kBlindSpotX, kBlindSpotY};
}

bool SimPatient::inBlindSpot(double x, double y) const {
    const QPointF c = blindSpotCentre();
    return std::hypot(x - c.x(), y - c.y()) <= kBlindSpotRadius;
}

double SimPatient::defectDepth(double x, double y) const {
    const double u = m_eye == SimEye::OD ? -x : x;
    switch (m_kind) {
    case PatientKind::Glaucoma:
        return arcuateDepth(u, y);
    case PatientKind::Depressed:
        return kDiffuseDepth;
    default:
        return 0;
    }
}

double SimPatient::fieldThreshold(double x, double y) const {
    for (const PatientPoint& p : m_filePoints) {
        if (std::fabs(p.x - x) < kPositionTolerance && std::fabs(p.y - y) < kPositionTolerance)
            return p.threshold;
    }
    // A left homonymous hemianopia: the field left of the vertical meridian is lost in both
    // eyes.
    if (m_kind == PatientKind::Hemianopia && x < 0)
        return kNoSensitivity;
    return m_normal.threshold(x, y) - defectDepth(x, y);
}

double SimPatient::trueThreshold(double x, double y) const {
    return inBlindSpot(x, y) ? kNoSensitivity : fieldThreshold(x, y);
}

double SimPatient::FrequencyOfSeeing(double level, double threshold, double fp, double fn) {
    const double sigma = std::min(6.0, std::exp(-0.081 * threshold + 3.27));
    return fp + (1.0 - fp - fn) * (1.0 - standardNormalCdf((level - threshold) / sigma));
}

SimResponse SimPatient::respond(double x, double y, std::optional<double> level,
                                SimRandom& random) const {
    const double fixationDraw = random.uniform();
    const double answerDraw = random.uniform();
    SimResponse r;
    r.threshold = fieldThreshold(x, y);
    r.blindSpot = inBlindSpot(x, y);
    if (m_deterministic) {
        r.seen = level && !r.blindSpot && *level <= r.threshold;
        r.probability = r.seen ? 1.0 : 0.0;
        return r;
    }
    r.fixationLost = fixationDraw < m_fixationLoss;
    if (!level)
        r.probability = m_fp; // nothing shown: only a false positive answers
    else if (r.blindSpot && !r.fixationLost)
        r.probability = 0; // the stimulus falls on the optic disc
    else
        r.probability = FrequencyOfSeeing(*level, r.threshold, m_fp, m_fn);
    r.seen = answerDraw < r.probability;
    return r;
}

std::vector<PatientPoint> SimPatient::ReadPatientFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SimUsageError(QStringLiteral("cannot read the patient file %1").arg(path));
    const QStringList lines = Cp1252::decode(file.readAll()).split(QLatin1Char('\n'));
    std::vector<PatientPoint> points;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char('%'));
        if (f.size() != 3)
            badFile(path, i + 1, QStringLiteral("'%1' is not x%y%T").arg(line));
        PatientPoint p;
        p.x = numberOf(path, i + 1, f[0], -90, 90);
        p.y = numberOf(path, i + 1, f[1], -90, 90);
        p.threshold = numberOf(path, i + 1, f[2], kNoSensitivity, 60);
        for (const PatientPoint& q : points) {
            if (std::fabs(q.x - p.x) < kPositionTolerance &&
                std::fabs(q.y - p.y) < kPositionTolerance)
                badFile(path, i + 1, QStringLiteral("position %1%%2 given twice").arg(f[0], f[1]));
        }
        points.push_back(p);
    }
    if (points.empty())
        throw SimUsageError(QStringLiteral("the patient file %1 holds no point").arg(path));
    return points;
}
