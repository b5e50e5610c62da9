#include "RunFixture.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "engine/FieldToMotors.h"

#include <QFile>
#include <QRegularExpression>
#include <set>

namespace {

using Kind = PresentationKind;

// A patient who sees a point's stimulus up to its threshold (5 dB at every fourth point, 20 to
// 30 dB elsewhere), never sees the blind spot or a dark stimulus, and always sees a
// false-negative check.
class RunTest : public RunHarness {
public:
    RunTest() {
        instrument.answer = [this](const Shown& s) { return patient(s); };
    }

    int patient(const Shown& s) const {
        switch (s.kind) {
        case Kind::BlindSpot:
        case Kind::FalsePositive:
            return 1;
        case Kind::FalseNegative:
            return 2;
        case Kind::Ordinary:
            break;
        }
        return state.pontos[std::size_t(s.ponto)].nivel <= truth(s.ponto) ? 2 : 1;
    }
    static int truth(int ponto) { return ponto % 4 == 0 ? 5 : 20 + ponto % 11; }

    int led(int nivel) const {
        return LedValue(nivel, StrToInt(settings.GetFirstStage()),
                        StrToInt(settings.GetSecondStage()));
    }
    bool sent(const QString& frame) const { return instrument.received.contains(frame); }
};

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
                  "Determinação de limiar foveal concluída.Pressione o botão OK para continuar ou "
                  "Cancelar para cancelar o exame.");
        EXPECT_EQ(t.screen.questions[0].caption, "Aviso");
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

TEST(ExamRun, OperatorPause) {
    for (const auto answer : {MessageService::Answer::Ok, MessageService::Answer::Cancel}) {
        RunTest t;
        t.setUp();
        t.instrument.answer = [&](const Shown& s) {
            if (s.number == 10) {
                t.run->StartButton();
                EXPECT_EQ(t.screen.startButton.caption, ExamRun::kContinuar);
                EXPECT_EQ(t.screen.durationState, "paused");
            }
            return t.patient(s);
        };
        t.screen.answers = {answer};
        t.runExam();
        ASSERT_EQ(t.screen.questions.size(), 1);
        EXPECT_EQ(t.screen.questions[0].text, "Para continuar o exame clique no botão OK. Para "
                                              "cancelar o exame clique no botão Cancelar.");
        if (answer == MessageService::Answer::Ok) {
            EXPECT_TRUE(t.screen.examStatus.contains("Exame em andamento..."));
            EXPECT_TRUE(t.state.concluido);
            EXPECT_EQ(t.screen.startButton.caption, ExamRun::kPausar);
        } else {
            EXPECT_FALSE(t.state.concluido);
            EXPECT_TRUE(t.sent("b+1000"));
            EXPECT_LE(t.instrument.shown.size(), 11u);
        }
    }
}

TEST(ExamRun, PatientPauseAndCancel) {
    {
        RunTest t;
        t.setUp();
        t.instrument.inter[10] = {1, 0};
        t.runExam();
        EXPECT_EQ(t.screen.notices,
                  QStringList{"Exame interrompido temporariamente pelo paciente!"});
        EXPECT_EQ(t.screen.noticeHeight, 145);
        EXPECT_TRUE(t.state.concluido);
        EXPECT_EQ(t.screen.result.size(), 76);
    }
    {
        RunTest t;
        t.setUp();
        t.instrument.inter[10] = {2};
        t.runExam();
        EXPECT_EQ(t.screen.notices, QStringList{"Exame cancelado pelo paciente!"});
        EXPECT_EQ(t.screen.noticeHeight, 88);
        EXPECT_EQ(t.screen.examStatus.last(), "Exame cancelado!");
        EXPECT_FALSE(t.state.concluido);
        EXPECT_EQ(t.instrument.shown.size(), 10u);
        EXPECT_FALSE(t.screen.startButton.enabled);
        EXPECT_FALSE(t.sent("b+1000"));
    }
}

TEST(ExamRun, OperatorCancelSendsTheEndAtTheNextAnswer) {
    RunTest t;
    t.setUp();
    t.instrument.answer = [&](const Shown& s) {
        if (s.number == 20)
            t.run->CancelRun();
        return t.patient(s);
    };
    t.runExam();
    EXPECT_EQ(t.instrument.shown.size(), 20u);
    EXPECT_TRUE(t.sent("b+1000"));
    EXPECT_EQ(t.instrument.executed.last(), "s+0000");
    EXPECT_TRUE(t.screen.communicationStatus.contains(
        "Comunicação interrompida devido ao cancelamento do exame."));
    EXPECT_EQ(t.screen.examStatus.last(), "Exame cancelado!");
    EXPECT_EQ(t.screen.exitButton.caption, "&Sair");
    EXPECT_FALSE(t.state.concluido);
    EXPECT_FALSE(t.state.cancelamentoPendente);
}

TEST(ExamRun, EndOfTheRunFillsTheExam) {
    RunTest t;
    t.state.exame.rxEsf = 1.25;
    t.setUp();
    t.instrument.answer = [&t](const Shown& s) {
        return s.kind == Kind::FalsePositive ? 2 : t.patient(s);
    };
    t.runExam();
    EXPECT_TRUE(t.state.concluido);
    // The end commands one at a time, each after the status of the one before.
    ASSERT_GE(t.instrument.executed.size(), 3);
    EXPECT_EQ(t.instrument.executed.mid(t.instrument.executed.size() - 3),
              (QStringList{"b+0500", "s+0000", "R+0000"}));
    EXPECT_EQ(t.idle, 1);
    EXPECT_EQ(t.screen.examStatus.last(), "Exame concluído!");
    EXPECT_TRUE(t.screen.saveEnabled);
    EXPECT_FALSE(t.screen.startButton.enabled);
    EXPECT_EQ(t.screen.exitButton.caption, "&Sair");
    EXPECT_EQ(t.screen.progress, t.screen.progressMax);
    EXPECT_EQ(t.screen.progressMax, 78);

    const int fp = t.instrument.count(Kind::FalsePositive);
    ASSERT_GT(fp, 0);
    EXPECT_EQ(t.dados.GetFp(), QString("%1/%1").arg(fp));
    EXPECT_EQ(t.screen.counterPercent[int(ReliabilityCounter::FalsePositive)], "(100%)");
    EXPECT_TRUE(t.screen.counterWarning[int(ReliabilityCounter::FalsePositive)]);
    EXPECT_EQ(t.dados.GetPf(), "0/0");
    EXPECT_EQ(t.dados.GetLimiarFovealTexto(), "-");
    EXPECT_EQ(t.dados.GetDuracao(), QTime(0, 1, 30));
    EXPECT_EQ(t.dados.GetRxEsf(), 1.25);
    EXPECT_EQ(t.state.exame.totalProjecoes, int(t.instrument.shown.size()));
    EXPECT_EQ(t.dados.GetTotalPontos(), int(t.instrument.shown.size()));
    EXPECT_EQ(t.dados.GetMd(), -1.0);
    EXPECT_EQ(t.dados.GetResultado(), t.screen.result);
    ASSERT_EQ(t.screen.result.size(), 76);
    EXPECT_EQ(t.screen.result[0], QString("-9%27%%1").arg(t.state.pontos[0].nivel));
    EXPECT_FALSE(t.screen.waitShown);
}

TEST(ExamRun, AStartThatCannotLoadSendsNothing) {
    const auto setIni = [](RunTest& t, const QByteArray& from, const QByteArray& to) {
        QFile f(t.home.settingsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray ini = f.readAll();
        f.close();
        ASSERT_TRUE(ini.contains(from));
        ini.replace(from, to);
        t.home.writeFile("VZ800.ini", QString::fromLatin1(ini));
    };
    const struct {
        const char* why;
        std::function<void(RunTest&)> spoil;
    } cases[] = {
        {"no program file", [](RunTest& t) { QFile::remove(t.home.file("Programas/C30.txt")); }},
        {"an empty program file", [](RunTest& t) { t.home.writeFile("Programas/C30.txt", ""); }},
        {"a start level beyond the dimmest stimulus",
         [](RunTest& t) { t.settings.Set(TBIniSettings::LimiarInicial, "128"); }},
        {"a blind-spot level beyond the dimmest stimulus",
         [&setIni](RunTest& t) { setIni(t, "IntensidadeMC=10", "IntensidadeMC=51"); }},
        {"a negative blind-spot level",
         [&setIni](RunTest& t) { setIni(t, "IntensidadeMC=10", "IntensidadeMC=-1"); }},
        {"no blind-spot level", [&setIni](RunTest& t) { setIni(t, "IntensidadeMC=", "Outra="); }},
        {"an earlier exam of another program",
         [](RunTest& t) {
             t.state.exame.estrategia = "Limiar Rápido";
             t.state.exame.pontosAnteriores = QStringList{"3%3%30", "9%3%28"};
         }},
    };
    for (const auto& c : cases) {
        RunTest t;
        t.setUp();
        c.spoil(t);
        const QStringList before = t.instrument.executed;
        EXPECT_THROW(t.run->StartButton(), VzError) << c.why;
        EXPECT_EQ(t.screen.startButton.caption, "");
        EXPECT_EQ(t.run->StartCaption(), ExamRun::kIniciar) << c.why;
        EXPECT_FALSE(t.state.emExecucao) << c.why;
        t.pumpUntil([] { return false; }, 100);
        EXPECT_EQ(t.instrument.executed, before) << c.why;
    }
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

// A blind-spot search position that cannot be turned into motor values: that answer is left
// out with a line in the exam's log, and the exam goes on to its end.
TEST(ExamRun, AFailureWhileAnAnswerIsHandledDropsThatAnswer) {
    RunTest t;
    t.state.exame.monitoramento = "Mancha Cega";
    t.setUp();
    t.instrument.answer = [&t](const Shown& s) {
        if (s.kind == Kind::BlindSpot) {
            // The calibration names no focus equation: no position converts any more.
            t.settings.Set(TBIniSettings::FOCUSEQUATIONNUMBER, "7");
            return 2; // seen: the search would move on
        }
        return t.patient(s);
    };
    t.runExam();
    EXPECT_TRUE(t.state.concluido);
    const int checks = t.instrument.count(Kind::BlindSpot);
    ASSERT_GT(checks, 1);
    // Never moved, never a fixation loss: every check counted once, at the first position.
    EXPECT_EQ(t.state.ensaiosMC, checks);
    EXPECT_EQ(t.state.perdasFixacao, 0);
    EXPECT_EQ(t.state.manchaCegaSalva[0], 15.5);
    EXPECT_EQ(t.screen.memo1
                  .filter(QRegularExpression("^Resposta 2 descartada: .*chave FOCUSEQUATIONNUMBER: "
                                             "7 está fora do intervalo aceito, de 0 a 1\\."))
                  .size(),
              checks);
    EXPECT_EQ(t.screen.result.size(), 76);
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
