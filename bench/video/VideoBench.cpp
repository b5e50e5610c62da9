// What one frame of the eye monitor costs the user-interface thread, which also answers the
// perimeter during an exam: a camera frame scaled into the 160 x 120 panel with its cross, and
// a board surface redrawn at a quarter with its cross. A camera delivers 25 to 30 frames a
// second, so a frame must stay well below a millisecond.
#include "RecordingChannel.h"
#include "RecordingPanel.h"
#include "SyntheticFrameSource.h"
#include "video/MultiCamChannel.h"
#include "video/TPicoloJr4_Camp.h"
#include "video/TVGrabber_CP.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void CameraFrame(benchmark::State& state) {
    RecordingPanel panel;
    auto source = std::make_unique<SyntheticFrameSource>();
    SyntheticFrameSource& s = *source;
    TVGrabber_CP monitor(panel, std::move(source), 2);
    monitor.Iniciar(0);
    const QImage frame = SyntheticFrameSource::Frame(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        s.Deliver(frame);
    if (panel.pictures != int(state.iterations()))
        state.SkipWithError("a frame did not reach the panel");
}
BENCHMARK(CameraFrame)
    ->Args({320, 240})
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Unit(benchmark::kMicrosecond);

void BoardSurface(benchmark::State& state) {
    RecordingPanel panel;
    auto channel = std::make_unique<RecordingChannel>();
    RecordingChannel& c = *channel;
    TPicoloJr4_Camp monitor(panel, std::move(channel));
    monitor.Iniciar(0, QStringLiteral("VID1"));
    for (auto _ : state)
        c.Raise(MultiCamChannel::kSignalSurfaceFilled);
    if (panel.pictures != int(state.iterations()))
        state.SkipWithError("a surface did not reach the panel");
}
BENCHMARK(BoardSurface)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
