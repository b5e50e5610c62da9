#pragma once

#include "core/MessageService.h"

class QWidget;

// The windows' message service: a real modal box over the active window, with the operator's
// Portuguese button texts.
class MessageBoxService : public MessageService {
public:
    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
};

// A validation message: the application's title as caption, an OK button and no icon.
void ShowPlainMessage(const QString& text);
