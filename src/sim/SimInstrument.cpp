#include "sim/SimInstrument.h"

#include "engine/DeviceFrames.h"
#include "sim/SimLine.h"
#include "sim/SimLog.h"
#include "sim/SimPatient.h"

#include <cstdlib>

namespace {

constexpr int kFrame = 6;
constexpr int kMovementCode = 3;
// 6 characters of 10 bits at 19200 baud.
constexpr int kLineMs = 3;
// A motor advances "V" steps every 2 ms.
constexpr int kMotorTickMs = 2;
constexpr int kCommandMs = 10;
// The patient answers a seen stimulus about half a second after it; an unseen one is reported
// when the response window of about a second closes.
constexpr int kReactionMs = 500;
constexpr int kResponseWindowMs = 1000;
// How long a patient who paused keeps the pause button pressed.
constexpr int kPatientPauseMs = 2000;

const QByteArray kValido = QByteArrayLiteral("Valido");
const QByteArray kResume = QByteArrayLiteral("Resume");
const QByteArray kKnownLetters = QByteArrayLiteral("XYFPBETtVmceibsCRr");

bool isMovementLetter(char c) {
    return c == 'd' || c == 'u' || c == 'r' || c == 'l' || c == 's';
}

QByteArray statusText(int value) {
    return QByteArray::number(value).rightJustified(kFrame, '0');
}

QString levelText(std::optional<double> level) {
    return level ? QString::number(*level, 'f', 1) : QStringLiteral("dark");
}

} // namespace

SimInstrument::SimInstrument(const SimOptions& options, const SimPatient& patient,
                             MotorLookup& motors, const LedLookup& leds, std::uint64_t seed,
                             SimLog& log)
    : m_patient(patient), m_motors(motors), m_leds(leds), m_log(log), m_faults(options.faults),
      m_answers(seed), m_faultRandom(seed ^ 0x9E3779B97F4A7C15ull),
      m_repeatEcho(options.repeatEcho) {
    for (const InterEvent& e : options.inter)
        m_inter[e.presentation].push_back(e.digit);
}

void SimInstrument::queue(std::vector<SimReply>& out, SimReply reply) {
    out.push_back(std::move(reply));
}

void SimInstrument::violation(const QString& what) {
    m_violations << what;
    m_log.line(QStringLiteral("VIOL"), what);
    if (m_onViolation)
        m_onViolation(what);
}

std::vector<SimReply> SimInstrument::receive(const QByteArray& bytes) {
    std::vector<SimReply> out;
    for (char c : bytes) {
        if (c != '\0') // a serial line's idle noise, never part of a frame
            m_input.append(c);
    }
    while (!m_input.isEmpty()) {
        const char first = m_input[0];
        if (isMovementLetter(first) && m_input.size() >= 2 && m_input[1] == first) {
            if (m_input.size() < kMovementCode)
                break;
            handleMovement(m_input.left(kMovementCode));
            m_input.remove(0, kMovementCode);
            continue;
        }
        if (m_input.size() < kFrame)
            break;
        const QByteArray frame = m_input.left(kFrame);
        m_input.remove(0, kFrame);
        handleFrame(frame, out);
    }
    return out;
}

void SimInstrument::handleFrame(const QByteArray& frame, std::vector<SimReply>& out) {
    m_log.line(QStringLiteral("in"), QString::fromLatin1(frame));
    if (frame == kValido)
        handleValido(out);
    else if (frame == kResume)
        handleResume(out);
    else
        handleCommand(frame, out);
}

void SimInstrument::handleMovement(const QByteArray& code) {
    // The arrows move the projector while pressed; nothing is echoed or answered.
    m_log.line(QStringLiteral("in"), QString::fromLatin1(code) + QStringLiteral(" (movement)"));
}

void SimInstrument::handleCommand(const QByteArray& frame, std::vector<SimReply>& out) {
    if (m_withheld)
        violation(QStringLiteral("%1 arrived while a report waits for its Resume")
                      .arg(QString::fromLatin1(frame)));
    m_interDigits.clear();
    m_withheld.reset();
    if (!m_waiting.empty())
        violation(QStringLiteral("%1 arrived while %2 waits for its Valido")
                      .arg(QString::fromLatin1(frame), QString::fromLatin1(m_waiting.back())));
    m_discarded = false;
    const bool retry = frame == m_failedFrame;
    m_failedFrame.clear();
    if (!retry && drawDiscard(frame, out))
        return;
    if (!retry)
        drawFault(frame);
    if (m_faultPlace == FaultPlace::Echo) {
        m_faultPlace = FaultPlace::None;
        m_failedFrame = frame;
        queue(out, {SimReply::Kind::Error, m_faultReply, kLineMs});
        return;
    }
    m_waiting.push_back(frame);
    m_lastEcho = frame;
    m_echoRepeats = 0;
    queue(out, {SimReply::Kind::Echo, frame, kLineMs});
}

void SimInstrument::handleValido(std::vector<SimReply>& out) {
    if (m_waiting.empty()) {
        if (m_discarded) {
            // The workstation cannot tell this echo from one damaged on the way back, whose
            // command the instrument holds: its "Valido" is expected, and finds nothing.
            m_discarded = false;
            m_log.line(QStringLiteral("note"),
                       QStringLiteral("Valido for the damaged frame: nothing to execute"));
            return;
        }
        // Every command has had its status: nothing answers this one.
        violation(QStringLiteral("Valido with no command waiting"));
        return;
    }
    const QByteArray frame = m_waiting.front();
    if (m_faultPlace == FaultPlace::AfterValido) {
        m_faultPlace = FaultPlace::None;
        m_failedFrame = frame;
        // "OERR2!" says the confirmation was not understood: the command still waits for it.
        // After the others the command is dropped and the workstation sends it again.
        if (m_faultReply != "OERR2!")
            m_waiting.pop_front();
        queue(out, {SimReply::Kind::Error, m_faultReply, kLineMs});
        return;
    }
    m_waiting.pop_front();
    m_failedFrame.clear();
    queue(out, {SimReply::Kind::Ack, kValido, kLineMs});
    SimReply status = execute(frame);
    const auto inter = m_inter.find(m_presentations);
    if (frame.startsWith('E') && status.kind == SimReply::Kind::Status && inter != m_inter.end()) {
        m_interDigits = std::move(*inter);
        m_inter.erase(inter);
        m_withheld = status;
        const int digit = m_interDigits.front();
        m_interDigits.pop_front();
        queue(out, {SimReply::Kind::Inter, "Inter" + QByteArray::number(digit), status.busyMs});
        return;
    }
    queue(out, std::move(status));
}

void SimInstrument::handleResume(std::vector<SimReply>& out) {
    if (!m_withheld) {
        violation(QStringLiteral("Resume with no report outstanding"));
        return;
    }
    if (!m_interDigits.empty()) {
        const int digit = m_interDigits.front();
        m_interDigits.pop_front();
        queue(out, {SimReply::Kind::Inter, "Inter" + QByteArray::number(digit),
                    kPatientPauseMs + kLineMs});
        return;
    }
    SimReply status = *m_withheld;
    status.busyMs = kLineMs;
    m_withheld.reset();
    queue(out, std::move(status));
}

std::vector<SimReply> SimInstrument::silence() {
    std::vector<SimReply> out;
    if (!m_repeatEcho || m_waiting.empty() || m_echoRepeats >= kMaxEchoRepeats)
        return out;
    ++m_echoRepeats;
    m_log.line(QStringLiteral("note"), QStringLiteral("no Valido: echo repeated"));
    queue(out, {SimReply::Kind::Echo, m_lastEcho, kLineMs});
    return out;
}

// The frame lost a character to the line on its way in: the instrument echoes what it received,
// which is no command, and holds nothing. Drawn only when asked for, so that the other faults'
// draws stay as they were for a seed.
bool SimInstrument::drawDiscard(const QByteArray& frame, std::vector<SimReply>& out) {
    if (m_faults.discard <= 0 || m_faultRandom.uniform() >= m_faults.discard)
        return false;
    QByteArray received = frame;
    received[m_faultRandom.below(int(frame.size()))] =
        kLineNoise[m_faultRandom.below(int(kLineNoise.size()))];
    m_log.line(QStringLiteral("note"),
               QStringLiteral("%1 arrived damaged as %2: not held")
                   .arg(QString::fromLatin1(frame), QString::fromLatin1(received)));
    m_failedFrame = frame;
    m_discarded = true;
    queue(out, {SimReply::Kind::DamagedEcho, received, kLineMs});
    return true;
}

void SimInstrument::drawFault(const QByteArray& frame) {
    const double which = m_faultRandom.uniform();
    const double where = m_faultRandom.uniform();
    m_faultPlace = FaultPlace::None;
    const std::pair<double, const char*> errors[] = {{m_faults.oerr2, "OERR2!"},
                                                     {m_faults.oerr3, "OERR3!"},
                                                     {m_faults.oerr4, "OERR4!"},
                                                     {m_faults.fcerr, "FC_ERR"}};
    double bound = 0;
    for (const auto& [rate, reply] : errors) {
        bound += rate;
        if (which < bound) {
            m_faultReply = reply;
            m_faultPlace = where < 0.5 ? FaultPlace::Echo : FaultPlace::AfterValido;
            m_log.line(QStringLiteral("note"),
                       QStringLiteral("%1 will answer %2")
                           .arg(QString::fromLatin1(reply), QString::fromLatin1(frame)));
            return;
        }
    }
}

void SimInstrument::lineClosed() {
    for (const QByteArray& frame : m_waiting)
        violation(QStringLiteral("%1 was never confirmed").arg(QString::fromLatin1(frame)));
    m_waiting.clear();
}

int SimInstrument::travelMs(int from, int to) const {
    return kMotorTickMs * std::abs(to - from) / std::max(1, m_speed);
}

SimReply SimInstrument::execute(const QByteArray& frame) {
    const std::optional<ParsedCommand> c = ParseCommandFrame(QString::fromLatin1(frame));
    if (!c || !kKnownLetters.contains(char(c->letter.unicode())))
        return {SimReply::Kind::Status, statusText(kStatusUnknown), kCommandMs + kLineMs};
    int busy = kCommandMs;
    int status = kStatusDone;
    switch (char(c->letter.unicode())) {
    case 'X':
        busy = travelMs(m_motorH, c->value);
        m_motorH = c->value;
        break;
    case 'Y':
        busy = travelMs(m_motorV, c->value);
        m_motorV = c->value;
        break;
    case 'F':
        busy = travelMs(m_focus, c->value);
        m_focus = c->value;
        break;
    case 'E':
        status = present(c->value, busy);
        break;
    case 'T':
        m_stimulusCode = c->value;
        break;
    case 't':
        m_stimulusMs = std::max(0, c->value);
        break;
    case 'V':
        m_speed = std::max(1, c->value);
        break;
    case 'b':
        m_endSeen = true;
        break;
    case 'R':
        m_examEnded = m_endSeen;
        break;
    default:
        break;
    }
    return {SimReply::Kind::Status, statusText(status), busy + kLineMs};
}

int SimInstrument::present(int ledValue, int& busyMs) {
    ++m_presentations;
    const QPointF p = m_motors.position(m_motorH, m_motorV);
    const std::optional<double> level = m_leds.level(ledValue);
    const SimResponse r = m_patient.respond(p.x(), p.y(), level, m_answers);
    busyMs = m_stimulusMs + (r.seen ? kReactionMs : kResponseWindowMs);
    QString text = QStringLiteral("#%1 x=%2 y=%3 level=%4 true=%5 p=%6")
                       .arg(m_presentations)
                       .arg(p.x())
                       .arg(p.y())
                       .arg(levelText(level))
                       .arg(r.threshold, 0, 'f', 1)
                       .arg(r.probability, 0, 'f', 3);
    if (r.blindSpot)
        text += QStringLiteral(" blind-spot");
    if (r.fixationLost)
        text += QStringLiteral(" fixation-lost");
    text += r.seen ? QStringLiteral(" seen") : QStringLiteral(" not-seen");
    m_log.line(QStringLiteral("E"), text);
    return r.seen ? kStatusSeen : kStatusNotSeen;
}
