#include "cli/HeadlessExam.h"

#include "core/MessageService.h"
#include "core/VzError.h"
#include "engine/RunSettings.h"
#include "engine/SerialPort.h"
#include "exam/TDataObject.h"

#include <QEventLoop>
#include <QTimer>

namespace {
// Once the run has stopped, how long the end commands may take before the line is closed
// anyway: the exam itself is complete by then.
constexpr std::chrono::milliseconds kEndGrace{5000};
// After a termination signal the process must be gone within seconds: the end commands get
// less time.
constexpr std::chrono::milliseconds kTerminationGrace{2000};
constexpr int kWatchIntervalMs = 100;
} // namespace

HeadlessExam::HeadlessExam(TEstadoExame& state, const TBIniSettings& settings, SerialPort& port,
                           TDataObject& dados, IndexCalculator* indices, std::uint64_t seed,
                           DeviceLink::Pacing pacing)
    : m_state(state), m_settings(settings), m_port(port), m_dados(dados),
      m_link(std::make_unique<DeviceLink>(state, settings, port, m_screen, pacing)),
      m_run(std::make_unique<ExamRun>(state, settings, *m_link, m_screen, dados, indices, seed)) {
    m_run->SetIdleCallback([this] {
        m_idle = true;
        if (m_loop)
            m_loop->quit();
    });
    // Silence is measured as no progress: a wrong device on the port, or an instrument that
    // repeats itself, keeps the line busy without moving the exam on.
    m_link->SetProgressObserver([this] { m_lastProgress = std::chrono::steady_clock::now(); });
    m_screen.SetQuestionObserver(
        [this](const QString& text, const QString& caption, MessageService::Answer answer) {
            m_lastMessage = text;
            if (m_messages)
                m_messages(text, caption, answer);
        });
    m_screen.SetSetUpObserver([this] { start(); });
    m_screen.SetPresentationObserver([this](int projecoes) { presented(projecoes); });
}

HeadlessExam::~HeadlessExam() = default;

bool HeadlessExam::finished() const {
    return !m_error.isEmpty() || m_idle || m_screen.WindowClosed() || (m_terminated && !m_started);
}

void HeadlessExam::fail(const QString& message) {
    if (m_error.isEmpty())
        m_error = message;
    if (m_loop)
        m_loop->quit();
}

// The operator presses "Iniciar Exame" as soon as the instrument has taken its set-up.
void HeadlessExam::start() {
    if (m_started || m_terminated)
        return;
    m_started = true;
    try {
        m_run->StartButton();
    } catch (const VzError& e) {
        fail(e.message());
    }
}

void HeadlessExam::presented(int projecoes) {
    if (m_cancelAfter > 0 && projecoes >= m_cancelAfter && !m_cancelled && m_state.emExecucao) {
        m_cancelled = true;
        m_run->CancelRun();
    }
}

void HeadlessExam::Terminate() {
    if (m_terminated)
        return;
    m_terminated = true;
    m_stoppedAt = {};
    if (m_state.emExecucao) {
        // As the operator's cancel: the end commands follow the answer in flight.
        m_cancelled = true;
        m_run->CancelRun();
    } else if (!m_started) {
        // Nothing has started: the set-up simply stops, and no reply still on its way starts
        // anything.
        m_link->Stop();
        if (m_loop)
            m_loop->quit();
    }
}

void HeadlessExam::watch() {
    if (finished()) {
        m_loop->quit();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if ((m_started || m_terminated) && !m_state.emExecucao) {
        if (m_stoppedAt == std::chrono::steady_clock::time_point{})
            m_stoppedAt = now;
        // Only the instrument's last acknowledgements are missing.
        if (now - m_stoppedAt > (m_terminated ? kTerminationGrace : kEndGrace))
            m_loop->quit();
        return;
    }
    if (m_screen.NoticeShown())
        m_lastProgress = now; // the patient holds the pause button: waiting is right
    if (now - m_lastProgress > m_silenceTimeout)
        fail(QStringLiteral("O exame não progrediu por %1 s: o perímetro não responde como "
                            "deveria.")
                 .arg(double(m_silenceTimeout.count()) / 1000.0));
}

HeadlessExam::Outcome HeadlessExam::Run(const QString& portName) {
    // Nothing goes to the instrument with a setting it would take for something else.
    try {
        RunSettings::Check(m_settings);
    } catch (const VzError& e) {
        m_error = e.message();
        return Outcome::Failed;
    }
    m_lastProgress = std::chrono::steady_clock::now();
    if (!m_link->OpenPort(portName)) {
        m_error = QStringLiteral("Não foi possível abrir a porta %1: %2")
                      .arg(portName, m_port.errorString());
        return Outcome::Failed;
    }

    QEventLoop loop;
    m_loop = &loop;
    QTimer watcher;
    watcher.setInterval(kWatchIntervalMs);
    watcher.callOnTimeout([this] { watch(); });
    watcher.start();
    try {
        m_link->QueueSetUp(m_dados);
        m_run->PrepareRun();
        m_link->SendNextQueued();
    } catch (const VzError& e) {
        fail(e.message());
    }
    if (!finished())
        loop.exec();
    watcher.stop();
    m_loop = nullptr;

    try {
        m_link->Close();
    } catch (const VzError& e) {
        // A working file of the run; the exam itself is not affected.
        MessageService::error(e.message(), QStringLiteral("Erro"));
    }
    return outcome();
}

QString HeadlessExam::Error() const {
    if (!m_error.isEmpty())
        return m_error;
    // The run stopped on a question (a reference error given up, a failed start).
    return m_lastMessage.isEmpty() ? QStringLiteral("O exame não terminou.") : m_lastMessage;
}

HeadlessExam::Outcome HeadlessExam::outcome() const {
    // A run ended by a termination signal saves nothing, even when its last answer completed it.
    if (m_terminated)
        return Outcome::Terminated;
    if (m_state.concluido)
        return Outcome::Completed;
    if (!m_error.isEmpty())
        return Outcome::Failed;
    if (m_cancelled)
        return Outcome::Cancelled;
    if (m_run->CancelledByPatient())
        return Outcome::CancelledByPatient;
    return Outcome::Failed;
}
