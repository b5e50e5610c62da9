// What a printed report costs from the command line: the whole vz800-cli process, from its
// start to the PDF on the disk, for the statistical report of a Central 30 exam (its points map
// and four deviation maps) and for the standard report of a Central 24 exam with the 3-D relief
// drawn off screen. Cold: every run in an application folder and a database file never opened
// before, with empty user caches (fonts, OpenGL shaders); warm: the same folder again. The
// OpenGL map needs a display: run under Xvfb.
#include "ClinicalFields.h"
#include "ExameExemplo.h"
#include "TempDatabase.h"
#include "records/TBExame.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Exams {
    TempDatabase db;
    int statistical = 0;
    int relief = 0;
};
Exams* g_exams = nullptr;

int SaveExam(TDMVovaveruze& dm, int patient, const QString& program, const QString& size,
             const QString& file) {
    TBExame exame(dm);
    exame.SetExame(ExameDeMapas(patient, program, "Limiar Completo", size,
                                ClinicalPointList(ClinicalField::Glaucoma, file, false)),
                   {});
    return exame.SaveExame();
}

void MakeExams(Exams& exams) {
    TDMVovaveruze& dm = exams.db.DataModule();
    const int patient = exams.db.SavePeople({"Dra. Ana", "", "7", "Maria Teste", "", "25/06/1964"});
    exams.statistical = SaveExam(dm, patient, "Central 30º", "III", "C30.txt");
    exams.relief = SaveExam(dm, patient, "Central 24º", "V", "C24OD.txt");
    // The embedded engine lets one process at a time open the file.
    dm.DisconnectDatabase();
}

void CopyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// An application folder with the database and its own user caches.
class RunHome {
public:
    RunHome() {
        CopyFolder(g_exams->db.Home().path(), m_dir.path());
        QDir(m_dir.path()).mkpath("cache");
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

bool Report(const RunHome& home, int exam, const QStringList& extra) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VZ800_BIN_DIR "/vz800-cli"),
                  QStringList{"--home", home.path(), "report", "--db", home.path() + "/VZ800.FDB",
                              "--exam", QString::number(exam), "--pdf",
                              home.path() + "/relatorio.pdf"} +
                      extra);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void BM_ReportPdf(benchmark::State& state, bool cold, bool relief) {
    const int exam = relief ? g_exams->relief : g_exams->statistical;
    const QStringList extra = relief ? QStringList{"--map", "3d"} : QStringList{};
    std::unique_ptr<RunHome> home = std::make_unique<RunHome>();
    if (!Report(*home, exam, extra)) // the warm runs start from a folder used once
        state.SkipWithError("vz800-cli report failed");
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            home = std::make_unique<RunHome>();
            state.ResumeTiming();
        }
        if (!Report(*home, exam, extra)) {
            state.SkipWithError("vz800-cli report failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_ReportPdf, statistical_cold, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_ReportPdf, statistical_warm, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_ReportPdf, relief_cold, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_ReportPdf, relief_warm, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    Exams exams;
    MakeExams(exams);
    g_exams = &exams;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
