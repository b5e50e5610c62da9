#pragma once

#include "sim/LedLookup.h"
#include "sim/MotorLookup.h"
#include "sim/SimInstrument.h"
#include "sim/SimLine.h"
#include "sim/SimLog.h"
#include "sim/SimOptions.h"
#include "sim/SimPatient.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// A whole simulated instrument built from an application folder: the calibration and LED
// scales of its VZ800.ini, its test programs, its age norms, and the patient and faults of the
// options. It turns received bytes into the chunks to put on the line; the caller decides
// whether to honour their pauses (a pseudo-terminal at instrument speed) or not (in-process).
class SimSession {
public:
    // Raises SimUsageError, FileError or ConvertError when the folder, the options or the
    // patient file cannot make an instrument.
    SimSession(const SimOptions& options, const QString& home, std::uint64_t seed);

    std::vector<SimChunk> receive(const QByteArray& bytes);
    std::vector<SimChunk> silence();
    // The workstation closed the line (or the simulator ends): what still waits was never
    // confirmed.
    void lineClosed();
    // Every protocol violation so far, and a watcher told of each as it happens.
    const QStringList& violations() const;
    void setViolationObserver(std::function<void(const QString&)> observer);
    // The replies to some bytes, back to back: for in-process runs that need no timing.
    QByteArray exchange(const QByteArray& bytes);

    // Writes the true field: "x%y%T" for every point of the test programs (the tested eye's
    // Central 24) and last the blind spot's centre. Raises FileError.
    void writeTruth(const QString& path) const;

    SimInstrument& instrument() { return *m_instrument; }
    const SimPatient& patient() const { return *m_patient; }
    std::uint64_t seed() const { return m_seed; }
    // Why the patient's field is the hill of vision alone, when it is.
    QString normsWarning() const { return m_normsWarning; }

private:
    std::vector<SimChunk> carry(const std::vector<SimReply>& replies);

    SimSpeed m_speed;
    SimEye m_eye;
    QString m_home;
    std::uint64_t m_seed;
    QString m_normsWarning;
    SimLog m_log;
    std::unique_ptr<SimPatient> m_patient;
    std::unique_ptr<MotorLookup> m_motors;
    std::unique_ptr<LedLookup> m_leds;
    std::unique_ptr<SimInstrument> m_instrument;
    std::unique_ptr<SimLine> m_line;
};
