#pragma once

#include <QString>
#include <QStringList>

class QUrl;

// The desktop's own programs and the web browser, started for the windows without waiting for
// them. The windows use the platform; the tests install a launcher that records instead.
class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;
    // Whether a program of that name is installed (on the PATH).
    virtual bool HasProgram(const QString& program) = 0;
    // False when the program could not be started.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
    // False when no browser took the address.
    virtual bool OpenUrl(const QUrl& url) = 0;

    static DesktopLauncher& current();
    static void install(DesktopLauncher* launcher);
};

class SystemDesktopLauncher : public DesktopLauncher {
public:
    bool HasProgram(const QString& program) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    bool OpenUrl(const QUrl& url) override;
};

// Installs a launcher for the lifetime of the scope.
class DesktopLauncherScope {
public:
    explicit DesktopLauncherScope(DesktopLauncher& launcher);
    ~DesktopLauncherScope();
    DesktopLauncherScope(const DesktopLauncherScope&) = delete;
    DesktopLauncherScope& operator=(const DesktopLauncherScope&) = delete;

private:
    DesktopLauncher* m_previous;
};
