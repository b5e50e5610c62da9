#pragma once

#include "QtPrinters.h"
#include "RecordingExamScreen.h"
#include "TempHome.h"
#include "engine/DeviceFrames.h"
#include "engine/DeviceLink.h"
#include "engine/ExamRun.h"
#include "engine/MemoryPort.h"
#include "engine/UConstantes.h"
#include "exam/TDataObject.h"
#include "exam/Vocabulario.h"
#include "settings/TBIniSettings.h"

#include <QCoreApplication>
#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// What the run put in front of the patient, seen at the stimulus.
struct Shown {
    PresentationKind kind = PresentationKind::Ordinary;
    int number = 0; // presentations so far, this one included
    int ponto = 0;  // the point presented (the pool point of a false-negative trial)
    int posicao = 0;
    int feitos = 0; // finished determinations before the answer
    bool seedPhase = false;
    int led = 0;
    int motorH = 0;
};

// An instrument that follows the protocol to the letter (echo, "Valido", status) and answers
// every stimulus as the test says, so that a run can be driven through the real link. As the
// instrument does, it keeps a frame that arrives while another waits for its "Valido" and
// executes each after its own "Valido", and it notes every such frame and every "Valido" or
// "Resume" with nothing to answer as a violation. A run that goes on presenting far past any
// real exam fails the test, and the instrument falls silent so that the run stalls.
class ScriptedInstrument {
public:
    ScriptedInstrument(MemoryPort& port, const TEstadoExame& state) : m_port(port), m_state(state) {
        m_port.setWriteObserver([this](const QByteArray& bytes) { receive(bytes); });
    }

    // 1 not seen or 2 seen, for the stimulus just shown (the last of `shown`).
    std::function<int(const Shown&)> answer = [](const Shown&) { return 1; };
    // Presentation number -> "Inter" digits reported in place of its status.
    std::map<int, std::vector<int>> inter;
    // Sees every frame and fixed word as it arrives.
    std::function<void(const QByteArray&)> onFrame;

    std::vector<Shown> shown;
    QStringList received; // every frame and fixed word the workstation sent, in order
    QStringList executed; // every command frame confirmed with "Valido", in order
    QStringList violations;

    int count(PresentationKind kind) const {
        int n = 0;
        for (const Shown& s : shown)
            n += s.kind == kind;
        return n;
    }

private:
    void receive(const QByteArray& bytes) {
        m_input += bytes;
        QByteArray out;
        while (m_input.size() >= 3) {
            const char c = m_input[0];
            if (m_input[1] == c && QByteArray("dulrs").contains(c)) {
                m_input.remove(0, 3);
                continue;
            }
            if (m_input.size() < 6)
                break;
            const QByteArray frame = m_input.left(6);
            m_input.remove(0, 6);
            out += handle(frame);
        }
        if (!out.isEmpty())
            m_port.push(out);
    }

    QByteArray handle(const QByteArray& frame) {
        if (m_silent)
            return {};
        received << QString::fromLatin1(frame);
        if (onFrame)
            onFrame(frame);
        if (frame == "Valido") {
            if (m_waiting.empty()) {
                violations << "Valido with no command waiting";
                return {};
            }
            const QByteArray command = m_waiting.front();
            m_waiting.pop_front();
            executed << QString::fromLatin1(command);
            const QByteArray status = execute(command);
            return m_silent ? QByteArray() : "Valido" + status;
        }
        if (frame == "Resume") {
            if (!m_digits.empty()) {
                const int d = m_digits.front();
                m_digits.erase(m_digits.begin());
                return "Inter" + QByteArray::number(d);
            }
            if (m_withheld.isEmpty())
                violations << "Resume with no report outstanding";
            QByteArray s = m_withheld;
            m_withheld.clear();
            return s;
        }
        if (!m_waiting.empty())
            violations << QString::fromLatin1(frame + " while " + m_waiting.back() + " waits");
        m_waiting.push_back(frame);
        return frame;
    }

    QByteArray execute(const QByteArray& command) {
        const std::optional<ParsedCommand> c = ParseCommandFrame(QString::fromLatin1(command));
        if (c && c->letter == 'X')
            m_lastX = c->value;
        if (!command.startsWith('E'))
            return "000003";
        if (shown.size() >= presentationLimit()) {
            ADD_FAILURE() << "the run went past " << shown.size() << " presentations for "
                          << m_state.pontos.size() << " points without ending: it is looping";
            m_silent = true;
            return {};
        }
        Shown s;
        s.number = int(shown.size()) + 1;
        s.led = c ? c->value : -1;
        s.kind = m_state.ensaioMC   ? PresentationKind::BlindSpot
                 : m_state.ensaioFP ? PresentationKind::FalsePositive
                 : m_state.ensaioFN ? PresentationKind::FalseNegative
                                    : PresentationKind::Ordinary;
        s.ponto = s.kind == PresentationKind::FalseNegative ? m_state.pontoFN : m_state.pontoAtual;
        s.posicao = m_state.posicao;
        s.feitos = m_state.limiaresFeitos;
        s.seedPhase = m_state.faseSementes;
        s.motorH = m_lastX;
        shown.push_back(s);
        const QByteArray status = "00000" + QByteArray::number(answer(s));
        const auto it = inter.find(s.number);
        if (it == inter.end())
            return status;
        m_digits = it->second;
        m_withheld = status;
        const int d = m_digits.front();
        m_digits.erase(m_digits.begin());
        return "Inter" + QByteArray::number(d);
    }

    // A point takes a few dozen presentations at most: a staircase across the whole range of
    // levels is about 15, the fluctuation asks for up to three determinations, and the catch
    // trials and the blind-spot search come in between. Ten times the program's points at 50
    // each is far past any exam, and still small enough to stop a run that never ends (an
    // endless staircase once grew a test to 24 GB) within a couple of seconds.
    static constexpr std::size_t kPresentationsPerPoint = 50;
    std::size_t presentationLimit() const {
        return 10 * std::max<std::size_t>(m_state.pontos.size(), 1) * kPresentationsPerPoint;
    }

    MemoryPort& m_port;
    const TEstadoExame& m_state;
    QByteArray m_input;
    std::deque<QByteArray> m_waiting;
    QByteArray m_withheld;
    std::vector<int> m_digits;
    int m_lastX = 0;
    bool m_silent = false;
};

// A run on the shipped programs and settings in a fresh home, against the scripted instrument.
class RunHarness {
public:
    // Whatever a test drives, the workstation never breaks the protocol.
    ~RunHarness() {
        EXPECT_TRUE(instrument.violations.isEmpty())
            << instrument.violations.join("; ").toStdString();
    }
    RunHarness() {
        settings.LoadSettingsFrom(home.path());
        dados.SetHardware(settings.GetFirstStage(), settings.GetSecondStage(),
                          settings.GetBowlIntensity(), settings.GetStimulusPresentationTime(),
                          settings.GetEnginesSpeed());
        TExame& e = state.exame;
        e.responsavel = "Dra. Ana";
        e.idade = 50;
        e.programa = kCentral30;
        e.olho = 0;
        e.estrategia = "Limiar Completo";
        e.monitoramento = "Desligado";
        e.alvoFixacao = "Central";
        e.tamEstimulo = "III";
        e.corEstimulo = "Branca";
        e.faseFoveal = 0;
        e.limiarFoveal = 100;
    }

    // Creates the link and the run and goes through the set-up handshake.
    void setUp(std::uint64_t seed = 7) {
        DeviceLink::Pacing pacing;
        pacing.afterReply = pacing.aroundMovement = std::chrono::milliseconds(0);
        link = std::make_unique<DeviceLink>(state, settings, port, screen, pacing);
        run = std::make_unique<ExamRun>(state, settings, *link, screen, dados, nullptr, seed);
        run->SetIdleCallback([this] { ++idle; });
        ASSERT_TRUE(link->OpenPort("memoria"));
        link->QueueSetUp(dados);
        run->PrepareRun();
        link->SendNextQueued();
        pumpUntil([this] { return screen.startEnabled > 0; });
        ASSERT_EQ(screen.startEnabled, 1);
    }

    // Lets the event loop deliver replies until the condition holds (or nothing moves).
    void pumpUntil(const std::function<bool()>& done, int limit = 200000) {
        for (int i = 0; i < limit && !done(); ++i)
            QCoreApplication::processEvents();
    }
    void runToIdle() {
        pumpUntil([this] { return idle > 0; });
    }

    // Starts and lets the whole exam run.
    void runExam() {
        run->StartButton();
        runToIdle();
    }

    TempHome home;
    TBIniSettings settings;
    TEstadoExame state;
    MemoryPort port;
    RecordingExamScreen screen;
    TDataObject dados;
    ScriptedInstrument instrument{port, state};
    std::unique_ptr<DeviceLink> link;
    std::unique_ptr<ExamRun> run;
    int idle = 0;
};
