#pragma once

#include <QProcess>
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
    arguments << "--home" << home;
    process.start(QStringLiteral(VZ800_BIN_DIR "/vz800-cli"), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts)};
}
