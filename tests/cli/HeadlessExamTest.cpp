// A whole exam without a window: what ends it besides its last answer (no progress on the line,
// a setting the instrument cannot take, a termination signal).

#include "cli/HeadlessExam.h"
#include "RunFixture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <random>

using namespace std::chrono_literals;

namespace {

DeviceLink::Pacing quick() {
    DeviceLink::Pacing pacing;
    pacing.afterReply = pacing.aroundMovement = 0ms;
    pacing.partialReply = 20ms;
    return pacing;
}

} // namespace

// A wrong device on the port keeps the line busy without ever answering a stimulus: the exam
// is given up once nothing has moved it on for the silence time, however much the line says.
TEST(HeadlessExam, ALineThatNeverAnswersAStimulusEndsTheExam) {
    const struct {
        const char* device;
        std::function<QByteArray(std::mt19937&)> chatter;
    } devices[] = {
        {"statuses only", [](std::mt19937&) { return QByteArray("000003"); }},
        {"random bytes",
         [](std::mt19937& r) {
             QByteArray b;
             for (int i = 0; i < 4; ++i)
                 b += char(32 + r() % 95);
             return b;
         }},
    };
    for (const auto& d : devices) {
        RunHarness h; // its port is the instrument's; this exam gets a port of its own
        MemoryPort port;
        HeadlessExam exam(h.state, h.settings, port, h.dados, nullptr, 7, quick());
        exam.SetSilenceTimeout(400ms);
        std::mt19937 random(3);
        QTimer chatter;
        chatter.callOnTimeout([&] { port.push(d.chatter(random)); });
        chatter.start(10);
        // However the exam ends, the test does not hang on it.
        QTimer::singleShot(20000, [&exam] { exam.Terminate(); });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(exam.Run("memoria"), HeadlessExam::Outcome::Failed) << d.device;
        EXPECT_LT(clock.elapsed(), 10000) << d.device;
        EXPECT_TRUE(exam.Error().startsWith("O exame não progrediu por 0.4 s"))
            << d.device << ": " << exam.Error().toStdString();
        EXPECT_FALSE(h.state.concluido) << d.device;
        EXPECT_FALSE(port.isOpen()) << d.device;
    }
}

// The settings the run reads are checked before the port is even opened.
TEST(HeadlessExam, ASettingOutOfRangeSendsNothing) {
    RunHarness h;
    h.home.writeFile("VZ800.ini", QString::fromLatin1(h.home.readBytes("VZ800.ini"))
                                      .replace("EnginesSpeed=5", "EnginesSpeed=-5"));
    HeadlessExam exam(h.state, h.settings, h.port, h.dados, nullptr, 7, quick());
    EXPECT_EQ(exam.Run("memoria"), HeadlessExam::Outcome::Failed);
    EXPECT_EQ(exam.Error(), h.home.settingsPath() +
                                ", seção [HARDWARE], chave EnginesSpeed: -5 está fora do intervalo "
                                "aceito, de 1 a 9999.");
    EXPECT_TRUE(h.instrument.received.isEmpty());
    EXPECT_FALSE(h.port.isOpen());
}

// A termination signal cancels a running exam as the operator's cancel does (the instrument
// gets its end commands, nothing is complete), and stops a set-up at once.
TEST(HeadlessExam, TerminationCancelsTheExam) {
    for (const int at : {0, 10}) {
        RunHarness h;
        HeadlessExam exam(h.state, h.settings, h.port, h.dados, nullptr, 7, quick());
        if (at == 0) {
            h.instrument.onFrame = [&exam](const QByteArray& frame) {
                if (frame == "B+0100")
                    exam.Terminate();
            };
        } else {
            h.instrument.answer = [&](const Shown& s) {
                if (s.number == at)
                    exam.Terminate();
                return 2;
            };
        }
        EXPECT_EQ(exam.Run("memoria"), HeadlessExam::Outcome::Terminated) << at;
        EXPECT_FALSE(h.state.concluido) << at;
        EXPECT_FALSE(h.port.isOpen()) << at;
        if (at == 0) {
            EXPECT_TRUE(h.instrument.shown.empty());
            EXPECT_FALSE(h.instrument.received.contains("P+0000"));
        } else {
            EXPECT_EQ(int(h.instrument.shown.size()), at);
            EXPECT_EQ(h.instrument.executed.mid(h.instrument.executed.size() - 2),
                      (QStringList{"b+1000", "s+0000"}));
        }
    }
}
