#include "QtPrinters.h"
#include "SimFixtures.h"
#include "TempHome.h"
#include "exam/ProgramFile.h"
#include "sim/SimLine.h"
#include "sim/SimRandom.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool isStatus(const QByteArray& f) {
    if (f.size() != 6)
        return false;
    for (char c : f)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The workstation's side of one command, with its recovery, one command in flight: "OERR2!"
// after "Valido" repeats it; the other error replies (and "Retry" after "FC_ERR") and "OERR2!"
// after the frame send the command again; a damaged echo (or one left incomplete) is
// confirmed and the command sent again after its status. Every send purges what was received
// before it. Returns the status; counts the error replies.
QByteArray Drive(SimSession& session, const QByteArray& frame, int& errors) {
    bool validoPending = false;
    bool redo = false;
    QByteArray incoming = session.exchange(frame);
    for (int guard = 0; guard < 50; ++guard) {
        if (incoming.isEmpty())
            break;
        const QByteArray reply = incoming.left(6);
        incoming.remove(0, reply.size());
        bool resendFrame = false;
        if (reply == frame) {
            validoPending = true;
        } else if (reply == "Valido") {
            continue;
        } else if (isStatus(reply)) {
            if (!redo)
                return reply;
            redo = false;
            resendFrame = true;
        } else if (reply == "OERR3!" || reply == "OERR4!" || reply == "FC_ERR") {
            ++errors;
            resendFrame = true;
        } else if (reply == "OERR2!") {
            ++errors;
            resendFrame = !validoPending;
        } else if (!validoPending) {
            redo = true; // a damaged echo: what the instrument holds is confirmed
        }
        validoPending = !resendFrame;
        incoming = session.exchange(resendFrame ? frame : QByteArray("Valido"));
    }
    ADD_FAILURE() << frame.toStdString() << " never got its status";
    return {};
}

// The set-up frames of an exam, then presentations at Central 30 points.
std::vector<QByteArray> ExamFrames(const QString& home, int presentations, std::uint64_t seed) {
    std::vector<QByteArray> frames = {"V+0005", "t+0200", "B+0100", "V+0005", "t+0200",
                                      "c+0001", "T+0040", "m+0000", "P+0000"};
    const QStringList c30 = ReadProgramFile(home + "/Programas/C30.txt");
    const std::vector<QPoint> points = ReadGridCoordinates(c30);
    SimRandom pick(seed);
    for (int i = 0; i < presentations; ++i) {
        const QPoint p = points[pick.below(int(points.size()))];
        const MotorValues m = MotorsAt(home, p.x(), p.y());
        for (const QByteArray& f :
             {Frame('X', m.motorH), Frame('Y', m.motorV), Frame('F', m.foco), QByteArray("P+0000"),
              QByteArray("B+0100"), Frame('E', LedAt(home, 15 + pick.below(25)))})
            frames.push_back(f);
    }
    return frames;
}

QByteArrayList RunExam(SimSession& session, const std::vector<QByteArray>& frames, int& errors) {
    QByteArrayList statuses;
    for (const QByteArray& f : frames) {
        const QByteArray status = Drive(session, f, errors);
        if (f.startsWith('E'))
            statuses << status;
    }
    return statuses;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SimInstrument, EchoValidoStatusAndFraming) {
    const struct {
        const char* what;
        QByteArrayList in, out;
    } cases[] = {
        {"command", {"V+0005", "Valido"}, {"V+0005", "Valido000003"}},
        {"unknown letter", {"Q+0001", "Valido"}, {"Q+0001", "Valido000004"}},
        {"not a frame", {"X+00a1", "Valido"}, {"X+00a1", "Valido000004"}},
        {"in pieces", {"X+0", "012", "Val", "ido"}, {"", "X+0012", "", "Valido000003"}},
        {"with NUL",
         {QByteArray("\0X+00", 5),
          QByteArray("1\0"
                     "2",
                     3),
          "Valido"},
         {"", "X+0012", "Valido000003"}},
        {"movement codes",
         {"ddddddddd", "sss", "rrrr", "rrrrr", "s+0000", "Valido"},
         {"", "", "", "", "s+0000", "Valido000003"}},
    };
    for (const auto& c : cases) {
        SimSession session(QuietOptions(), ShippedHome(), 1);
        for (qsizetype i = 0; i < c.in.size(); ++i)
            EXPECT_EQ(session.exchange(c.in[i]), c.out[i]) << c.what << " step " << i;
        session.lineClosed();
        EXPECT_TRUE(session.violations().isEmpty()) << c.what;
    }
}

// As the instrument does: a frame that arrives while another waits for its "Valido" is kept and
// executed after its own "Valido", so two frames in flight get two statuses; whatever the
// protocol does not allow is a violation, reported as it happens and in the log.
TEST(SimInstrument, EveryProtocolViolationIsReported) {
    const struct {
        const char* what;
        QByteArrayList in, out;
        QStringList violations;
    } cases[] = {
        {"a frame sent twice",
         {"X+0010X+0010", "Valido", "Valido"},
         {"X+0010X+0010", "Valido000003", "Valido000003"},
         {"X+0010 arrived while X+0010 waits for its Valido"}},
        {"end signal and end of run back to back",
         {"b+0500R+0000", "Valido", "Valido"},
         {"b+0500R+0000", "Valido000003", "Valido000003"},
         {"R+0000 arrived while b+0500 waits for its Valido"}},
        {"stray words",
         {"Valido", "Resume"},
         {"", ""},
         {"Valido with no command waiting", "Resume with no report outstanding"}},
        {"a command never confirmed",
         {"X+0010", "Valido", "Y+0020"},
         {"X+0010", "Valido000003", "Y+0020"},
         {"Y+0020 was never confirmed"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        SimOptions o = QuietOptions();
        o.logFile = dir.filePath("log");
        QStringList told;
        {
            SimSession session(o, ShippedHome(), 1);
            session.setViolationObserver([&told](const QString& v) { told << v; });
            for (qsizetype i = 0; i < c.in.size(); ++i)
                EXPECT_EQ(session.exchange(c.in[i]), c.out[i]) << c.what << " step " << i;
            session.lineClosed();
            EXPECT_EQ(session.violations(), c.violations) << c.what;
        }
        EXPECT_EQ(told, c.violations) << c.what;
        for (const QString& v : c.violations)
            EXPECT_TRUE(ReadAll(o.logFile).contains("VIOL " + v.toLatin1())) << c.what;
    }
}

TEST(SimInstrument, KeepsMotorValuesAndStimulusCode) {
    SimSession session(QuietOptions(), ShippedHome(), 1);
    Command(session, "X-0123");
    Command(session, "Y+0456");
    Command(session, "F+0007");
    Command(session, StimulusCode("V", "Azul").toLatin1());
    EXPECT_EQ(session.instrument().motorH(), -123);
    EXPECT_EQ(session.instrument().motorV(), 456);
    EXPECT_EQ(session.instrument().focus(), 7);
    EXPECT_EQ(session.instrument().stimulusCode(), 280);
    // An unconfirmed frame changes nothing.
    session.exchange("X+0999");
    EXPECT_EQ(session.instrument().motorH(), -123);
}

TEST(SimInstrument, StimuliAreAnsweredByThePatient) {
    const QString home = ShippedHome();
    SimSession normal(QuietOptions(), home, 5);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Present(normal, home, 3, -3, 0), "000002");
        EXPECT_EQ(Present(normal, home, 3, -3, 50), "000001");
    }
    EXPECT_EQ(normal.instrument().presentations(), 40);
    // The false-positive trial's dark LED.
    EXPECT_EQ(Command(normal, "E+0000").right(6), "000001");
    EXPECT_EQ(Present(normal, home, 15.5, -1.5, 10), "000001");

    SimOptions wandering = QuietOptions();
    wandering.fixationLoss = 1;
    SimSession lost(wandering, home, 5);
    EXPECT_EQ(Present(lost, home, 15.5, -1.5, 10), "000002");
}

TEST(SimInstrument, InterReportsStandInForTheStatus) {
    const QString home = ShippedHome();
    SimOptions o = QuietOptions();
    o.inter = {{2, 1}, {2, 0}, {3, 2}};
    SimSession session(o, home, 1);
    EXPECT_EQ(Present(session, home, 3, 3, 0), "000002");
    EXPECT_EQ(Command(session, Frame('E', LedAt(home, 0))),
              Frame('E', LedAt(home, 0)) + "ValidoInter1");
    EXPECT_EQ(session.exchange("Resume"), "Inter0");
    EXPECT_EQ(session.exchange("Resume"), "000002");
    EXPECT_EQ(session.exchange("Resume"), "");
    // A report whose "Resume" never comes is dropped with its status by the next command.
    EXPECT_EQ(Command(session, Frame('E', LedAt(home, 0))).right(6), "Inter2");
    EXPECT_EQ(Command(session, "b+1000"), "b+1000Valido000003");
    EXPECT_EQ(session.exchange("Resume"), "");
}

// The exam has ended once "R" is executed after "b" was: a "b" only received (never confirmed)
// ends nothing.
TEST(SimInstrument, ExamEndsWithEndSignalAndEndOfRun) {
    SimSession onlyR(QuietOptions(), ShippedHome(), 1);
    Command(onlyR, "R+0000");
    EXPECT_FALSE(onlyR.instrument().examEnded());

    SimSession unconfirmed(QuietOptions(), ShippedHome(), 1);
    unconfirmed.exchange("b+0500");
    EXPECT_EQ(Command(unconfirmed, "R+0000"), "R+0000Valido000003");
    EXPECT_FALSE(unconfirmed.instrument().examEnded());
    EXPECT_EQ(unconfirmed.instrument().presentations(), 0);

    SimSession session(QuietOptions(), ShippedHome(), 1);
    for (const char* f : {"b+0500", "s+0000", "R+0000"})
        EXPECT_EQ(Command(session, f), QByteArray(f) + "Valido000003");
    EXPECT_TRUE(session.instrument().examEnded());
    EXPECT_TRUE(session.violations().isEmpty());
}

TEST(SimInstrument, AnUnconfirmedEchoIsRepeatedOnlyWhenAsked) {
    SimSession strict(QuietOptions(), ShippedHome(), 1);
    strict.exchange("P+0000");
    EXPECT_TRUE(strict.silence().empty());

    SimOptions o = QuietOptions();
    o.repeatEcho = true;
    SimSession session(o, ShippedHome(), 1);
    EXPECT_EQ(session.exchange(""), "");
    EXPECT_TRUE(session.silence().empty());
    session.exchange("P+0000");
    for (int i = 0; i < SimInstrument::kMaxEchoRepeats; ++i) {
        const auto again = session.silence();
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].bytes, "P+0000");
    }
    EXPECT_TRUE(session.silence().empty());
    EXPECT_EQ(session.exchange("Valido"), "Valido000003");
    EXPECT_TRUE(session.silence().empty());
}

TEST(SimInstrument, EveryErrorReplyIsRecoveredByResending) {
    const QString home = ShippedHome();
    const std::vector<QByteArray> frames = ExamFrames(home, 10, 3);
    for (const char* kind : {"oerr2", "oerr3", "oerr4", "fcerr"}) {
        SimOptions o = QuietOptions();
        o.faults = SimOptions::Parse({"--link", "t", "--fault", QString(kind) + ":1"}).faults;
        QTemporaryDir dir;
        o.logFile = dir.filePath("log");
        int errors = 0;
        {
            SimSession session(o, home, 8);
            const QByteArrayList statuses = RunExam(session, frames, errors);
            EXPECT_EQ(statuses.size(), 10) << kind;
            // Each command failed once, then went through once.
            EXPECT_EQ(errors, int(frames.size())) << kind;
            EXPECT_EQ(session.instrument().presentations(), 10) << kind;
            // "OERR2!" after "Valido" leaves the command waiting for the "Valido" again; the
            // others drop it, and the command sent again is no second one in flight.
            session.lineClosed();
            EXPECT_TRUE(session.violations().isEmpty())
                << kind << ": " << session.violations().join("; ").toStdString();
        }
        // The errors fell both on echoes and after "Valido".
        const QByteArray log = ReadAll(o.logFile);
        const QByteArray reply =
            QByteArray(kind) == "fcerr" ? "FC_ERR" : QByteArray(kind).toUpper() + "!";
        int afterValido = 0, afterFrame = 0;
        const QByteArrayList lines = log.split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].endsWith("out  " + reply))
                (lines[i - 1].endsWith("in   Valido") ? afterValido : afterFrame) += 1;
        }
        EXPECT_GT(afterValido, 0) << kind;
        EXPECT_GT(afterFrame, 0) << kind;
    }
}

// A frame damaged on its way in is echoed as it arrived and not held. The workstation cannot
// tell that echo from one damaged on its way back, so the one "Valido" it sends for it is no
// violation; a second is. The frame sent again is taken.
TEST(SimInstrument, ADamagedFrameIsEchoedAsReceivedAndNotHeld) {
    SimOptions o = QuietOptions();
    o.faults.discard = 1;
    SimSession session(o, ShippedHome(), 1);
    const QByteArray echo = session.exchange("P+0000");
    ASSERT_EQ(echo.size(), 6);
    EXPECT_NE(echo, "P+0000");
    int noise = 0;
    for (char c : echo)
        noise += kLineNoise.contains(c) ? 1 : 0;
    EXPECT_EQ(noise, 1) << echo.toStdString();
    EXPECT_EQ(session.exchange("Valido"), "");
    EXPECT_TRUE(session.violations().isEmpty());
    EXPECT_EQ(session.exchange("P+0000"), "P+0000");
    EXPECT_EQ(session.exchange("Valido"), "Valido000003");
    EXPECT_EQ(session.exchange("Valido"), "");
    EXPECT_EQ(session.violations(), QStringList{"Valido with no command waiting"});
    EXPECT_EQ(session.instrument().presentations(), 0);
}

TEST(SimInstrument, SameSeedSameFramesSameAnswersAndLog) {
    const QString home = ShippedHome();
    const std::vector<QByteArray> frames = ExamFrames(home, 60, 4);
    SimOptions o = QuietOptions();
    o.fp = 0.1;
    o.fn = 0.1;
    o.fixationLoss = 0.2;
    // No damaged echoes here: the stimulus sent again after one is a stimulus more for the
    // patient, and the answers after it would differ.
    o.faults.split = 0.5;
    o.faults.oerr2 = 0.1;
    o.faults.fcerr = 0.1;
    QTemporaryDir dir;
    auto run = [&](std::uint64_t seed, const QString& log, bool faults) {
        SimOptions mine = o;
        mine.logFile = dir.filePath(log);
        if (!faults)
            mine.faults = {};
        SimSession session(mine, home, seed);
        int errors = 0;
        return RunExam(session, frames, errors);
    };
    const QByteArrayList first = run(11, "a", true);
    EXPECT_EQ(run(11, "b", true), first);
    EXPECT_EQ(ReadAll(dir.filePath("a")), ReadAll(dir.filePath("b")));
    EXPECT_FALSE(ReadAll(dir.filePath("a")).isEmpty());
    // The faults draw from their own stream: the patient answers the same without them.
    EXPECT_EQ(run(11, "c", false), first);
    EXPECT_NE(run(12, "d", true), first);
}

TEST(SimSession, TruthFileListsEveryProgramPointAndReadsBackAsAPatient) {
    const QString home = ShippedHome();
    QTemporaryDir dir;
    SimOptions o = QuietOptions();
    o.patient = PatientKind::Glaucoma;
    o.eye = SimEye::OS;
    SimSession glaucoma(o, home, 1);
    glaucoma.writeTruth(dir.filePath("truth"));
    const QByteArrayList lines = ReadAll(dir.filePath("truth")).trimmed().split('\n');
    EXPECT_EQ(lines.last(), "-15.5%-1.5%-50.0");
    EXPECT_TRUE(lines.contains("0%0%" +
                               QByteArray::number(glaucoma.patient().trueThreshold(0, 0), 'f', 1)));
    QSet<QPoint> expected;
    for (const char* file :
         {"C30.txt", "C24OS.txt", "C10.txt", "Macula.txt", "C3060.txt", "LFoveal.txt"})
        for (const QPoint& p : ReadGridCoordinates(ReadProgramFile(home + "/Programas/" + file)))
            expected.insert(p);
    EXPECT_EQ(lines.size(), expected.size() + 1);

    o.patient = PatientKind::File;
    o.patientFile = dir.filePath("truth");
    SimSession fromFile(o, home, 1);
    fromFile.writeTruth(dir.filePath("again"));
    EXPECT_EQ(ReadAll(dir.filePath("again")), ReadAll(dir.filePath("truth")));
}

TEST(SimSession, BadHomesAndPatientFilesFail) {
    TempHome empty(TempHome::Contents::Empty);
    EXPECT_THROW(SimSession(QuietOptions(), empty.path(), 1), FileError);
    SimOptions o = QuietOptions();
    o.patient = PatientKind::File;
    o.patientFile = empty.file("nothing.txt");
    EXPECT_THROW(SimSession(o, ShippedHome(), 1), SimUsageError);
}
