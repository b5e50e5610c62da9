#pragma once

#include "core/MessageService.h"

// Message boxes of a batch run: each is one line on standard error; questions get the answers a
// run without an operator must give (OK; Retry up to three times in a row, then Cancel; No).
class CliMessageService : public MessageService {
public:
    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
    // The one line on standard error: "vz800-cli: caption: text".
    static void Print(const QString& text, const QString& caption);

private:
    int m_retries = 0;
};
