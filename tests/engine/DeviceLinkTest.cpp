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

// Four points in the array, the second one with known motors and level.
void fourPoints(TEstadoExame& state) {
    state.pontos.assign(4, TMatExame{});
    TMatExame& p = state.pontos[1];
    p.motorH = 123;
    p.motorV = -45;
    p.foco = 67;
    p.nivel = 20;
    p.detFeitas = 1;
    TMatExame& pool = state.pontos[3];
    pool.motorH = 11;
    pool.motorV = 22;
    pool.foco = 33;
    pool.nivel = 20;
    TMatExame& deep = state.pontos[2];
    deep.motorH = 44;
    deep.motorV = 55;
    deep.foco = 66;
    deep.nivel = 5;
    state.manchaCega = {301.5, -12.4, 88.6};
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

// A line that only ever sends a status, never an echo or "Valido", does not get the set-up past
// its first command.
TEST_F(DeviceLinkReplies, StatusesAloneDoNotCompleteTheSetUp) {
    TDataObject dados;
    dados.SetHardware("1000", "1000", "90", "300", "7");
    TExame exame;
    link->QueueSetUp(dados);
    for (const QString& frame : DeviceLink::RunSetUpFrames(exame))
        link->QueueCommand(frame);
    link->SendNextQueued();
    for (int i = 0; i < 10; ++i)
        deliver("000003");
    EXPECT_EQ(sent(), "V+0005" + QByteArray("Valido").repeated(10));
    EXPECT_EQ(state.filaComandos.size(), 8);
    EXPECT_EQ(screen.startEnabled, 0);
    EXPECT_TRUE(screen.examStatus.isEmpty());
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

TEST_F(DeviceLinkReplies, FramesInPiecesOrTogetherGetTheReactionOfWholeOnes) {
    const struct {
        const char* name;
        std::vector<QByteArray> reads;
    } cases[] = {
        {"whole", {"X+0123", "Valido", "000003"}},
        {"1+5", {"X", "+0123", "V", "alido", "0", "00003"}},
        {"2+4", {"X+", "0123", "Va", "lido", "00", "0003"}},
        {"3+3", {"X+0", "123", "Val", "ido", "000", "003"}},
        {"straddling", {"X+0123Val", "ido000", "003"}},
        {"one read", {"X+0123Valido000003"}},
        {"NUL",
         {QByteArray("X+0\0"
                     "123",
                     7),
          QByteArray("Vali\0"
                     "do\0"
                     "000003",
                     14)}},
        {"noise before",
         {"#X+0123", "Valido\xff"
                     "000003"}},
    };
    for (const auto& c : cases) {
        link->SendCommand("X", 123);
        link->QueueCommand("Y+0001");
        sent();
        for (const QByteArray& chunk : c.reads)
            deliver(chunk);
        EXPECT_EQ(sent(), "ValidoY+0001") << c.name;
        EXPECT_TRUE(run.errors.isEmpty()) << c.name;
        EXPECT_TRUE(state.filaComandos.isEmpty()) << c.name;
    }
}

class GarbledReplies : public LinkFixture {
protected:
    GarbledReplies() : LinkFixture(20ms) {}
};

TEST_F(GarbledReplies, AGarbledReplyIsRecoveredOnceAndAlignmentReturns) {
    const struct {
        const char* name;
        QByteArray garbled;
        bool echoDamaged;
    } cases[] = {
        {"garbled echo", "X+0#23", true},
        {"dropped character", "X+023", true},
        {"garbled status", "00#003", false},
        {"six of noise", "######", false},
    };
    for (const auto& c : cases) {
        run.errors.clear();
        link->SendCommand("X", 123);
        if (!c.echoDamaged)
            deliver("X+0123"); // the echo came through; the status is garbled
        link->QueueCommand("Y+0001");
        sent();
        deliver(c.garbled);
        letPartialReplyExpire();
        // The instrument holds the command either way: it is confirmed, never sent a second
        // time while it waits.
        EXPECT_EQ(sent(), "Valido") << c.name;
        EXPECT_EQ(run.errors.size(), 1) << c.name;
        deliver("Valido000003");
        if (c.echoDamaged) {
            // What the instrument executed may not be what was sent: the command goes again,
            // alone, and only its own status releases the queue.
            EXPECT_EQ(sent(), "X+0123") << c.name;
            deliver("X+0123");
            EXPECT_EQ(sent(), "Valido") << c.name;
            deliver("Valido000003");
        }
        EXPECT_EQ(sent(), "Y+0001") << c.name;
        EXPECT_EQ(run.errors.size(), 1) << c.name;
        EXPECT_TRUE(state.filaComandos.isEmpty()) << c.name;
    }
}

// The timer for an incomplete reply can come due while the rest of the reply already waits in
// the driver: a status given up on there could never be recovered.
TEST_F(GarbledReplies, TheRestOfAReplyWaitingInTheDriverIsTakenBeforeGivingUp) {
    link->SendCommand("X", 123);
    deliver("X+0123");
    link->QueueCommand("Y+0001");
    sent();
    deliver("Valido0000");
    port.pushUnannounced("03");
    letPartialReplyExpire();
    EXPECT_EQ(sent(), "Y+0001");
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(' ').toStdString();
    EXPECT_EQ(screen.memo2.last(), "000003");
}

TEST_F(DeviceLinkReplies, SetUpFramesGoOutInTheirOrder) {
    TDataObject dados;
    dados.SetHardware("1000", "1000", "90", "300", "7");
    TExame exame;
    exame.alvoFixacao = "Central";
    exame.tamEstimulo = "III";
    exame.corEstimulo = "Branca";
    link->QueueSetUp(dados);
    for (const QString& frame : DeviceLink::RunSetUpFrames(exame))
        link->QueueCommand(frame);
    link->SendNextQueued();

    // V and t from the settings file first, then the run parameters, then the run's part.
    const QByteArray expected[] = {"V+0005", "t+0200", "B+0090", "V+0007", "t+0300",
                                   "c+0001", "T+0040", "m+0000", "P+0000"};
    QByteArray frame = sent();
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(frame, expected[i]) << i;
        // Not even once the last one has gone: only its status completes the set-up.
        EXPECT_EQ(screen.startEnabled, 0) << i;
        frame = complete();
    }
    EXPECT_EQ(frame, "");
    EXPECT_EQ(screen.startEnabled, 1);
    EXPECT_EQ(screen.examStatus.last(),
              "Parâmetros definidos com êxito. Clique em \"Iniciar Exame\" para continuar");
    EXPECT_EQ(link->LedValueOf(0), 1000);
    // The end of a run drains the queue again: the set-up is not announced twice.
    link->SendCommand("b", 500);
    link->QueueCommand("s+0000");
    sent();
    EXPECT_EQ(complete(), "s+0000");
    EXPECT_EQ(screen.startEnabled, 1);
}

// The set-up reads two keys afresh from the file: one the instrument cannot take stops it
// before anything is queued, and the message says where to mend it.
TEST_F(DeviceLinkReplies, SetUpStopsOnASettingItCannotSend) {
    const struct {
        const char* hardware;
        const char* message;
    } cases[] = {
        {"StimulusPresentationTime=200\nEnginesSpeed=x\n",
         "seção [HARDWARE], chave EnginesSpeed: \"x\" não é um número inteiro de 1 a 9999."},
        {"StimulusPresentationTime=200\nEnginesSpeed=-5\n",
         "seção [HARDWARE], chave EnginesSpeed: -5 está fora do intervalo aceito, de 1 a 9999."},
        {"EnginesSpeed=5\n",
         "seção [HARDWARE], chave StimulusPresentationTime: a chave não existe; deve ser um "
         "número inteiro de 1 a 9999."},
        {"StimulusPresentationTime=1000000\nEnginesSpeed=5\n",
         "seção [HARDWARE], chave StimulusPresentationTime: 1000000 está fora do intervalo "
         "aceito, de 1 a 9999."},
    };
    for (const auto& c : cases) {
        home.writeFile("VZ800.ini", QString("[HARDWARE]\n") + c.hardware);
        TDataObject dados;
        try {
            link->QueueSetUp(dados);
            ADD_FAILURE() << c.hardware;
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.message(), home.settingsPath() + ", " + QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(state.filaComandos.isEmpty());
        EXPECT_EQ(sent(), "");
    }
}

TEST_F(DeviceLinkReplies, APortThatWillNotOpen) {
    port.close();
    port.failOpen("busy");
    EXPECT_FALSE(link->OpenPort("ttyS9"));
    ASSERT_EQ(screen.questions.size(), 1);
    EXPECT_EQ(screen.questions[0].text,
              "Problemas na comunicação. Finalize o programa e reinicie o microcomputador.");
    EXPECT_EQ(screen.questions[0].caption, "Erro");
    EXPECT_TRUE(link->ReferenceError());
    EXPECT_EQ(screen.communicationStatus,
              (QStringList{"Comunicação estabelecida usando porta \"memoria\""}));
}

TEST_F(DeviceLinkReplies, MovementCodesGoOutThreeTimesUnconfirmed) {
    link->SendCommand("X", 123);
    link->QueueFirst("ddd");
    sent();
    link->SendNextQueued();
    EXPECT_EQ(sent(), "ddddddddd");
    EXPECT_EQ(state.ultimoComando, "X+0123");
    EXPECT_THROW(link->QueueCommand("dd"), VzError);
    EXPECT_THROW(link->QueueFirst("X+01234"), VzError);
    EXPECT_TRUE(state.filaComandos.isEmpty());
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

// Sending can open a modal box (the first failure to write the command log), whose event loop
// hands on the instrument's replies: the presentation must already be under way by then.
TEST(DeviceLinkReentrancy, RepliesDuringAModalBoxWhileSendingFindTheStateSet) {
    TempHome home;
    // Every write to the command log fails from the first one.
    QDir().mkpath(home.file("work"));
    ASSERT_TRUE(QFile::link("/dev/full", home.file("work/Comandos.txt")));
    TBIniSettings settings;
    settings.LoadSettingsFrom(home.path());
    TEstadoExame state;
    fourPoints(state);
    MemoryPort port;
    RecordingExamScreen screen;
    ScriptedRun run;
    DeviceLink::Pacing pacing;
    pacing.afterReply = pacing.aroundMovement = 0ms;
    DeviceLink link(state, settings, port, screen, pacing);
    link.SetListener(&run);
    ASSERT_TRUE(link.OpenPort("memoria"));
    port.takeWritten();
    screen.onAsk = [&] {
        for (const QByteArray reply : {"X+0123", "Valido", "000003"}) {
            port.push(reply);
            QCoreApplication::processEvents();
        }
    };
    link.SendPresentation({PresentationKind::Ordinary, 1});
    ASSERT_EQ(screen.questions.size(), 1);
    EXPECT_TRUE(screen.questions[0].text.startsWith("Unable to write to"));
    EXPECT_EQ(port.takeWritten(), "X+0123ValidoY-0045");
    EXPECT_EQ(link.Phase(), 3);
}

// Giving up on a reference error closes the window once the reply handler has returned: the
// window may destroy the link as it closes.
TEST(DeviceLinkReentrancy, TheWindowClosesAfterTheReplyHandlerReturns) {
    TempHome home;
    TBIniSettings settings;
    settings.LoadSettingsFrom(home.path());
    TEstadoExame state;
    MemoryPort port;
    RecordingExamScreen screen;
    auto link = std::make_unique<DeviceLink>(state, settings, port, screen);
    ASSERT_TRUE(link->OpenPort("memoria"));
    link->SendCommand("X", 123);
    link->SendCommand("Valido");
    screen.answers = {MessageService::Answer::Cancel};
    bool handling = false;
    screen.onClose = [&] {
        EXPECT_FALSE(handling);
        link.reset();
    };
    port.push("FC_ERR");
    handling = true;
    link->OnReply();
    handling = false;
    EXPECT_EQ(screen.closed, 0);
    for (int i = 0; i < 10 && screen.closed == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(screen.closed, 1);
    EXPECT_EQ(link, nullptr);
}

// The calibration panel's frames go one at a time, each after the status of the one before,
// and the window learns when the line is free again as it learns the end of the set-up.
TEST_F(DeviceLinkReplies, ASequenceGoesOneFrameAtATimeAndEndsAsTheSetUpEnds) {
    link->SendSequence({"X+0120", "Y-0040", "F+0300", "C+0960", "P+0001", "r+0000"});
    const QByteArray expected[] = {"X+0120", "Y-0040", "F+0300", "C+0960", "P+0001", "r+0000"};
    QByteArray frame = sent();
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(frame, expected[i]) << i;
        EXPECT_EQ(screen.startEnabled, 0) << i;
        frame = complete();
    }
    EXPECT_EQ(frame, "");
    EXPECT_EQ(screen.startEnabled, 1);

    EXPECT_THROW(link->SendSequence({"X+0001", "nada"}), VzError);
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(state.filaComandos.isEmpty());
}
