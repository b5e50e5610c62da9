#include "sim/SimSession.h"

#include "core/Convert.h"
#include "core/VzError.h"
#include "engine/FieldToMotors.h"
#include "engine/RunSettings.h"
#include "exam/ProgramFile.h"
#include "exam/Vocabulario.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"

#include <QFile>
#include <QFileInfo>

namespace {

const char* kPatientNames[] = {"normal", "glaucoma", "hemianopia", "depressed", "file"};

NormalField normalFieldFor(const QString& home, int age, QString& warning) {
    NormalField field(age);
    const QString norms = home + QStringLiteral("/schema/normalref.csv");
    if (!QFileInfo::exists(norms)) {
        warning = QStringLiteral("no age norms at %1: the patient's field is the hill of "
                                 "vision alone")
                      .arg(norms);
        return field;
    }
    std::vector<QPointF> grid;
    for (const QPoint& p : ReadGridCoordinates(ReadProgramFile(
             home + QStringLiteral("/Programas/") + ProgramFileName(kCentral30, 0))))
        grid.emplace_back(p);
    field.useGridNorms(grid, NormalRowForAge(ReadNormalRefCsv(norms), age));
    return field;
}

QString headerOf(const SimOptions& o, std::uint64_t seed) {
    QString text = QStringLiteral("seed=%1 patient=%2 age=%3 eye=%4 fp=%5 fn=%6 fixation-loss=%7")
                       .arg(seed)
                       .arg(QString::fromLatin1(kPatientNames[int(o.patient)]))
                       .arg(o.age)
                       .arg(o.eye == SimEye::OD ? "OD" : "OS")
                       .arg(o.fp)
                       .arg(o.fn)
                       .arg(o.fixationLoss);
    if (o.patient == PatientKind::File)
        text += QStringLiteral(" file=") + o.patientFile;
    return text;
}

} // namespace

SimSession::SimSession(const SimOptions& options, const QString& home, std::uint64_t seed)
    : m_speed(options.speed), m_eye(options.eye), m_home(home), m_seed(seed) {
    if (!QFileInfo::exists(home + QStringLiteral("/VZ800.ini")))
        throw FileError(QStringLiteral("no VZ800.ini in %1").arg(home));
    TBIniSettings settings;
    settings.LoadSettingsFrom(home);
    m_motors = std::make_unique<MotorLookup>(Calibration::FromSettings(settings));
    m_motors->addShippedPositions(home + QStringLiteral("/Programas"));
    m_leds = std::make_unique<LedLookup>(
        SettingsRange::Whole(settings, TBIniSettings::FirstStage, RunSettings::kMinFirstStage,
                             RunSettings::kMaxFirstStage),
        SettingsRange::Whole(settings, TBIniSettings::SecondStage, RunSettings::kMinSecondStage,
                             RunSettings::kMaxSecondStage));

    m_patient =
        std::make_unique<SimPatient>(options, normalFieldFor(home, options.age, m_normsWarning));
    if (options.patient == PatientKind::File)
        m_patient->setFilePoints(SimPatient::ReadPatientFile(options.patientFile));

    if (!options.logFile.isEmpty())
        m_log.open(options.logFile);
    m_log.line(QStringLiteral("#"), headerOf(options, seed));
    m_instrument =
        std::make_unique<SimInstrument>(options, *m_patient, *m_motors, *m_leds, seed, m_log);
    m_line = std::make_unique<SimLine>(options.faults, seed ^ 0xD1B54A32D192ED03ull, m_log);
}

std::vector<SimChunk> SimSession::carry(const std::vector<SimReply>& replies) {
    std::vector<SimChunk> out;
    for (const SimReply& r : replies) {
        std::vector<SimChunk> chunks = m_line->carry(r);
        if (m_speed == SimSpeed::Real)
            chunks.front().pauseMs += r.busyMs;
        out.insert(out.end(), chunks.begin(), chunks.end());
    }
    return out;
}

std::vector<SimChunk> SimSession::receive(const QByteArray& bytes) {
    return carry(m_instrument->receive(bytes));
}

std::vector<SimChunk> SimSession::silence() {
    return carry(m_instrument->silence());
}

void SimSession::lineClosed() {
    m_instrument->lineClosed();
}

const QStringList& SimSession::violations() const {
    return m_instrument->violations();
}

void SimSession::setViolationObserver(std::function<void(const QString&)> observer) {
    m_instrument->setViolationObserver(std::move(observer));
}

QByteArray SimSession::exchange(const QByteArray& bytes) {
    QByteArray out;
    for (const SimChunk& c : receive(bytes))
        out += c.bytes;
    return out;
}

void SimSession::writeTruth(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw FileError(QStringLiteral("Unable to write to %1").arg(path));
    const int eyeFlag = m_eye == SimEye::OD ? 0 : 1;
    QList<QPointF> positions;
    for (int program = kCentral30; program <= kLimiarFoveal; ++program) {
        const QString name =
            m_home + QStringLiteral("/Programas/") + ProgramFileName(program, eyeFlag);
        for (const QPoint& p : ReadGridCoordinates(ReadProgramFile(name))) {
            if (!positions.contains(QPointF(p)))
                positions << QPointF(p);
        }
    }
    positions << m_patient->blindSpotCentre();
    for (const QPointF& p : positions) {
        const QString t = QString::number(m_patient->trueThreshold(p.x(), p.y()), 'f', 1);
        file.write(QStringLiteral("%1%%2%%3\n")
                       .arg(QString::number(p.x()), QString::number(p.y()), t)
                       .toLatin1());
    }
    if (!file.flush())
        throw FileError(QStringLiteral("Unable to write to %1").arg(path));
}
