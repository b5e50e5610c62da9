/*
 * Shared notice text and range check for the monitors. The bounds are inclusive, so min and max
 * pass, and anything else shows the message and returns false whichever button is pressed.
 */
#include "video/MonitorMessages.h"

#include "core/MessageService.h"

namespace MonitorMessages {

QString SemImagem() {
    return QStringLiteral("O exame continua sem imagem do olho.");
}

bool DentroDaFaixa(double value, double min, double max, const QString& message) {
    if (value >= min && value <= max)
        return true;
    MessageService::current().show(message, QStringLiteral("Erro"),
                                   MessageService::Buttons::OkCancel, MessageService::Icon::None);
    return false;
}

} // namespace MonitorMessages
