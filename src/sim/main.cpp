// vz800-sim: a virtual perimeter with a simulated patient on a pseudo-terminal.

#include "core/AppHome.h"
#include "core/VzError.h"
#include "sim/SimOptions.h"
#include "sim/SimPty.h"
#include "sim/SimSession.h"
#include "version/TBVersionInfo.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

constexpr int kBadInvocation = 2;
constexpr int kFailure = 1;

void say(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

int fail(int status, const QString& message) {
    say(stderr, QStringLiteral("vz800-sim: ") + message.simplified());
    return status;
}

// Termination and hang-up end the simulator like a closed line: the link is removed and the
// log is complete.
std::unique_ptr<QSocketNotifier> watchSignals(QCoreApplication& app) {
    sigset_t stops;
    sigemptyset(&stops);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&stops, s);
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    const int fd = signalfd(-1, &stops, SFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &app, [&app, fd] {
        signalfd_siginfo info;
        if (::read(fd, &info, sizeof info) > 0)
            app.exit(0);
    });
    return notifier;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = AppHome::configure(app.arguments().mid(1));
    if (arguments.value(0) == QLatin1String("--version")) {
        say(stdout, TBVersionInfo::GetVersionText());
        return 0;
    }

    SimOptions options;
    try {
        options = SimOptions::Parse(arguments);
    } catch (const VzError& e) {
        return fail(kBadInvocation, e.message());
    }
    if (options.help) {
        std::fputs(SimOptions::Usage().toLocal8Bit().constData(), stdout);
        return 0;
    }

    const std::uint64_t seed = options.seed.value_or(std::random_device{}());
    std::unique_ptr<SimSession> session;
    try {
        session = std::make_unique<SimSession>(options, AppHome::path(), seed);
        if (!options.truthFile.isEmpty())
            session->writeTruth(options.truthFile);
    } catch (const VzError& e) {
        return fail(kBadInvocation, e.message());
    }
    if (!session->normsWarning().isEmpty())
        say(stderr, QStringLiteral("vz800-sim: ") + session->normsWarning());

    const auto signalWatch = watchSignals(app);
    SimPty pty(*session, options);
    try {
        pty.open(options.link);
    } catch (const SimUsageError& e) {
        return fail(kBadInvocation, e.message());
    } catch (const VzError& e) {
        return fail(kFailure, e.message());
    }
    QObject::connect(&pty, &SimPty::finished, &app, [&app](int status, const QString& reason) {
        if (!reason.isEmpty())
            say(stderr, QStringLiteral("vz800-sim: ") + reason);
        app.exit(status);
    });
    say(stdout, options.link);
    return app.exec();
}
