#pragma once

// The catch trials a run interleaves with its points, and the reliability counters they feed:
// the blind-spot trials (and the search for the blind spot while it is seen), the false
// positives (a presentation without a stimulus) and the false negatives (a bright stimulus at a
// finished point, drawn from a pool of such points).

#include "engine/ExamScreen.h"
#include "engine/RunRandom.h"
#include "engine/UConstantes.h"

#include <QString>
#include <array>

class DeviceLink;
class TBIniSettings;

class CatchTrials {
public:
    CatchTrials(TEstadoExame& state, const TBIniSettings& settings, DeviceLink& link,
                ExamScreen& screen, RunRandom& random);

    // A new main test: the false-negative interval and an empty pool of its size.
    void DrawFalseNegativePool();
    // A new phase: every counter shows "0/0".
    void ResetCounters();
    // A point's threshold has just been finished: it enters the pool, and a false-negative
    // trial may start at one of the pool's finished points.
    void OfferFinishedPoint(int ponto);

    void StartBlindSpotTrial();
    void StartFalsePositiveTrial();
    // The next blind-spot trial is an uncounted one and the search starts over.
    void RelocateBlindSpot();
    // Takes an answer when a catch trial is in flight; false when it belongs to the point.
    bool Answer(bool seen);
    // The phase ended with a false-negative trial chosen but never presented: it is undone.
    void DropUnpresentedFalseNegative();

    // The counter as the window shows it ("a/b").
    const QString& CounterText(ReliabilityCounter counter) const {
        return m_counterText[std::size_t(counter)];
    }

private:
    void blindSpotAnswer(bool seen);
    bool moveBlindSpot();
    void startFalseNegativeTrial();
    void showCounter(ReliabilityCounter counter, bool withWarning);

    TEstadoExame& m_state;
    const TBIniSettings& m_settings;
    DeviceLink& m_link;
    ExamScreen& m_screen;
    RunRandom& m_random;
    std::array<QString, 3> m_counterText; // lblValPF, lblValFP, lblValFN
    bool m_fnTrialCounted = false;
};
