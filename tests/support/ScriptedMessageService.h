#pragma once

#include "core/MessageService.h"

#include <QList>
#include <QString>
#include <deque>

// Records every message box and answers from a queue; with the queue empty it answers the
// first button (Ok, Yes or Retry). Installed for the lifetime of the object.
class ScriptedMessageService : public MessageService {
public:
    struct Shown {
        QString text;
        QString caption;
        Buttons buttons;
        Icon icon;
    };

    ScriptedMessageService() : m_scope(*this) {}

    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override {
        shown.append({text, caption, buttons, icon});
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        switch (buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        case Buttons::RetryCancel:
            return Answer::Retry;
        default:
            return Answer::Ok;
        }
    }

    QStringList texts() const {
        QStringList out;
        for (const Shown& s : shown)
            out << s.text;
        return out;
    }

    QList<Shown> shown;
    std::deque<Answer> answers;

private:
    MessageServiceScope m_scope;
};
