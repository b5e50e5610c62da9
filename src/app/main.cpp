#include "app/StartUp.h"
#include "core/AppHome.h"
#include "core/VzError.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/TApplication.h"

#include <QDir>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    AppHome::configure(QCoreApplication::arguments().mid(1));
    MessageBoxService boxes;
    MessageServiceScope messages(boxes);
    // A home of its own (--home, VZ800_HOME) gets what it lacks of the shipped data: help
    // pages, artwork, test programs, norms; whatever it already holds stays as it is.
    if (QDir(AppHome::path()) != QDir(AppHome::shippedDataFolder())) {
        try {
            AppHome::populate(AppHome::path(), AppHome::shippedDataFolder());
        } catch (const VzError& e) {
            MessageService::error(e.message(), QStringLiteral("ERRO"));
        }
    }
    try {
        StartUp startUp;
        return startUp.Run();
    } catch (const VzError& e) {
        MessageService::error(e.message(), QStringLiteral("ERRO"));
    } catch (const std::exception& e) {
        MessageService::error(QString::fromLocal8Bit(e.what()), QStringLiteral("ERRO"));
    }
    return 1;
}
