/*
 * Checks the windowless exam screen's answers and the elapsed-time counter. The first test expects
 * a reference-error question to be answered Retry. A "Validação OK!" status restarts the run, and
 * the question after three more Retries in a row gets Cancel. The observer sees all six questions,
 * while other questions get Ok. The second test converts durations to text and back, and expects a
 * paused counter to stand still.
 */
#include "cli/HeadlessExamScreen.h"
#include "QtPrinters.h"
#include "engine/ElapsedCounter.h"

#include <gtest/gtest.h>

using Answer = MessageService::Answer;
using Buttons = MessageService::Buttons;

TEST(HeadlessExamScreen, RetriesAReferenceErrorThreeTimesInARow) {
    HeadlessExamScreen screen;
    QStringList seen;
    screen.SetQuestionObserver([&](const QString& text, const QString&, Answer) { seen << text; });
    const auto ask = [&] {
        return screen.Ask("Erro de referenciamento!", "Erro", Buttons::RetryCancel,
                          MessageService::Icon::Error);
    };
    EXPECT_EQ(ask(), Answer::Retry);
    EXPECT_EQ(ask(), Answer::Retry);
    screen.SetCommunicationStatus("Validação OK!"); // the retry went through
    EXPECT_EQ(ask(), Answer::Retry);
    EXPECT_EQ(ask(), Answer::Retry);
    EXPECT_EQ(ask(), Answer::Retry);
    EXPECT_EQ(ask(), Answer::Cancel);
    EXPECT_EQ(seen.size(), 6);
    EXPECT_EQ(screen.Ask("Determinação de limiar foveal concluída.", "Aviso", Buttons::OkCancel,
                         MessageService::Icon::Warning),
              Answer::Ok);
}

TEST(ElapsedCounter, DurationTextAndTime) {
    const struct {
        qint64 ms;
        const char* text;
        QTime time;
    } cases[] = {{0, "0:00:00", QTime(0, 0, 0)},
                 {65999, "0:01:05", QTime(0, 1, 5)},
                 {3723000, "1:02:03", QTime(1, 2, 3)},
                 {36000000 + 59000, "10:00:59", QTime(10, 0, 59)}};
    for (const auto& c : cases) {
        // Milliseconds are cut, not rounded: 65999 ms shows as "0:01:05".
        EXPECT_EQ(ElapsedCounter::Format(c.ms), c.text);
        EXPECT_EQ(ElapsedCounter::ToTime(c.text), c.time) << c.text;
    }
    ElapsedCounter counter;
    EXPECT_EQ(counter.Text(), "0:00:00");
    counter.Start();
    counter.Pause();
    EXPECT_FALSE(counter.Running());
    const qint64 paused = counter.ElapsedMs();
    EXPECT_EQ(counter.ElapsedMs(), paused); // stands still while paused
    counter.Resume();
    EXPECT_TRUE(counter.Running());
}
