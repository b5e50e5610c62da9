#pragma once

#include "engine/ExamScreen.h"

#include <QStringList>
#include <array>
#include <deque>
#include <functional>

// An exam screen that records what the engine shows and answers its questions from a queue;
// with the queue empty it answers the first button (Ok, Yes or Retry).
class RecordingExamScreen : public ExamScreen {
public:
    struct Question {
        QString text;
        QString caption;
        MessageService::Buttons buttons;
        MessageService::Icon icon;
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
                               MessageService::Buttons buttons,
                               MessageService::Icon icon) override {
        questions.append({text, caption, buttons, icon});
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
    void CloseWindow() override {
        ++closed;
        if (onClose)
            onClose();
    }

    void SetStartButton(const QString& caption, bool enabled) override {
        startButton = {caption, enabled};
    }
    void SetExitButton(const QString& caption, bool enabled) override {
        exitButton = {caption, enabled};
    }
    void EnableSave(bool enabled) override { saveEnabled = enabled; }
    void EnableRelocateBlindSpot() override { relocateEnabled = true; }
    void ShowNotice(const QString& text, int height) override {
        notices.append(text);
        noticeHeight = height;
    }
    void ShowCounterValue(ReliabilityCounter c, const QString& text) override {
        counterValue[int(c)] = text;
    }
    void ShowCounterPercent(ReliabilityCounter c, const QString& text) override {
        counterPercent[int(c)] = text;
    }
    void ShowCounterWarning(ReliabilityCounter c, bool visible) override {
        counterWarning[int(c)] = visible;
    }
    void ShowThresholdCount(const QString& text) override { thresholdCount = text; }
    void ShowFovealThreshold(const QString& text) override { fovealThreshold = text; }
    void SetProgress(int position, int maximum) override {
        progress = position;
        progressMax = maximum;
        progressSteps.append({position, maximum});
    }
    void PrepareLiveImage(const TEstadoExame&, bool fovealPhase) override {
        liveImages.append(fovealPhase);
    }
    void DrawPointValue(const TEstadoExame&, int ponto, bool) override {
        drawnPoints.append(ponto);
    }
    void AppendResult(const QString& line) override { result.append(line); }
    void SetResultText(const QStringList& lines) override { result = lines; }
    void ShowWaitWindow() override { waitShown = true; }
    void HideWaitWindow() override { waitShown = false; }
    void ResetDuration() override { durationState = "reset"; }
    void StartDuration() override { durationState = "running"; }
    void PauseDuration() override { durationState = "paused"; }
    void ResumeDuration() override { durationState = "running"; }
    QString DurationText() const override { return duration; }

    QStringList examStatus, communicationStatus, memInfo, memo1, memo2;
    int noticeHidden = 0;
    int presentationCount = -1;
    int startEnabled = 0;
    int closed = 0;

    struct Button {
        QString caption;
        bool enabled = false;
    };
    Button startButton, exitButton;
    bool saveEnabled = false;
    bool relocateEnabled = false;
    QStringList notices;
    int noticeHeight = 0;
    std::array<QString, 3> counterValue, counterPercent;
    std::array<bool, 3> counterWarning{};
    QString thresholdCount, fovealThreshold;
    int progress = -1, progressMax = -1;
    // Every position shown, with its maximum.
    QList<std::pair<int, int>> progressSteps;
    QList<bool> liveImages;
    QList<int> drawnPoints;
    QStringList result;
    bool waitShown = false;
    QString durationState;
    QString duration = QStringLiteral("0:01:30");
    QList<Question> questions;
    std::deque<MessageService::Answer> answers;
    // Runs while a question is open, as the nested event loop of a modal box would.
    std::function<void()> onAsk;
    // Runs as the window closes (a window may destroy the engine objects as it goes).
    std::function<void()> onClose;
};
