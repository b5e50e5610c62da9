#include "core/AppHome.h"

#include "core/VzError.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
QString& homeFolder() {
    static QString folder;
    return folder;
}

QString executableFolder() {
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(dir);
}
} // namespace

namespace AppHome {

QString path() {
    if (homeFolder().isEmpty()) {
        const QString env = qEnvironmentVariable("VZ800_HOME");
        homeFolder() = env.isEmpty() ? executableFolder() : QDir::cleanPath(env);
    }
    return homeFolder();
}

void set(const QString& folder) {
    homeFolder() = QDir::cleanPath(QDir(folder).absolutePath());
}

QStringList configure(const QStringList& arguments) {
    QStringList rest;
    QString chosen;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == "--home" && i + 1 < arguments.size()) {
            chosen = arguments[++i];
        } else if (a.startsWith("--home=")) {
            chosen = a.mid(7);
        } else {
            rest << a;
        }
    }
    if (chosen.isEmpty())
        chosen = qEnvironmentVariable("VZ800_HOME");
    set(chosen.isEmpty() ? executableFolder() : chosen);
    return rest;
}

QString file(const QString& relative) {
    return path() + QLatin1Char('/') + relative;
}

QString workFolder() {
    const QString folder = file(QStringLiteral("work"));
    QDir().mkpath(folder);
    return folder;
}

QString shippedDataFolder() {
    return executableFolder();
}

void populate(const QString& home, const QString& dataFolder) {
    const QDir source(dataFolder);
    if (!source.exists())
        throw FileError(QStringLiteral("Cannot open file %1").arg(dataFolder));
    QDir().mkpath(home);
    const QStringList shipped = {"VZ800.ini", "Programas",    "Bases_estatisticas",
                                 "Bitmaps",   "Bitmaps_stat", "help",
                                 "schema",    "artwork"};
    for (const QString& entry : shipped) {
        const QFileInfo info(source.filePath(entry));
        if (!info.exists())
            continue;
        if (info.isFile()) {
            const QString target = home + "/" + entry;
            if (!QFile::exists(target) && !QFile::copy(info.filePath(), target))
                throw FileError(QStringLiteral("Unable to write to %1").arg(target));
            QFile(target).setPermissions(QFile(target).permissions() | QFile::WriteOwner);
            continue;
        }
        QDirIterator it(info.filePath(), QDir::Files | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString target = home + "/" + source.relativeFilePath(from);
            if (QFile::exists(target))
                continue;
            QDir().mkpath(QFileInfo(target).path());
            if (!QFile::copy(from, target))
                throw FileError(QStringLiteral("Unable to write to %1").arg(target));
            QFile(target).setPermissions(QFile(target).permissions() | QFile::WriteOwner);
        }
    }
}

} // namespace AppHome
