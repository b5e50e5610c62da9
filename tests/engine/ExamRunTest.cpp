#include "ExamRunFixture.h"
#include "exam/ProgramFile.h"

#include <QFile>
#include <set>

// The run's phases and order: seeds, the first determinations, the re-determinations, the
// fovea, and when a run is over.

namespace {

using Kind = PresentationKind;

} // namespace

TEST(ExamRun, SeedPhaseThenTheFirstThirtyFivePercentThenRedeterminations) {
    RunTest t;
    t.state.flutuacaoLigada = true;
    t.setUp();
    TEstadoExame afterSeeds;
    bool snapshotTaken = false;
    t.instrument.answer = [&](const Shown& s) {
        if (!s.seedPhase && !snapshotTaken) {
            afterSeeds = t.state;
            snapshotTaken = true;
        }
        return t.patient(s);
    };
    t.runExam();

    const std::set<int> seeds = {21, 24, 51, 54};
    std::set<int> firstFour;
    for (int i = 0; i < 4; ++i)
        firstFour.insert(t.instrument.shown[std::size_t(i)].ponto);
    EXPECT_EQ(firstFour, seeds);
    for (const Shown& s : t.instrument.shown) {
        if (s.kind != Kind::Ordinary)
            continue;
        if (s.seedPhase) {
            EXPECT_LT(s.posicao, 4) << s.number;
            EXPECT_TRUE(seeds.count(s.ponto)) << s.number;
        } else if (s.feitos < 27) {
            EXPECT_LT(s.posicao, 27) << s.number; // R = Nearest(76 x 0.35)
        }
    }

    // After the seed phase every point starts 3 dB below its quadrant's seed threshold, the
    // count restarts, and nothing has been re-determined yet.
    ASSERT_TRUE(snapshotTaken);
    EXPECT_EQ(afterSeeds.limiaresFeitos, 0);
    EXPECT_FALSE(afterSeeds.faseSementes);
    for (const TMatExame& p : afterSeeds.pontos) {
        ASSERT_TRUE(afterSeeds.sementes[p.quadrante - 1].has_value());
        EXPECT_EQ(p.nivel, std::max(*afterSeeds.sementes[p.quadrante - 1] - 3, 0));
        EXPECT_EQ(p.detFeitas, 0);
    }

    // 76 points and 10 second determinations.
    EXPECT_TRUE(t.state.concluido);
    EXPECT_EQ(t.state.limiaresEsperados, 86);
    EXPECT_EQ(t.state.limiaresFeitos, 86);
    const std::vector<int> retested = PresentationOrder::RedeterminedPoints(kCentral30, 0);
    ASSERT_EQ(t.screen.result.size(), 76);
    for (int i = 0; i < 76; ++i) {
        const bool listed = std::find(retested.begin(), retested.end(), i) != retested.end();
        EXPECT_EQ(t.state.pontos[std::size_t(i)].detFeitas, listed ? 2 : 0) << i;
        EXPECT_EQ(t.screen.result[i].count('%'), listed ? 3 : 2) << qPrintable(t.screen.result[i]);
    }
}

TEST(ExamRun, MaculaWithFluctuationDeterminesEveryPointThreeTimes) {
    RunTest t;
    t.state.exame.programa = kMacula;
    t.state.exame.alvoFixacao = "Inferior Maior";
    t.state.flutuacaoLigada = true;
    t.setUp();
    t.runExam();
    EXPECT_FALSE(t.instrument.shown.front().seedPhase);
    EXPECT_EQ(t.state.limiaresEsperados, 48);
    EXPECT_EQ(t.state.limiaresFeitos, 48);
    ASSERT_EQ(t.screen.result.size(), 16);
    for (int i = 0; i < 16; ++i) {
        const TMatExame& p = t.state.pontos[std::size_t(i)];
        EXPECT_EQ(p.detFeitas, 3) << i;
        EXPECT_EQ(t.screen.result[i].split('%').mid(2),
                  (QStringList{QString::number(p.det1), QString::number(p.det2),
                               QString::number(p.det3)}));
    }
}

// Screening has no second determination: with the fluctuation switched on its points still
// keep their one value, 1 seen or 0 not seen.
TEST(ExamRun, ScreeningWithFluctuationKeepsOneValuePerPoint) {
    const struct {
        int programa;
        int pontos;
    } cases[] = {{kCentral30, 76}, {kMacula, 16}};
    for (const auto& c : cases) {
        RunTest t;
        t.state.exame.programa = std::uint8_t(c.programa);
        t.state.exame.estrategia = "Screening";
        t.state.flutuacaoLigada = true;
        t.setUp();
        t.runExam();
        EXPECT_TRUE(t.state.concluido) << c.programa;
        EXPECT_EQ(t.state.limiaresEsperados, c.pontos);
        EXPECT_EQ(t.state.limiaresFeitos, c.pontos);
        ASSERT_EQ(t.screen.result.size(), c.pontos);
        for (const QString& line : t.screen.result) {
            EXPECT_EQ(line.count('%'), 2) << qPrintable(line);
            EXPECT_TRUE(line.endsWith("%1") || line.endsWith("%0")) << qPrintable(line);
        }
    }
}

// A personal program re-determines none of its points: the ten more determinations the
// fluctuation expects never come, and the run ends when no point is left.
TEST(ExamRun, AnExpectedCountOutOfReachStillEnds) {
    RunTest t;
    t.home.writeFile("Programas/Personalizado/proprio.txt",
                     ReadProgramFile(t.home.file("Programas/C30.txt")).join('\n'));
    t.state.exame.programa = kPersonalizado;
    t.state.arquivoPersonalizado = "proprio.txt";
    t.state.sementesPersonalizado = {21, 24, 51, 54};
    t.state.flutuacaoLigada = true;
    t.setUp();
    t.runExam();
    EXPECT_TRUE(t.state.concluido);
    EXPECT_EQ(t.state.limiaresEsperados, 86);
    EXPECT_EQ(t.state.limiaresFeitos, 76);
    EXPECT_EQ(t.screen.result.size(), 76);
}

TEST(ExamRun, FovealPhaseThenTheMainTest) {
    for (const auto answer : {MessageService::Answer::Ok, MessageService::Answer::Cancel}) {
        RunTest t;
        t.state.exame.programa = kCentral24;
        t.state.exame.faseFoveal = 1;
        t.setUp();
        t.screen.answers = {answer};
        t.runExam();

        const Shown& first = t.instrument.shown.front();
        EXPECT_EQ(first.ponto, 0);
        ASSERT_FALSE(t.screen.questions.isEmpty());
        EXPECT_EQ(t.screen.questions[0].text,
                  "Determinação de limiar foveal concluída. Pressione o botão OK para continuar ou "
                  "Cancelar para cancelar o exame.");
        // A confirmation during the run, of a step that went as it should.
        EXPECT_EQ(t.screen.questions[0].caption, "Aviso");
        EXPECT_EQ(t.screen.questions[0].icon, MessageService::Icon::Information);
        EXPECT_TRUE(t.sent("c+0001"));
        const QString foveal = QString::number(t.state.exame.limiarFoveal);
        EXPECT_EQ(t.screen.fovealThreshold, foveal);
        EXPECT_EQ(t.screen.liveImages.first(), true);
        if (answer == MessageService::Answer::Ok) {
            // The main test followed without another press of the start button.
            EXPECT_EQ(t.state.exame.faseFoveal, 0);
            EXPECT_EQ(t.screen.liveImages, (QList<bool>{true, false}));
            EXPECT_TRUE(t.state.concluido);
            EXPECT_EQ(t.dados.GetLimiarFovealTexto(), foveal);
            EXPECT_EQ(t.screen.result.size(), 54);
        } else {
            EXPECT_FALSE(t.state.concluido);
            EXPECT_TRUE(t.sent("b+1000"));
            EXPECT_TRUE(t.sent("s+0000"));
            EXPECT_EQ(t.screen.examStatus.last(), "Exame cancelado!");
        }
    }
}

// A phase's bar counts its own determinations and is full only once the phase is over: the
// foveal phase's stays short of full while the operator is asked to go on, and the main test's
// counts each seed point once, when its threshold stands, and fills at the end.
TEST(ExamRun, TheProgressOfEachPhase) {
    RunTest t;
    t.state.exame.programa = kCentral24;
    t.state.exame.faseFoveal = 1;
    t.setUp();
    std::pair<int, int> atQuestion;
    qsizetype fovealSteps = 0;
    t.screen.onAsk = [&] {
        atQuestion = {t.screen.progress, t.screen.progressMax};
        fovealSteps = t.screen.progressSteps.size();
    };
    t.screen.answers = {MessageService::Answer::Ok};
    t.runExam();
    ASSERT_TRUE(t.state.concluido);
    // The foveal threshold found, the phase not over: one determination of 1 + 2.
    EXPECT_EQ(atQuestion, std::make_pair(1, 3));
    // 54 points and the end of the run.
    const auto& steps = t.screen.progressSteps;
    ASSERT_GT(steps.size(), fovealSteps);
    EXPECT_EQ(steps[fovealSteps], std::make_pair(0, 56));
    for (qsizetype i = 0; i + 1 < steps.size(); ++i)
        EXPECT_LT(steps[i].first, steps[i].second) << i;
    EXPECT_EQ(steps.size() - fovealSteps, 1 + 54 + 1);
    EXPECT_EQ(steps.last(), std::make_pair(56, 56));
}

TEST(ExamRun, OrderPlacesTheCentreBeforeThePeriphery) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        RunTest t;
        t.setUp(seed);
        t.run->StartButton();
        EXPECT_TRUE(QFile::exists(t.home.file("work/ArrayGExame.txt")));
        const std::vector<std::int32_t>& ordem = t.state.ordem;
        ASSERT_EQ(ordem.size(), 76u);
        EXPECT_EQ(std::set<int>(ordem.begin(), ordem.end()).size(), 76u) << "a permutation";
        EXPECT_EQ(std::set<int>(ordem.begin(), ordem.begin() + 4), (std::set<int>{21, 24, 51, 54}));
        // The periphery is drawn only once the centre is placed; the middle zone mixes in.
        int lastCentre = 0, firstPeriphery = 76, middleAmongCentre = 0;
        for (int k = 4; k < 76; ++k) {
            const int zona = t.state.pontos[std::size_t(ordem[std::size_t(k)])].zona;
            if (zona == 1)
                lastCentre = k;
            if (zona == 3)
                firstPeriphery = std::min(firstPeriphery, k);
        }
        for (int k = 4; k < lastCentre; ++k)
            middleAmongCentre += t.state.pontos[std::size_t(ordem[std::size_t(k)])].zona == 2;
        EXPECT_LT(lastCentre, firstPeriphery) << seed;
        EXPECT_GT(middleAmongCentre, 0) << seed;
    }
}

// A patient who presses at every stimulus: each point ends at the dimmest level, and the exam
// ends.
TEST(ExamRun, APatientWhoSeesEverythingFinishesAtFiftyDecibels) {
    RunTest t;
    t.state.exame.programa = kMacula;
    t.state.exame.alvoFixacao = "Inferior Maior";
    t.setUp();
    t.instrument.answer = [](const Shown&) { return 2; };
    t.runExam();
    ASSERT_TRUE(t.state.concluido);
    for (const TMatExame& p : t.state.pontos)
        EXPECT_EQ(p.nivel, 50);
    // From 25: 29, 33, 37, 41, 45, 49, 50 and 50 again, eight stimuli a point, and the catch
    // trials among them.
    EXPECT_LT(t.instrument.shown.size(), 16u * 8 + 16);
}
