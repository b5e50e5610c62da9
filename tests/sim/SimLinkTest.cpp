// The workstation's own link, on its production serial port, against the simulator over a real
// pseudo-terminal.

#include "LinkDriver.h"
#include "QtPrinters.h"
#include "TempHome.h"
#include "engine/SystemSerialPort.h"
#include "exam/ProgramFile.h"
#include "settings/TBIniSettings.h"
#include "sim/SimRandom.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kSimulator = QStringLiteral(VZ800_BIN_DIR "/vz800-sim");

// The workstation (a fresh home with the shipped data) and a simulator serving the port its
// settings name.
class Station {
public:
    explicit Station(const QStringList& simArguments, DeviceLink::Pacing pacing = {}) {
        TBIniSettings settings;
        settings.LoadSettingsFrom(home.path());
        m_portName = settings.GetSerialPort();
        // Strict: the first frame the workstation sends out of turn ends the simulator.
        m_sim.start(kSimulator,
                    QStringList{"--home", home.path(), "--link", home.file(m_portName), "--speed",
                                "fast", "--strict", "--log", home.file("sim.log")} +
                        simArguments);
        m_sim.waitForReadyRead(10000);
        driver = std::make_unique<LinkDriver>(home.path(), port, pacing);
        grid = ReadGridCoordinates(ReadProgramFile(home.file("Programas/C30.txt")));
    }
    ~Station() {
        driver.reset();
        m_sim.waitForFinished(3000); // the line closed: the simulator ends
        m_sim.kill();
        m_sim.waitForFinished();
        const QString err = QString::fromLocal8Bit(m_sim.readAllStandardError());
        EXPECT_FALSE(err.contains("protocol violation")) << err.toStdString();
        EXPECT_NE(m_sim.exitCode(), 3);
    }

    bool SetUp() { return driver->SetUp(m_portName); }
    int Present(const Stimulus& s, PresentationKind kind = PresentationKind::Ordinary) {
        return driver->Present(s, kind);
    }
    std::vector<int> PresentAll(const std::vector<Stimulus>& stimuli) {
        return driver->PresentAll(stimuli);
    }
    RecordingRun& run() { return driver->run; }
    RecordingExamScreen& screen() { return driver->screen; }

    // The simulator's log, once the workstation has closed the line and it has ended.
    QByteArray Log() {
        driver->link->Close();
        m_sim.waitForFinished(5000);
        QFile f(home.file("sim.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempHome home;
    SystemSerialPort port;
    std::unique_ptr<LinkDriver> driver;
    std::vector<QPoint> grid;

private:
    QProcess m_sim;
    QString m_portName;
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
    EXPECT_TRUE(station.run().errors.isEmpty()) << station.run().errors.join(' ').toStdString();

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
    EXPECT_TRUE(station.run().interrupts.empty());
    EXPECT_EQ(station.Present({44, 0}), 2);
    EXPECT_EQ(station.run().interrupts, std::vector<int>({1, 0}));
    EXPECT_EQ(station.Present({34, 50}), 1);
    EXPECT_EQ(station.run().interrupts.size(), 2u);
    EXPECT_TRUE(station.run().errors.isEmpty()) << station.run().errors.join(' ').toStdString();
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
    // A patient without noise: a stimulus shown again after a damaged echo leaves every answer
    // as it was, so any answer taken for the wrong stimulus shows.
    const QStringList patient = {"--seed", "5", "--deterministic"};
    std::vector<int> clean;
    {
        Station station(patient);
        ASSERT_TRUE(station.SetUp());
        clean = station.PresentAll(stimuli);
    }
    // The wait for the rest of a reply is set per case: split replies must never be given up on
    // however loaded the machine is, and dropped characters should not slow the test down.
    using std::chrono::milliseconds;
    const struct {
        const char* fault;
        bool recovers; // the link resends; a split frame is only reassembled
        milliseconds partialReply;
    } cases[] = {
        {"split:0.5", false, milliseconds(5000)}, {"garble:0.2", true, milliseconds(100)},
        {"drop:0.2", true, milliseconds(100)},    {"oerr2:0.2", true, milliseconds(100)},
        {"oerr3:0.2", true, milliseconds(100)},   {"oerr4:0.2", true, milliseconds(100)},
        {"fcerr:0.1", true, milliseconds(100)},
    };
    for (const auto& c : cases) {
        DeviceLink::Pacing pacing;
        pacing.partialReply = c.partialReply;
        Station station(patient + QStringList{"--fault", c.fault}, pacing);
        ASSERT_TRUE(station.SetUp()) << c.fault;
        EXPECT_EQ(station.PresentAll(stimuli), clean) << c.fault;
        EXPECT_EQ(!station.run().errors.isEmpty(), c.recovers)
            << c.fault << ": " << station.run().errors.join(' ').toStdString();
        const bool asked = !station.screen().questions.isEmpty();
        EXPECT_EQ(asked, QByteArray(c.fault).startsWith("fcerr")) << c.fault;
        if (asked) {
            EXPECT_EQ(station.screen().questions.first().text, "Erro de referenciamento!");
        }
        const QByteArray log = station.Log();
        EXPECT_TRUE(log.contains(QByteArray(c.fault).startsWith("split") ? "(split" : "out  "))
            << c.fault;
    }
}
