// An exam's traffic in-process: the workstation's link on the in-memory port, the simulator
// as its peer.

#include "SimPortPeer.h"
#include "DeviceLink.h"
#include "MemoryPort.h"
#include "QtPrinters.h"
#include "RecordingExamScreen.h"
#include "SimFixtures.h"
#include "TDataObject.h"
#include "TempHome.h"
#include "UFuncoes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class Answers : public DeviceLinkListener {
public:
    bool RunActive() const override { return active; }
    bool PauseRequested() const override { return false; }
    bool PauseDialog() override { return true; }
    void HandleAnswer(int value) override { values.push_back(value); }
    void PatientInterrupt(int) override {}
    void ReplyError(const QString& reply) override { errors << reply; }

    bool active = false;
    std::vector<int> values;
    QStringList errors;
};

// Runs the set-up and one stimulus per (point, level); the answers in order.
std::vector<int> RunInProcess(const SimOptions& options,
                              const std::vector<std::pair<int, int>>& stimuli,
                              QStringList* errors = nullptr) {
    TempHome home;
    TBIniSettings settings;
    settings.LoadSettingsFrom(home.path());
    TEstadoExame state;
    state.exame.estrategia = "Limiar Completo";
    LoadTestProgram(state, settings, kCentral30, 0, "Limiar Completo");
    SimSession session(options, home.path(), *options.seed);
    MemoryPort port;
    SimPortPeer peer(session, port);
    RecordingExamScreen screen;
    Answers run;
    DeviceLink::Pacing pacing;
    pacing.afterReply = pacing.aroundMovement = std::chrono::milliseconds(0);
    DeviceLink link(state, settings, port, screen, pacing);
    link.SetListener(&run);
    link.OpenPort("memoria");

    const auto settle = [](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000)
            QCoreApplication::processEvents();
    };
    TDataObject dados;
    dados.SetHardware("1500", "7500", "100", "200", "5");
    TExame exame;
    exame.alvoFixacao = "Central";
    exame.tamEstimulo = "III";
    exame.corEstimulo = "Branca";
    link.QueueSetUp(dados);
    for (const QString& frame : DeviceLink::RunSetUpFrames(exame))
        link.QueueCommand(frame);
    link.SendNextQueued();
    settle([&] { return !session.instrument().awaitingValido() && screen.startEnabled == 1; });
    settle([&] { return screen.memo2.size() > 0 && screen.memo2.last() == "000003"; });
    run.active = true;
    for (const auto& [point, level] : stimuli) {
        const std::size_t before = run.values.size();
        state.pontos[point].nivel = std::int8_t(level);
        link.SendPresentation({PresentationKind::Ordinary, point});
        settle([&] { return run.values.size() > before; });
    }
    if (errors)
        *errors = run.errors;
    return run.values;
}

} // namespace

TEST(SimPortPeer, RunsTheLinkInProcess) {
    std::vector<std::pair<int, int>> stimuli;
    for (int point : {33, 34, 43, 44})
        stimuli.insert(stimuli.end(), {{point, 0}, {point, 50}});
    EXPECT_EQ(RunInProcess(QuietOptions(), stimuli), std::vector<int>({2, 1, 2, 1, 2, 1, 2, 1}));

    // Faults are recovered in-process too, and leave the patient's answers alone.
    SimOptions faulty = QuietOptions();
    faulty.fp = faulty.fn = 0.2;
    const std::vector<int> clean = RunInProcess(faulty, stimuli);
    faulty.faults.split = 0.5;
    faulty.faults.garble = 0.2;
    faulty.faults.oerr3 = 0.2;
    QStringList errors;
    EXPECT_EQ(RunInProcess(faulty, stimuli, &errors), clean);
    EXPECT_FALSE(errors.isEmpty());
}
