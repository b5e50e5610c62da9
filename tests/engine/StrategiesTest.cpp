/*
 * Tests the per-point threshold strategies one answer at a time on hand-built exam states.
 * runSequences steps StepStrategy on a single point and checks its level, status and finish flag
 * after each answer; the BuscaB case also checks the bounds held in limiteSuperior and
 * limiteInferior. seeded builds points whose first four are finished seeds, which SeedStart turns
 * into the starting levels of the rest. RestartForRedetermination is tested for the level it
 * restarts from, the determinations it records and the marks it resets for each strategy.
 */
#include "EngineFixtures.h"
#include "QtPrinters.h"
#include "core/VzError.h"
#include "engine/UEstrategias.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int N = kNaoVisto;
constexpr int S = kVisto;

// One answer and what the point must show after it. primeira is only compared when it is 0 or
// more.
struct Step {
    int resposta;
    int nivel;
    const char* status;
    bool finished;
    int primeira = -1; // -1: not checked
};

struct Sequence {
    const char* estrategia;
    int start;
    std::vector<Step> steps;
};

// One point loaded as LoadTestProgram leaves it for the strategy.
TEstadoExame onePoint(const QString& estrategia, int nivel) {
    // The step3 and LimiarRapido2 strategies start with the first-presentation mark primeira set
    // to 1; the other strategies start with status "-". fill sets every entry of both bound
    // arrays.
    TEstadoExame state;
    state.exame.estrategia = estrategia;
    TMatExame p;
    p.nivel = static_cast<std::int8_t>(nivel);
    if (estrategia == "step3" || estrategia == "LimiarRapido2")
        p.primeira = 1;
    else
        p.status = "-";
    state.pontos = {p};
    state.limiteSuperior.fill(40);
    state.limiteInferior.fill(0);
    return state;
}

void runSequences(const std::vector<Sequence>& sequences) {
    for (const Sequence& seq : sequences) {
        // Each sequence starts from a fresh state, so no sequence sees another's marks.
        TEstadoExame state = onePoint(QString::fromUtf8(seq.estrategia), seq.start);
        for (size_t k = 0; k < seq.steps.size(); ++k) {
            const Step& step = seq.steps[k];
            const bool finished = StepStrategy(state, 0, step.resposta);
            const TMatExame& p = state.pontos[0];
            const auto where = ::testing::Message()
                               << seq.estrategia << " from " << seq.start << ", step " << k + 1;
            EXPECT_EQ(p.nivel, step.nivel) << where;
            EXPECT_EQ(p.status, step.status) << where;
            EXPECT_EQ(finished, step.finished) << where;
            if (step.primeira >= 0) {
                EXPECT_EQ(p.primeira, step.primeira) << where;
            }
        }
    }
}

} // namespace

// Traced in the second sequence: from 24, seen moves to 28, seen again to 32, not seen steps back
// 3 to 29, and a second not seen ends at 28, the last level seen.
TEST(Strategies, CommonStaircase) {
    runSequences({
        {"Limiar Completo", 24, {{S, 28, "+", false}, {N, 24, "=", true}}},
        {"Limiar Completo",
         24,
         {{S, 28, "+", false}, {S, 32, "-", false}, {N, 29, "+", false}, {N, 28, "=", true}}},
        // Not seen yet: brighter until seen, then finished at the last seen level; never seen
        // down to 0 dB: finished at 0.
        {"Limiar Completo",
         24,
         {{N, 21, "+", false},
          {N, 18, "+", false},
          {S, 22, "-", false},
          {N, 19, "+", false},
          {N, 18, "=", true}}},
        {"Limiar Completo", 5, {{N, 2, "+", false}, {N, 0, "=", true}}},
        {"Limiar Completo", 3, {{N, 0, "=", true}}},
        // Seen at the dimmest level: finished there, whatever the status.
        {"Limiar Completo", 47, {{S, 50, "+", false}, {S, 50, "=", true}}},
        {"Limiar Completo",
         25,
         {{S, 29, "+", false},
          {S, 33, "-", false},
          {S, 37, "+", false},
          {S, 41, "-", false},
          {S, 45, "+", false},
          {S, 49, "-", false},
          {S, 50, "+", false},
          {S, 50, "=", true}}},
        {"Limiar Completo", 48, {{S, 50, "+", false}, {N, 48, "=", true}}},
        {"Limiar Rápido", 26, {{N, 23, "+", false}, {S, 27, "-", false}, {N, 24, "+", false}}},
    });
}

// A seen at the first presentation from 28 finishes at once at 30 and clears primeira. A not seen
// at the first presentation also clears it and goes 3 down.
TEST(Strategies, LimiarRapido2FirstPresentation) {
    runSequences({
        {"LimiarRapido2", 28, {{S, 30, "=", true, 0}}},
        // At 0 the first "seen" proves nothing: the common rules apply and the mark stays.
        {"LimiarRapido2", 0, {{S, 4, "+", false, 1}, {N, 0, "=", true, 0}}},
        {"LimiarRapido2", 28, {{N, 25, "+", false, 0}, {S, 29, "-", false, 0}}},
    });
}

// One answer always finishes: seen sets level 1, not seen sets 0.
TEST(Strategies, ScreeningFinishesAtOnce) {
    runSequences({
        {"Screening", 25, {{S, 1, "=", true}}},
        {"Screening", 25, {{N, 0, "=", true}}},
    });
}

// Steps are 3 dB. From 24, seen goes to 27 and not seen finishes back at 24; not seen goes to 21
// and seen finishes there.
TEST(Strategies, Step3) {
    runSequences({
        {"step3", 24, {{S, 27, "+", false, 0}, {N, 24, "=", true, 0}}},
        {"step3", 24, {{N, 21, "-", false, 0}, {S, 21, "=", true, 0}}},
        {"step3", 3, {{N, 0, "-", false}, {N, 0, "=", true}}},
        {"step3", 0, {{N, 0, "=", true}}},
        // Never dimmer than 50 dB: a "seen" with no whole step left is the threshold.
        {"step3", 47, {{S, 50, "+", false}, {S, 50, "=", true}}},
        {"step3", 48, {{S, 48, "=", true}}},
    });
}

// In the second case each new level lies midway between the bounds shown: 32 between 24 and 40, 28
// between 24 and 32, and 30 between 28 and 32.
TEST(Strategies, BuscaBBisection) {
    const struct {
        int start;
        std::vector<Step> steps;
        std::vector<std::pair<int, int>> bounds; // U, D after each step
    } cases[] = {
        {20, {{N, 0, "-", false}, {N, 0, "=", true}}, {{20, 0}, {20, 0}}},
        {24,
         {{S, 32, "+", false}, {N, 28, "-", false}, {S, 30, "+", false}, {S, 30, "=", true}},
         {{40, 24}, {32, 24}, {32, 28}, {32, 28}}},
        // Finished by "not seen": back to the last seen level.
        {24,
         {{S, 32, "+", false}, {N, 28, "-", false}, {N, 26, "-", false}, {N, 24, "=", true}},
         {{40, 24}, {32, 24}, {28, 24}, {28, 24}}},
        // Ends when the level is exactly 3 above the lower bound, while still 4 below the upper
        // one: at 28 within 25..32.
        {25,
         {{S, 32, "+", false}, {N, 28, "-", false}, {S, 28, "=", true}},
         {{40, 25}, {32, 25}, {32, 25}}},
        {25,
         {{S, 32, "+", false}, {N, 28, "-", false}, {N, 25, "=", true}},
         {{40, 25}, {32, 25}, {32, 25}}},
        // A start 3 above the lower bound 0 (a quadrant seed of 6) or 3 below the upper bound
        // 40 ends at the first answer; nothing seen yet leaves 0.
        {3, {{S, 3, "=", true}}, {{40, 0}}},
        {3, {{N, 0, "=", true}}, {{40, 0}}},
        {37, {{S, 37, "=", true}}, {{40, 0}}},
    };
    for (const auto& c : cases) {
        TEstadoExame state = onePoint("BuscaB", c.start);
        for (size_t k = 0; k < c.steps.size(); ++k) {
            const bool finished = StepBuscaB(state, 0, c.steps[k].resposta);
            const auto where = ::testing::Message() << "from " << c.start << ", step " << k + 1;
            EXPECT_EQ(state.pontos[0].nivel, c.steps[k].nivel) << where;
            EXPECT_EQ(state.pontos[0].status, c.steps[k].status) << where;
            EXPECT_EQ(finished, c.steps[k].finished) << where;
            // Only entry 0 of each bound array is compared after each answer.
            EXPECT_EQ(state.limiteSuperior[0], c.bounds[k].first) << where;
            EXPECT_EQ(state.limiteInferior[0], c.bounds[k].second) << where;
        }
    }
}

TEST(Strategies, RejectsWhatNoStepHandles) {
    TEstadoExame state = onePoint("Limiar Completo", 24);
    // An answer other than seen or not seen is refused, as is a point index past the single point.
    // After the unknown strategy "Alisc" is also refused, the level is still 24.
    EXPECT_THROW(StepStrategy(state, 0, 4), VzError);
    EXPECT_THROW(StepStrategy(state, 1, S), VzError);
    state.exame.estrategia = "Alisc";
    EXPECT_THROW(StepStrategy(state, 0, S), VzError);
    EXPECT_EQ(state.pontos[0].nivel, 24);
}

namespace {

// Six points: four seeds at the head of the order, quadrants given per point.
TEstadoExame seeded(const QString& estrategia, const std::vector<int>& quadrants,
                    const std::vector<int>& levels) {
    TEstadoExame state;
    state.exame.estrategia = estrategia;
    for (size_t i = 0; i < quadrants.size(); ++i) {
        TMatExame p;
        p.quadrante = static_cast<std::uint8_t>(quadrants[i]);
        p.nivel = static_cast<std::int8_t>(levels[i]);
        p.status = i < 4 ? "=" : "-";
        p.nivelAnterior = static_cast<std::uint8_t>(levels[i]);
        state.pontos.push_back(p);
        state.ordem.push_back(static_cast<std::int32_t>(i));
    }
    state.limiteSuperior.fill(40);
    state.limiteInferior.fill(0);
    return state;
}

} // namespace

TEST(Strategies, SeedStartUsesEachQuadrantsSeed) {
    // Each point starts 3 below its quadrant's seed, with 0 as the floor: 30 gives 27, 20 gives
    // 17, 28 gives 25, and the seed of 2 gives 0 for quadrant 3. The seeds reopen as "-" with
    // nivelAnterior 0. sementes holds each quadrant's seed level at index quadrant - 1.
    TEstadoExame state = seeded("Limiar Completo", {1, 2, 3, 4, 1, 3}, {30, 20, 2, 28, 25, 25});
    SeedStart(state, CalibrationSettings());
    const int levels[] = {27, 17, 0, 25, 27, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(state.pontos[i].nivel, levels[i]) << i;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(state.pontos[i].status, "-") << i;
        EXPECT_EQ(state.pontos[i].nivelAnterior, 0) << i;
    }
    EXPECT_EQ(state.sementes[0], 30);
    EXPECT_EQ(state.sementes[3], 28);
}

TEST(Strategies, SeedStartInAQuadrantWithoutSeedUsesTheStartLevel) {
    // The seeds here are the first four points, in quadrants 1, 1, 2 and 4, so quadrant 3 has no
    // seed and point 4 takes LimiarInicial, 22.
    TEstadoExame state = seeded("Limiar Completo", {1, 1, 2, 4, 3, 3}, {30, 26, 20, 28, 9, 9});
    TBIniSettings settings = CalibrationSettings();
    settings.Set(TBIniSettings::LimiarInicial, "22");
    SeedStart(state, settings);
    EXPECT_FALSE(state.sementes[2]);
    EXPECT_EQ(state.pontos[4].nivel, 22);
    // 23 is the later seed, 26, less 3.
    EXPECT_EQ(state.pontos[0].nivel, 23); // the later seed of quadrant 1 counts
}

TEST(Strategies, ReopenedSeedsStartAFreshStaircase) {
    // A "BuscaB" seed found at 30 within the bounds 28..32.
    TEstadoExame buscaB = seeded("BuscaB", {1, 2, 3, 4}, {30, 30, 30, 30});
    buscaB.limiteSuperior[0] = 32;
    buscaB.limiteInferior[0] = 28;
    SeedStart(buscaB, CalibrationSettings());
    // After SeedStart, a not seen from the reopened seed moves on to 14 instead of ending the
    // point.
    EXPECT_FALSE(StepBuscaB(buscaB, 0, N)); // not a threshold of 0 dB at once
    EXPECT_EQ(buscaB.pontos[0].nivel, 14);

    TEstadoExame step3 = seeded("step3", {1, 2, 3, 4}, {30, 30, 30, 30});
    SeedStart(step3, CalibrationSettings());
    EXPECT_FALSE(StepStep3(step3, 0, S)); // seen at 27 ascends instead of ending there
    EXPECT_EQ(step3.pontos[0].nivel, 30);
}

TEST(Strategies, RedeterminationRestartsAtTwoThirds) {
    const struct {
        int detDesejadas;
        std::vector<int> found;   // the level at each finish
        std::vector<int> restart; // the level after the restart (-1: stays finished)
        int redeterminacoes;
    } cases[] = {
        {2, {30, 27}, {20, -1}, 1},
        {3, {28, 28, 25}, {19, 19, -1}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.detDesejadas << " determinations");
        TEstadoExame state = onePoint("Limiar Completo", 0);
        TMatExame& p = state.pontos[0];
        // reteste is set here. In the next test it is not, and detFeitas stays 0.
        p.reteste = 1;
        p.detDesejadas = static_cast<std::uint8_t>(c.detDesejadas);
        for (size_t k = 0; k < c.found.size(); ++k) {
            p.nivel = static_cast<std::int8_t>(c.found[k]);
            p.status = "=";
            RestartForRedetermination(state, 0);
            EXPECT_EQ(p.detFeitas, k + 1);
            if (c.restart[k] < 0) {
                EXPECT_EQ(p.status, "=");
                EXPECT_EQ(p.nivel, c.found[k]);
            } else {
                EXPECT_EQ(p.status, "-");
                EXPECT_EQ(p.nivel, c.restart[k]);
                EXPECT_EQ(p.nivelAnterior, 0);
            }
        }
        EXPECT_EQ(p.det1, c.found[0]);
        EXPECT_EQ(p.det2, c.found[1]);
        if (c.detDesejadas == 3) {
            EXPECT_EQ(p.det3, c.found[2]);
        }
        // redeterminacoes counts restarts, one fewer than the determinations wanted.
        EXPECT_EQ(state.redeterminacoes, c.redeterminacoes);
        // Every wanted determination is done: nothing more happens.
        RestartForRedetermination(state, 0);
        EXPECT_EQ(p.detFeitas, c.detDesejadas);
        EXPECT_EQ(state.redeterminacoes, c.redeterminacoes);
    }
}

TEST(Strategies, RedeterminationResetsTheStrategysOwnMarks) {
    TEstadoExame buscaB = onePoint("BuscaB", 30);
    buscaB.pontos[0].status = "=";
    buscaB.limiteSuperior[0] = 32;
    buscaB.limiteInferior[0] = 28;
    RestartForRedetermination(buscaB, 0);
    // BuscaB gets its bounds reset to 35 and 0 for the fresh search.
    EXPECT_EQ(buscaB.limiteSuperior[0], 35);
    EXPECT_EQ(buscaB.limiteInferior[0], 0);
    EXPECT_EQ(buscaB.pontos[0].detFeitas, 0); // not a re-determined point

    TEstadoExame step3 = onePoint("step3", 30);
    step3.pontos[0].status = "=";
    step3.pontos[0].primeira = 0;
    RestartForRedetermination(step3, 0);
    // step3 gets primeira set back to 1, so its first-presentation rule applies again.
    EXPECT_EQ(step3.pontos[0].primeira, 1);
}
