#pragma once

// The workstation's side of the perimeter's serial protocol: six-character command frames, each
// answered by its echo, the workstation's "Valido", and a numeric status that releases the next
// command (from the set-up queue or the presentation in progress). Replies are gathered into
// frames, classified, and errors recovered by resending.

#include "engine/CommandLog.h"
#include "engine/FrameAssembler.h"
#include "engine/UConstantes.h"

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ExamScreen;
class SerialPort;
class TBIniSettings;
class TDataObject;

// What the link hands to the run controller, and asks of it.
class DeviceLinkListener {
public:
    virtual ~DeviceLinkListener() = default;
    // A phase is running (answers are being processed).
    virtual bool RunActive() const = 0;
    // The operator asked for a pause; the next reply opens the pause dialog instead of being
    // handled.
    virtual bool PauseRequested() const = 0;
    // The operator's pause dialog. Returns true when the reply that opened it should still be
    // handled.
    virtual bool PauseDialog() = 0;
    // The numeric reply to a presentation's last command: 1 not seen, 2 seen, 4 unknown
    // command, anything else no answer. The run may call SendPresentation from here.
    virtual void HandleAnswer(int value) = 0;
    // "Inter" with its digit while the run is active: 0 resumed, 1 paused, 2 cancelled by the
    // patient. The link has already answered "Resume".
    virtual void PatientInterrupt(int digit) = 0;
    // A reply that is about to be recovered from by a resend (an instrument error, a garbled
    // or unexpected reply, a failure while handling it), or a status that came when no command
    // waited for one and is only logged.
    virtual void ReplyError(const QString& reply) { Q_UNUSED(reply); }
};

enum class PresentationKind { Ordinary, BlindSpot, FalsePositive, FalseNegative };

// A presentation the run asks for. pontoAtual is the point presented last (logged with every
// presentation); pontoFN the pool point of a false-negative trial; intensidadeMC the level of
// blind-spot trials.
struct Presentation {
    PresentationKind kind = PresentationKind::Ordinary;
    int pontoAtual = 0;
    int pontoFN = 0;
    int intensidadeMC = 0;
};

class DeviceLink {
public:
    struct Pacing {
        // The instrument's firmware is used to these gaps; benchmarks and in-process runs drop
        // them.
        std::chrono::milliseconds afterReply{1};
        std::chrono::milliseconds aroundMovement{2};
        // How long an incomplete reply may wait for its remaining characters before it is
        // taken as garbled. A frame takes about 3 ms at 19200 baud, but a status given up on
        // too early cannot be recovered (the instrument has executed the command and waits
        // for the next one), so the wait is generous: it only delays the resend of an echo
        // that lost a character.
        std::chrono::milliseconds partialReply{500};
        // How long a command may wait for its next reply (echo, "Valido" or status) beyond the
        // instrument's working time for it. A frame that reached the instrument damaged is
        // echoed damaged and not held: the "Valido" that confirms it is never answered, and
        // only a resend after this wait brings the exam on. A second is hundreds of frames'
        // time on the line.
        std::chrono::milliseconds replyDeadline{1000};
    };

    // Resends of a command whose reply did not come in time, until a status is taken; after
    // them the run's own check for an exam that does not progress takes over.
    static constexpr int kMaxDeadlineResends = 3;

    // Creates the command log in the work folder (raises FileError when it cannot).
    DeviceLink(TEstadoExame& state, const TBIniSettings& settings, SerialPort& port,
               ExamScreen& screen);
    DeviceLink(TEstadoExame& state, const TBIniSettings& settings, SerialPort& port,
               ExamScreen& screen, Pacing pacing);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    void SetListener(DeviceLinkListener* listener) { m_listener = listener; }
    // Told whenever the exam moves on: a set-up command has its status, or a stimulus its
    // patient's answer. A line that only chatters moves nothing.
    void SetProgressObserver(std::function<void()> observer) { m_progress = std::move(observer); }

    // Set-up handshake. Opens the port under the name (unless it is open); on failure tells the
    // operator and sets the reference error. Returns whether the port is open.
    bool OpenPort(const QString& portName);
    // Queues t, V, B of the run parameters behind t, V read afresh from the settings file, and
    // takes the LED scales. Raises SettingsError (and queues nothing) on a value that is
    // missing, not a whole number or out of range.
    void QueueSetUp(const TDataObject& dados);
    // The run's part of the set-up, queued after QueueSetUp: fixation target, stimulus, "m+0000",
    // "P+0000".
    static QStringList RunSetUpFrames(const TExame& exame);
    // Closes the port and saves the LED log (when the exam window closes); raises FileError
    // when the log cannot be written.
    void Close();
    // Nothing more is handled: the replies still on their way are left unread.
    void Stop();

    // Sends a letter with its value as a command frame, or a fixed word ("Valido", "Resume").
    void SendCommand(const QString& text, int value = 0);
    // Sends a whole command frame such as FixationCommand gives. Raises VzError if it is none.
    void SendFrame(const QString& frame);
    // The queue holds command frames and three-character movement codes ("ddd", "uuu", "rrr",
    // "lll", "sss"). Raises VzError for anything else.
    void QueueCommand(const QString& entry);
    void QueueFirst(const QString& entry);
    void SendNextQueued();
    // Sends the first frame now and queues the rest behind it, as the calibration panel does
    // between exams; once the last has its status the start and exit buttons come back, as
    // after the set-up. Raises VzError, sending nothing, when a frame is none.
    void SendSequence(const QStringList& frames);
    // Sends the "X" of a presentation; its "Y", "F", "P", ("B") and "E" follow reply by reply.
    // Raises VzError for a point outside the program.
    void SendPresentation(const Presentation& presentation);

    // The port's characters-received notification.
    void OnReply();
    void RecoverFromError();

    // For the run: "Comando desconhecido!" and the like.
    void AppendCommandLog(const QString& line);
    void SetLedScales(int firstStage, int secondStage);
    std::uint16_t LedValueOf(int nivel) const;

    int Phase() const { return m_phase; }
    bool ValidoPending() const { return m_validoPendente; }
    bool ReferenceError() const { return m_erroReferencia; }
    const QStringList& LedLog() const { return m_ledLog; }

private:
    // Where the command in flight stands. Its status counts only once the echo has been
    // confirmed and the instrument has answered "Valido": any other status would move the
    // set-up or the presentation on for a command the instrument has not executed.
    enum class Handshake { Idle, AwaitingEcho, AwaitingValido, AwaitingStatus };

    struct Frames {
        int x = 0, y = 0, foco = 0;
        int led = 0;
        bool bowl = true;
        int pontoAtual = 0;
    };

    bool runActive() const;
    QByteArray readPort();
    void processReceived();
    void onPartialTimeout();
    void armDeadline();
    void onDeadline();
    void noteSent(QChar letter, int value);
    void finishSetUp();
    void progressed();
    void confirmDamagedEcho();
    void resendLast();
    static bool isInstrumentError(const QString& reply);
    void handleReply(const QString& reply);
    void classify(const QString& reply);
    void handleStatus(const QString& reply);
    void unexpectedStatus(const QString& reply);
    void continuePresentation(int value);
    void sendPresentationLed();
    void recover(const QString& reply);
    void write(const QString& text);
    void sendMovement(const QString& code);
    void flushLog();
    static void checkQueueEntry(const QString& entry);

    TEstadoExame& m_state;
    const TBIniSettings& m_settings;
    SerialPort& m_port;
    ExamScreen& m_screen;
    Pacing m_pacing;
    DeviceLinkListener* m_listener = nullptr;

    FrameAssembler m_assembler;
    QTimer m_partialTimer;
    QTimer m_deadlineTimer;
    int m_deadlineResends = 0;
    // What the instrument was last told, for the time it needs: motor positions (unknown until
    // sent), speed in steps per tick and stimulus time in ms.
    std::optional<int> m_motorAt[3];
    int m_engineSpeed = 1;
    int m_stimulusMs = 0;
    // The instrument's working time for the command in flight, before its status.
    std::chrono::milliseconds m_commandWork{0};
    // The patient holds the pause button: the instrument's next report waits on the patient.
    bool m_patientReporting = false;
    CommandLog m_log;
    bool m_logErrorShown = false;
    QStringList m_ledLog;

    int m_phase = 0;
    Handshake m_handshake = Handshake::Idle;
    Frames m_frames;
    bool m_validoPendente = false;
    bool m_erroReferencia = false;
    bool m_settingUp = false;
    // The last command goes again once the status of what a damaged echo held is back.
    bool m_redo = false;
    int m_bowlIntensity = 0;
    std::function<void()> m_progress;
    bool m_handling = false;
    bool m_stopped = false;
    int m_firstStage = 0;
    int m_secondStage = 0;
};
