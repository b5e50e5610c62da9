// What painting the maps of one exam costs: each map alone, and the whole set the viewer and the
// statistical report paint for a Central 30 exam (numeric, points, grey, colour, 3-D and the
// four deviation images). The OpenGL maps need a display: run under Xvfb.
#include "ClinicalFields.h"
#include "core/AppHome.h"
#include "exam/NormalRefSource.h"
#include "gl/ExamMapSet.h"
#include "gl/GLMapCapture.h"
#include "gl/GLOffscreen.h"
#include "maps/TBMapNumerico.h"
#include "maps/TBMapPontos.h"
#include "records/NormalRefFile.h"
#include "records/TextLines.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kC30 = QStringLiteral("Central 30º");
const QString kEye = QStringLiteral("Olho Direito");

ExamMapInput GlaucomaExam() {
    ExamMapInput exam;
    exam.pointLines = ClinicalPointList(ClinicalField::Glaucoma, "C30.txt", false);
    exam.program = kC30;
    exam.strategy = QStringLiteral("Limiar Completo");
    exam.eye = kEye;
    exam.stimulusSize = QStringLiteral("III");
    exam.age = 60;
    return exam;
}

TArrayOfByte Bytes(const QString& column) {
    TArrayOfByte bytes;
    for (const QString& line : TextLines::Split(column))
        bytes.push_back(static_cast<std::uint8_t>(line.toInt()));
    return bytes;
}

// The shipped norms of a 60-year-old, as a new database holds them.
std::unique_ptr<NormalRefSource> Norms() {
    static const NormalRefFile::Row row = [] {
        for (const NormalRefFile::Row& r :
             NormalRefFile::Read(AppHome::file(QStringLiteral("schema/normalref.csv"))))
            if (r.idade == 60)
                return r;
        return NormalRefFile::Row{};
    }();
    return std::make_unique<FixedNormalRef>(Bytes(row.arquivo2), Bytes(row.variancia2));
}

// Made by main, inside the application's lifetime: a context must not outlive it.
GLOffscreen* g_target = nullptr;

GLOffscreen& Target() {
    return *g_target;
}

void BM_NumericMap(benchmark::State& state) {
    const ExamMapInput exam = GlaucomaExam();
    QImage image(480, 380, QImage::Format_RGB32);
    for (auto _ : state) {
        TBMapNumerico map;
        map.Setup(exam.pointLines, false, image, 1, Qt::white, Qt::black, 8, "Arial", exam.strategy,
                  0);
        map.DrawNumeric(false);
    }
}
BENCHMARK(BM_NumericMap)->Unit(benchmark::kMillisecond);

void BM_PointsMap(benchmark::State& state) {
    const ExamMapInput exam = GlaucomaExam();
    QImage image(480, 380, QImage::Format_RGB32);
    for (auto _ : state) {
        TBMapPontos map;
        map.Setup(exam.pointLines, false, image, 1, Qt::white, Qt::black, 8, "Arial", exam.strategy,
                  0);
        map.DrawTileMap30();
    }
}
BENCHMARK(BM_PointsMap)->Unit(benchmark::kMillisecond);

// Colour mode and view mode: 1/2 grey map, 2/2 colour map, 2/3 relief.
void BM_OpenGLMap(benchmark::State& state) {
    const ExamMapInput exam = GlaucomaExam();
    for (auto _ : state)
        benchmark::DoNotOptimize(CaptureProgramMap(Target(), exam.pointLines, kC30, kEye,
                                                   static_cast<int>(state.range(0)),
                                                   static_cast<int>(state.range(1)), exam.size));
}
BENCHMARK(BM_OpenGLMap)->Args({1, 2})->Args({2, 2})->Args({2, 3})->Unit(benchmark::kMillisecond);

void BM_AllMapsOfOneExam(benchmark::State& state) {
    const ExamMapInput exam = GlaucomaExam();
    for (auto _ : state) {
        const ExamMaps maps = PaintExamMaps(exam, Target(), Norms);
        if (maps.size() != 9)
            state.SkipWithError("the exam did not get its nine maps");
    }
}
BENCHMARK(BM_AllMapsOfOneExam)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    AppHome::set(QStringLiteral(VZ800_BIN_DIR));
    GLOffscreen target;
    g_target = &target;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
