// What a whole exam costs in CPU time, and how close each strategy comes to the simulated
// patient's true field. Every exam runs in-process against the simulator's patient model: the
// engine, the link and the instrument's protocol all work as at the instrument, without the
// line's waiting.
#include "cli/InProcessExam.h"
#include "cli/NewExam.h"
#include "core/AppHome.h"
#include "core/Convert.h"
#include "records/NormalRefFile.h"
#include "records/TextLines.h"
#include "settings/TBIniSettings.h"
#include "setup/NovoExame.h"
#include "setup/RunIndexCalculator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// This age is used for the simulated patient, for the birth date and for choosing the norm row.
constexpr int kAge = 60;

// A working home with the shipped data, for the run's working files.
class BenchHome {
public:
    // Copies the shipped data into a temporary folder and points AppHome at it before loading the
    // settings. The folder is removed when the static is destroyed at exit.
    BenchHome() {
        AppHome::populate(m_dir.path(), AppHome::shippedDataFolder());
        AppHome::set(m_dir.path());
        settings.LoadSettings();
    }
    TBIniSettings settings;

private:
    QTemporaryDir m_dir;
};

// Built on the first call. Each benchmark calls it first, so AppHome is set before shippedNorms
// reads through it.
BenchHome& home() {
    static BenchHome h;
    return h;
}

// Each line becomes one byte, and values above 255 wrap.
TArrayOfByte numbers(const QString& blob) {
    TArrayOfByte values;
    for (const QString& line : TextLines::Split(blob))
        values.push_back(static_cast<std::uint8_t>(StrToInt(line)));
    return values;
}

// The shipped norms of the patient's age, as a database made from them would hand them out.
std::unique_ptr<NormalRefSource> shippedNorms() {
    const QList<NormalRefFile::Row> rows =
        NormalRefFile::Read(AppHome::file(QStringLiteral("schema/normalref.csv")));
    // Takes the last row in file order whose age is at most kAge, or the first row if there is
    // none. With rows for 50, 60 and 70 it picks 60.
    const NormalRefFile::Row* row = &rows.front();
    for (const NormalRefFile::Row& r : rows) {
        if (r.idade <= kAge)
            row = &r;
    }
    return std::make_unique<FixedNormalRef>(numbers(row->arquivo), numbers(row->variancia));
}

NewExam examOf(const QString& programa, const QString& estrategia, bool fluctuation) {
    NewExam e;
    e.nomePaciente = QStringLiteral("Paciente de medida");
    // Born 60 years and 30 days ago, so the birthday has already passed and the age is 60.
    e.nascimento = QDate::currentDate().addYears(-kAge).addDays(-30);
    e.responsavel = QStringLiteral("Medida");
    e.olho = QStringLiteral("Olho Direito");
    e.programa = programa;
    e.estrategia = estrategia;
    e.monitoramento = QStringLiteral("Mancha Cega");
    e.alvoFixacao = QStringLiteral("Central");
    e.limiarFoveal = QStringLiteral("Desligado");
    e.flutuacao = fluctuation ? QStringLiteral("Ligado") : QStringLiteral("Desligado");
    e.tamEstimulo = QStringLiteral("III");
    e.corEstimulo = QStringLiteral("Branca");
    return e;
}

std::unique_ptr<ExamSession> runExam(InProcessExam& instrument, const NewExam& exam,
                                     IndexCalculator* indices) {
    // Throws on an incomplete run or on any recorded protocol violation, so a broken exam is never
    // timed as a valid one.
    std::unique_ptr<ExamSession> s = instrument.Run(home().settings, exam, indices);
    if (s->outcome != HeadlessExam::Outcome::Completed)
        throw VzError(QStringLiteral("the exam did not complete: ") + s->error);
    if (!instrument.Violations().isEmpty())
        throw VzError(QStringLiteral("protocol violation: ") + instrument.Violations().join("; "));
    return s;
}

void BM_WholeCentral30FullThresholdWithFluctuation(benchmark::State& state) {
    home();
    RunIndexCalculator indices(shippedNorms);
    const NewExam exam =
        examOf(QStringLiteral("Central 30º"), QStringLiteral("Limiar Completo"), true);
    // The seed changes every iteration, so each exam meets a different run of the simulated
    // patient.
    std::uint64_t seed = 1;
    double presentations = 0;
    for (auto _ : state) {
        InProcessExam instrument(InProcessExam::Patient(PatientKind::Normal, kAge, false), seed++);
        const std::unique_ptr<ExamSession> s = runExam(instrument, exam, &indices);
        presentations += s->state.projecoes;
    }
    // kAvgIterations divides the total by the iteration count, which gives presentations per exam.
    state.counters["presentations"] =
        benchmark::Counter(presentations, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeCentral30FullThresholdWithFluctuation)->Unit(benchmark::kMillisecond);

// Accuracy: T1 of every point less the true threshold (within the instrument's 0 to 50 dB), over
// several patients. The fast strategies start from a full-threshold exam of the same patient.
const char* const kStrategies[] = {"Limiar Completo", "BuscaB", "step3", "Limiar Rápido",
                                   "LimiarRapido2"};
const PatientKind kPatients[] = {PatientKind::Normal, PatientKind::Glaucoma};
constexpr int kSeeds = 8;

// range(0) selects the strategy and range(1) the patient, and ArgsProduct makes 5 × 2 = 10 cases.
void BM_Accuracy(benchmark::State& state) {
    home();
    const QString estrategia = QString::fromUtf8(kStrategies[state.range(0)]);
    const PatientKind kind = kPatients[state.range(1)];
    const bool fast = NovoExame::EstrategiaRapida(estrategia);
    double error = 0, absolute = 0, points = 0, presentations = 0;
    for (auto _ : state) {
        for (int k = 0; k < kSeeds; ++k) {
            // The seeds are fixed at 1000 to 1007, so every strategy meets the same patients.
            const std::uint64_t seed = 1000 + std::uint64_t(k);
            InProcessExam instrument(InProcessExam::Patient(kind, kAge, false), seed);
            NewExam exam = examOf(QStringLiteral("Central 30º"), estrategia, false);
            if (fast) {
                const NewExam earlier =
                    examOf(QStringLiteral("Central 30º"), QStringLiteral("Limiar Completo"), false);
                // The earlier exam's time falls inside the timed loop, but its presentations are
                // not added.
                exam.anteriores = runExam(instrument, earlier, nullptr)->dados.GetResultado();
            }
            const std::unique_ptr<ExamSession> s = runExam(instrument, exam, nullptr);
            presentations += s->state.projecoes;
            for (std::size_t i = 0; i < s->state.pontos.size(); ++i) {
                const QPoint at = s->state.coordenadas[i];
                const double truth =
                    std::clamp(instrument.TrueThreshold(at.x(), at.y()), 0.0, 50.0);
                // A positive d means the level came out above the truth. For example, a level of
                // 28 against a truth of 30.4 adds -2.4 to error and 2.4 to absolute.
                const double d = s->state.pontos[i].nivel - truth;
                error += d;
                absolute += std::fabs(d);
                ++points;
            }
        }
    }
    state.SetLabel(QStringLiteral("%1, %2")
                       .arg(estrategia, kind == PatientKind::Normal ? "normal" : "glaucoma")
                       .toStdString());
    state.counters["mean_error_dB"] = error / points;
    state.counters["mean_abs_error_dB"] = absolute / points;
    // The total is divided by kSeeds times iterations, so with one iteration it is the mean over 8
    // exams.
    state.counters["presentations"] = presentations / (kSeeds * state.iterations());
}
BENCHMARK(BM_Accuracy)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Leftover arguments the library did not use end the run with exit code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
