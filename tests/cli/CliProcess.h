#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct CliResult {
    int status = -1;
    QString out;
    QStringList errLines;
};

// vz800-cli run as a shell would run it, in the test's application folder.
inline CliResult Cli(const QString& home, QStringList arguments) {
    QProcess process;
    process.setWorkingDirectory(home);
    // The leak checker's stop-the-world can crash on the embedded database engine's threads as
    // the child exits (seen under the sanitizers); the child's memory errors are still caught,
    // and the test process itself keeps its leak check.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + ':') + QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(env);
    arguments << "--home" << home;
    process.start(QStringLiteral(VZ800_BIN_DIR "/vz800-cli"), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts)};
}
