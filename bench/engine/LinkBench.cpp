// What the link itself costs per command: the instrument's echo, "Valido" and status, and the
// next command they release, through the in-memory port and the event loop, with the command
// log written as at the instrument. The serial line needs about 3 ms for each of those frames.
#include "cli/HeadlessExamScreen.h"
#include "core/AppHome.h"
#include "engine/DeviceLink.h"
#include "engine/MemoryPort.h"
#include "settings/TBIniSettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Presents the same point again after every answer, as a run would present the next one.
class EndlessRun : public DeviceLinkListener {
public:
    DeviceLink* link = nullptr;
    bool RunActive() const override { return true; }
    bool PauseRequested() const override { return false; }
    bool PauseDialog() override { return true; }
    void HandleAnswer(int) override { link->SendPresentation({PresentationKind::Ordinary, 0}); }
    void PatientInterrupt(int) override {}
};

void BM_CommandCycle(benchmark::State& bench) {
    QTemporaryDir home;
    AppHome::set(home.path());
    TBIniSettings settings;
    settings.Set(TBIniSettings::BowlIntensity, QStringLiteral("100"));
    TEstadoExame state;
    state.pontos.assign(1, TMatExame{});
    state.pontos[0].motorH = 123;
    state.pontos[0].motorV = -45;
    state.pontos[0].foco = 67;
    state.pontos[0].nivel = 25;
    MemoryPort port;
    HeadlessExamScreen screen;
    DeviceLink::Pacing pacing;
    pacing.afterReply = pacing.aroundMovement = std::chrono::milliseconds(0);
    DeviceLink link(state, settings, port, screen, pacing);
    link.SetLedScales(1500, 7500);
    EndlessRun run;
    run.link = &link;
    link.SetListener(&run);
    link.OpenPort(QStringLiteral("memoria"));
    link.SendPresentation({PresentationKind::Ordinary, 0});

    const auto reply = [&port](const QByteArray& chars) {
        port.push(chars);
        QCoreApplication::processEvents();
    };
    for (auto _ : bench) {
        const QByteArray command = state.ultimoComando.toLatin1();
        reply(command);
        reply("Valido");
        reply(link.Phase() == 1 ? "000002" : "000003");
        benchmark::DoNotOptimize(port.takeWritten());
    }
    bench.counters["presentations"] = state.projecoes;
    // Each cycle is three replies (echo, "Valido", status): the cost of one reply.
    bench.counters["per_reply"] = benchmark::Counter(
        3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    link.Close();
}
BENCHMARK(BM_CommandCycle);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
