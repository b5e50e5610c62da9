#pragma once

// The tools window with a desktop whose programs the test chooses, and a folder of its own.

#include "UiFixture.h"
#include "settings/TBIniSettings.h"
#include "ui/tools/DesktopLauncher.h"
#include "ui/tools/TfrmBackup.h"
#include "ui/tools/TfrmFerramentas.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

// The desktop as a test sets it up: which programs are installed, and what was started.
class RecordingLauncher : public DesktopLauncher {
public:
    bool HasProgram(const QString& program) override { return installed.contains(program); }
    bool StartProgram(const QString& program, const QStringList& arguments) override {
        started << (QStringList{program} + arguments).join(' ');
        return startWorks;
    }
    bool OpenUrl(const QUrl& url) override {
        opened << url;
        return true;
    }

    QStringList installed;
    QStringList started;
    QList<QUrl> opened;
    bool startWorks = true;

private:
    DesktopLauncherScope m_scope{*this};
};

inline const QStringList kGnome = {"gnome-control-center", "nautilus", "system-config-printer"};

class ToolsTest : public UiTest {
protected:
    ToolsTest() : backup(objects) { launcher.installed = kGnome; }

    std::unique_ptr<TfrmFerramentas> Abrir() {
        auto tela = std::make_unique<TfrmFerramentas>(objects, backup);
        Show(*tela);
        return tela;
    }

    // Changes a key of VZ800.ini and takes a new snapshot, as a new start would.
    void Configurar(const QString& section, const QString& key, const QString& value) {
        TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), "Str", false, value, key, section);
        objects.LoadSettings();
    }

    QString Folder(const QString& name) { return work.filePath(name); }

    // The operator turns to a tab.
    static void Pagina(TfrmFerramentas& tela, const QString& nome) {
        auto& paginas = GuiDriver::Find<QTabWidget>(tela, "PageControl1");
        paginas.setCurrentWidget(&GuiDriver::Find<QWidget>(paginas, nome));
    }

    RecordingLauncher launcher;
    TfrmBackup backup;
    QTemporaryDir work;
};
