// What one map or one index computation costs: the deviation lists, the four indices, and a
// probability map, which reads the decade's limit file again for every point.
#include "analysis/Indices.h"
#include "analysis/TBMapStat.h"
#include "analysis/TBNormalRef.h"
#include "core/AppHome.h"
#include "exam/ProgramFile.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

// The program name is passed unchanged to every deviation list.
const QString kC30 = QStringLiteral("Central 30º");

// Builds one "x%y%threshold" line per grid point of the shipped C30 program file, with thresholds
// cycling from 20 to 32 dB. For example, point 14 gets 20 + 14 % 13 = 21.
QStringList examLines() {
    const std::vector<QPoint> grid =
        ReadGridCoordinates(ReadProgramFile(AppHome::file(QStringLiteral("Programas/C30.txt"))));
    QStringList lines;
    for (std::size_t i = 0; i < grid.size(); ++i)
        lines << QStringList{QString::number(grid[i].x()), QString::number(grid[i].y()),
                             QString::number(20 + static_cast<int>(i % 13))}
                     .join('%');
    return lines;
}

// A fresh source is made for each call because each TBNormalRef takes ownership of its own. It
// gives every Central 30 point the values 30 and 2.
std::unique_ptr<NormalRefSource> norms() {
    return std::make_unique<FixedNormalRef>(TArrayOfByte(kCentral30Points, 30),
                                            TArrayOfByte(kCentral30Points, 2));
}

void BM_DeviationLists(benchmark::State& state) {
    const QStringList lines = examLines();
    for (auto _ : state) {
        // The reference is built inside the timed loop, so its construction is part of the
        // measured cost.
        TBNormalRef ref(norms());
        benchmark::DoNotOptimize(ref.TotalDeviation30(lines, 60, kC30, false));
        benchmark::DoNotOptimize(ref.PatternDeviation30(lines, 60, kC30, false));
    }
}
BENCHMARK(BM_DeviationLists);

void BM_CalcIndices(benchmark::State& state) {
    // Every eighth point, starting with point 0, is marked for retest with a second value between
    // 21 and 31.
    TArrayOfTMatExame points(kCentral30Points);
    for (int i = 0; i < kCentral30Points; ++i) {
        points[i].det1 = static_cast<std::int8_t>(20 + i % 13);
        points[i].reteste = i % 8 == 0;
        points[i].det2 = static_cast<std::int8_t>(21 + i % 11);
    }
    for (auto _ : state) {
        TBNormalRef ref(norms());
        benchmark::DoNotOptimize(
            CalcIndices(ref, 60, 1, "1", points, "Limiar Completo", kC30, "Olho Direito"));
    }
}
BENCHMARK(BM_CalcIndices);

void BM_ProbabilityMap(benchmark::State& state) {
    TBMapStat stat;
    for (auto _ : state)
        for (int i = 0; i < kCentral30Points; ++i)
            benchmark::DoNotOptimize(stat.PointProbability(-(i % 12), i, kC30, "Olho Direito", 65));
}
BENCHMARK(BM_ProbabilityMap);

} // namespace

int main(int argc, char** argv) {
    // Must come before the benchmarks run, because examLines resolves the program file through
    // AppHome.
    AppHome::set(QStringLiteral(VZ800_BIN_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
