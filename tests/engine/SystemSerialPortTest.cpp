/*
 * Checks that SystemSerialPort, driven through DeviceLink, can open a pseudo-terminal reached by a
 * link in the work folder, write a command and take an echo that arrives in two pieces. PtyMaster
 * owns the master end, and the test plays the instrument with it. Its read method processes Qt
 * events while it polls, so the port, which lives in the test's own thread, can flush its writes
 * and handle incoming data during the wait.
 */
#include "engine/SystemSerialPort.h"
#include "QtPrinters.h"
#include "RecordingExamScreen.h"
#include "TempHome.h"
#include "core/AppHome.h"
#include "engine/DeviceLink.h"
#include "settings/TBIniSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The instrument's end of a pseudo-terminal.
class PtyMaster {
public:
    PtyMaster() {
        // O_NONBLOCK makes ::read return at once when nothing has arrived, so the polling loop
        // keeps processing events. O_NOCTTY keeps the terminal from becoming the process's
        // controlling terminal.
        m_fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        // If any of the three steps fails, m_slave stays empty, and the test asserts on that
        // before it goes on.
        if (m_fd >= 0 && grantpt(m_fd) == 0 && unlockpt(m_fd) == 0)
            m_slave = QString::fromLocal8Bit(ptsname(m_fd));
    }
    ~PtyMaster() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    QString slave() const { return m_slave; }
    void write(const QByteArray& chars) {
        ASSERT_EQ(::write(m_fd, chars.data(), chars.size()), chars.size());
    }
    // What the workstation wrote, once n characters have arrived (or after two seconds).
    QByteArray read(qsizetype n) {
        QByteArray out;
        QElapsedTimer t;
        t.start();
        // Stops once n characters have arrived or 2000 ms have passed, whichever comes first.
        while (out.size() < n && t.elapsed() < 2000) {
            QCoreApplication::processEvents();
            char buf[64];
            const ssize_t got = ::read(m_fd, buf, sizeof buf);
            if (got > 0)
                out.append(buf, got);
            else
                QThread::msleep(1);
        }
        return out;
    }

private:
    int m_fd = -1;
    QString m_slave;
};

} // namespace

TEST(SystemSerialPort, TalksToTheInstrumentOverAPseudoTerminal) {
    TempHome home;
    PtyMaster pty;
    ASSERT_FALSE(pty.slave().isEmpty());
    // The simulator's way of offering its line: a link in the work folder.
    ASSERT_TRUE(QFile::link(pty.slave(), AppHome::workFolder() + "/ttyTeste"));

    TBIniSettings settings;
    settings.LoadSettingsFrom(home.path());
    TEstadoExame state;
    SystemSerialPort port;
    RecordingExamScreen screen;
    DeviceLink link(state, settings, port, screen,
                    DeviceLink::Pacing{std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                                       std::chrono::milliseconds(1000)});
    ASSERT_TRUE(link.OpenPort("work/ttyTeste")) << port.errorString().toStdString();
    EXPECT_TRUE(screen.questions.isEmpty());

    link.SendCommand("X", 123);
    // The expected text shows the value 123 going out as a sign and four digits, six characters in
    // all.
    EXPECT_EQ(pty.read(6), "X+0123");
    // The echo arrives in two pieces with a NUL in between.
    pty.write("X+0");
    pty.read(0);
    // The literal is split so that \0 is not read as the octal escape \012 followed by '3'. The
    // explicit length of 4 keeps the embedded NUL, which a plain C string would end at.
    pty.write(QByteArray("\0"
                         "123",
                         4));
    EXPECT_EQ(pty.read(6), "Valido");
    link.Close();
    // Closing the link also closes the port it was given.
    EXPECT_FALSE(port.isOpen());
}
