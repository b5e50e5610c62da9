#include "engine/DeviceLink.h"

#include "core/AppHome.h"
#include "core/Convert.h"
#include "core/Nearest.h"
#include "core/VzError.h"
#include "engine/DeviceFrames.h"
#include "engine/ExamScreen.h"
#include "engine/RunSettings.h"
#include "engine/SerialPort.h"
#include "exam/TDataObject.h"
#include "settings/TBIniSettings.h"

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

const QString kValido = QStringLiteral("Valido");
const QString kResume = QStringLiteral("Resume");
const QStringList kMovementCodes = {"ddd", "uuu", "rrr", "lll", "sss"};
constexpr qint64 kReadChunk = 4096;
// The instrument's pace: a motor advances the set speed's number of steps every 2 ms; the
// patient's response window after a stimulus is about a second, allowed twice over.
constexpr int kMotorTickMs = 2;
constexpr int kResponseWindowMs = 2000;
// A motor whose position is not known yet may have to cross the frame's whole range.
constexpr int kFullTravel = 2 * 9999;

void pause(std::chrono::milliseconds gap) {
    if (gap.count() > 0)
        std::this_thread::sleep_for(gap);
}

bool allDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// Holds a flag up for the lifetime of the scope, whatever leaves it.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

DeviceLink::DeviceLink(TEstadoExame& state, const TBIniSettings& settings, SerialPort& port,
                       ExamScreen& screen)
    : DeviceLink(state, settings, port, screen, Pacing{}) {}

DeviceLink::DeviceLink(TEstadoExame& state, const TBIniSettings& settings, SerialPort& port,
                       ExamScreen& screen, Pacing pacing)
    : m_state(state), m_settings(settings), m_port(port), m_screen(screen), m_pacing(pacing),
      m_log(QDir(AppHome::workFolder()).filePath(QStringLiteral("Comandos.txt"))) {
    // Nothing fills the list of points sent, but whoever reads the working files expects it
    // beside the command log.
    SaveLines(QDir(AppHome::workFolder()).filePath(QStringLiteral("PontosEnviados.Txt")), {});
    // Checked when the set-up is queued; until then the snapshot's value as it stands.
    TryStrToInt(m_settings.GetBowlIntensity(), m_bowlIntensity);
    m_partialTimer.setSingleShot(true);
    m_partialTimer.setInterval(m_pacing.partialReply);
    m_partialTimer.callOnTimeout([this] { onPartialTimeout(); });
    m_deadlineTimer.setSingleShot(true);
    m_deadlineTimer.callOnTimeout([this] { onDeadline(); });
    m_port.setReceivedCallback([this] { OnReply(); });
}

DeviceLink::~DeviceLink() {
    m_port.setReceivedCallback({});
    m_log.flush();
}

bool DeviceLink::runActive() const {
    return m_listener && m_listener->RunActive();
}

// Set-up

bool DeviceLink::OpenPort(const QString& portName) {
    m_port.setPortName(portName);
    if (!m_port.isOpen() && !m_port.open()) {
        m_erroReferencia = true;
        m_screen.Ask(QStringLiteral("Problemas na comunicação. Finalize o programa e reinicie o "
                                    "microcomputador."),
                     QStringLiteral("Erro"), MessageService::Buttons::Ok,
                     MessageService::Icon::Error);
        return false;
    }
    // Whatever the line held before the first command belongs to no reply of this exam.
    m_port.purge();
    m_assembler.clear();
    m_handshake = Handshake::Idle;
    m_redo = false;
    m_stopped = false;
    m_deadlineResends = 0;
    m_patientReporting = false;
    m_deadlineTimer.stop();
    m_screen.SetCommunicationStatus(
        QStringLiteral("Comunicação estabelecida usando porta \"%1\"").arg(portName));
    return true;
}

void DeviceLink::QueueSetUp(const TDataObject& dados) {
    const int tempoArquivo = RunSettings::StimulusTimeFromFile(m_settings);
    const int velocidadeArquivo = RunSettings::EnginesSpeedFromFile(m_settings);
    // Every bowl command sends it; a value that is no number or out of range must stop the
    // set-up here rather than in the middle of a presentation.
    m_bowlIntensity = RunSettings::BowlIntensity(m_settings);

    QueueFirst(CommandFrame('t', dados.GetTempoEstimulo()));
    QueueFirst(CommandFrame('V', dados.GetVelocidadeMotores()));
    QueueFirst(CommandFrame('B', dados.GetIntensidadeCupula()));
    SetLedScales(dados.GetPrimeiroEstagio(), dados.GetSegundoEstagio());
    QueueFirst(CommandFrame('t', tempoArquivo));
    QueueFirst(CommandFrame('V', velocidadeArquivo));
    m_settingUp = true;
}

QStringList DeviceLink::RunSetUpFrames(const TExame& exame) {
    return {FixationCommand(FixationMoment::SetUp, exame),
            StimulusCode(exame.tamEstimulo, exame.corEstimulo), QStringLiteral("m+0000"),
            QStringLiteral("P+0000")};
}

void DeviceLink::Stop() {
    m_stopped = true;
    m_partialTimer.stop();
    m_deadlineTimer.stop();
}

void DeviceLink::Close() {
    m_stopped = true;
    m_partialTimer.stop();
    m_deadlineTimer.stop();
    m_port.close();
    flushLog();
    SaveLines(QDir(AppHome::workFolder()).filePath(QStringLiteral("PontosPlotados.txt")), m_ledLog);
}

// Sending

void DeviceLink::SendCommand(const QString& text, int value) {
    QString sent;
    if (text.size() == 1) {
        sent = CommandFrame(text[0], value);
        m_state.ultimoComando = sent;
        m_validoPendente = false;
        m_handshake = Handshake::AwaitingEcho;
        m_redo = false; // a new command in flight: its own status is the one that counts
        m_patientReporting = false;
        noteSent(text[0], value);
        m_log.append(QStringLiteral("========================"));
    } else {
        sent = text;
        m_validoPendente = true;
        if (text == kValido && m_handshake != Handshake::Idle)
            m_handshake = Handshake::AwaitingValido;
    }
    m_log.append(QStringLiteral("E: ") + sent);
    write(sent);
    m_screen.AppendMemInfo(QStringLiteral("E: ") + sent);
    armDeadline();
    flushLog();
}

void DeviceLink::noteSent(QChar letter, int value) {
    const auto travel = [this, value](int motor) {
        const int steps = m_motorAt[motor] ? std::abs(value - *m_motorAt[motor]) : kFullTravel;
        m_motorAt[motor] = value;
        return kMotorTickMs * steps / m_engineSpeed;
    };
    int ms = 0;
    switch (letter.unicode()) {
    case 'X':
        ms = travel(0);
        break;
    case 'Y':
        ms = travel(1);
        break;
    case 'F':
        ms = travel(2);
        break;
    case 'V':
        m_engineSpeed = std::max(1, value);
        break;
    case 't':
        m_stimulusMs = std::max(0, value);
        break;
    case 'E':
        ms = m_stimulusMs + kResponseWindowMs;
        break;
    case 'b':
        ms = std::max(0, value); // the end's pause, in ms
        break;
    default:
        break;
    }
    m_commandWork = std::chrono::milliseconds(ms);
}

// Every command waits for its next reply a while, and longer for its status, which comes after
// the instrument has done the work. A patient holding the pause button makes the instrument's
// next report wait on the patient; no question is asked of the instrument then.
void DeviceLink::armDeadline() {
    if (m_stopped || m_handshake == Handshake::Idle || m_patientReporting) {
        m_deadlineTimer.stop();
        return;
    }
    std::chrono::milliseconds wait = m_pacing.replyDeadline;
    if (m_handshake != Handshake::AwaitingEcho)
        wait += m_commandWork;
    m_deadlineTimer.start(wait);
}

// The command is sent again from its own frame: a frame the instrument never held is taken
// afresh, and one whose echo or status was lost is echoed and executed again (a stimulus shown
// again has its first answer discarded, as after a damaged echo).
void DeviceLink::onDeadline() {
    if (m_stopped || m_handshake == Handshake::Idle)
        return;
    if (m_handling) {
        // A question is open while a reply is handled; its answer decides what goes next.
        armDeadline();
        return;
    }
    if (m_deadlineResends >= kMaxDeadlineResends) {
        m_log.append(QStringLiteral("Sem resposta a %1 após %2 reenvios")
                         .arg(m_state.ultimoComando)
                         .arg(kMaxDeadlineResends));
        m_screen.SetCommunicationStatus(
            QStringLiteral("O perímetro não responde ao comando %1.").arg(m_state.ultimoComando));
        flushLog();
        return;
    }
    ++m_deadlineResends;
    m_log.append(QStringLiteral("Sem resposta a %1: reenvio %2 de %3")
                     .arg(m_state.ultimoComando)
                     .arg(m_deadlineResends)
                     .arg(kMaxDeadlineResends));
    resendLast();
}

void DeviceLink::SendFrame(const QString& frame) {
    const std::optional<ParsedCommand> parsed = ParseCommandFrame(frame);
    if (!parsed)
        throw VzError(QStringLiteral("Comando \"%1\" inválido.").arg(frame));
    SendCommand(QString(parsed->letter), parsed->value);
}

void DeviceLink::write(const QString& text) {
    if (!m_port.write(text.toLatin1()))
        m_log.append(QStringLiteral("Falha ao enviar \"%1\": %2").arg(text, m_port.errorString()));
}

void DeviceLink::checkQueueEntry(const QString& entry) {
    if (!ParseCommandFrame(entry) && !kMovementCodes.contains(entry))
        throw VzError(QStringLiteral("Comando \"%1\" inválido.").arg(entry));
}

void DeviceLink::QueueCommand(const QString& entry) {
    checkQueueEntry(entry);
    m_state.filaComandos.append(entry);
}

void DeviceLink::QueueFirst(const QString& entry) {
    checkQueueEntry(entry);
    m_state.filaComandos.prepend(entry);
}

void DeviceLink::SendNextQueued() {
    if (m_state.filaComandos.isEmpty())
        return;
    const QString head = m_state.filaComandos.takeFirst();
    if (head.size() == 3)
        sendMovement(head);
    else
        SendFrame(head);
}

void DeviceLink::SendSequence(const QStringList& frames) {
    for (const QString& frame : frames) {
        if (!ParseCommandFrame(frame))
            throw VzError(QStringLiteral("Comando \"%1\" inválido.").arg(frame));
    }
    if (frames.isEmpty())
        return;
    m_state.filaComandos.append(frames.mid(1));
    // Until the last status is back nothing else may go out: the window learns it as it learns
    // the end of the set-up.
    m_settingUp = true;
    SendFrame(frames.first());
}

// The set-up is complete only when its last command has its status: a start before that would
// send the first stimulus while the instrument still works on the set-up.
void DeviceLink::finishSetUp() {
    m_settingUp = false;
    m_screen.EnableStartAndExit();
    m_screen.SetExamStatus(QStringLiteral(
        "Parâmetros definidos com êxito. Clique em \"Iniciar Exame\" para continuar"));
}

// Movement codes are not echoed and do not change the last command.
void DeviceLink::sendMovement(const QString& code) {
    pause(m_pacing.aroundMovement);
    for (int i = 0; i < 3; ++i)
        write(code);
    pause(m_pacing.aroundMovement);
    m_log.append(QStringLiteral("E: ") + code + QStringLiteral(" - 3x"));
    flushLog();
}

void DeviceLink::SendPresentation(const Presentation& p) {
    const auto point = [this](int i) -> const TMatExame& {
        if (i < 0 || i >= int(m_state.pontos.size()))
            throw VzError(QStringLiteral("Ponto %1 fora do programa de teste.").arg(i));
        return m_state.pontos[i];
    };
    point(p.pontoAtual); // logged with the presentation
    Frames f;
    f.pontoAtual = p.pontoAtual;
    switch (p.kind) {
    case PresentationKind::Ordinary: {
        const TMatExame& m = point(p.pontoAtual);
        f = {m.motorH, m.motorV, m.foco, LedValueOf(m.nivel), true, p.pontoAtual};
        break;
    }
    case PresentationKind::BlindSpot:
        f = {int(Nearest(m_state.manchaCega[0])),
             int(Nearest(m_state.manchaCega[1])),
             int(Nearest(m_state.manchaCega[2])),
             LedValueOf(p.intensidadeMC),
             false,
             p.pontoAtual};
        break;
    case PresentationKind::FalsePositive: {
        const TMatExame& m = point(p.pontoAtual);
        f = {m.motorH, m.motorV, m.foco, 0, false, p.pontoAtual};
        break;
    }
    case PresentationKind::FalseNegative: {
        const TMatExame& m = point(p.pontoFN);
        // Nine decibels brighter than the point's threshold, and never brighter than 0 dB. An
        // LED value of 0 would be no light at all: a dark check at a deep defect would be
        // counted as the patient's false negative.
        const int nivel = std::max(m.nivel - 9, 0);
        f = {m.motorH, m.motorV, m.foco, LedValueOf(nivel), true, p.pontoAtual};
        break;
    }
    }
    // The state first: sending can open a modal box whose event loop hands on the replies.
    m_frames = f;
    m_phase = 2;
    SendCommand(QStringLiteral("X"), f.x);
}

void DeviceLink::SetLedScales(int firstStage, int secondStage) {
    m_firstStage = firstStage;
    m_secondStage = secondStage;
}

std::uint16_t DeviceLink::LedValueOf(int nivel) const {
    return LedValue(nivel, m_firstStage, m_secondStage);
}

void DeviceLink::AppendCommandLog(const QString& line) {
    m_log.append(line);
}

void DeviceLink::flushLog() {
    m_log.flush();
    if (!m_log.lastError().isEmpty() && !m_logErrorShown) {
        m_logErrorShown = true;
        m_screen.Ask(m_log.lastError(), QStringLiteral("Erro"), MessageService::Buttons::Ok,
                     MessageService::Icon::Warning);
    }
}

// Receiving

QByteArray DeviceLink::readPort() {
    QByteArray all;
    for (QByteArray chunk = m_port.read(kReadChunk); !chunk.isEmpty();
         chunk = m_port.read(kReadChunk))
        all += chunk;
    m_assembler.append(all);
    return all;
}

void DeviceLink::OnReply() {
    const QByteArray chars = readPort();
    if (chars.count('\0') == chars.size())
        m_log.append(QStringLiteral("R: <!!!!!!!>  Recebeu NULL "));
    processReceived();
}

// Replies are handled one at a time, in order. A modal question opened while one is handled
// runs a nested event loop that delivers further notifications: they only gather characters,
// and the loop below takes them up once the question has been answered.
void DeviceLink::processReceived() {
    if (m_handling || m_stopped)
        return;
    {
        FlagScope handling(m_handling);
        while (!m_stopped) {
            readPort(); // a port does not notify again for what arrived during a nested loop
            const std::optional<FrameAssembler::Piece> piece = m_assembler.next();
            if (!piece)
                break;
            if (piece->noise)
                m_log.append(QStringLiteral("R: ") + piece->text +
                             QStringLiteral("  (ignorado: fora de sincronismo)"));
            else
                handleReply(piece->text);
        }
    }
    if (m_assembler.hasPartial() && !m_stopped)
        m_partialTimer.start();
    else
        m_partialTimer.stop();
}

void DeviceLink::onPartialTimeout() {
    if (m_handling || m_stopped || !m_assembler.hasPartial())
        return;
    // The rest of the reply may already be in the driver, its notification queued behind this
    // timer (the program was held up): take it in before giving up on the reply.
    const qsizetype before = m_assembler.waiting();
    {
        // The port may announce what it takes in; that announcement only gathers characters.
        FlagScope handling(m_handling);
        m_port.takeInPending();
        readPort();
    }
    if (m_assembler.waiting() != before) {
        processReceived();
        return;
    }
    {
        FlagScope handling(m_handling);
        handleReply(m_assembler.takePartial());
    }
    processReceived();
}

void DeviceLink::handleReply(const QString& reply) {
    if (runActive())
        m_screen.HideNotice();
    m_log.append(QStringLiteral("R: ") + reply);
    m_screen.AppendMemo2(reply);
    pause(m_pacing.afterReply);
    try {
        if (m_listener && m_listener->PauseRequested() && !m_listener->PauseDialog())
            return;
        classify(reply);
    } catch (const std::exception& e) {
        m_log.append(QStringLiteral("Erro: ") + QString::fromStdString(e.what()));
        if (reply.size() == 6 && allDigits(reply)) {
            // The instrument has executed the command and waits for the next one: a second
            // "Valido" would go unanswered. The command goes again and its status carries on.
            if (m_listener)
                m_listener->ReplyError(reply);
            resendLast();
        } else {
            // Whatever else fails while a reply is handled is taken as a transmission error.
            recover(reply);
        }
    }
}

void DeviceLink::classify(const QString& reply) {
    if (reply == m_state.ultimoComando) {
        if (m_redo && m_handshake == Handshake::AwaitingValido) {
            // The line taken for a damaged echo was not this command's: the "Valido" already
            // sent confirms the echo that has now come intact, and the instrument executes the
            // command that was meant. A second "Valido" would find nothing to confirm.
            m_redo = false;
            m_log.append(QStringLiteral("Eco de %1 intacto: já confirmado").arg(reply));
            return;
        }
        SendCommand(kValido);
    } else if (reply == kValido) {
        if (m_handshake == Handshake::AwaitingValido) {
            m_handshake = Handshake::AwaitingStatus;
            armDeadline();
        }
        m_screen.SetCommunicationStatus(QStringLiteral("Validação OK!"));
    } else if (reply == QLatin1String("OERR2!") || reply == QLatin1String("OERR3!") ||
               reply == QLatin1String("OERR4!")) {
        if (reply != QLatin1String("OERR2!"))
            m_validoPendente = false;
        recover(reply);
    } else if (reply == QLatin1String("FC_ERR")) {
        m_erroReferencia = true;
        recover(reply);
    } else if (reply.size() == 6 && reply.startsWith(QLatin1String("Inter")) &&
               reply[5].isDigit()) {
        const bool active = runActive();
        m_screen.AppendMemo2(active ? QStringLiteral("Run Exame = True sv")
                                    : QStringLiteral("Run Exame = False sv"));
        m_patientReporting = true;
        SendCommand(kResume);
        if (active)
            m_listener->PatientInterrupt(reply[5].digitValue());
    } else {
        handleStatus(reply);
    }
}

void DeviceLink::handleStatus(const QString& reply) {
    if (reply.size() != 6 || !allDigits(reply)) {
        recover(reply);
        return;
    }
    if (m_handshake != Handshake::AwaitingStatus) {
        unexpectedStatus(reply);
        return;
    }
    m_handshake = Handshake::Idle;
    m_deadlineTimer.stop();
    m_deadlineResends = 0;
    m_patientReporting = false;
    const int value = reply.toInt();
    if (m_redo) {
        // The status of a command confirmed after a damaged echo: whatever the instrument
        // executed, the command now goes again, alone, before anything else is sent.
        m_redo = false;
        m_log.append(QStringLiteral("Repetindo %1 (eco danificado)").arg(m_state.ultimoComando));
        resendLast();
        return;
    }
    if (m_settingUp || (m_phase == 1 && (value == 1 || value == 2)))
        progressed();
    if (value > 2 && !m_state.filaComandos.isEmpty())
        SendNextQueued();
    else if (m_settingUp && m_state.filaComandos.isEmpty() && !runActive())
        finishSetUp();
    else
        continuePresentation(value);
}

// A status out of turn answers nothing the workstation sent: it neither releases the queue
// nor reaches the run.
void DeviceLink::unexpectedStatus(const QString& reply) {
    if (m_handshake == Handshake::Idle) {
        // No command waits: there is nothing to confirm or send again, and a "Valido" now would
        // be one the instrument has nothing to answer for.
        m_log.append(
            QStringLiteral("Estado %1 ignorado: nenhum comando aguarda resposta").arg(reply));
        if (m_listener)
            m_listener->ReplyError(reply);
        return;
    }
    m_log.append(
        QStringLiteral("Estado %1 fora de ordem: %2 aguarda %3")
            .arg(reply, m_state.ultimoComando,
                 m_handshake == Handshake::AwaitingEcho ? QStringLiteral("o eco") : kValido));
    recover(reply);
}

void DeviceLink::progressed() {
    if (m_progress)
        m_progress();
}

void DeviceLink::continuePresentation(int value) {
    switch (m_phase) {
    case 1:
        if (m_listener)
            m_listener->HandleAnswer(value);
        break;
    case 2:
        m_phase = 3;
        SendCommand(QStringLiteral("Y"), m_frames.y);
        break;
    case 3:
        m_phase = 4;
        SendCommand(QStringLiteral("F"), m_frames.foco);
        break;
    case 4:
        m_phase = m_frames.bowl ? 5 : 6;
        SendCommand(QStringLiteral("P"), 0);
        break;
    case 5:
        m_phase = 6;
        SendCommand(QStringLiteral("B"), m_bowlIntensity);
        break;
    case 6:
        m_phase = 1;
        sendPresentationLed();
        break;
    default:
        break;
    }
}

void DeviceLink::sendPresentationLed() {
    ++m_state.projecoes;
    SendCommand(QStringLiteral("E"), std::min(m_frames.led, kMaxLedFrameValue));
    m_screen.ShowPresentationCount(m_state.projecoes);
    const int i = m_frames.pontoAtual;
    const TMatExame* p = i >= 0 && i < int(m_state.pontos.size()) ? &m_state.pontos[i] : nullptr;
    const QString line = QStringLiteral("glin-> %1 Atenuacao-> %2    NumLimOK -> %3")
                             .arg(i)
                             .arg(p ? p->nivel : 0)
                             .arg(p ? p->detFeitas : 0);
    m_screen.AppendMemo1(line);
    m_ledLog.append(line + QStringLiteral("    Valor do LED: %1").arg(m_frames.led));
}

void DeviceLink::recover(const QString& reply) {
    if (m_listener)
        m_listener->ReplyError(reply);
    if (!m_erroReferencia && !m_validoPendente && !isInstrumentError(reply)) {
        confirmDamagedEcho();
        return;
    }
    RecoverFromError();
}

bool DeviceLink::isInstrumentError(const QString& reply) {
    return reply == QLatin1String("OERR2!") || reply == QLatin1String("OERR3!") ||
           reply == QLatin1String("OERR4!") || reply == QLatin1String("FC_ERR");
}

// The instrument holds the command it echoed and executes every command after its own
// "Valido", in order: a second frame sent now would be a second command in flight, and every
// status after it would answer the command before. So what it holds is confirmed and, once its
// status is back, the command is sent again: the instrument ends up with what was meant
// (a stimulus is shown again; its first answer is not taken).
void DeviceLink::confirmDamagedEcho() {
    m_log.append(QStringLiteral("Eco danificado de %1: confirmado e repetido a seguir")
                     .arg(m_state.ultimoComando));
    m_redo = true;
    SendCommand(kValido);
}

void DeviceLink::resendLast() {
    m_redo = false; // what goes now is the command itself, echoed afresh
    const std::optional<ParsedCommand> last = ParseCommandFrame(m_state.ultimoComando);
    if (last)
        SendCommand(QString(last->letter), last->value);
    else
        m_log.append(QStringLiteral("Nenhum comando a reenviar."));
}

void DeviceLink::RecoverFromError() {
    if (!m_erroReferencia) {
        if (m_validoPendente)
            SendCommand(kValido);
        else
            resendLast();
        return;
    }
    const MessageService::Answer answer =
        m_screen.Ask(QStringLiteral("Erro de referenciamento!"), QStringLiteral("Erro"),
                     MessageService::Buttons::RetryCancel, MessageService::Icon::Error);
    if (answer == MessageService::Answer::Retry) {
        m_erroReferencia = false;
        resendLast();
    } else {
        // Nothing more is handled: the window is going away. It closes once the reply handler
        // has returned, since closing it may destroy this link.
        m_stopped = true;
        m_redo = false;
        QTimer::singleShot(0, &m_partialTimer, [this] { m_screen.CloseWindow(); });
    }
}
