#include "ui/tools/DesktopLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
DesktopLauncher* g_installed = nullptr;
} // namespace

DesktopLauncher& DesktopLauncher::current() {
    static SystemDesktopLauncher system;
    return g_installed ? *g_installed : system;
}

void DesktopLauncher::install(DesktopLauncher* launcher) {
    g_installed = launcher;
}

bool SystemDesktopLauncher::HasProgram(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool SystemDesktopLauncher::StartProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool SystemDesktopLauncher::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

DesktopLauncherScope::DesktopLauncherScope(DesktopLauncher& launcher) : m_previous(g_installed) {
    DesktopLauncher::install(&launcher);
}

DesktopLauncherScope::~DesktopLauncherScope() {
    DesktopLauncher::install(m_previous);
}
