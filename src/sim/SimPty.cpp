#include "sim/SimPty.h"

#include "core/VzError.h"
#include "sim/SimSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr int kConnectPollMs = 20;
// How long the line may stay quiet before the instrument repeats an unconfirmed echo, and after
// the exam's end before the simulator leaves. Long enough that a busy workstation is not
// mistaken for a lost echo, at either speed.
constexpr int kSilenceMs = 1000;
} // namespace

SimPty::SimPty(SimSession& session, const SimOptions& options)
    : m_session(session), m_exitAfterExam(options.exitAfterExam), m_reconnect(options.reconnect),
      m_strict(options.strict) {
    m_session.setViolationObserver([this](const QString& what) { violation(what); });
    m_connectPoll.setInterval(kConnectPollMs);
    connect(&m_connectPoll, &QTimer::timeout, this, &SimPty::pollForWorkstation);
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_writeTimer, &QTimer::timeout, this, &SimPty::writeNext);
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, &SimPty::onSilence);
}

// Every violation is reported as it happens; a strict simulator ends at the first.
void SimPty::violation(const QString& what) {
    std::fprintf(stderr, "vz800-sim: protocol violation: %s\n", qPrintable(what));
    std::fflush(stderr);
    if (m_strict)
        finish(3, QString());
}

SimPty::~SimPty() {
    m_session.setViolationObserver({});
    if (!m_link.isEmpty() && QFileInfo(m_link).symLinkTarget() == m_slaveName)
        QFile::remove(m_link);
    if (m_master >= 0)
        ::close(m_master);
}

void SimPty::open(const QString& linkPath) {
    const QFileInfo link(linkPath);
    if (link.exists() && !link.isSymLink())
        throw SimUsageError(QStringLiteral("--link: %1 exists and is not a link").arg(linkPath));

    // Raw from the start, so that a workstation that does not configure the line itself gets
    // its bytes through unchanged.
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B19200);
    cfsetospeed(&raw, B19200);
    int slave = -1;
    char name[256] = {};
    if (::openpty(&m_master, &slave, name, &raw, nullptr) != 0)
        throw VzError(QStringLiteral("no pseudo-terminal: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
    // Only the workstation holds the slave open, so its closing the line hangs up the master.
    ::close(slave);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slaveName = QString::fromLocal8Bit(name);

    if (link.isSymLink() && !QFile::remove(linkPath))
        throw SimUsageError(QStringLiteral("--link: cannot replace %1").arg(linkPath));
    QDir().mkpath(link.absolutePath());
    if (!QFile::link(m_slaveName, linkPath))
        throw SimUsageError(QStringLiteral("--link: cannot create %1").arg(linkPath));
    m_link = linkPath;

    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    m_notifier->setEnabled(false);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SimPty::readInput);
    m_connectPoll.start();
}

void SimPty::pollForWorkstation() {
    pollfd p{m_master, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0 || (p.revents & POLLHUP))
        return; // nobody has opened the line yet
    m_connectPoll.stop();
    m_notifier->setEnabled(true);
}

void SimPty::readInput() {
    char buffer[4096];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n > 0) {
        m_silenceTimer.start(kSilenceMs);
        schedule(m_session.receive(QByteArray(buffer, int(n))));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        lineClosed();
    }
}

void SimPty::lineClosed() {
    m_notifier->setEnabled(false);
    m_writeTimer.stop();
    m_silenceTimer.stop();
    m_out.clear();
    m_session.lineClosed();
    if (m_done)
        return;
    if (m_reconnect) {
        m_connectPoll.start();
        return;
    }
    finish(0, QStringLiteral("the workstation closed the line"));
}

void SimPty::schedule(const std::vector<SimChunk>& chunks) {
    m_out.insert(m_out.end(), chunks.begin(), chunks.end());
    if (!m_writeTimer.isActive() && !m_out.empty())
        m_writeTimer.start(m_out.front().pauseMs);
}

void SimPty::writeNext() {
    if (m_out.empty())
        return;
    const SimChunk chunk = m_out.front();
    m_out.pop_front();
    qsizetype written = 0;
    while (written < chunk.bytes.size()) {
        const ssize_t n =
            ::write(m_master, chunk.bytes.constData() + written, chunk.bytes.size() - written);
        if (n < 0 && errno == EAGAIN) {
            pollfd p{m_master, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        if (n <= 0) {
            lineClosed();
            return;
        }
        written += n;
    }
    m_silenceTimer.start(kSilenceMs);
    if (!m_out.empty())
        m_writeTimer.start(m_out.front().pauseMs);
}

void SimPty::onSilence() {
    if (!m_out.empty())
        return; // still talking; the last write restarts the wait
    if (m_exitAfterExam && m_session.instrument().examEnded()) {
        m_session.lineClosed();
        finish(0, QString());
        return;
    }
    schedule(m_session.silence());
}

void SimPty::finish(int status, const QString& reason) {
    if (m_done)
        return;
    m_done = true;
    emit finished(status, reason);
}
