// How long the operator waits for the exam browser of a patient with a long history: 1,000
// exams of one patient in the benchmarks' register of 500,000 exams. The goal is under 300 ms
// from "Exames" to the shown window standing on the newest exam. Also the exam search over the
// whole register, by diagnosis and by date.
#include "BenchRegister.h"
#include "core/AppHome.h"
#include "core/MessageService.h"
#include "records/TBExame.h"
#include "records/TDMVovaveruze.h"
#include "ui/exames/TfrmExames.h"
#include "ui/shell/CurrentObjects.h"

#include <QApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Record number used both to find the long-history patient on later runs and as the record number
// passed to the browser.
constexpr int kFichaLonga = 1000001;
constexpr int kExamesLonga = 1000;

// Any failed statement prints the driver's last error and ends the whole benchmark process at
// once.
void Check(bool ok, const QSqlQuery& q) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

// The patient with 1,000 exams, added to the register once (record number 1000001), with the
// identifiers the database's own sequences hand out.
int PacienteLongo(const QString& path) {
    int id = 0;
    {
        // A connection of its own, apart from the data module's. The enclosing block lets db and
        // every query be destroyed before removeDatabase at the end, as Qt requires of a named
        // connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "historico");
        db.setDatabaseName(path);
        db.setUserName("SYSDBA");
        db.setPassword("plumbgate");
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            std::exit(1);
        }
        // Every insert shares this one transaction, committed only at the end, so a run that exits
        // partway has committed none of them.
        db.transaction();
        QSqlQuery q(db);
        Check(
            q.exec(QStringLiteral("SELECT ID FROM PACIENTE WHERE NUMFICHA = %1").arg(kFichaLonga)),
            q);
        // Finding the record number makes the setup run once; later runs reuse the patient and its
        // exams.
        if (q.next()) {
            id = q.value(0).toInt();
        } else {
            std::fprintf(stderr, "acrescentando o paciente de %d exames\n", kExamesLonga);
            // Takes the generator value first, so the patient's ID is known for both the patient
            // row and every exam row.
            Check(q.exec("SELECT NEXT VALUE FOR GEN_PACIENTE_ID FROM RDB$DATABASE"), q);
            q.next();
            id = q.value(0).toInt();
            QSqlQuery p(db);
            Check(p.prepare("INSERT INTO PACIENTE (ID, NOME, DATANASCIMENTO, CPF, NUMFICHA, IDADE) "
                            "VALUES (?, 'Benedita Histórico Longo', ?, '', ?, 80)"),
                  p);
            p.addBindValue(id);
            p.addBindValue(QDate(1944, 3, 1));
            p.addBindValue(kFichaLonga);
            Check(p.exec(), p);
            QSqlQuery e(db), v(db);
            // The exam ID comes from the generator inside the statement, and RETURNING hands it
            // back as a one-row result.
            Check(
                e.prepare("INSERT INTO EXAME (ID, IDPACIENTE, IDADE, DATA, HORA, PROGRAMA, "
                          "ESTRATEGIA, OLHO, MONITORAMC, TAMESTIMULO, CORESTIMULO, TIPOFIXACAO, "
                          "LIMIARFOVEAL, DURACAO, PF, FN, FP, TOTALPONTOS, FLUTUACAO, MD, PSD, "
                          "FILEXYZ, DIAGNOSTICO) VALUES (NEXT VALUE FOR GEN_EXAME_ID, ?, ?, ?, ?, "
                          "'Central 30º', 'Limiar Completo', ?, 'Desligado', 'III', 'Branca', "
                          "'Central', '31', '0:07:10', '0/12', '1/9', '0/11', 390, 'Desligado', "
                          "-2, 2, ?, 'Glaucoma em acompanhamento') RETURNING ID"),
                e);
            Check(
                v.prepare("INSERT INTO PERTENCE (IDMEDICO, IDPACIENTE, IDEXAME) VALUES (1, ?, ?)"),
                v);
            for (int k = 0; k < kExamesLonga; ++k) {
                // Exams fall nine days apart: k = 0 is 2000-01-03 and k = 999 is 8991 days later,
                // 2024-08-15.
                const QDate data = QDate(2000, 1, 3).addDays(k * 9);
                e.addBindValue(id);
                // Age is the plain difference of years, so the birthday is ignored; the last exam
                // gives 80.
                e.addBindValue(data.year() - 1944);
                e.addBindValue(data);
                // The offset wraps at 36000 s, keeping times between 08:00 and before 18:00; k =
                // 400 gives 38800 % 36000 = 2800 s, 08:46:40.
                e.addBindValue(QTime(8, 0).addSecs(k * 97 % 36000));
                // Even k is the right eye, odd k the left, so the patient's exams split 500 to
                // 500.
                e.addBindValue(k % 2 ? QStringLiteral("Olho Esquerdo")
                                     : QStringLiteral("Olho Direito"));
                e.addBindValue(BenchRegister::PontosDe(k));
                Check(e.exec(), e);
                // Moves onto the RETURNING row, so value(0) below is the exam just inserted.
                e.next();
                // Links every exam to doctor 1.
                v.addBindValue(id);
                v.addBindValue(e.value(0).toInt());
                Check(v.exec(), v);
            }
        }
        // Releases the open result set before committing.
        q.finish();
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("historico");
    return id;
}

// Shared by every benchmark; objects works on dm, and both live in the same object.
struct Ambiente {
    TDMVovaveruze dm;
    std::unique_ptr<CurrentObjects> objects;
    int idPaciente = 0;
};

// Built on the first call and never deleted, so nothing is torn down at exit. The patient is added
// through its own connection before the data module connects, and the settings load only after the
// connection is open.
Ambiente& Env() {
    static Ambiente* env = [] {
        auto* a = new Ambiente;
        const QString path = BenchRegister::Database();
        a->idPaciente = PacienteLongo(path);
        if (a->dm.ConnectDatabase(path) != 0) {
            std::fprintf(stderr, "cannot open the benchmark database\n");
            std::exit(1);
        }
        a->objects = std::make_unique<CurrentObjects>(a->dm);
        a->objects->LoadSettings();
        return a;
    }();
    return *env;
}

// "Exames" on the patient: the window made, the patient's exams listed and the newest current,
// the window shown and painted.
void BM_AbrirExamesDe1000(benchmark::State& state) {
    // The first call, with its setup, happens before the timed loop.
    Ambiente& env = Env();
    const QString id = QString::number(env.idPaciente);
    for (auto _ : state) {
        // A new window each iteration, so construction is part of the measured time.
        TfrmExames browser(*env.objects);
        browser.Abrir(id, QString::number(kFichaLonga), QStringLiteral("01/03/1944"),
                      QStringLiteral("80"), QStringLiteral("Benedita Histórico Longo"));
        browser.show();
        // Lets the show and layout events run; grab then renders the whole window, forcing the
        // paint.
        QApplication::processEvents();
        benchmark::DoNotOptimize(browser.grab());
        // Fails the benchmark when the current exam is not the long patient's, instead of timing a
        // wrong window.
        if (browser.Exame().GetIDPaciente() != env.idPaciente) {
            state.SkipWithError("the browser does not stand on the patient's exam");
            break;
        }
        browser.close();
    }
}
// Three seconds at the 300 ms goal means roughly ten iterations.
BENCHMARK(BM_AbrirExamesDe1000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The search dialog over every patient's exams: the first page of the matches, as its grid shows.
void BM_LocalizarPorDiagnostico(benchmark::State& state) {
    Ambiente& env = Env();
    TBExame exame(env.dm);
    for (auto _ : state) {
        benchmark::DoNotOptimize(exame.FindByDiagnostico(QStringLiteral("%glauc%")));
        // Fetches one page of rows, as the search grid does, so the time covers more than opening
        // the query.
        benchmark::DoNotOptimize(env.dm.IBQueryExame.FetchMore(TDataSetModel::kPagina));
    }
}
BENCHMARK(BM_LocalizarPorDiagnostico)->Unit(benchmark::kMillisecond);

void BM_LocalizarPorData(benchmark::State& state) {
    Ambiente& env = Env();
    TBExame exame(env.dm);
    for (auto _ : state) {
        benchmark::DoNotOptimize(exame.FindByData(QDate(2019, 3, 5)));
        benchmark::DoNotOptimize(env.dm.IBQueryExame.FetchMore(TDataSetModel::kPagina));
    }
}
BENCHMARK(BM_LocalizarPorData)->Unit(benchmark::kMillisecond);

// Any message goes to stderr and is answered Ok, so no dialog waits for a click during a run.
class Silent : public MessageService {
public:
    Answer show(const QString& text, const QString&, Buttons, Icon) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return Answer::Ok;
    }
};

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication, which picks its platform when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set before Env first runs, since the settings load through it.
    AppHome::set(QStringLiteral(VZ800_BIN_DIR));
    Silent messages;
    // Installed before any benchmark runs, for as long as main lasts.
    MessageServiceScope scope(messages);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
