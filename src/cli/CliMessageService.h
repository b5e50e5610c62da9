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

// Passes every message on and counts them, for the scope of its life: a picture the painters
// could not finish must not leave a command reporting success.
class CountingMessages : public MessageService {
public:
    CountingMessages() : m_inner(MessageService::current()), m_scope(*this) {}
    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override {
        ++shown;
        return m_inner.show(text, caption, buttons, icon);
    }
    int shown = 0;

private:
    MessageService& m_inner;
    MessageServiceScope m_scope;
};
