#pragma once

// Windows on a screen of a given size. A screen's size is fixed for the life of a process, so
// the test program runs one of its own tests again in a child process whose only screen has
// that size: on the offscreen platform (no window manager; windows get the platform's frame
// margins) or, for OpenGL windows, on an Xvfb server of that size (no window manager either).
// The child's test measures its windows and reports them; the parent compares the screens.

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTextStream>

namespace OtherScreen {

enum class Platform { Offscreen, Xvfb };

inline QString MeasuresFile() {
    return qEnvironmentVariable("VZ800_SCREEN_MEASURES");
}

// Whether this process is such a child.
inline bool InChild() {
    return !MeasuresFile().isEmpty();
}

// In the child: a rectangle it measured, by name.
inline void Report(const QString& name, const QRect& r) {
    QFile f(MeasuresFile());
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream(&f) << name << ' ' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height()
                    << '\n';
}

struct Result {
    int status = -1;
    QString output;
    QMap<QString, QRect> measures;
};

// Runs the test that filter names (a disabled one: the child runs disabled tests) in a child
// process with a screen of that size.
inline Result Run(QSize screen, const QString& filter, Platform platform) {
    Result result;
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VZ800_SCREEN_MEASURES"), dir.filePath(QStringLiteral("medidas")));
    QString program = QCoreApplication::applicationFilePath();
    QStringList args{QStringLiteral("--gtest_filter=") + filter,
                     QStringLiteral("--gtest_also_run_disabled_tests")};
    if (platform == Platform::Offscreen) {
        const QString config = dir.filePath(QStringLiteral("tela.json"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return result;
        f.write(QStringLiteral(R"({"screens": [{"name": "tela", "x": 0, "y": 0, )"
                               R"("width": %1, "height": %2}]})")
                    .arg(screen.width())
                    .arg(screen.height())
                    .toUtf8());
        f.close();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   QStringLiteral("offscreen:configfile=") + config);
    } else {
        args.prepend(program);
        args.prepend(QStringLiteral("-screen 0 %1x%2x24").arg(screen.width()).arg(screen.height()));
        args.prepend(QStringLiteral("-s"));
        args.prepend(QStringLiteral("-a"));
        program = QStringLiteral("xvfb-run");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, args);
    if (!child.waitForFinished(600000)) {
        child.kill();
        child.waitForFinished();
    }
    result.output = QString::fromLocal8Bit(child.readAll());
    result.status = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    QFile f(dir.filePath(QStringLiteral("medidas")));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QStringList p = in.readLine().split(' ');
            if (p.size() == 5)
                result.measures.insert(
                    p[0], QRect(p[1].toInt(), p[2].toInt(), p[3].toInt(), p[4].toInt()));
        }
    }
    return result;
}

} // namespace OtherScreen
