#include "sim/MotorLookup.h"

#include "core/VzError.h"
#include "engine/DeviceFrames.h"
#include "engine/ProgramaPersonalizado.h"
#include "exam/ProgramFile.h"

#include <QDir>
#include <cmath>
#include <limits>

namespace {
// The blind-spot search moves in 2-degree steps up to 10 degrees from its start.
constexpr double kSearchStep = 2.0;
constexpr int kSearchSteps = 5;
// The fallback lattice: whole degrees over the whole bowl the mirror reaches, which is as far
// as a personal program's grid may go.
constexpr int kLatticeReach = ProgramaPersonalizado::kAnguloMaximo;
// The fine scan around the nearest lattice position.
constexpr double kScanStep = 0.05;
constexpr int kScanSteps = 30;
} // namespace

MotorLookup::MotorLookup(const Calibration& calibration) : m_calibration(calibration) {}

int MotorLookup::OnTheLine(int motorValue) {
    return ParseCommandFrame(CommandFrame('X', motorValue))->value;
}

quint64 MotorLookup::key(int motorH, int motorV) {
    return (quint64(quint32(OnTheLine(motorH))) << 32) | quint32(OnTheLine(motorV));
}

void MotorLookup::add(double x, double y) {
    const MotorValues m = FieldToMotors(m_calibration, CoordinateMode::Exam, x, y);
    const quint64 k = key(m.motorH, m.motorV);
    if (!m_exact.contains(k))
        m_exact.insert(k, QPointF(x, y));
}

std::vector<QPointF> MotorLookup::BlindSpotSearch(double centreX, double centreY) {
    std::vector<QPointF> out{{centreX, centreY}};
    for (int i = -kSearchSteps; i <= kSearchSteps; ++i) {
        for (int j = -kSearchSteps; j <= kSearchSteps; ++j) {
            if (i != 0 || j != 0)
                out.emplace_back(centreX + i * kSearchStep, centreY + j * kSearchStep);
        }
    }
    return out;
}

void MotorLookup::addShippedPositions(const QString& programFolder) {
    m_programFolder = programFolder;
    const QDir dir(programFolder);
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        for (const QPoint& p : ReadGridCoordinates(ReadProgramFile(dir.filePath(name))))
            add(p.x(), p.y());
    }
    for (double side : {15.5, -15.5}) {
        for (const QPointF& p : BlindSpotSearch(side, -1.5))
            add(p.x(), p.y());
    }
    addPersonalPositions();
}

void MotorLookup::addPersonalPositions() {
    if (m_programFolder.isEmpty())
        return;
    const QDir dir(m_programFolder + QStringLiteral("/Personalizado"));
    for (const QString& name :
         dir.entryList({QStringLiteral("*.pontos")}, QDir::Files, QDir::Name)) {
        try {
            for (const QPoint& p : ReadGridCoordinates(ReadProgramFile(dir.filePath(name))))
                add(p.x(), p.y());
        } catch (const VzError&) {
            // A file the workstation would not run either; its points are searched if sent.
        }
    }
}

QPointF MotorLookup::position(int motorH, int motorV) {
    const quint64 k = key(motorH, motorV);
    const auto it = m_exact.constFind(k);
    if (it != m_exact.constEnd())
        return *it;
    // A personal program saved since the start comes back exactly too.
    addPersonalPositions();
    const auto saved = m_exact.constFind(k);
    if (saved != m_exact.constEnd())
        return *saved;
    // A position met once comes back again at every threshold step: search it once.
    const QPointF found = search(motorH, motorV);
    m_exact.insert(k, found);
    return found;
}

double MotorLookup::distance(double x, double y, int motorH, int motorV) const {
    try {
        const MotorValues m = FieldToMotors(m_calibration, CoordinateMode::Exam, x, y);
        return std::hypot(double(OnTheLine(m.motorH) - motorH),
                          double(OnTheLine(m.motorV) - motorV));
    } catch (const VzError&) {
        return std::numeric_limits<double>::infinity(); // beyond the mirror's reach
    }
}

QPointF MotorLookup::search(int motorH, int motorV) {
    if (m_lattice.empty()) {
        for (int x = -kLatticeReach; x <= kLatticeReach; ++x) {
            for (int y = -kLatticeReach; y <= kLatticeReach; ++y) {
                try {
                    MotorValues m = FieldToMotors(m_calibration, CoordinateMode::Exam, x, y);
                    m.motorH = OnTheLine(m.motorH);
                    m.motorV = OnTheLine(m.motorV);
                    m_lattice.push_back({QPointF(x, y), m});
                } catch (const VzError&) {
                }
            }
        }
    }
    QPointF best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& [p, m] : m_lattice) {
        const double d = std::hypot(double(m.motorH - motorH), double(m.motorV - motorV));
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    // The positions that give these motor values form a small cell (a motor step is a few
    // tenths of a degree of field); its centre is the best estimate of the position meant.
    double cellX = 0, cellY = 0;
    int cellSize = 0;
    for (int i = -kScanSteps; i <= kScanSteps; ++i) {
        for (int j = -kScanSteps; j <= kScanSteps; ++j) {
            const double x = best.x() + i * kScanStep, y = best.y() + j * kScanStep;
            const double d = distance(x, y, motorH, motorV);
            if (d < bestDistance) {
                bestDistance = d;
                cellX = cellY = 0;
                cellSize = 0;
            }
            if (d == bestDistance) {
                cellX += x;
                cellY += y;
                ++cellSize;
            }
        }
    }
    if (cellSize > 0)
        best = QPointF(cellX / cellSize, cellY / cellSize);
    return best;
}
