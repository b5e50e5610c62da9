// What the simulated instrument costs an in-process exam: one whole presentation (six commands,
// each echoed, confirmed and answered), building an instrument from the application folder, and
// finding a position no test program holds. At 19200 baud the line alone needs about 50 ms for
// the eighteen frames of a presentation.
#include "engine/DeviceFrames.h"
#include "engine/FieldToMotors.h"
#include "exam/ProgramFile.h"
#include "settings/TBIniSettings.h"
#include "sim/MotorLookup.h"
#include "sim/SimSession.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

QString Home() {
    return QCoreApplication::applicationDirPath();
}

SimOptions FastOptions() {
    SimOptions o;
    o.link = QStringLiteral("unused");
    o.speed = SimSpeed::Fast;
    return o;
}

void BM_Presentation(benchmark::State& bench) {
    SimSession session(FastOptions(), Home(), 1);
    TBIniSettings settings;
    settings.LoadSettingsFrom(Home());
    std::vector<QByteArrayList> presentations;
    for (const QPoint& p : ReadGridCoordinates(ReadProgramFile(Home() + "/Programas/C30.txt"))) {
        const MotorValues m = FieldToMotors(settings, CoordinateMode::Exam, p.x(), p.y());
        presentations.push_back({CommandFrame('X', m.motorH).toLatin1(),
                                 CommandFrame('Y', m.motorV).toLatin1(),
                                 CommandFrame('F', m.foco).toLatin1(), "P+0000", "B+0100",
                                 CommandFrame('E', LedValue(25, 1500, 7500)).toLatin1()});
    }
    std::size_t next = 0;
    for (auto _ : bench) {
        for (const QByteArray& frame : presentations[next]) {
            benchmark::DoNotOptimize(session.exchange(frame));
            benchmark::DoNotOptimize(session.exchange("Valido"));
        }
        next = (next + 1) % presentations.size();
    }
    bench.counters["presentations"] = session.instrument().presentations();
}
BENCHMARK(BM_Presentation);

void BM_SessionStart(benchmark::State& bench) {
    for (auto _ : bench) {
        SimSession session(FastOptions(), Home(), 1);
        benchmark::DoNotOptimize(&session);
    }
}
BENCHMARK(BM_SessionStart)->Unit(benchmark::kMillisecond);

// The first time a position off every program comes (later times are a table look-up).
void BM_PositionOffThePrograms(benchmark::State& bench) {
    TBIniSettings settings;
    settings.LoadSettingsFrom(Home());
    const Calibration c = Calibration::FromSettings(settings);
    const MotorValues warm = FieldToMotors(c, CoordinateMode::Exam, -20.3, 4.6);
    const MotorValues m = FieldToMotors(c, CoordinateMode::Exam, 7.3, -12.6);
    for (auto _ : bench) {
        bench.PauseTiming();
        MotorLookup lookup(c);
        lookup.position(warm.motorH, warm.motorV); // builds the whole-degree lattice
        bench.ResumeTiming();
        benchmark::DoNotOptimize(lookup.position(m.motorH, m.motorV));
    }
}
BENCHMARK(BM_PositionOffThePrograms)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
