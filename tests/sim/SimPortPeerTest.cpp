// An exam's traffic in-process: the workstation's link on the in-memory port, the simulator
// as its peer.

#include "sim/SimPortPeer.h"
#include "LinkDriver.h"
#include "QtPrinters.h"
#include "SimFixtures.h"
#include "TempHome.h"
#include "engine/MemoryPort.h"

#include <gtest/gtest.h>

namespace {

// Runs the set-up and one stimulus per (point, level); the answers in order.
std::vector<int> RunInProcess(const SimOptions& options, const std::vector<Stimulus>& stimuli,
                              QStringList* errors = nullptr) {
    // Whatever the line does, the workstation keeps to one command in flight.
    struct NoViolations {
        SimSession& session;
        ~NoViolations() {
            session.lineClosed();
            EXPECT_TRUE(session.violations().isEmpty())
                << session.violations().join("; ").toStdString();
        }
    };
    TempHome home;
    SimSession session(options, home.path(), *options.seed);
    MemoryPort port;
    SimPortPeer peer(session, port);
    NoViolations check{session};
    DeviceLink::Pacing pacing;
    pacing.afterReply = pacing.aroundMovement = std::chrono::milliseconds(0);
    LinkDriver driver(home.path(), port, pacing);
    EXPECT_TRUE(driver.SetUp("memoria"));
    const std::vector<int> answers = driver.PresentAll(stimuli);
    if (errors)
        *errors = driver.run.errors;
    return answers;
}

} // namespace

TEST(SimPortPeer, RunsTheLinkInProcess) {
    std::vector<Stimulus> stimuli;
    for (int point : {33, 34, 43, 44})
        stimuli.insert(stimuli.end(), {{point, 0}, {point, 50}});
    EXPECT_EQ(RunInProcess(QuietOptions(), stimuli), std::vector<int>({2, 1, 2, 1, 2, 1, 2, 1}));

    // Faults are recovered in-process too, and every answer stays with its stimulus (the
    // patient has no noise: a stimulus shown again after a damaged echo changes nothing).
    SimOptions faulty = QuietOptions();
    faulty.deterministic = true;
    const std::vector<int> clean = RunInProcess(faulty, stimuli);
    faulty.faults.split = 0.5;
    faulty.faults.garble = 0.2;
    faulty.faults.oerr3 = 0.2;
    QStringList errors;
    EXPECT_EQ(RunInProcess(faulty, stimuli, &errors), clean);
    EXPECT_FALSE(errors.isEmpty());
}
