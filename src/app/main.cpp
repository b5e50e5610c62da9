#include "AppHome.h"
#include "MessageBoxService.h"
#include "StartUp.h"
#include "TApplication.h"
#include "VzError.h"

#include <cstdio>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    AppHome::configure(QCoreApplication::arguments().mid(1));
    MessageBoxService boxes;
    MessageServiceScope messages(boxes);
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
