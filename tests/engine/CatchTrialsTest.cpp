#include "engine/CatchTrials.h"
#include "EngineFixtures.h"
#include "RecordingExamScreen.h"
#include "TempHome.h"
#include "engine/DeviceLink.h"
#include "engine/MemoryPort.h"

#include <gtest/gtest.h>
#include <set>

namespace {

struct Trials {
    Trials() {
        state.exame.olho = 0;
        state.exame.tamEstimulo = QStringLiteral("III");
        state.exame.corEstimulo = QStringLiteral("Branca");
        state.pontos.resize(76);
    }
    TempHome home;
    TBIniSettings settings = CalibrationSettings();
    TEstadoExame state;
    MemoryPort port;
    RecordingExamScreen screen;
    DeviceLink link{state, settings, port, screen};
    RunRandom random{11};
    CatchTrials trials{state, settings, link, screen, random};
};

} // namespace

// The counters read "wrong answers/trials"; the warning shows past 20 % for fixation losses and
// past 33 % for the false answers.
TEST(CatchTrials, CountersAndTheirWarnings) {
    Trials t;
    t.trials.ResetCounters();
    EXPECT_EQ(t.trials.CounterText(ReliabilityCounter::FalsePositive), "0/0");
    const bool answers[] = {false, true, false, false};
    for (bool seen : answers) {
        t.trials.StartFalsePositiveTrial();
        EXPECT_TRUE(t.trials.Answer(seen));
    }
    EXPECT_EQ(t.trials.CounterText(ReliabilityCounter::FalsePositive), "1/4");
    EXPECT_EQ(t.screen.counterPercent[int(ReliabilityCounter::FalsePositive)], "(25%)");
    EXPECT_FALSE(t.screen.counterWarning[int(ReliabilityCounter::FalsePositive)]);
    t.trials.StartFalsePositiveTrial();
    t.trials.Answer(true);
    EXPECT_EQ(t.trials.CounterText(ReliabilityCounter::FalsePositive), "2/5");
    EXPECT_TRUE(t.screen.counterWarning[int(ReliabilityCounter::FalsePositive)]);

    // With no catch trial in flight the answer is the point's.
    EXPECT_FALSE(t.trials.Answer(true));
}

// A patient who sees the stimulus wherever the blind spot is looked for: the search visits every
// position of the box 10 degrees either side of (15.5, -1.5) in 2 degree steps, 11 x 11 of them,
// each once, and then says it found none and stops monitoring.
TEST(CatchTrials, TheBlindSpotSearchCoversItsBoxOnceAndGivesUp) {
    Trials t;
    t.state.monitorarMC = true;
    t.state.manchaCegaSalva = {15.5, -1.5, 0.0};
    std::set<std::pair<double, double>> visited = {{15.5, -1.5}};
    int trials = 0;
    while (t.state.monitorarMC && trials < 500) {
        t.trials.StartBlindSpotTrial();
        t.trials.Answer(true);
        ++trials;
        if (!t.state.monitorarMC)
            break;
        const double x = t.state.manchaCegaSalva[0], y = t.state.manchaCegaSalva[1];
        EXPECT_LE(std::abs(x - 15.5), 10.0);
        EXPECT_LE(std::abs(y + 1.5), 10.0);
        EXPECT_TRUE(visited.insert({x, y}).second) << "(" << x << ", " << y << ") twice";
    }
    EXPECT_EQ(visited.size(), 121u);
    EXPECT_EQ(trials, 121);
    ASSERT_EQ(t.screen.questions.size(), 1);
    EXPECT_EQ(t.screen.questions[0].text, "Não foi possível detectar a mancha cega!");
    // A seen stimulus while still searching is no fixation loss.
    EXPECT_EQ(t.state.perdasFixacao, 0);
}

// A false-negative trial chosen by the phase's last point but never presented is not counted.
TEST(CatchTrials, AnUnpresentedFalseNegativeIsUndone) {
    Trials t;
    t.trials.DrawFalseNegativePool();
    ASSERT_GE(t.state.intervaloFN, 8);
    ASSERT_FALSE(t.state.filaFN.empty());
    // Finished points fill the pool until a trial starts at slot 0.
    for (int p = 0; p < 76 && !t.state.ensaioFN; ++p) {
        t.state.pontos[std::size_t(p)].status = QStringLiteral("=");
        ++t.state.limiaresFeitos;
        t.trials.OfferFinishedPoint(p);
    }
    ASSERT_TRUE(t.state.ensaioFN);
    EXPECT_EQ(t.state.ensaiosFN, 1);
    t.trials.DropUnpresentedFalseNegative();
    EXPECT_FALSE(t.state.ensaioFN);
    EXPECT_EQ(t.state.ensaiosFN, 0);
    EXPECT_EQ(t.trials.CounterText(ReliabilityCounter::FalseNegative), "0/0");
}
