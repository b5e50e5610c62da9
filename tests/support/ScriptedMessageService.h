#pragma once

#include "core/MessageService.h"

#include <QList>
#include <QString>
#include <deque>
#include <gtest/gtest.h>

// Records every message box and answers the questions from a script. A box with only an OK
// button is a notice: recorded, never answered from the script. A question (any other buttons)
// takes the next scripted answer; a question nobody scripted, or an answer that is not one of
// its buttons, fails the test with the question's text and gets the cautious answer (No,
// Cancel), so that an unexpected destructive confirmation never goes ahead. Answers still
// scripted when the service goes fail the test too: the question they were for never came.
// Installed for the lifetime of the object.
class ScriptedMessageService : public MessageService {
public:
    struct Shown {
        QString text;
        QString caption;
        Buttons buttons;
        Icon icon;
    };

    ScriptedMessageService() : m_scope(*this) {}
    ~ScriptedMessageService() override {
        for (const Answer a : answers)
            ADD_FAILURE() << "a scripted answer (" << int(a) << ") was never asked for";
    }

    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override {
        shown.append({text, caption, buttons, icon});
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question: \"" << text.toStdString() << "\" ("
                          << caption.toStdString() << ")";
            return CautiousAnswer(buttons);
        }
        const Answer a = answers.front();
        answers.pop_front();
        if (!offers(buttons, a)) {
            ADD_FAILURE() << "the scripted answer " << int(a) << " is not a button of \""
                          << text.toStdString() << "\"";
            return CautiousAnswer(buttons);
        }
        return a;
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
    static bool offers(Buttons buttons, Answer a) {
        switch (buttons) {
        case Buttons::Ok:
            return a == Answer::Ok;
        case Buttons::OkCancel:
            return a == Answer::Ok || a == Answer::Cancel;
        case Buttons::YesNo:
            return a == Answer::Yes || a == Answer::No;
        case Buttons::YesNoCancel:
            return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
        case Buttons::RetryCancel:
            return a == Answer::Retry || a == Answer::Cancel;
        }
        return false;
    }

    MessageServiceScope m_scope;
};
