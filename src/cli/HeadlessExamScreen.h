#pragma once

// The exam screen of a run without a window (the command line, the demo history, the
// benchmarks): it keeps the state texts a batch needs, times the run, and answers every
// question as an unattended run must: OK to go on, No to anything else, and Retry on a
// reference error until three Retry in a row have not helped, then Cancel.

#include "engine/ElapsedCounter.h"
#include "engine/ExamScreen.h"

#include <functional>

class HeadlessExamScreen : public ExamScreen {
public:
    static constexpr int kMaxRetries = 3;

    // Told of every message and question, with the answer given.
    using QuestionObserver =
        std::function<void(const QString& text, const QString& caption, MessageService::Answer)>;
    void SetQuestionObserver(QuestionObserver observer) { m_observer = std::move(observer); }
    // Told when the instrument has taken the set-up (the start button becomes available).
    void SetSetUpObserver(std::function<void()> observer) { m_setUp = std::move(observer); }
    // Told of every stimulus presented, with the count so far.
    void SetPresentationObserver(std::function<void(int)> observer) {
        m_presented = std::move(observer);
    }

    const QString& ExamStatus() const { return m_examStatus; }
    const QString& CommunicationStatus() const { return m_communicationStatus; }
    bool NoticeShown() const { return m_noticeShown; }
    bool SetUpComplete() const { return m_setUpComplete; }
    bool WindowClosed() const { return m_closed; }
    int Presentations() const { return m_presentations; }

    void SetExamStatus(const QString& text) override { m_examStatus = text; }
    void SetCommunicationStatus(const QString& text) override;
    void HideNotice() override { m_noticeShown = false; }
    void ShowPresentationCount(int projecoes) override;
    void EnableStartAndExit() override;
    void AppendMemInfo(const QString&) override {}
    void AppendMemo1(const QString&) override {}
    void AppendMemo2(const QString&) override {}
    MessageService::Answer Ask(const QString& text, const QString& caption,
                               MessageService::Buttons buttons, MessageService::Icon) override;
    void CloseWindow() override { m_closed = true; }

    void SetStartButton(const QString&, bool) override {}
    void SetExitButton(const QString&, bool) override {}
    void EnableSave(bool) override {}
    void EnableRelocateBlindSpot() override {}
    void ShowNotice(const QString&, int) override { m_noticeShown = true; }
    void ShowCounterValue(ReliabilityCounter, const QString&) override {}
    void ShowCounterPercent(ReliabilityCounter, const QString&) override {}
    void ShowCounterWarning(ReliabilityCounter, bool) override {}
    void ShowThresholdCount(const QString&) override {}
    void ShowFovealThreshold(const QString&) override {}
    void SetProgress(int, int) override {}
    void PrepareLiveImage(const TEstadoExame&, bool) override {}
    void DrawPointValue(const TEstadoExame&, int, bool) override {}
    void AppendResult(const QString&) override {}
    void SetResultText(const QStringList&) override {}
    void ShowWaitWindow() override {}
    void HideWaitWindow() override {}
    void ResetDuration() override { m_duration.Reset(); }
    void StartDuration() override { m_duration.Start(); }
    void PauseDuration() override { m_duration.Pause(); }
    void ResumeDuration() override { m_duration.Resume(); }
    QString DurationText() const override { return m_duration.Text(); }

private:
    QString m_examStatus;
    QString m_communicationStatus;
    bool m_noticeShown = false;
    bool m_setUpComplete = false;
    bool m_closed = false;
    int m_presentations = 0;
    int m_retries = 0;
    ElapsedCounter m_duration;
    QuestionObserver m_observer;
    std::function<void()> m_setUp;
    std::function<void(int)> m_presented;
};
