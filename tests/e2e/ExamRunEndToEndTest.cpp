// Whole exams as a clinic would run them headless: the simulator serves a pseudo-terminal,
// vz800-cli runs the exam over it with the production serial port and saves it into an
// embedded database, and the saved row is read back.

#include "CliProcess.h"
#include "EndToEnd.h"
#include "QtPrinters.h"
#include "TempDatabase.h"
#include "records/TBExame.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <thread>

namespace {

const QString kDoctor = QStringLiteral("Dra. Clara Nunes");
// Exams run side by side: each spends most of its time waiting for the line.
constexpr int kLanes = 8;

enum class Expect { Saved, CancelledByOperator, CancelledByPatient };

struct Case {
    const char* name;
    QStringList sim;  // the simulated patient and the line's faults
    QStringList exam; // exam run's choices
    int points;
    Expect expect = Expect::Saved;
    // A full-threshold exam of the same eye that has to come first (the fast strategies).
    QStringList earlier = {};
    std::function<void(const QJsonObject&)> check = {};
    // Lines x%y%T of a patient file, for a patient whose whole field the test sets.
    QString patientFile = {};
    // What the command said on standard error.
    std::function<void(const QStringList&)> checkErr = {};
    // The command log of the main exam (the home's work/Comandos.txt).
    std::function<void(const QString&)> checkCommands = {};
};

using Outcome = CliResult;

// What the simulator said of the line: it runs strict, so a protocol violation ends it with
// status 3 and names itself on standard error.
struct SimEnd {
    int status = -1;
    QString err;
};

// One case in its own home and database, its processes run on a thread of their own.
class Lane {
public:
    explicit Lane(const Case& c) : m_case(c), m_link(m_db.Home().file("work/tty")) {
        m_paciente = m_db.SavePeople(
            {kDoctor, "5271104-2", "7", "Paciente de Teste", "12345678901", "05/05/1960"});
        // The command line works on the file alone.
        m_db.DataModule().DisconnectDatabase();
    }

    void Run() {
        if (!m_case.earlier.isEmpty())
            m_earlier = exam(m_case.earlier, 11);
        m_main = exam(m_case.exam, 12);
    }

    const Case& Spec() const { return m_case; }
    const Outcome& Earlier() const { return m_earlier; }
    const Outcome& Main() const { return m_main; }
    const std::vector<SimEnd>& SimEnds() const { return m_simEnds; }
    TempDatabase& Db() { return m_db; }
    int Paciente() const { return m_paciente; }

private:
    Outcome exam(const QStringList& choices, int seed) {
        const QString home = m_db.Home().path();
        QStringList patient;
        if (!m_case.patientFile.isEmpty()) {
            m_db.Home().writeFile("paciente.txt", m_case.patientFile);
            patient = {"--patient", "file:" + m_db.Home().file("paciente.txt")};
        }
        EndToEnd::Simulator sim;
        Outcome o;
        if (!sim.Start(home, m_link,
                       QStringList{"--seed", QString::number(seed), "--exit-after-exam"} +
                           m_case.sim + patient)) {
            o.errLines << "the simulator did not start: " + sim.Err();
            return o;
        }
        o = Cli(home, QStringList{"exam", "run", "--db", m_db.Path(), "--port", m_link, "--patient",
                                  QString::number(m_paciente), "--doctor", kDoctor, "--seed",
                                  QString::number(seed), "--json"} +
                          choices);
        // It ends by itself: after the end commands, or when the line is closed.
        sim.Finish(10000);
        m_simEnds.push_back({sim.Status(), sim.Err()});
        return o;
    }

    Case m_case;
    TempDatabase m_db;
    QString m_link;
    int m_paciente = 0;
    Outcome m_earlier, m_main;
    std::vector<SimEnd> m_simEnds;
};

void runAll(std::vector<std::unique_ptr<Lane>>& lanes) {
    // The lanes with two exams first, so that they do not finish last.
    std::stable_partition(lanes.begin(), lanes.end(),
                          [](const auto& lane) { return !lane->Spec().earlier.isEmpty(); });
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int k = 0; k < kLanes; ++k)
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < lanes.size(); i = next++)
                lanes[i]->Run();
        });
    for (std::thread& t : workers)
        t.join();
}

QStringList lines(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& line : v.toArray())
        out << line.toString();
    return out;
}

int retestedLines(const QStringList& points) {
    return int(std::count_if(points.begin(), points.end(),
                             [](const QString& l) { return l.count('%') >= 3; }));
}

// The saved exam reads back as the command line reported it.
void checkSaved(Lane& lane, const QJsonObject& o) {
    const Case& c = lane.Spec();
    const QStringList points = lines(o["points"]);
    ASSERT_EQ(points.size(), c.points);
    lane.Db().Reconnect();
    TBExame exame(lane.Db().DataModule());
    ASSERT_TRUE(exame.SelectExame(o["exam_id"].toInt()));
    EXPECT_EQ(exame.GetFileXYZ(), points);
    EXPECT_EQ(exame.GetIDPaciente(), lane.Paciente());
    EXPECT_EQ(exame.GetPF(), o["pf"].toString());
    EXPECT_EQ(exame.GetFP(), o["fp"].toString());
    EXPECT_EQ(exame.GetFN(), o["fn"].toString());
    EXPECT_EQ(exame.GetLimiarFoveal(), o["foveal"].toString());
    EXPECT_EQ(exame.GetTotalPontos(), o["presentations"].toInt());
    EXPECT_EQ(exame.GetNomeMedico(), kDoctor);
    const int i = int(c.exam.indexOf("--strategy"));
    EXPECT_EQ(exame.GetEstrategia(), c.exam[i + 1]);
    EXPECT_GT(o["presentations"].toInt(), c.points);
}

void checkNothingSaved(Lane& lane, const Outcome& main, const char* why) {
    EXPECT_NE(main.status, 0);
    ASSERT_FALSE(main.errLines.isEmpty());
    EXPECT_TRUE(main.errLines.last().contains(why)) << qPrintable(main.errLines.last());
    lane.Db().Reconnect();
    TBExame exame(lane.Db().DataModule());
    exame.SelectExamesPaciente(lane.Paciente());
    EXPECT_FALSE(exame.HasCurrentExame());
}

QStringList choices(const char* programa, const char* estrategia, const char* olho,
                    QStringList more = {}) {
    return QStringList{"--program",  QString::fromUtf8(programa),
                       "--strategy", QString::fromUtf8(estrategia),
                       "--eye",      QString::fromUtf8(olho)} +
           more;
}

const QStringList kNormalOD = {"--patient", "normal", "--age", "60", "--eye", "OD"};
const QStringList kNormalOS = {"--patient", "normal", "--age", "60", "--eye", "OS"};
const QStringList kPlain = {"--foveal",  "Desligado",    "--fluctuation",
                            "Desligado", "--monitoring", "Desligado"};
const QStringList kFoveal = {"--foveal",  "Ligado",       "--fluctuation",
                             "Desligado", "--monitoring", "Desligado"};

// The replay of a whole exam with a patient who sees a stimulus exactly when its level is at or
// below the true threshold. Every saved value is worked out here from the staircase's written
// rules (EndToEnd::FullThreshold), with no help from the engine.
namespace replay {

int limiarInicial() {
    return EndToEnd::LimiarInicial(QStringLiteral(VZ800_DATA_DIR "/VZ800.ini"));
}

// A field with a slope from the centre, some scatter, a superior nasal defect, a point with no
// sensitivity at all and one that sees the dimmest stimulus.
int threshold(QPoint p) {
    const double ecc = std::hypot(p.x(), p.y());
    int t = int(std::lround(31 - ecc / 3.5)) + (std::abs(p.x()) + 2 * std::abs(p.y())) % 5 - 2;
    if (p.x() > 0 && p.y() > 0 && ecc > 10)
        t -= 14;
    if (p == QPoint(-27, 3))
        t = -50;
    if (p == QPoint(3, -3))
        t = 55;
    return t;
}

QString patientFile() {
    return EndToEnd::PatientFile({"Programas/C30.txt", "Programas/LFoveal.txt"}, threshold);
}

int staircase(int start, QPoint at) {
    return EndToEnd::FullThreshold(start, at, threshold).threshold;
}

// Central 30, full threshold, right eye, with the short-term fluctuation: the four seed
// points (lines 21, 24, 51, 54) first from the settings' start level; then every point from its
// quadrant's seed threshold less 3 dB; the ten listed points determined a second time from two
// thirds of the first.
QStringList expectedCentral30() {
    const std::vector<QPoint> c30 = EndToEnd::ProgramPoints("Programas/C30.txt");
    const std::vector<int> first =
        EndToEnd::SeededThresholds(c30, {21, 24, 51, 54}, limiarInicial(), threshold);
    const std::set<int> retested = {12, 15, 21, 24, 42, 43, 51, 54, 59, 64};
    QStringList out;
    for (int i = 0; i < int(c30.size()); ++i) {
        const QPoint p = c30[std::size_t(i)];
        const int t = first[std::size_t(i)];
        QStringList line = {QString::number(p.x()), QString::number(p.y()), QString::number(t)};
        if (retested.count(i))
            line << QString::number(staircase(t - EndToEnd::HalfToEven(t / 3.0), p));
        out << line.join('%');
    }
    return out;
}

int expectedFoveal() {
    return staircase(limiarInicial(), EndToEnd::ProgramPoints("Programas/LFoveal.txt").front());
}

} // namespace replay

void fovealMeasured(const QJsonObject& o) {
    bool number = false;
    o["foveal"].toString().toInt(&number);
    EXPECT_TRUE(number) << qPrintable(o["foveal"].toString());
}

} // namespace

TEST(ExamRunEndToEnd, WholeExamsOverThePseudoTerminal) {
    const QStringList replayChoices =
        choices("Central 30º", "Limiar Completo", "Olho Direito",
                {"--foveal", "Ligado", "--fluctuation", "Ligado", "--monitoring", "Mancha Cega"});
    const auto replayCheck = [](const QJsonObject& o) {
        const QStringList expected = replay::expectedCentral30();
        const QStringList saved = lines(o["points"]);
        ASSERT_EQ(saved.size(), expected.size());
        for (int i = 0; i < int(saved.size()); ++i)
            EXPECT_EQ(saved[i], expected[i]) << "line " << i;
        EXPECT_EQ(o["foveal"].toString(), QString::number(replay::expectedFoveal()));
        EXPECT_TRUE(o["pf"].toString().startsWith("0/")) << qPrintable(o["pf"].toString());
        EXPECT_TRUE(o["fp"].toString().startsWith("0/")) << qPrintable(o["fp"].toString());
        EXPECT_TRUE(o["fn"].toString().startsWith("0/")) << qPrintable(o["fn"].toString());
    };
    const std::vector<Case> cases = {
        // Every program with its foveal phase.
        {"Central 30",
         kNormalOD,
         choices("Central 30º", "Limiar Completo", "Olho Direito", kFoveal),
         76,
         Expect::Saved,
         {},
         fovealMeasured},
        {"Central 24 OD",
         kNormalOD,
         choices("Central 24º", "Limiar Completo", "Olho Direito", kFoveal),
         54,
         Expect::Saved,
         {},
         fovealMeasured},
        {"Central 24 OS",
         kNormalOS,
         choices("Central 24º", "Limiar Completo", "Olho Esquerdo", kFoveal),
         54,
         Expect::Saved,
         {},
         fovealMeasured},
        {"Central 10",
         kNormalOD,
         choices("Central 10º", "Limiar Completo", "Olho Direito", kFoveal),
         68,
         Expect::Saved,
         {},
         fovealMeasured},
        {"Macula",
         kNormalOD,
         choices("Mácula", "Limiar Completo", "Olho Direito", kFoveal),
         16,
         Expect::Saved,
         {},
         fovealMeasured},
        {"Periferico",
         kNormalOD,
         choices("Periferico 30-60º", "Limiar Completo", "Olho Direito", kFoveal),
         68,
         Expect::Saved,
         {},
         fovealMeasured},
        // Every strategy on Central 30; the fast ones after a full threshold of the same eye.
        {"BuscaB", kNormalOD, choices("Central 30º", "BuscaB", "Olho Direito", kPlain), 76},
        {"step3", kNormalOD, choices("Central 30º", "step3", "Olho Direito", kPlain), 76},
        {"Screening",
         kNormalOD,
         choices("Central 30º", "Screening", "Olho Direito", kPlain),
         76,
         Expect::Saved,
         {},
         [](const QJsonObject& o) {
             for (const QString& l : lines(o["points"]))
                 EXPECT_TRUE(l.endsWith("%0") || l.endsWith("%1")) << qPrintable(l);
             EXPECT_EQ(o["md"].toDouble(), -1.0);
         }},
        {"Limiar Rapido", kNormalOD,
         choices("Central 30º", "Limiar Rápido", "Olho Direito", kPlain), 76, Expect::Saved,
         choices("Central 30º", "Limiar Completo", "Olho Direito", kPlain)},
        {"LimiarRapido2", kNormalOD,
         choices("Central 30º", "LimiarRapido2", "Olho Direito", kPlain), 76, Expect::Saved,
         choices("Central 30º", "Limiar Completo", "Olho Direito", kPlain)},
        // Re-determined points and the short-term fluctuation.
        {"fluctuation",
         {"--patient", "glaucoma", "--age", "70", "--eye", "OD"},
         choices("Central 30º", "Limiar Completo", "Olho Direito",
                 {"--foveal", "Desligado", "--fluctuation", "Ligado"}),
         76,
         Expect::Saved,
         {},
         [](const QJsonObject& o) {
             EXPECT_EQ(retestedLines(lines(o["points"])), 10);
             EXPECT_GE(o["sf"].toDouble(), 0.0);
             EXPECT_GE(o["cpsd"].toDouble(), 0.0);
             EXPECT_LT(o["md"].toDouble(), -1.0); // the arcuate defect shows
         }},
        // Blind-spot checks with a patient whose gaze wanders.
        {"fixation losses",
         kNormalOD + QStringList{"--fixation-loss", "0.4"},
         choices("Central 24º", "Limiar Completo", "Olho Direito",
                 {"--foveal", "Desligado", "--monitoring", "Mancha Cega"}),
         54,
         Expect::Saved,
         {},
         [](const QJsonObject& o) {
             const QStringList pf = o["pf"].toString().split('/');
             ASSERT_EQ(pf.size(), 2);
             EXPECT_GT(pf[0].toInt(), 0);
             EXPECT_GT(pf[1].toInt(), 5);
         }},
        // The patient's pause button, then cancel; the operator's cancel.
        {"patient pause", kNormalOD + QStringList{"--inter", "40:1,40:0"},
         choices("Central 24º", "Limiar Completo", "Olho Direito", kPlain), 54},
        {"patient cancel", kNormalOD + QStringList{"--inter", "40:2"},
         choices("Central 24º", "Limiar Completo", "Olho Direito", kPlain), 54,
         Expect::CancelledByPatient},
        {"operator cancel", kNormalOD,
         choices("Central 24º", "Limiar Completo", "Olho Direito",
                 kPlain + QStringList{"--cancel-after", "30"}),
         54, Expect::CancelledByOperator},
        // A whole exam replayed with a patient without noise: every saved value is the one
        // the staircases give for that field, blind-spot, false-positive and false-negative
        // checks interleaved.
        {"deterministic replay",
         {"--deterministic", "--eye", "OD"},
         replayChoices,
         76,
         Expect::Saved,
         {},
         replayCheck,
         replay::patientFile()},
        // The same exam through echoes damaged on their way back (the instrument holds the
        // command) and frames damaged on their way in (it holds nothing), each once in 200:
        // the same thresholds.
        {"deterministic replay through damaged echoes",
         {"--deterministic", "--eye", "OD", "--fault", "garble:0.005,discard:0.005"},
         replayChoices,
         76,
         Expect::Saved,
         {},
         replayCheck,
         replay::patientFile(),
         {},
         [](const QString& commands) {
             // Both kinds of damage happened, and each was recovered from.
             EXPECT_TRUE(commands.contains("Sem resposta a ")) << "no frame was lost";
             EXPECT_TRUE(commands.contains("Eco danificado de ")) << "no echo was damaged";
             EXPECT_FALSE(commands.contains("reenvios")) << "a command went unanswered";
         }},
        // An instrument that keeps reporting its reference error: the command line says so
        // once, with how many times.
        {"repeated notices",
         kNormalOD + QStringList{"--fault", "fcerr:0.05"},
         choices("Central 24º", "Limiar Completo", "Olho Direito", kPlain),
         54,
         Expect::Saved,
         {},
         {},
         {},
         [](const QStringList& err) {
             const QStringList notices = err.filter("Erro de referenciamento!");
             ASSERT_EQ(notices.size(), 1) << qPrintable(err.join('\n'));
             EXPECT_TRUE(QRegularExpression("^vz800-cli: Erro: Erro de referenciamento! \\(\\d+ "
                                            "vezes\\)$")
                             .match(notices[0])
                             .hasMatch())
                 << qPrintable(notices[0]);
         }},
        // A line that splits and garbles replies, and an instrument that reports errors.
        {"faults",
         kNormalOD + QStringList{"--fault", "split:0.05,garble:0.01,drop:0.003", "--fault",
                                 "oerr2:0.005,oerr3:0.005,oerr4:0.005,fcerr:0.003"},
         choices("Central 24º", "Limiar Completo", "Olho Direito", kPlain), 54},
    };

    std::vector<std::unique_ptr<Lane>> lanes;
    for (const Case& c : cases)
        lanes.push_back(std::make_unique<Lane>(c));
    runAll(lanes);

    for (auto& lane : lanes) {
        const Case& c = lane->Spec();
        SCOPED_TRACE(c.name);
        for (const SimEnd& end : lane->SimEnds()) {
            EXPECT_EQ(end.status, 0) << qPrintable(end.err);
            EXPECT_FALSE(end.err.contains("protocol violation")) << qPrintable(end.err);
        }
        const Outcome& main = lane->Main();
        if (!c.earlier.isEmpty()) {
            EXPECT_EQ(lane->Earlier().status, 0) << qPrintable(lane->Earlier().errLines.join('\n'));
        }
        switch (c.expect) {
        case Expect::Saved: {
            ASSERT_EQ(main.status, 0) << qPrintable(main.errLines.join('\n'));
            const QJsonObject o = QJsonDocument::fromJson(main.out.toUtf8()).object();
            checkSaved(*lane, o);
            if (c.check)
                c.check(o);
            if (c.checkErr)
                c.checkErr(main.errLines);
            if (c.checkCommands) {
                QFile log(lane->Db().Home().file("work/Comandos.txt"));
                ASSERT_TRUE(log.open(QIODevice::ReadOnly));
                c.checkCommands(QString::fromUtf8(log.readAll()));
            }
            break;
        }
        case Expect::CancelledByOperator:
            checkNothingSaved(*lane, main, "cancelado pelo operador");
            break;
        case Expect::CancelledByPatient:
            checkNothingSaved(*lane, main, "cancelado pelo paciente");
            break;
        }
    }
}
