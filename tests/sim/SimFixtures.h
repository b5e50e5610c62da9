#pragma once

#include "engine/DeviceFrames.h"
#include "engine/FieldToMotors.h"
#include "settings/TBIniSettings.h"
#include "sim/SimOptions.h"
#include "sim/SimSession.h"

#include <QByteArray>
#include <QString>

// The shipped application folder beside the executables.
inline QString ShippedHome() {
    return QStringLiteral(VZ800_BIN_DIR);
}

// An instrument at full speed with a patient who never errs.
inline SimOptions QuietOptions() {
    SimOptions o;
    o.link = QStringLiteral("unused");
    o.speed = SimSpeed::Fast;
    o.fp = o.fn = o.fixationLoss = 0;
    o.seed = 1;
    return o;
}

inline QByteArray Frame(char letter, int value) {
    return CommandFrame(QLatin1Char(letter), value).toLatin1();
}

// The "X" and "Y" frames of a field position with the home's calibration.
inline MotorValues MotorsAt(const QString& home, double x, double y) {
    TBIniSettings s;
    s.LoadSettingsFrom(home);
    return FieldToMotors(s, CoordinateMode::Exam, x, y);
}

inline int LedAt(const QString& home, int dB) {
    TBIniSettings s;
    s.LoadSettingsFrom(home);
    return LedValue(dB, s.GetFirstStage().toInt(), s.GetSecondStage().toInt());
}

// One command the way the workstation sends it when all goes well: the frame, then "Valido"
// once the echo is back. Returns everything the instrument answered.
inline QByteArray Command(SimSession& session, const QByteArray& frame) {
    QByteArray out = session.exchange(frame);
    out += session.exchange("Valido");
    return out;
}

// The status of one stimulus at a position and level.
inline QByteArray Present(SimSession& session, const QString& home, double x, double y, int dB) {
    const MotorValues m = MotorsAt(home, x, y);
    Command(session, Frame('X', m.motorH));
    Command(session, Frame('Y', m.motorV));
    return Command(session, Frame('E', LedAt(home, dB))).right(6);
}
