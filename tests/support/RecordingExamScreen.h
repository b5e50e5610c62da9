#pragma once

#include "ExamScreen.h"

#include <QStringList>
#include <deque>

// An exam screen that records what the engine shows and answers its questions from a queue;
// with the queue empty it answers the first button (Ok, Yes or Retry).
class RecordingExamScreen : public ExamScreen {
public:
    struct Question {
        QString text;
        QString caption;
        MessageService::Buttons buttons;
    };

    void SetExamStatus(const QString& text) override { examStatus.append(text); }
    void SetCommunicationStatus(const QString& text) override { communicationStatus.append(text); }
    void HideNotice() override { ++noticeHidden; }
    void ShowPresentationCount(int projecoes) override { presentationCount = projecoes; }
    void EnableStartAndExit() override { ++startEnabled; }
    void AppendMemInfo(const QString& line) override { memInfo.append(line); }
    void AppendMemo1(const QString& line) override { memo1.append(line); }
    void AppendMemo2(const QString& line) override { memo2.append(line); }

    MessageService::Answer Ask(const QString& text, const QString& caption,
                               MessageService::Buttons buttons, MessageService::Icon) override {
        questions.append({text, caption, buttons});
        if (onAsk)
            onAsk();
        if (!answers.empty()) {
            const MessageService::Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        switch (buttons) {
        case MessageService::Buttons::YesNo:
        case MessageService::Buttons::YesNoCancel:
            return MessageService::Answer::Yes;
        case MessageService::Buttons::RetryCancel:
            return MessageService::Answer::Retry;
        default:
            return MessageService::Answer::Ok;
        }
    }
    void CloseWindow() override { ++closed; }

    QStringList examStatus, communicationStatus, memInfo, memo1, memo2;
    int noticeHidden = 0;
    int presentationCount = -1;
    int startEnabled = 0;
    int closed = 0;
    QList<Question> questions;
    std::deque<MessageService::Answer> answers;
    // Runs while a question is open, as the nested event loop of a modal box would.
    std::function<void()> onAsk;
};
