/*
 * Each test builds a RunTest, changes its state, settings or program files before or after setUp,
 * and may swap the instrument's answer callback to act at a given presentation number. It then
 * drives the run with runExam or StartButton and checks three things: the screen's panels and
 * questions, the frames the instrument received or executed, and the resulting exam state. The
 * answer callback returns 2 for a seen stimulus and 1 for one not seen. screen.answers scripts the
 * replies to any question the run asks.
 */
#include "ExamRunFixture.h"
#include "core/VzError.h"

#include <QFile>
#include <QRegularExpression>

// The run as the operator and the patient control it: pauses, cancels, the start and the end,
// and an answer that cannot be handled.

namespace {

using Kind = PresentationKind;

} // namespace

// Both replies to the pause question are tried, each on a fresh RunTest, so Ok and Cancel start
// from the same run.
TEST(ExamRun, OperatorPause) {
    for (const auto answer : {MessageService::Answer::Ok, MessageService::Answer::Cancel}) {
        RunTest t;
        t.setUp();
        t.instrument.answer = [&](const Shown& s) {
            // Pressing start from inside the answer callback pauses the run while presentation 10
            // is still being answered.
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
            // A cancelled run sends b+1000, where a completed run ends with b+0500.
            EXPECT_TRUE(t.sent("b+1000"));
            EXPECT_LE(t.instrument.shown.size(), 11u);
        }
    }
}

TEST(ExamRun, PatientPauseAndCancel) {
    {
        RunTest t;
        t.setUp();
        // The instrument reports an interruption keyed by 10 with the values 1 then 0: the patient
        // pauses and then resumes, so the run still reaches all 76 results.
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
        // A single value 2 is the patient's cancel; the run stops with exactly 10 presentations
        // shown.
        t.instrument.inter[10] = {2};
        t.runExam();
        EXPECT_EQ(t.screen.notices, QStringList{"Exame cancelado pelo paciente!"});
        EXPECT_EQ(t.screen.noticeHeight, 88);
        EXPECT_EQ(t.screen.examStatus.last(), "Exame cancelado!");
        EXPECT_FALSE(t.state.concluido);
        EXPECT_EQ(t.instrument.shown.size(), 10u);
        EXPECT_FALSE(t.screen.startButton.enabled);
        // Unlike the operator's cancel, the patient's cancel sends no b+1000.
        EXPECT_FALSE(t.sent("b+1000"));
    }
}

TEST(ExamRun, OperatorCancelSendsTheEndAtTheNextAnswer) {
    RunTest t;
    t.setUp();
    t.instrument.answer = [&](const Shown& s) {
        // The cancel only marks the run; the end commands go out when the next answer arrives, so
        // no presentation follows the 20th.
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
    // The pending flag is cleared once the end has been sent, so a later answer cannot trigger it
    // twice.
    EXPECT_FALSE(t.state.cancelamentoPendente);
}

// Once the run has stopped and the perimeter has taken its end commands, each status panel
// says how the run ended; no answer of the patient is being analysed any more.
TEST(ExamRun, TheStatusPanelsOnceTheRunHasStopped) {
    const QString interrompida = "Comunicação interrompida devido ao cancelamento do exame.";
    const struct {
        const char* name;
        std::function<void(RunTest&)> arrange;
        QString exam, communication;
        // A completed run shows a waiting text first; both cancels show the final interruption
        // text straight away.
        QString stopped; // what panel 2 says first once the run has stopped
    } cases[] = {
        {"end", [](RunTest&) {}, "Exame concluído!", "Comunicação encerrada: exame concluído.",
         "Encerrando a comunicação... Aguarde!"},
        {"operator's cancel",
         [](RunTest& t) {
             t.instrument.answer = [&t](const Shown& s) {
                 if (s.number == 20)
                     t.run->CancelRun();
                 return t.patient(s);
             };
         },
         "Exame cancelado!", interrompida, interrompida},
        {"patient's cancel", [](RunTest& t) { t.instrument.inter[10] = {2}; }, "Exame cancelado!",
         interrompida, interrompida},
    };
    for (const auto& c : cases) {
        RunTest t;
        t.setUp();
        c.arrange(t);
        t.runExam();
        // The harness counts the times the run goes idle; each ending must reach idle exactly
        // once.
        EXPECT_EQ(t.idle, 1) << c.name;
        EXPECT_EQ(t.screen.examStatus.last(), c.exam) << c.name;
        EXPECT_EQ(t.screen.communicationStatus.last(), c.communication) << c.name;
        const QStringList& panel2 = t.screen.communicationStatus;
        // Every "Analisando resposta" line must come before the stopped text, which proves no
        // answer is analysed after the stop.
        ASSERT_TRUE(panel2.contains(c.stopped)) << c.name;
        EXPECT_LT(panel2.lastIndexOf("Analisando resposta do paciente..."),
                  panel2.indexOf(c.stopped))
            << c.name;
    }
}

TEST(ExamRun, EndOfTheRunFillsTheExam) {
    RunTest t;
    t.state.exame.rxEsf = 1.25;
    t.setUp();
    t.instrument.answer = [&t](const Shown& s) {
        // Every dark stimulus counts as seen, so the false-positive counter reaches 100% and
        // raises its warning.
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
    // The bar has one step per point plus one at each end: 1 + 76 + 1 = 78.
    EXPECT_EQ(t.screen.progressMax, 78);

    const int fp = t.instrument.count(Kind::FalsePositive);
    ASSERT_GT(fp, 0);
    // With fp dark stimuli, all of them seen, the text reads fp/fp, for example "5/5".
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
    // The first result line ends with point 0's final level, after two fixed %-separated fields.
    EXPECT_EQ(t.screen.result[0], QString("-9%27%%1").arg(t.state.pontos[0].nivel));
    EXPECT_FALSE(t.screen.waitShown);
}

TEST(ExamRun, AStartThatCannotLoadSendsNothing) {
    // Rewrites one key in the home's VZ800.ini. The assert makes sure the key is present, so each
    // case really alters the file.
    const auto setIni = [](RunTest& t, const QByteArray& from, const QByteArray& to) {
        QFile f(t.home.settingsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray ini = f.readAll();
        f.close();
        ASSERT_TRUE(ini.contains(from));
        ini.replace(from, to);
        // The file was read as raw bytes, so it is written back as Latin-1 to keep every byte as
        // it was.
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
    // Every case must fail inside StartButton with a VzError and leave no trace of a start.
    for (const auto& c : cases) {
        RunTest t;
        t.setUp();
        c.spoil(t);
        const QStringList before = t.instrument.executed;
        EXPECT_THROW(t.run->StartButton(), VzError) << c.why;
        // The screen caption was never set, while the run itself still reports the Iniciar
        // caption.
        EXPECT_EQ(t.screen.startButton.caption, "");
        EXPECT_EQ(t.run->StartCaption(), ExamRun::kIniciar) << c.why;
        EXPECT_FALSE(t.state.emExecucao) << c.why;
        // The predicate is never true, so the pump runs its full limit of 100. Any deferred
        // command would have been sent by then and would show up in executed.
        t.pumpUntil([] { return false; }, 100);
        EXPECT_EQ(t.instrument.executed, before) << c.why;
    }
}

// A blind-spot search position that cannot be turned into motor values: that answer is left
// out with a line in the exam's log, and the exam goes on to its end.
TEST(ExamRun, AFailureWhileAnAnswerIsHandledDropsThatAnswer) {
    RunTest t;
    t.state.exame.monitoramento = "Mancha Cega";
    t.setUp();
    // Every blind-spot check changes the calibration, then answers seen so that the search tries
    // to move.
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
    // Exactly one log line appears for each dropped blind-spot answer.
    EXPECT_EQ(t.screen.memo1
                  .filter(QRegularExpression("^Resposta 2 descartada: .*chave FOCUSEQUATIONNUMBER: "
                                             "7 está fora do intervalo aceito, de 0 a 1\\."))
                  .size(),
              checks);
    // The full set of 76 results shows the failures did not stop the exam.
    EXPECT_EQ(t.screen.result.size(), 76);
}
