#pragma once

#include "sim/LedLookup.h"
#include "sim/MotorLookup.h"
#include "sim/SimOptions.h"
#include "sim/SimRandom.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class SimLog;
class SimPatient;

// One reply of the instrument, before the line carries it.
struct SimReply {
    // DamagedEcho: the echo of a frame that arrived damaged, as the instrument received it.
    enum class Kind { Echo, DamagedEcho, Ack, Status, Inter, Error };
    Kind kind;
    QByteArray text;
    // Modelled time the instrument works before sending it (execution and line time).
    int busyMs = 0;
};

// The perimeter as the workstation sees it over the serial line: it echoes each command frame,
// executes it when the echo is confirmed with "Valido" (answering "Valido" and a six-digit
// status), answers each stimulus ("E") with the patient's response, and reports the patient's
// pause button. It only turns received bytes into replies: timing and line faults are applied
// by whoever carries the replies, so it runs in-process without sleeping.
//
// It is as strict as the instrument. A frame that arrives while another waits for its "Valido"
// is not discarded: it is echoed and waits its turn, and every "Valido" executes the oldest
// command waiting, so two frames in flight give two statuses. Everything the protocol does not
// allow is reported as a violation: a frame while another waits, a "Valido" or a "Resume" with
// nothing to answer, a frame while a report waits for its "Resume", a command never confirmed.
class SimInstrument {
public:
    SimInstrument(const SimOptions& options, const SimPatient& patient, MotorLookup& motors,
                  const LedLookup& leds, std::uint64_t seed, SimLog& log);

    std::vector<SimReply> receive(const QByteArray& bytes);
    // The line stayed silent while an echo waited for its "Valido". With repeatEcho (what a
    // real instrument does here is not known) the echo is sent again, a few times at most;
    // otherwise the instrument keeps waiting.
    std::vector<SimReply> silence();
    // The workstation closed the line, or the simulator ends: a command still waiting was never
    // confirmed.
    void lineClosed();

    // Told of every protocol violation, as it happens.
    void setViolationObserver(std::function<void(const QString&)> observer) {
        m_onViolation = std::move(observer);
    }
    const QStringList& violations() const { return m_violations; }

    bool awaitingValido() const { return !m_waiting.empty(); }
    // "b" was received and "R" executed after it: the workstation has ended the exam.
    bool examEnded() const { return m_examEnded; }
    int presentations() const { return m_presentations; }
    int motorH() const { return m_motorH; }
    int motorV() const { return m_motorV; }
    int focus() const { return m_focus; }
    int stimulusCode() const { return m_stimulusCode; }

    static constexpr int kStatusDone = 3;
    static constexpr int kStatusUnknown = 4;
    static constexpr int kStatusNotSeen = 1;
    static constexpr int kStatusSeen = 2;
    static constexpr int kMaxEchoRepeats = 3;

private:
    enum class FaultPlace { None, Echo, AfterValido };

    void handleFrame(const QByteArray& frame, std::vector<SimReply>& out);
    void handleValido(std::vector<SimReply>& out);
    void handleResume(std::vector<SimReply>& out);
    void handleCommand(const QByteArray& frame, std::vector<SimReply>& out);
    void handleMovement(const QByteArray& code);
    // Executes a confirmed command: its status and the time it took.
    SimReply execute(const QByteArray& frame);
    int present(int ledValue, int& busyMs);
    int travelMs(int from, int to) const;
    void drawFault(const QByteArray& frame);
    bool drawDiscard(const QByteArray& frame, std::vector<SimReply>& out);
    QByteArray errorReply();
    void queue(std::vector<SimReply>& out, SimReply reply);
    void violation(const QString& what);

    const SimPatient& m_patient;
    MotorLookup& m_motors;
    const LedLookup& m_leds;
    SimLog& m_log;
    SimFaultRates m_faults;
    SimRandom m_answers;
    SimRandom m_faultRandom;

    QByteArray m_input;
    std::deque<QByteArray> m_waiting; // echoed frames awaiting their "Valido", oldest first
    QByteArray m_lastEcho;
    bool m_repeatEcho = false;
    QStringList m_violations;
    std::function<void(const QString&)> m_onViolation;
    int m_echoRepeats = 0;
    FaultPlace m_faultPlace = FaultPlace::None;
    QByteArray m_faultReply;
    QByteArray m_failedFrame; // its retry is answered cleanly
    // A damaged frame was echoed and dropped: the "Valido" the workstation cannot help sending
    // for it finds nothing to execute, and is no violation.
    bool m_discarded = false;

    QMap<int, std::deque<int>> m_inter; // presentation -> "Inter" digits still to report
    std::deque<int> m_interDigits;      // of the presentation being reported
    std::optional<SimReply> m_withheld; // the status the reports stand in for

    int m_motorH = 0, m_motorV = 0, m_focus = 0;
    int m_stimulusCode = 40; // white size III until "T" says otherwise
    int m_speed = 5;
    int m_stimulusMs = 200;
    int m_presentations = 0;
    bool m_endSeen = false;
    bool m_examEnded = false;
};
