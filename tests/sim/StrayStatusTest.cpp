// A status the instrument did not send for the command in flight, put on the line in front of
// the strict simulator's own replies: the exam goes on with the same answers, and the
// workstation never sends what the instrument would take for a protocol violation.

#include "LinkDriver.h"
#include "QtPrinters.h"
#include "SimFixtures.h"
#include "TempHome.h"
#include "engine/MemoryPort.h"

#include <gtest/gtest.h>

namespace {

enum class Stray { None, NothingInFlight, BeforeAnEcho };

struct Outcome {
    std::vector<int> answers;
    QStringList errors;
    QStringList violations;
};

// Eight stimuli in process; the stray status goes in around the third.
Outcome RunWith(Stray stray) {
    TempHome home;
    SimOptions options = QuietOptions();
    options.deterministic = true;
    SimSession session(options, home.path(), *options.seed);
    MemoryPort port;
    bool armed = false;
    port.setWriteObserver([&](const QByteArray& chars) {
        // In front of the echo of the first command frame sent once armed.
        if (armed && chars.size() == 6 && chars != "Valido" && chars != "Resume") {
            armed = false;
            port.push("000003");
        }
        port.push(session.exchange(chars));
    });
    DeviceLink::Pacing pacing;
    pacing.afterReply = pacing.aroundMovement = std::chrono::milliseconds(0);
    LinkDriver driver(home.path(), port, pacing);
    EXPECT_TRUE(driver.SetUp("memoria"));

    Outcome out;
    const std::vector<Stimulus> stimuli = {{33, 0}, {33, 50}, {34, 0}, {34, 50},
                                           {43, 0}, {43, 50}, {44, 0}, {44, 50}};
    for (std::size_t i = 0; i < stimuli.size(); ++i) {
        if (i == 2 && stray == Stray::NothingInFlight) {
            port.push("000003");
            QCoreApplication::processEvents();
        }
        armed = i == 2 && stray == Stray::BeforeAnEcho;
        out.answers.push_back(driver.Present(stimuli[i]));
    }
    driver.link->Close();
    session.lineClosed();
    out.errors = driver.run.errors;
    out.violations = session.violations();
    return out;
}

} // namespace

TEST(StrayStatus, TheExamGoesOnWithTheSameAnswersAndNoViolation) {
    const Outcome clean = RunWith(Stray::None);
    ASSERT_EQ(clean.answers, std::vector<int>({2, 1, 2, 1, 2, 1, 2, 1}));
    ASSERT_TRUE(clean.errors.isEmpty());
    for (const Stray stray : {Stray::NothingInFlight, Stray::BeforeAnEcho}) {
        SCOPED_TRACE(static_cast<int>(stray));
        const Outcome o = RunWith(stray);
        EXPECT_EQ(o.answers, clean.answers);
        EXPECT_EQ(o.errors, QStringList{"000003"});
        EXPECT_TRUE(o.violations.isEmpty()) << o.violations.join("; ").toStdString();
    }
}
