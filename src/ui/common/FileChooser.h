#pragma once

#include <QString>

class QWidget;

// Every file-open and file-save dialog of the program goes through the one installed chooser:
// the windows use the platform's dialogs, the tests a chooser that answers from a script.
// An empty answer means the operator cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) = 0;
    virtual QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) = 0;

    // The chooser in use: the platform's dialogs unless another was installed.
    static FileChooser& current();
    static void install(FileChooser* chooser);
};

class DialogFileChooser : public FileChooser {
public:
    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
};

// Installs a chooser for the lifetime of the scope.
class FileChooserScope {
public:
    explicit FileChooserScope(FileChooser& chooser);
    ~FileChooserScope();
    FileChooserScope(const FileChooserScope&) = delete;
    FileChooserScope& operator=(const FileChooserScope&) = delete;

private:
    FileChooser* m_previous;
};
