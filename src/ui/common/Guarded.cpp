#include "ui/common/Guarded.h"

#include "core/MessageService.h"
#include "core/VzError.h"

void RunGuarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const VzError& e) {
        MessageService::error(e.message(), QStringLiteral("Erro"));
    } catch (const std::exception& e) {
        MessageService::error(QString::fromLocal8Bit(e.what()), QStringLiteral("Erro"));
    }
}
