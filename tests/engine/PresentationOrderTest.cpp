/*
 * Checks PresentationOrder, which is built on a TEstadoExame, the settings and a RunRandom and
 * writes a phase's order of points into state.ordem. SeedPoints names the program's seed points.
 * Build places every point once, seeds first, and marks points for redetermination. Advance then
 * moves pontoAtual to the next point until none is left. StateOf makes each state fresh, with
 * zones the test supplies.
 */
#include "engine/PresentationOrder.h"
#include "EngineFixtures.h"
#include "engine/UConstantes.h"
#include "exam/Vocabulario.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

// A program's state as a phase begins: n points, the zone of point i given by zone(i).
TEstadoExame StateOf(int programa, int n, const std::function<int(int)>& zone) {
    TEstadoExame s;
    s.exame.programa = static_cast<decltype(s.exame.programa)>(programa);
    s.exame.estrategia = QStringLiteral("Limiar Completo");
    s.pontos.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        s.pontos[std::size_t(i)].zona = static_cast<std::uint8_t>(zone(i));
    // ordem starts as n zeros, so a Build that skipped a point would leave a second 0 and fail the
    // sorted check.
    s.ordem.assign(std::size_t(n), 0);
    return s;
}

// Cycles through zones 1, 2 and 3 so that every zone has points.
int ZoneBands(int i) {
    return 1 + i % 3;
}

} // namespace

// Three random seeds per case show the placement holds for more than one draw. Central 30 and
// Central 24 have fixed seeds and Macula has none. Personalizado uses sementesPersonalizado only
// when they are four distinct indices from 0 to n-1: a repeat, 100 in a 100-point program, or -1
// gives none.
TEST(PresentationOrder, EveryPointOnceSeedsFirst) {
    struct Case {
        int programa;
        int n;
        std::array<int, 4> personalSeeds;
        std::set<int> seeds; // the first four positions; empty when the program has none
    };
    const Case cases[] = {
        {kCentral30, 76, {}, {21, 24, 51, 54}},
        {kCentral24, 54, {}, {12, 15, 38, 41}},
        {kMacula, 16, {}, {}},
        {kPersonalizado, 100, {3, 40, 60, 99}, {3, 40, 60, 99}},
        // Seeds that are not four distinct points of the program give no seed positions.
        {kPersonalizado, 100, {3, 3, 60, 99}, {}},
        {kPersonalizado, 100, {3, 40, 60, 100}, {}},
        {kPersonalizado, 100, {-1, 40, 60, 99}, {}},
    };
    const TBIniSettings settings = CalibrationSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "program " << c.programa << ", " << c.n << " points");
        for (std::uint64_t seed : {1u, 2u, 77u}) {
            TEstadoExame state = StateOf(c.programa, c.n, ZoneBands);
            state.sementesPersonalizado = c.personalSeeds;
            RunRandom random(seed);
            PresentationOrder order(state, settings, random);
            const std::vector<int> seeds = order.SeedPoints();
            EXPECT_EQ(std::set<int>(seeds.begin(), seeds.end()), c.seeds);
            order.Build();
            std::vector<int> sorted(state.ordem.begin(), state.ordem.end());
            std::sort(sorted.begin(), sorted.end());
            // After sorting, position i must hold i, which proves each point appears exactly once.
            for (int i = 0; i < c.n; ++i) {
                ASSERT_EQ(sorted[std::size_t(i)], i) << "point " << i << " not placed once";
            }
            // The seeds must fill the first four positions, in any order.
            if (!c.seeds.empty()) {
                EXPECT_EQ(std::set<int>(state.ordem.begin(), state.ordem.begin() + 4), c.seeds);
            }
        }
    }
}

// Programs with no centre points, or only periphery, are still ordered whole.
TEST(PresentationOrder, ZonesMissingFromAProgram) {
    const TBIniSettings settings = CalibrationSettings();
    // All zone 3, all zone 2, and zones 2 and 3 alternating: no state has a zone 1 point.
    const std::function<int(int)> zones[] = {[](int) { return 3; }, [](int) { return 2; },
                                             [](int i) { return 2 + i % 2; }};
    for (const auto& zone : zones) {
        SCOPED_TRACE(::testing::Message() << "zones " << zone(0) << zone(1));
        TEstadoExame state = StateOf(kMacula, 16, zone);
        RunRandom random(5);
        PresentationOrder order(state, settings, random);
        order.Build();
        EXPECT_EQ(std::set<int>(state.ordem.begin(), state.ordem.end()).size(), 16u);
    }
}

TEST(PresentationOrder, RedeterminationsFollowFluctuationAndStrategy) {
    const TBIniSettings settings = CalibrationSettings();
    struct Case {
        int programa;
        int n;
        QString estrategia;
        bool flutuacao;
        int expected; // thresholds the phase expects
        int retested; // points marked for another determination
    };
    // The threshold counts follow from the cases. Central 30 with fluctuation on retests 10
    // points, one more threshold each (76 + 10 = 86). Macula retests all 16 and expects 48, three
    // per point. Fluctuation off or Screening retests none.
    const Case cases[] = {
        {kCentral30, 76, "Limiar Completo", true, 86, 10},
        {kCentral30, 76, "Limiar Completo", false, 76, 0},
        {kCentral30, 76, "Screening", true, 76, 0},
        {kMacula, 16, "Limiar Completo", true, 48, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.programa << " " << c.estrategia.toStdString() << " " << c.flutuacao);
        TEstadoExame state = StateOf(c.programa, c.n, ZoneBands);
        state.exame.estrategia = c.estrategia;
        state.flutuacaoLigada = c.flutuacao;
        RunRandom random(3);
        PresentationOrder order(state, settings, random);
        order.Build();
        EXPECT_EQ(state.limiaresEsperados, c.expected);
        EXPECT_EQ(std::count_if(state.pontos.begin(), state.pontos.end(),
                                [](const TMatExame& p) { return p.reteste == 1; }),
                  c.retested);
    }
}

// While the seeds are being found the walk never leaves them; a phase with every point finished
// ends instead of walking for ever.
TEST(PresentationOrder, WalkStaysOnTheSeedsAndEndsWhenNothingIsLeft) {
    const TBIniSettings settings = CalibrationSettings();
    TEstadoExame state = StateOf(kCentral30, 76, ZoneBands);
    // faseSementes keeps Advance on the seed points; 40 steps are far more than four seeds, so the
    // walk must keep coming back to them.
    state.faseSementes = true;
    RunRandom random(9);
    PresentationOrder order(state, settings, random);
    order.Build();
    const std::set<int> seeds = {21, 24, 51, 54};
    for (int step = 0; step < 40; ++step) {
        ASSERT_TRUE(order.Advance());
        EXPECT_TRUE(seeds.count(state.pontoAtual)) << "step " << step << ": " << state.pontoAtual;
    }
    // Marking every point "=" counts as finished, so Advance returns false instead of walking on.
    for (TMatExame& p : state.pontos)
        p.status = QStringLiteral("=");
    EXPECT_FALSE(order.Advance());
}
