#pragma once

// One whole exam without a window: the set-up handshake, the start, the run to its end and the
// end commands, on any serial port (the perimeter's line, the simulator's pseudo-terminal, the
// in-process instrument). The command line, the demo history and the benchmarks run exams this
// way; the answers to the run's questions are the HeadlessExamScreen's.

#include "cli/HeadlessExamScreen.h"
#include "engine/DeviceLink.h"
#include "engine/ExamRun.h"

#include <QString>

class QEventLoop;
#include <chrono>
#include <memory>

class SerialPort;
class TBIniSettings;
class TDataObject;

class HeadlessExam {
public:
    enum class Outcome {
        Completed,          // the main test ended; the exam can be saved
        Cancelled,          // the operator's cancel (CancelAfter)
        CancelledByPatient, // the patient's "Inter2"
        Terminated,         // a termination signal (Terminate)
        Failed              // the line or the instrument failed; Error() says why
    };

    HeadlessExam(TEstadoExame& state, const TBIniSettings& settings, SerialPort& port,
                 TDataObject& dados, IndexCalculator* indices, std::uint64_t seed,
                 DeviceLink::Pacing pacing = {});
    ~HeadlessExam();
    HeadlessExam(const HeadlessExam&) = delete;
    HeadlessExam& operator=(const HeadlessExam&) = delete;

    // The operator cancels once this many stimuli have been presented (0: never).
    void SetCancelAfter(int presentations) { m_cancelAfter = presentations; }
    // How long the exam may go without progress (no set-up command completed, no stimulus
    // answered) before it is given up; a patient's pause does not count.
    void SetSilenceTimeout(std::chrono::milliseconds timeout) { m_silenceTimeout = timeout; }

    // A termination signal: a running exam is cancelled as the operator cancels (the end
    // commands follow), a set-up stops; either way nothing is saved.
    void Terminate();
    bool Terminated() const { return m_terminated; }

    // Checks the settings the run reads (SettingsError ends it before anything is sent), opens
    // the port, runs the exam and closes the port. The header, the fluctuation switch and
    // the TDataObject are filled beforehand, as the new-exam dialog fills them.
    Outcome Run(const QString& portName);
    // Why a run failed.
    QString Error() const;
    // Told of every message and question of the run, with the answer given.
    void SetMessageObserver(HeadlessExamScreen::QuestionObserver observer) {
        m_messages = std::move(observer);
    }

    ExamRun& Controller() { return *m_run; }
    HeadlessExamScreen& Screen() { return m_screen; }

private:
    bool finished() const;
    void fail(const QString& message);
    void start();
    void presented(int projecoes);
    void watch();
    Outcome outcome() const;

    TEstadoExame& m_state;
    const TBIniSettings& m_settings;
    SerialPort& m_port;
    TDataObject& m_dados;
    HeadlessExamScreen m_screen;
    std::unique_ptr<DeviceLink> m_link;
    std::unique_ptr<ExamRun> m_run;
    int m_cancelAfter = 0;
    std::chrono::milliseconds m_silenceTimeout{30000};

    bool m_started = false;
    bool m_cancelled = false;
    bool m_idle = false;
    bool m_terminated = false;
    QString m_error;
    QString m_lastMessage;
    HeadlessExamScreen::QuestionObserver m_messages;
    std::chrono::steady_clock::time_point m_lastProgress;
    std::chrono::steady_clock::time_point m_stoppedAt;
    QEventLoop* m_loop = nullptr;
};
