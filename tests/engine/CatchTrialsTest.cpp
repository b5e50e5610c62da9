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

// False-negative trials are counted while the count has not passed the interval, so one more
// than the interval is the most the counter shows; a trial past that is presented but counts
// neither as a trial nor as a miss. The patient misses every one.
TEST(CatchTrials, FalseNegativeCountStopsOnePastTheInterval) {
    const struct {
        int intervalo, trials, counted;
    } cases[] = {
        {10, 9, 9}, {10, 10, 10}, {10, 11, 11}, {10, 12, 11}, {10, 14, 11},
        {1, 1, 1},  {1, 2, 2},    {1, 3, 2}, // the shortest interval a Mácula exam draws
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.trials << " trials, interval " << c.intervalo);
        Trials t;
        t.trials.ResetCounters();
        t.state.intervaloFN = c.intervalo;
        // One slot: every finished point fills slot 0 and starts a trial at itself.
        t.state.filaFN.assign(1, kEmptyPoolSlot);
        for (int p = 0; p < c.trials; ++p) {
            TMatExame& point = t.state.pontos[std::size_t(p)];
            point.status = QStringLiteral("=");
            point.nivelAnterior = 20;
            ++t.state.limiaresFeitos;
            t.trials.OfferFinishedPoint(p);
            ASSERT_TRUE(t.state.ensaioFN) << p;
            EXPECT_TRUE(t.trials.Answer(false));
        }
        EXPECT_EQ(t.state.ensaiosFN, c.counted);
        EXPECT_EQ(t.state.positivosFN, c.counted);
        EXPECT_EQ(t.trials.CounterText(ReliabilityCounter::FalseNegative),
                  QString("%1/%1").arg(c.counted));
    }
}
