// The workstation's own link, on its production serial port, against the simulator over a real
// pseudo-terminal.

#include "AppHome.h"
#include "DeviceLink.h"
#include "QtPrinters.h"
#include "RecordingExamScreen.h"
#include "SimRandom.h"
#include "SystemSerialPort.h"
#include "TBIniSettings.h"
#include "TDataObject.h"
#include "TempHome.h"
#include "UFuncoes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kSimulator = QStringLiteral(VZ800_BIN_DIR "/vz800-sim");

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

class Run : public DeviceLinkListener {
public:
    bool RunActive() const override { return active; }
    bool PauseRequested() const override { return false; }
    bool PauseDialog() override { return true; }
    void HandleAnswer(int value) override { answers.push_back(value); }
    void PatientInterrupt(int digit) override { interrupts.push_back(digit); }
    void ReplyError(const QString& reply) override { errors << reply; }

    bool active = false;
    std::vector<int> answers;
    std::vector<int> interrupts;
    QStringList errors;
};

// A presentation: a Central 30 point and a level.
struct Stimulus {
    int point;
    int level;
};

// The workstation (a fresh home with the shipped data) and a simulator serving the port its
// settings name.
class Station {
public:
    explicit Station(const QStringList& simArguments) {
        settings.LoadSettingsFrom(home.path());
        m_sim.start(kSimulator, QStringList{"--home", home.path(), "--link",
                                            home.file(settings.GetSerialPort()), "--speed", "fast",
                                            "--log", home.file("sim.log")} +
                                    simArguments);
        m_sim.waitForReadyRead(10000);
        link = std::make_unique<DeviceLink>(state, settings, port, screen);
        link->SetListener(&run);
        state.exame.estrategia = "Limiar Completo";
        LoadTestProgram(state, settings, kCentral30, 0, "Limiar Completo");
        grid = ReadGridCoordinates(ReadProgramFile(home.file("Programas/C30.txt")));
    }
    ~Station() {
        link.reset();
        m_sim.kill();
        m_sim.waitForFinished();
    }

    // The set-up handshake; true once the window invites the operator to start and the last
    // set-up command has its status (the window invites as soon as that command is sent).
    bool SetUp() {
        if (!link->OpenPort(settings.GetSerialPort()))
            return false;
        TDataObject dados;
        dados.SetHardware("1500", "7500", "100", "200", "5");
        TExame exame;
        exame.alvoFixacao = "Central";
        exame.tamEstimulo = "III";
        exame.corEstimulo = "Branca";
        link->QueueSetUp(dados);
        for (const QString& frame : DeviceLink::RunSetUpFrames(exame))
            link->QueueCommand(frame);
        link->SendNextQueued();
        const bool ready = WaitFor([this] {
            const QStringList& replies = screen.memo2;
            const qsizetype lastStatus = replies.lastIndexOf(QRegularExpression("\\d{6}"));
            const qsizetype lastEcho = replies.lastIndexOf("P+0000");
            return screen.startEnabled == 1 && lastEcho >= 0 && lastStatus > lastEcho;
        });
        run.active = ready;
        return ready;
    }

    // The patient's answer to one stimulus (0 when none came).
    int Present(const Stimulus& s, PresentationKind kind = PresentationKind::Ordinary) {
        const std::size_t before = run.answers.size();
        state.pontos[s.point].nivel = std::int8_t(s.level);
        link->SendPresentation({kind, s.point, 0, s.level});
        if (!WaitFor([&] { return run.answers.size() > before; }))
            return 0;
        return run.answers.back();
    }

    std::vector<int> PresentAll(const std::vector<Stimulus>& stimuli) {
        std::vector<int> out;
        for (const Stimulus& s : stimuli)
            out.push_back(Present(s));
        return out;
    }

    QByteArray Log() {
        link->Close();
        m_sim.waitForFinished(5000); // it ends when the line closes
        QFile f(home.file("sim.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempHome home;
    TBIniSettings settings;
    TEstadoExame state;
    SystemSerialPort port;
    RecordingExamScreen screen;
    Run run;
    std::unique_ptr<DeviceLink> link;
    std::vector<QPoint> grid;

private:
    QProcess m_sim;
};

std::vector<Stimulus> RandomStimuli(int n, std::uint64_t seed) {
    SimRandom pick(seed);
    std::vector<Stimulus> out;
    for (int i = 0; i < n; ++i)
        out.push_back({pick.below(76), 18 + pick.below(20)});
    return out;
}

} // namespace

TEST(SimOverThePty, HandshakeAndAnswersOfANormalPatient) {
    Station station({"--seed", "3", "--fp", "0", "--fn", "0", "--fixation-loss", "0"});
    ASSERT_TRUE(station.SetUp()) << station.port.errorString().toStdString();
    EXPECT_TRUE(station.run.errors.isEmpty()) << station.run.errors.join(' ').toStdString();

    // The four points around fixation, Central 30 indices 33, 34, 43 and 44.
    for (int point : {33, 34, 43, 44}) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(station.Present({point, 0}), 2) << point;
            EXPECT_EQ(station.Present({point, 50}), 1) << point;
        }
    }
    EXPECT_EQ(station.Present({45, 10}, PresentationKind::BlindSpot), 1);
    EXPECT_EQ(station.Present({34, 0}, PresentationKind::FalsePositive), 1);

    // The simulator saw every stimulus where the workstation meant it, at the level it meant.
    const QString log = QString::fromUtf8(station.Log());
    const QRegularExpression stimulus("E    #\\d+ x=(\\S+) y=(\\S+) level=(\\S+)");
    QStringList seen;
    for (auto it = stimulus.globalMatch(log); it.hasNext();) {
        const auto m = it.next();
        seen << m.captured(1) + "," + m.captured(2) + "," + m.captured(3);
    }
    QStringList expected;
    for (int point : {33, 34, 43, 44})
        for (int i = 0; i < 3; ++i)
            for (const char* level : {"0.0", "50.0"})
                expected << QString("%1,%2,%3")
                                .arg(station.grid[point].x())
                                .arg(station.grid[point].y())
                                .arg(level);
    expected << "15.5,-1.5,10.0"
             << QString("%1,%2,dark").arg(station.grid[34].x()).arg(station.grid[34].y());
    EXPECT_EQ(seen, expected);
}

TEST(SimOverThePty, PatientPauseButtonIsReportedBeforeTheAnswer) {
    Station station({"--seed", "3", "--fp", "0", "--fn", "0", "--inter", "2:1,2:0"});
    ASSERT_TRUE(station.SetUp());
    EXPECT_EQ(station.Present({33, 0}), 2);
    EXPECT_TRUE(station.run.interrupts.empty());
    EXPECT_EQ(station.Present({44, 0}), 2);
    EXPECT_EQ(station.run.interrupts, std::vector<int>({1, 0}));
    EXPECT_EQ(station.Present({34, 50}), 1);
    EXPECT_EQ(station.run.interrupts.size(), 2u);
    EXPECT_TRUE(station.run.errors.isEmpty()) << station.run.errors.join(' ').toStdString();
}

TEST(SimOverThePty, SameSeedSameFramesSameAnswersAndLog) {
    const std::vector<Stimulus> stimuli = RandomStimuli(25, 7);
    const QStringList patient = {"--seed", "42", "--fp", "0.1", "--fn", "0.1", "--age", "70"};
    std::vector<int> answers[2];
    QByteArray logs[2];
    for (int i = 0; i < 2; ++i) {
        Station station(patient);
        ASSERT_TRUE(station.SetUp());
        answers[i] = station.PresentAll(stimuli);
        logs[i] = station.Log();
    }
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(std::count(answers[0].begin(), answers[0].end(), 0), 0);
}

TEST(SimOverThePty, EveryFaultIsRecoveredAndChangesNoAnswer) {
    const std::vector<Stimulus> stimuli = RandomStimuli(15, 9);
    const QStringList patient = {"--seed", "5", "--fp", "0.05", "--fn", "0.05"};
    std::vector<int> clean;
    {
        Station station(patient);
        ASSERT_TRUE(station.SetUp());
        clean = station.PresentAll(stimuli);
    }
    const struct {
        const char* fault;
        bool recovers; // the link resends; a split frame is only reassembled
    } cases[] = {
        {"split:0.5", false}, {"garble:0.2", true}, {"drop:0.2", true},  {"oerr2:0.2", true},
        {"oerr3:0.2", true},  {"oerr4:0.2", true},  {"fcerr:0.1", true},
    };
    for (const auto& c : cases) {
        Station station(patient + QStringList{"--fault", c.fault});
        ASSERT_TRUE(station.SetUp()) << c.fault;
        EXPECT_EQ(station.PresentAll(stimuli), clean) << c.fault;
        EXPECT_EQ(!station.run.errors.isEmpty(), c.recovers)
            << c.fault << ": " << station.run.errors.join(' ').toStdString();
        const bool asked = !station.screen.questions.isEmpty();
        EXPECT_EQ(asked, QByteArray(c.fault).startsWith("fcerr")) << c.fault;
        if (asked) {
            EXPECT_EQ(station.screen.questions.first().text, "Erro de referenciamento!");
        }
        const QByteArray log = station.Log();
        EXPECT_TRUE(log.contains(QByteArray(c.fault).startsWith("split") ? "(split" : "out  "))
            << c.fault;
    }
}
