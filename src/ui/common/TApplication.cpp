#include "ui/common/TApplication.h"

#include "core/MessageService.h"
#include "core/VzError.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(kTitulo));
    setApplicationDisplayName(QString::fromLatin1(kTitulo));
    // File dialogs and Qt's standard buttons in the operators' language, when the translations
    // are installed; English otherwise.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const VzError& e) {
        MessageService::error(e.message(), applicationDisplayName());
    } catch (const std::exception& e) {
        MessageService::error(QString::fromLocal8Bit(e.what()), applicationDisplayName());
    }
    return false;
}
