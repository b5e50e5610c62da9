#include "ExamRunFixture.h"
#include "engine/FieldToMotors.h"

#include <set>

// The catch trials as a run presents them: the blind-spot checks and their search, the dark
// stimuli and the false-negative checks.

namespace {

using Kind = PresentationKind;

} // namespace

TEST(ExamRun, CatchTrialCadences) {
    RunTest t;
    t.state.exame.monitoramento = "Mancha Cega";
    t.setUp();
    t.runExam();
    ASSERT_GT(t.instrument.shown.size(), 100u);
    // A blind-spot check after every 4th presentation while the seeds are measured, after
    // every 25th later; a dark stimulus after every 33rd otherwise.
    for (std::size_t k = 1; k < t.instrument.shown.size(); ++k) {
        const Shown& s = t.instrument.shown[k];
        const int before = s.number - 1;
        const int cadence = t.instrument.shown[k - 1].seedPhase ? 4 : 25;
        EXPECT_EQ(s.kind == Kind::BlindSpot, before % cadence == 0) << s.number;
        if (s.kind == Kind::FalsePositive) {
            EXPECT_EQ(before % 33, 0) << s.number;
            EXPECT_EQ(s.led, 0);
        }
    }
    EXPECT_GT(t.instrument.count(Kind::FalsePositive), 0);
    EXPECT_EQ(t.state.ensaiosMC, t.instrument.count(Kind::BlindSpot));
    EXPECT_EQ(t.run->CounterText(ReliabilityCounter::FixationLoss),
              QString("0/%1").arg(t.state.ensaiosMC));
    EXPECT_TRUE(t.screen.relocateEnabled);
}

TEST(ExamRun, BlindSpotSearchWhenItIsSeen) {
    const struct {
        int olho;
        std::vector<double> xs;
    } eyes[] = {
        {0, {15.5, 13.5, 11.5, 9.5, 7.5, 5.5, 17.5, 19.5, 21.5, 23.5, 25.5, 15.5}},
        {1, {-15.5, -17.5, -19.5, -21.5, -23.5, -25.5, -13.5, -11.5, -9.5, -7.5, -5.5, -15.5}}};
    for (const auto& eye : eyes) {
        RunTest t;
        t.state.exame.olho = std::uint8_t(eye.olho);
        t.state.exame.monitoramento = "Mancha Cega";
        t.setUp();
        std::vector<std::array<double, 2>> positions;
        std::vector<int> counted;
        t.instrument.answer = [&](const Shown& s) {
            if (s.kind != Kind::BlindSpot)
                return t.patient(s);
            positions.push_back({t.state.manchaCegaSalva[0], t.state.manchaCegaSalva[1]});
            counted.push_back(t.state.ensaiosMC);
            return 2; // seen: the blind spot is not where it was looked for
        };
        t.runExam();

        // Eleven columns in each of eleven rows, every move presented at once and none of
        // them counted as a check; then the search gives up.
        ASSERT_EQ(positions.size(), 121u) << eye.olho;
        for (std::size_t i = 0; i < eye.xs.size(); ++i) {
            EXPECT_EQ(positions[i][0], eye.xs[i]) << eye.olho << " " << i;
            EXPECT_EQ(positions[i][1], i < 11 ? -1.5 : -3.5) << eye.olho << " " << i;
        }
        EXPECT_EQ(positions.back()[1], 8.5);
        EXPECT_EQ(std::set<int>(counted.begin(), counted.end()), std::set<int>{1});
        const auto first = std::find_if(t.instrument.shown.begin(), t.instrument.shown.end(),
                                        [](const Shown& s) { return s.kind == Kind::BlindSpot; });
        ASSERT_NE(first, t.instrument.shown.end());
        const Shown& second = *(first + 1);
        EXPECT_EQ(second.kind, Kind::BlindSpot);
        EXPECT_EQ(second.motorH,
                  FieldToMotors(t.settings, CoordinateMode::Exam, eye.xs[1], -1.5).motorH);
        int gaveUp = 0;
        for (const auto& q : t.screen.questions)
            gaveUp += q.text == "Não foi possível detectar a mancha cega!";
        EXPECT_EQ(gaveUp, 1);
        EXPECT_FALSE(t.state.monitorarMC);
        EXPECT_EQ(t.state.ensaiosMC, 1);
        EXPECT_TRUE(t.state.concluido);
    }
}

TEST(ExamRun, FalseNegativeChecksFromTheSevenSlotPool) {
    RunTest t;
    t.setUp();
    t.run->StartButton();
    // The interval is drawn at the start; the pool follows from it.
    t.state.intervaloFN = 10;
    t.state.filaFN.assign(76 / 10, kEmptyPoolSlot);
    std::vector<std::pair<int, int>> expected; // LED value expected for each check
    t.instrument.answer = [&](const Shown& s) {
        if (s.kind == Kind::FalseNegative) {
            const int nivel = t.state.pontos[std::size_t(s.ponto)].nivel;
            expected.emplace_back(s.led, t.led(std::max(nivel - 9, 0)));
            EXPECT_EQ(t.state.pontos[std::size_t(s.ponto)].status, "=");
            EXPECT_EQ(t.state.pontos[std::size_t(s.ponto)].naFilaFN, 1);
            return s.number % 2 ? 1 : 2;
        }
        return t.patient(s);
    };
    t.runToIdle();

    // The 7th, 14th, ... point finished after the seed phase starts a check: 10 of them.
    EXPECT_EQ(t.instrument.count(Kind::FalseNegative), 10);
    for (std::size_t k = 0; k < t.instrument.shown.size(); ++k) {
        if (t.instrument.shown[k].kind != Kind::FalseNegative)
            continue;
        std::size_t j = k - 1;
        while (t.instrument.shown[j].kind == Kind::FalsePositive)
            --j;
        const Shown& finisher = t.instrument.shown[j];
        EXPECT_EQ(finisher.kind, Kind::Ordinary);
        EXPECT_FALSE(finisher.seedPhase);
        EXPECT_EQ((finisher.feitos + 1) % 7, 0) << finisher.number;
    }
    // Nine decibels brighter than the point's threshold, and the brightest stimulus below 9 dB.
    bool zero = false, dimmer = false;
    for (const auto& [got, want] : expected) {
        EXPECT_EQ(got, want);
        (want == t.led(0) ? zero : dimmer) = true;
    }
    EXPECT_TRUE(zero);
    EXPECT_TRUE(dimmer);
    EXPECT_EQ(t.state.ensaiosFN, 10);
    EXPECT_LE(t.state.positivosFN, t.state.ensaiosFN);
}

TEST(ExamRun, RelocatingTheBlindSpotPresentsAnUncountedCheck) {
    RunTest t;
    t.state.exame.monitoramento = "Mancha Cega";
    t.setUp();
    t.instrument.answer = [&t](const Shown& s) {
        if (s.number == 30)
            t.run->RelocateBlindSpot();
        return t.patient(s);
    };
    t.runExam();
    const Shown& next = t.instrument.shown[30];
    EXPECT_EQ(next.kind, Kind::BlindSpot);
    int counted = 0;
    for (const Shown& s : t.instrument.shown)
        counted += s.kind == Kind::BlindSpot;
    // Not seen where it was: found again, and the relocation itself is no check.
    EXPECT_EQ(t.state.ensaiosMC, counted - 1);
    EXPECT_TRUE(t.state.mcLocalizada);
}

// Every stimulus is one command sequence: a catch trial's "X" goes out once, with its "T" where
// the blind-spot check queues one, and nothing is sent while a command waits for its status
// (the harness's instrument notes any such frame).
TEST(ExamRun, EveryStimulusIsOneCommandSequence) {
    RunTest t;
    t.state.exame.monitoramento = "Mancha Cega";
    t.state.flutuacaoLigada = true;
    t.setUp();
    const qsizetype setUp = t.instrument.executed.size();
    t.runExam();
    ASSERT_TRUE(t.state.concluido);
    EXPECT_GT(t.instrument.count(Kind::BlindSpot), 0);
    EXPECT_GT(t.instrument.count(Kind::FalseNegative), 0);
    EXPECT_GT(t.instrument.count(Kind::FalsePositive), 0);
    int xs = 0, es = 0;
    for (const QString& f : t.instrument.executed.mid(setUp)) {
        xs += f.startsWith('X');
        es += f.startsWith('E');
    }
    EXPECT_EQ(xs, int(t.instrument.shown.size()));
    EXPECT_EQ(es, int(t.instrument.shown.size()));
    EXPECT_EQ(t.state.projecoes, int(t.instrument.shown.size()));
    // Each blind-spot check at the blind spot, with the blind-spot level.
    const int bsH = FieldToMotors(t.settings, CoordinateMode::Exam, 15.5, -1.5).motorH;
    for (const Shown& s : t.instrument.shown) {
        if (s.kind == Kind::BlindSpot) {
            EXPECT_EQ(s.motorH, bsH) << s.number;
            EXPECT_EQ(s.led, t.led(10)) << s.number;
        }
    }
}

// A false-negative check goes only to a point whose threshold is found: never to an empty slot
// of the pool, a seed reopened when the seed phase ends, or a point reopened for its second
// determination.
TEST(ExamRun, FalseNegativeChecksOnlyAtFinishedPoints) {
    int checks = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        RunTest t;
        t.state.flutuacaoLigada = true;
        t.setUp(seed);
        t.instrument.answer = [&](const Shown& s) {
            if (s.kind == Kind::FalseNegative) {
                ++checks;
                const TMatExame& p = t.state.pontos[std::size_t(s.ponto)];
                EXPECT_EQ(p.status, "=") << "seed " << seed << ", point " << s.ponto;
                EXPECT_TRUE(std::count(t.state.filaFN.begin(), t.state.filaFN.end(), s.ponto))
                    << "seed " << seed << ", point " << s.ponto;
            }
            return t.patient(s);
        };
        t.runExam();
        EXPECT_TRUE(t.state.concluido) << seed;
    }
    EXPECT_GT(checks, 6);
}
