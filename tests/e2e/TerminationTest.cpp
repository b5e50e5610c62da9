// The programs end cleanly on SIGTERM (a desktop logout, a service stop) and SIGINT (Ctrl+C),
// although the embedded database engine they link installs handlers of its own for both.

#include "CliProcess.h"
#include "EndToEnd.h"
#include "QtPrinters.h"
#include "TempDatabase.h"
#include "records/TBExame.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kBin = QStringLiteral(VZ800_BIN_DIR);
constexpr int kGoneWithinMs = 5000;

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the process holds the file open (the embedded engine opens the database itself).
bool holds(qint64 pid, const QString& file) {
    const QString target = QFileInfo(file).canonicalFilePath();
    const QDir fds(QString("/proc/%1/fd").arg(pid));
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) == target)
            return true;
    }
    return false;
}

QProcessEnvironment childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As CliProcess.h: no leak check in the child under the sanitizers.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ':') + "detect_leaks=0");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

const struct {
    const char* name;
    int signal;
} kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};

} // namespace

// An exam run at the instrument's own pace: the signal cancels it as the operator's cancel
// does. The instrument gets its end commands, nothing is saved, and the command is gone within
// seconds.
TEST(Termination, ExamRunIsCancelledAndNothingSaved) {
    for (const auto& sig : kSignals) {
        SCOPED_TRACE(sig.name);
        TempDatabase db;
        int id = 0;
        ASSERT_NO_THROW(id = db.SavePeople({"Dra. Ana", "", "1", "Rui Costa", "", "01/02/1960"}));
        db.DataModule().DisconnectDatabase();

        const QString home = db.Home().path();
        const QString link = db.Home().file("work/tty");
        const QString log = db.Home().file("sim.log");
        EndToEnd::Simulator sim;
        ASSERT_TRUE(sim.Start(home, link, {"--seed", "4", "--log", log}, "real"));

        QProcess cli;
        cli.setProcessEnvironment(childEnvironment());
        cli.setWorkingDirectory(home);
        cli.start(kBin + "/vz800-cli", {"exam",          "run",
                                        "--db",          db.Path(),
                                        "--port",        link,
                                        "--patient",     QString::number(id),
                                        "--doctor",      "Dra. Ana",
                                        "--program",     "Central 24º",
                                        "--strategy",    "Limiar Completo",
                                        "--eye",         "Olho Direito",
                                        "--foveal",      "Desligado",
                                        "--fluctuation", "Desligado",
                                        "--monitoring",  "Desligado",
                                        "--home",        home});
        ASSERT_TRUE(cli.waitForStarted());
        // A few stimuli into the exam.
        ASSERT_TRUE(waitUntil([&] { return readAll(log).contains("E    #3 "); }, 60000));
        ::kill(pid_t(cli.processId()), sig.signal);
        QElapsedTimer gone;
        gone.start();
        ASSERT_TRUE(cli.waitForFinished(kGoneWithinMs));
        EXPECT_LT(gone.elapsed(), kGoneWithinMs);
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), 1);
        const QStringList err =
            QString::fromUtf8(cli.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(err.isEmpty());
        EXPECT_EQ(err.last(),
                  "vz800-cli: Exame cancelado por um sinal de término; nada foi salvo.");

        // The end of a cancelled exam reached the instrument, each command after the status of
        // the one before, and nothing out of turn.
        ASSERT_TRUE(sim.WaitForEnd(10000));
        const QByteArray simLog = readAll(log);
        const qsizetype end = simLog.indexOf("in   b+1000");
        ASSERT_GE(end, 0);
        EXPECT_GT(simLog.indexOf("in   s+0000", end), end);
        EXPECT_EQ(simLog.count("in   Valido"), simLog.count("out  Valido"));
        EXPECT_EQ(sim.Process().exitCode(), 0) << sim.Err().toStdString();

        db.Reconnect();
        TBExame exames(db.DataModule());
        exames.SelectExamesPaciente(id);
        EXPECT_FALSE(exames.HasCurrentExame());
    }
}

// The workstation with its main window open on a database: the signal closes it as its own
// exit would, with a clean status.
TEST(Termination, WorkstationEndsCleanly) {
    for (const auto& sig : kSignals) {
        SCOPED_TRACE(sig.name);
        TempDatabase db;
        db.DataModule().DisconnectDatabase();
        QProcess app;
        app.setProcessEnvironment(childEnvironment());
        app.setWorkingDirectory(db.Home().path());
        app.start(kBin + "/vz800", {"--home", db.Home().path()});
        ASSERT_TRUE(app.waitForStarted());
        // Up once it holds its database open.
        ASSERT_TRUE(waitUntil([&] { return holds(app.processId(), db.Path()); }, 30000))
            << app.readAllStandardError().toStdString();
        ::kill(pid_t(app.processId()), sig.signal);
        ASSERT_TRUE(app.waitForFinished(kGoneWithinMs));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
        // The database is free again: nothing of the program is left holding it.
        EXPECT_NO_THROW(db.Reconnect());
    }
}
