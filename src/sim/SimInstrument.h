#pragma once

#include "sim/LedLookup.h"
#include "sim/MotorLookup.h"
#include "sim/SimOptions.h"
#include "sim/SimRandom.h"

#include <QByteArray>
#include <QMap>
#include <deque>
#include <optional>
#include <vector>

class SimLog;
class SimPatient;

// One reply of the instrument, before the line carries it.
struct SimReply {
    enum class Kind { Echo, Ack, Status, Inter, Error };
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
class SimInstrument {
public:
    SimInstrument(const SimOptions& options, const SimPatient& patient, MotorLookup& motors,
                  const LedLookup& leds, std::uint64_t seed, SimLog& log);

    std::vector<SimReply> receive(const QByteArray& bytes);
    // The line stayed silent while an echo waited for its "Valido": the echo may have been
    // lost on the way, so it is sent again (a few times at most).
    std::vector<SimReply> silence();

    bool awaitingValido() const { return !m_pending.isEmpty(); }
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
    QByteArray errorReply();
    void queue(std::vector<SimReply>& out, SimReply reply);

    const SimPatient& m_patient;
    MotorLookup& m_motors;
    const LedLookup& m_leds;
    SimLog& m_log;
    SimFaultRates m_faults;
    SimRandom m_answers;
    SimRandom m_faultRandom;

    QByteArray m_input;
    QByteArray m_pending; // echoed frame awaiting "Valido"
    QByteArray m_lastEcho;
    int m_echoRepeats = 0;
    FaultPlace m_faultPlace = FaultPlace::None;
    QByteArray m_faultReply;
    QByteArray m_failedFrame; // its retry is answered cleanly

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
