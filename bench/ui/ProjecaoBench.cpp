// What the exam window's live picture costs the user-interface thread, which also answers the
// perimeter: one finished point's value drawn on a 76-point Central 30 picture, the fresh
// picture of a phase, and the whole picture drawn again when the window's size changes, at the
// old 400 pixels and at the side the picture has on a 1280 x 1024 screen. A presentation keeps
// the line busy for about 94 ms, so an update must stay well below that (the goal is 2 ms).
#include "engine/UConstantes.h"
#include "exam/ProgramFile.h"
#include "exam/Vocabulario.h"
#include "ui/exame/ImagemProjecao.h"
#include "ui/exame/PainelProjecao.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

TEstadoExame central30() {
    TEstadoExame s;
    s.exame.programa = kCentral30;
    s.exame.estrategia = QStringLiteral("Limiar Completo");
    // Read as the run reads it (the shipped files end their lines with CR LF).
    s.coordenadas =
        ReadGridCoordinates(ReadProgramFile(QStringLiteral(VZ800_DATA_DIR "/Programas/C30.txt")));
    s.pontos.resize(s.coordenadas.size());
    // Every fifth point is re-determined, as with the fluctuation on.
    for (std::size_t i = 0; i < s.pontos.size(); i += 5) {
        s.pontos[i].reteste = 1;
        s.pontos[i].det1 = 28;
        s.pontos[i].det2 = 31;
        s.pontos[i].detFeitas = 2;
    }
    return s;
}

// Every point of the picture has a value already, and each update replaces one of them.
void UmPontoDe76(benchmark::State& state) {
    TEstadoExame s = central30();
    if (s.pontos.size() != 76) {
        state.SkipWithError("Central 30 should have 76 points");
        return;
    }
    const int lado = int(state.range(0));
    ImagemProjecao imagem;
    imagem.Preparar(QSize(lado, lado), s, false);
    for (std::size_t i = 0; i < s.pontos.size(); ++i) {
        s.pontos[i].nivel = std::int8_t(20 + i % 15);
        imagem.MostrarValor(s, int(i), false);
    }
    int i = 0;
    for (auto _ : state) {
        s.pontos[std::size_t(i)].nivel = std::int8_t((s.pontos[std::size_t(i)].nivel + 7) % 40);
        benchmark::DoNotOptimize(imagem.MostrarValor(s, i, false));
        i = (i + 1) % 76;
    }
}
BENCHMARK(UmPontoDe76)->Arg(400)->Arg(808)->Unit(benchmark::kMicrosecond);

// The same, with the window's picture control repainting the part that changed.
void UmPontoDe76NaTela(benchmark::State& state) {
    TEstadoExame s = central30();
    ImagemProjecao imagem;
    imagem.Preparar(QSize(400, 400), s, false);
    PainelProjecao painel;
    painel.setFixedSize(400, 400);
    painel.show();
    painel.Mostrar(imagem.Imagem());
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        s.pontos[std::size_t(i)].nivel = std::int8_t((s.pontos[std::size_t(i)].nivel + 7) % 40);
        painel.Atualizar(imagem.Imagem(), imagem.MostrarValor(s, i, false));
        painel.repaint();
        i = (i + 1) % 76;
    }
}
BENCHMARK(UmPontoDe76NaTela)->Unit(benchmark::kMicrosecond);

void PreparoDaFase(benchmark::State& state) {
    const TEstadoExame s = central30();
    const int lado = int(state.range(0));
    ImagemProjecao imagem;
    for (auto _ : state)
        imagem.Preparar(QSize(lado, lado), s, false);
}
BENCHMARK(PreparoDaFase)->Arg(400)->Arg(808)->Unit(benchmark::kMicrosecond);

// Every point with its value, the picture drawn again at another side (the window resized).
void Redimensionamento(benchmark::State& state) {
    TEstadoExame s = central30();
    ImagemProjecao imagem;
    imagem.Preparar(QSize(400, 400), s, false);
    for (std::size_t i = 0; i < s.pontos.size(); ++i) {
        s.pontos[i].nivel = std::int8_t(20 + i % 15);
        imagem.MostrarValor(s, int(i), false);
    }
    int lado = int(state.range(0));
    for (auto _ : state) {
        imagem.Redimensionar(QSize(lado, lado));
        lado ^= 1; // a size that changes, as a resize gives
    }
}
BENCHMARK(Redimensionamento)->Arg(808)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
