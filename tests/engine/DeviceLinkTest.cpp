#include "LinkFixture.h"
#include "core/Convert.h"
#include "core/Cp1252.h"
#include "core/VzError.h"
#include "engine/DeviceFrames.h"
#include "exam/TDataObject.h"
#include "settings/SettingsRange.h"

#include <QDir>
#include <QFile>

using namespace std::chrono_literals;

namespace {

using Answer = MessageService::Answer;

QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<missing>"};
    QStringList lines = Cp1252::decode(f.readAll()).split("\r\n");
    lines.removeLast(); // after the last line ending
    return lines;
}

} // namespace

using DeviceLinkReplies = LinkFixture;

TEST_F(DeviceLinkReplies, EachReplyGetsItsReaction) {
    const struct {
        bool afterValido; // the workstation's last word was "Valido"
        const char* reply;
        const char* sent;
    } cases[] = {
        {false, "X+0123", "Valido"},
        {true, "X+0123", "Valido"}, // the echo repeated is confirmed
                                    // again
        {true, "Valido", ""},
        {false, "OERR2!", "X+0123"},
        {true, "OERR2!", "Valido"},
        {false, "OERR3!", "X+0123"},
        {true, "OERR3!", "X+0123"},
        {false, "OERR4!", "X+0123"},
        {true, "OERR4!", "X+0123"},
        // An echo of something never sent: what the instrument holds is confirmed (the
        // command is sent again once its status is back), never a second frame in flight.
        {false, "Y+0001", "Valido"},
        {true, "Inter1", "Resume"}, // outside a run: only answered
    };
    for (const auto& c : cases) {
        link->SendCommand("X", 123);
        if (c.afterValido)
            link->SendCommand("Valido");
        sent();
        screen.communicationStatus.clear();
        deliver(c.reply);
        EXPECT_EQ(sent(), c.sent) << c.reply << (c.afterValido ? " after Valido" : "");
        EXPECT_EQ(screen.communicationStatus.contains("Validação OK!"),
                  QString(c.reply) == "Valido")
            << c.reply;
    }
    EXPECT_TRUE(run.interrupts.empty());
    EXPECT_EQ(screen.memo2.last(), "Run Exame = False sv");
    EXPECT_EQ(run.errors,
              (QStringList{"OERR2!", "OERR2!", "OERR3!", "OERR3!", "OERR4!", "OERR4!", "Y+0001"}));
}

TEST_F(DeviceLinkReplies, ReferenceErrorAsksTheOperator) {
    const struct {
        Answer answer;
        const char* sent;
        int closed;
    } cases[] = {{Answer::Retry, "X+0123", 0}, {Answer::Cancel, "", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == Answer::Retry ? "Retry" : "Cancel");
        screen.questions.clear();
        link->OpenPort("memoria");
        link->SendCommand("X", 123);
        link->SendCommand("Valido");
        sent();
        screen.answers.push_back(c.answer);
        deliver("FC_ERR");
        ASSERT_EQ(screen.questions.size(), 1);
        EXPECT_EQ(screen.questions[0].text, "Erro de referenciamento!");
        EXPECT_EQ(screen.questions[0].caption, "Erro");
        EXPECT_EQ(screen.questions[0].buttons, MessageService::Buttons::RetryCancel);
        EXPECT_EQ(sent(), c.sent);
        QCoreApplication::processEvents(); // the window closes after the handler
        EXPECT_EQ(screen.closed, c.closed);
        EXPECT_EQ(link->ReferenceError(), c.answer == Answer::Cancel);
        // After a cancel nothing more is handled.
        deliver("X+0123");
        EXPECT_EQ(sent(), c.answer == Answer::Retry ? "Valido" : "");
    }
}

TEST_F(DeviceLinkReplies, StatusReleasesTheQueueBeforeThePresentation) {
    fourPoints(state);
    link->SetLedScales(1000, 1000);
    const struct {
        QStringList queued;
        const char* status;
        const char* sent;
    } cases[] = {
        {{"C+0960", "r+0000"}, "000003", "C+0960"},
        {{}, "000003", "F+0067"},
        {{"C+0960"}, "000002", "F+0067"}, // 1 and 2 never release the queue
    };
    for (const auto& c : cases) {
        state.filaComandos.clear();
        link->SendPresentation({PresentationKind::Ordinary, 1});
        sent();
        complete(); // Y
        for (const QString& f : c.queued)
            link->QueueCommand(f);
        deliver(state.ultimoComando.toLatin1());
        sent();
        deliver(QByteArray("Valido") + c.status);
        EXPECT_EQ(sent(), c.sent) << c.status << " with " << c.queued.size() << " queued";
    }
}

TEST_F(DeviceLinkReplies, PresentationsOfEveryKind) {
    fourPoints(state);
    link->SetLedScales(1000, 1000);
    const struct {
        Presentation presentation;
        std::vector<const char*> frames;
        int led;
    } cases[] = {
        {{PresentationKind::Ordinary, 1},
         {"X+0123", "Y-0045", "F+0067", "P+0000", "B+0100", "E+0010"},
         10},
        // Rounded blind-spot motors, the blind-spot level (10 dB), no bowl command.
        {{PresentationKind::BlindSpot, 1, 0, 10},
         {"X+0302", "Y-0012", "F+0089", "P+0000", "E+0100"},
         100},
        {{PresentationKind::FalsePositive, 1},
         {"X+0123", "Y-0045", "F+0067", "P+0000", "E+0000"},
         0},
        // The pool point 9 dB brighter than its threshold of 20.
        {{PresentationKind::FalseNegative, 1, 3},
         {"X+0011", "Y+0022", "F+0033", "P+0000", "B+0100", "E+0079"},
         79},
        // A pool point of threshold 5: the brightest stimulus, never a dark one.
        {{PresentationKind::FalseNegative, 1, 2},
         {"X+0044", "Y+0055", "F+0066", "P+0000", "B+0100", "E+1000"},
         1000},
    };
    int count = 0;
    for (const auto& c : cases) {
        link->SendPresentation(c.presentation);
        EXPECT_EQ(link->Phase(), 2);
        std::vector<QByteArray> frames = {sent()};
        while (frames.back().startsWith('E') == false && frames.size() < 8)
            frames.push_back(complete());
        ASSERT_EQ(frames.size(), c.frames.size()) << int(c.presentation.kind);
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], c.frames[i]) << int(c.presentation.kind) << " frame " << i;
        EXPECT_EQ(link->Phase(), 1);
        EXPECT_EQ(screen.presentationCount, ++count);
        EXPECT_EQ(state.projecoes, count);
        EXPECT_EQ(screen.memo1.last(), "glin-> 1 Atenuacao-> 20    NumLimOK -> 1");
        EXPECT_EQ(
            link->LedLog().last(),
            QString("glin-> 1 Atenuacao-> 20    NumLimOK -> 1    Valor do LED: %1").arg(c.led));
        // The status after "E" carries the patient's answer to the run.
        deliver(state.ultimoComando.toLatin1());
        sent();
        deliver("Valido000002");
        EXPECT_EQ(run.answers.back(), 2);
        EXPECT_EQ(sent(), "");
    }
    EXPECT_THROW(link->SendPresentation({PresentationKind::Ordinary, 4}), VzError);
}

// A status counts only for the command in flight, once its echo and the instrument's "Valido"
// have come. Out of turn it releases nothing and reaches no run: with a command in flight it is
// recovered from as any unexpected line is; with none it is only logged.
TEST_F(DeviceLinkReplies, AStatusCountsOnlyAfterTheEchoAndValidoOfItsCommand) {
    fourPoints(state);
    const struct {
        const char* name;
        bool inFlight; // X+0123 sent, Y+0001 queued; else a presentation already answered
        std::vector<QByteArray> lines;
        const char* sent;
        bool released; // Y+0001 went out
        int errors;
    } cases[] = {
        {"in order", true, {"X+0123", "Valido", "000003"}, "ValidoY+0001", true, 0},
        // Taken for a damaged echo: what the instrument holds is confirmed...
        {"before the echo", true, {"000003"}, "Valido", false, 1},
        // ... and, when the echo then comes intact, not confirmed a second time.
        {"before the echo, then the echo",
         true,
         {"000003", "X+0123", "Valido", "000003"},
         "ValidoY+0001",
         true,
         1},
        // When no echo comes, the command goes again once its status is back.
        {"before the echo, none after",
         true,
         {"000003", "Valido", "000003"},
         "ValidoX+0123",
         false,
         1},
        {"after the echo, before Valido", true, {"X+0123", "000003"}, "ValidoValido", false, 1},
        {"after the echo, then Valido",
         true,
         {"X+0123", "000003", "Valido", "000003"},
         "ValidoValidoY+0001",
         true,
         1},
        {"nothing in flight", false, {"000001"}, "", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.filaComandos.clear();
        run.errors.clear();
        run.answers.clear();
        if (c.inFlight) {
            link->SendCommand("X", 123);
            link->QueueCommand("Y+0001");
        } else {
            link->SendPresentation({PresentationKind::FalsePositive, 1});
            sent();
            for (int i = 0; i < 4; ++i)
                complete();
            complete("000002");
        }
        sent();
        for (const QByteArray& line : c.lines)
            deliver(line);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(state.filaComandos.isEmpty(), c.released || !c.inFlight);
        EXPECT_EQ(run.errors.size(), c.errors);
        // Only the presentation's own status is an answer.
        EXPECT_EQ(run.answers, c.inFlight ? std::vector<int>{} : std::vector<int>{2});
    }
}

TEST_F(DeviceLinkReplies, TheRunAnswersWithTheNextPresentation) {
    fourPoints(state);
    run.active = true;
    run.onAnswer = [this](int value) {
        if (value == 1)
            link->SendPresentation({PresentationKind::Ordinary, 1});
    };
    link->SendPresentation({PresentationKind::FalsePositive, 1});
    sent();
    for (int i = 0; i < 4; ++i)
        complete();
    EXPECT_EQ(link->Phase(), 1);
    EXPECT_EQ(complete("000004"), ""); // unknown command: nothing is sent
    EXPECT_EQ(link->Phase(), 1);
    link->SendPresentation({PresentationKind::FalsePositive, 1});
    sent();
    for (int i = 0; i < 4; ++i)
        complete();
    EXPECT_EQ(complete("000001"), "X+0123");
    EXPECT_EQ(link->Phase(), 2);
    EXPECT_EQ(run.answers, (std::vector<int>{4, 1}));
    EXPECT_GT(screen.noticeHidden, 0);
}

TEST_F(DeviceLinkReplies, AnLedValueTooLargeForAFrameIsSentAsTheLargestOne) {
    fourPoints(state);
    link->SetLedScales(1000, 20000);
    state.pontos[1].nivel = 32; // the false-negative level is 23
    link->SendPresentation({PresentationKind::FalseNegative, 1, 1});
    sent();
    QByteArray last;
    for (int i = 0; i < 5; ++i)
        last = complete();
    EXPECT_EQ(last, "E+9999");
}

TEST_F(DeviceLinkReplies, PatientInterruptionsReachARunningExam) {
    run.active = true;
    link->SendCommand("E", 10);
    sent();
    deliver("Inter1");
    EXPECT_EQ(sent(), "Resume");
    EXPECT_EQ(screen.memo2.last(), "Run Exame = True sv");
    EXPECT_TRUE(link->ValidoPending());
    deliver("OERR2!"); // after "Resume" the recovery repeats the confirmation
    EXPECT_EQ(sent(), "Valido");
    deliver("Inter0");
    EXPECT_EQ(run.interrupts, (std::vector<int>{1, 0}));
    EXPECT_EQ(screen.noticeHidden, 3);
}

TEST_F(DeviceLinkReplies, ThePauseDialogTakesTheReply) {
    for (bool handle : {false, true}) {
        link->SendCommand("X", 123);
        sent();
        run.pauseRequested = true;
        run.handleAfterPause = handle;
        deliver("X+0123");
        EXPECT_EQ(sent(), handle ? "Valido" : "") << handle;
    }
    EXPECT_EQ(run.pauseDialogs, 2);
}

TEST_F(DeviceLinkReplies, RepliesWaitWhileAQuestionIsOpen) {
    link->SendCommand("X", 123);
    link->SendCommand("Valido");
    link->QueueCommand("Y+0001");
    sent();
    QByteArray sentDuringQuestion = "?";
    screen.onAsk = [&] {
        // The modal box's own event loop delivers what the instrument sends meanwhile.
        deliver("X+0123Valido000003");
        sentDuringQuestion = sent();
    };
    deliver("FC_ERR");
    EXPECT_EQ(sentDuringQuestion, "");
    EXPECT_EQ(sent(), "X+0123ValidoY+0001");
    EXPECT_EQ(screen.memo2, (QStringList{"FC_ERR", "X+0123", "Valido", "000003"}));

    // The same for the run's pause dialog.
    run.pauseRequested = true;
    run.duringPause = [&] {
        deliver("Inter1");
        sentDuringQuestion = sent();
    };
    deliver("Y+0001");
    EXPECT_EQ(sentDuringQuestion, "");
    EXPECT_EQ(sent(), "Resume");
}

TEST_F(DeviceLinkReplies, WorkingFiles) {
    const QString work = home.file("work");
    fourPoints(state);
    link->SetLedScales(1000, 1000);
    link->SendCommand("X", 123);
    deliver("X+0123");
    deliver(QByteArray(1, '\0'));
    link->QueueFirst("uuu");
    link->SendNextQueued();
    link->AppendCommandLog("Comando desconhecido!");
    link->SendPresentation({PresentationKind::Ordinary, 1});
    EXPECT_EQ(readLines(work + "/Comandos.txt"),
              (QStringList{"========================", "E: X+0123", "R: X+0123", "E: Valido",
                           "R: <!!!!!!!>  Recebeu NULL ", "E: uuu - 3x", "Comando desconhecido!",
                           "========================", "E: X+0123"}));
    EXPECT_EQ(readLines(work + "/PontosEnviados.Txt"), QStringList{});
    EXPECT_EQ(screen.memInfo, (QStringList{"E: X+0123", "E: Valido", "E: X+0123"}));

    sent();
    for (int i = 0; i < 5; ++i)
        complete();
    link->Close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(readLines(work + "/PontosPlotados.txt"),
              QStringList{"glin-> 1 Atenuacao-> 20    NumLimOK -> 1    Valor do LED: 10"});

    // The next exam window starts both logs afresh.
    DeviceLink next(state, settings, port, screen);
    EXPECT_EQ(readLines(work + "/Comandos.txt"), QStringList{});
}

// The instrument has executed the command whose status could not be handled: a second
// "Valido" would find nothing to confirm. The command goes again instead.
TEST_F(DeviceLinkReplies, AFailureWhileAStatusIsHandledSendsTheCommandAgain) {
    fourPoints(state);
    run.onAnswer = [](int) { throw ConvertError("'x' is not a valid integer value"); };
    link->SendPresentation({PresentationKind::FalsePositive, 1});
    sent();
    for (int i = 0; i < 4; ++i)
        complete();
    EXPECT_EQ(complete("000002"), "E+0000");
    EXPECT_EQ(run.errors, QStringList{"000002"});
}
