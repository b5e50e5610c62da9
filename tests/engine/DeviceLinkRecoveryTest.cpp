// Replies in pieces, damaged replies, and replies that arrive while a box is open.
#include "LinkFixture.h"
#include "core/VzError.h"
#include "exam/TDataObject.h"
#include "settings/SettingsRange.h"

#include <QDir>
#include <QFile>

using namespace std::chrono_literals;

using DeviceLinkReplies = LinkFixture;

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

// Every command waits a bounded time for its next reply; then it goes again from its frame.
class ReplyDeadline : public LinkFixture {
protected:
    static constexpr std::chrono::milliseconds kDeadline = 40ms;
    ReplyDeadline() : LinkFixture(20ms, kDeadline) {}
    void letDeadlinePass() { waitFor(kDeadline + 30ms); }
};

// A frame that reached the instrument damaged comes back damaged, and nothing is held: the
// "Valido" that confirms it finds no command. An echo damaged on its way back has the same
// look, and there the instrument answers: both must bring the exam on.
TEST_F(ReplyDeadline, ADamagedEchoIsSurvivedWhetherTheInstrumentHoldsTheCommandOrNot) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        run.errors.clear();
        link->SendCommand("P", 0);
        link->QueueCommand("Y+0001");
        sent();
        deliver("P+0#00");
        letPartialReplyExpire(); // its tail "00" could begin a status
        EXPECT_EQ(sent(), "Valido");
        if (held) {
            deliver("Valido000003");
            EXPECT_EQ(sent(), "P+0000"); // done again after the damaged echo, as before
        } else {
            letDeadlinePass();
            EXPECT_EQ(sent(), "P+0000");
        }
        EXPECT_EQ(complete(), "Y+0001");
        EXPECT_EQ(run.errors.size(), 1);
    }
}

TEST_F(ReplyDeadline, ACommandGoesAgainAtMostThreeTimesThenTheRunDecides) {
    link->SendCommand("P", 0);
    sent();
    QByteArray resent;
    for (int i = 0; i < DeviceLink::kMaxDeadlineResends + 2; ++i) {
        letDeadlinePass();
        resent += sent();
    }
    EXPECT_EQ(resent, "P+0000P+0000P+0000");
    EXPECT_EQ(screen.communicationStatus.last(), "O perímetro não responde ao comando P+0000.");
    // A status taken gives the next command its own three.
    deliver("P+0000");
    EXPECT_EQ(sent(), "Valido");
    link->QueueCommand("Y+0001");
    deliver("Valido000003");
    EXPECT_EQ(sent(), "Y+0001");
    letDeadlinePass();
    EXPECT_EQ(sent(), "Y+0001");
}

// The status of a stimulus comes after the stimulus and the patient's response window; the
// patient holding the pause button may keep the instrument's next report for as long as the
// patient likes.
TEST_F(ReplyDeadline, TheInstrumentsWorkAndThePatientsPauseAreWaitedFor) {
    link->SendCommand("E", 500);
    sent();
    deliver("E+0500");
    EXPECT_EQ(sent(), "Valido");
    deliver("Valido");
    waitFor(4 * kDeadline);
    EXPECT_EQ(sent(), "");

    link->SendCommand("P", 0);
    deliver("P+0000");
    sent();
    deliver("ValidoInter1");
    EXPECT_EQ(sent(), "Resume");
    waitFor(4 * kDeadline);
    EXPECT_EQ(sent(), "");
    link->QueueCommand("Y+0001");
    deliver("Inter0");
    EXPECT_EQ(sent(), "Resume");
    deliver("000003");
    EXPECT_EQ(sent(), "Y+0001");
}
