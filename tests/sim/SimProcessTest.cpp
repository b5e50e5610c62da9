// The simulator as an operator starts it: a process serving a pseudo-terminal.

#include "QtPrinters.h"
#include "TempHome.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Path to the built simulator, joined at compile time from the build's binary directory.
const QString kSimulator = QStringLiteral(VZ800_BIN_DIR "/vz800-sim");

// The workstation's end of the line, opened as a serial device is.
class Line {
public:
    // Opened non-blocking so reads can be polled with a timeout. O_NOCTTY keeps the
    // pseudo-terminal from becoming the test's controlling terminal.
    explicit Line(const QString& path)
        : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~Line() { close(); }
    bool isOpen() const { return m_fd >= 0; }
    // Setting the descriptor to -1 makes a second close, such as the destructor's after an
    // explicit close, do nothing.
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    void send(const QByteArray& bytes) {
        // ASSERT_EQ in this void helper returns only from send, so after a short write the calling
        // test goes on with a recorded failure.
        ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), bytes.size());
    }
    // Reads until n bytes came (or, with n = 0, a six-digit status ended what came) or a few
    // seconds passed.
    QByteArray read(int n) {
        QByteArray out;
        // Polls in 10 ms slices until 5000 ms have been counted. Time spent inside read is not
        // counted, so the real wait can run a little longer.
        for (int waited = 0; !complete(out, n) && waited < 5000; waited += 10) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char buffer[64];
                const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
                if (got > 0)
                    out.append(buffer, int(got));
            }
        }
        return out;
    }
    // Sends a frame, reads its six-byte echo, confirms with Valido, then reads up to the six-digit
    // status. For example, V+0005 yields V+0005Valido000003.
    QByteArray command(const QByteArray& frame) {
        send(frame);
        QByteArray out = read(6);
        send("Valido");
        return out + read(0);
    }

private:
    // With n = 0, reading is done once the last six bytes parse as an integer, as the status
    // digits ending a reply do. "Valido" alone never qualifies.
    static bool complete(const QByteArray& bytes, int n) {
        if (n > 0)
            return bytes.size() >= n;
        bool ok = false;
        bytes.right(6).toInt(&ok);
        return bytes.size() >= 6 && ok;
    }

    int m_fd;
};

// A simulator started for one test, killed if the test leaves it running.
class Simulator {
public:
    explicit Simulator(const QStringList& arguments) {
        m_process.start(kSimulator, arguments);
        m_process.waitForStarted();
    }
    ~Simulator() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // The path it printed once it serves.
    QString linkPath() {
        // Waits only when no whole line is buffered. The first stdout line is the path the
        // simulator serves.
        if (!m_process.canReadLine())
            m_process.waitForReadyRead(5000);
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    bool ended(int timeoutMs = 5000) { return m_process.waitForFinished(timeoutMs); }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace

// Each bad invocation must exit normally with status 2. Standard error must hold exactly one line
// starting with "vz800-sim: " and naming the fault, and standard output must stay empty.
TEST(SimProcess, BadInvocationsGiveOneLineAndStatus2) {
    QTemporaryDir dir;
    TempHome empty(TempHome::Contents::Empty);
    empty.writeFile("patient.txt", "3%3%20\n3%oops%20\n");
    empty.writeFile("taken", "a file, not a link");
    const QString link = dir.filePath("tty");
    const struct {
        QStringList arguments;
        const char* mentions;
    } cases[] = {
        {{}, "--link"},
        {{"--link", link, "--volume", "11"}, "--volume"},
        {{"--link", link, "--age", "x"}, "--age"},
        {{"--link", link, "--patient", "file:" + empty.file("none.txt")}, "none.txt"},
        {{"--link", link, "--patient", "file:" + empty.file("patient.txt")}, "line 2"},
        {{"--link", empty.file("taken")}, "not a link"},
        {{"--link", link, "--home", empty.path()}, "VZ800.ini"},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.start(kSimulator, c.arguments);
        ASSERT_TRUE(p.waitForFinished(10000)) << c.mentions;
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2) << c.mentions;
        EXPECT_TRUE(err.startsWith("vz800-sim: ")) << err.toStdString();
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(c.mentions)) << err.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    }
    // No failed start may leave a link at the requested path.
    EXPECT_FALSE(QFileInfo::exists(link));
}

TEST(SimProcess, ServesThePtyAndEndsWhenTheWorkstationClosesIt) {
    QTemporaryDir dir;
    const QString stale = dir.filePath("tty");
    // A dangling symlink at the link path must be replaced, unlike the regular file above, which
    // is refused.
    ASSERT_TRUE(QFile::link("/nonexistent", stale));
    Simulator sim({"--link", stale, "--speed", "fast", "--seed", "1", "--fp", "0", "--fn", "0"});
    ASSERT_EQ(sim.linkPath(), stale);
    EXPECT_TRUE(QFileInfo(stale).symLinkTarget().startsWith("/dev/pts/"));
    {
        Line line(stale);
        ASSERT_TRUE(line.isOpen());
        EXPECT_EQ(line.command("V+0005"), "V+0005Valido000003");
        EXPECT_EQ(line.command("Z+0001"), "Z+0001Valido000004");
        // While the line stays open, the simulator must still be running after 300 ms.
        EXPECT_FALSE(sim.ended(300));
    }
    // Leaving the block closes the line. The simulator must then exit 0, report the closed line
    // and remove its symlink.
    ASSERT_TRUE(sim.ended());
    EXPECT_EQ(sim.process().exitCode(), 0);
    EXPECT_TRUE(sim.process().readAllStandardError().contains("closed the line"));
    EXPECT_FALSE(QFileInfo(stale).isSymLink());
}

TEST(SimProcess, ExitAfterExamEndsAfterTheEndCommands) {
    QTemporaryDir dir;
    Simulator sim({"--link", dir.filePath("tty"), "--speed", "fast", "--exit-after-exam"});
    Line line(sim.linkPath());
    ASSERT_TRUE(line.isOpen());
    EXPECT_EQ(line.command("P+0000"), "P+0000Valido000003");
    EXPECT_EQ(line.command("b+0500"), "b+0500Valido000003");
    EXPECT_EQ(line.command("s+0000"), "s+0000Valido000003");
    // P, b and s leave the simulator running for at least 1.5 s. Only after R does it end, with
    // silent standard error.
    EXPECT_FALSE(sim.ended(1500));
    EXPECT_EQ(line.command("R+0000"), "R+0000Valido000003");
    ASSERT_TRUE(sim.ended());
    EXPECT_EQ(sim.process().exitCode(), 0);
    EXPECT_TRUE(sim.process().readAllStandardError().isEmpty());
}

// Every violation is reported on standard error as it happens; --strict ends the simulator at
// the first one with status 3.
TEST(SimProcess, ProtocolViolationsAreReportedAndStrictEndsAtTheFirst) {
    // Both modes start from the same two frames sent back to back, so their standard error can be
    // compared line for line.
    for (const bool strict : {false, true}) {
        QTemporaryDir dir;
        QStringList arguments = {"--link", dir.filePath("tty"), "--speed", "fast"};
        if (strict)
            arguments << "--strict";
        Simulator sim(arguments);
        Line line(sim.linkPath());
        ASSERT_TRUE(line.isOpen());
        // Two frames in flight: each is kept and answers its own "Valido".
        line.send("X+0010Y+0020");
        if (strict) {
            ASSERT_TRUE(sim.ended());
            EXPECT_EQ(sim.process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(sim.process().exitCode(), 3);
        } else {
            EXPECT_EQ(line.read(12), "X+0010Y+0020");
            line.send("Valido");
            EXPECT_EQ(line.read(12), "Valido000003");
            line.send("Valido");
            EXPECT_EQ(line.read(12), "Valido000003");
            line.send("Valido"); // nothing left to confirm
            // The unmatched Valido gets no reply within the read's wait.
            EXPECT_EQ(line.read(1), "");
            line.close();
            ASSERT_TRUE(sim.ended());
            EXPECT_EQ(sim.process().exitCode(), 0);
        }
        // Only protocol-violation lines are compared. Strict mode stops at the first violation, so
        // it reports only that one.
        const QStringList err = QString::fromLocal8Bit(sim.process().readAllStandardError())
                                    .split('\n', Qt::SkipEmptyParts)
                                    .filter("protocol violation");
        QStringList expected = {
            "vz800-sim: protocol violation: Y+0020 arrived while X+0010 waits for its Valido"};
        if (!strict)
            expected << "vz800-sim: protocol violation: Valido with no command waiting";
        EXPECT_EQ(err, expected) << strict;
    }
}

// With --reconnect, a second open after the first line closes is served again. SIGTERM must then
// end the process normally with status 0 and remove the link.
TEST(SimProcess, ReconnectKeepsServingAndTerminationEndsCleanly) {
    QTemporaryDir dir;
    Simulator sim({"--link", dir.filePath("tty"), "--speed", "fast", "--reconnect"});
    const QString path = sim.linkPath();
    for (int session = 0; session < 2; ++session) {
        Line line(path);
        ASSERT_TRUE(line.isOpen());
        EXPECT_EQ(line.command("m+0000"), "m+0000Valido000003") << session;
    }
    EXPECT_FALSE(sim.ended(300));
    ::kill(pid_t(sim.process().processId()), SIGTERM);
    ASSERT_TRUE(sim.ended());
    EXPECT_EQ(sim.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.process().exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(path));
}
