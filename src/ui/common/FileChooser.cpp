#include "ui/common/FileChooser.h"

#include <QFileDialog>

namespace {
FileChooser* g_installed = nullptr;
}

FileChooser& FileChooser::current() {
    static DialogFileChooser platform;
    return g_installed ? *g_installed : platform;
}

void FileChooser::install(FileChooser* chooser) {
    g_installed = chooser;
}

QString DialogFileChooser::GetOpenFileName(QWidget* parent, const QString& caption,
                                           const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString DialogFileChooser::GetSaveFileName(QWidget* parent, const QString& caption,
                                           const QString& folder, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

FileChooserScope::FileChooserScope(FileChooser& chooser) : m_previous(g_installed) {
    FileChooser::install(&chooser);
}

FileChooserScope::~FileChooserScope() {
    FileChooser::install(m_previous);
}
