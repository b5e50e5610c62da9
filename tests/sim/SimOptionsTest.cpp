/*
 * Checks the simulator's command-line parser in three ways. A call with only --link must give the
 * default values. A call setting every option must put each value in its field. A table of bad
 * command lines must each throw SimUsageError whose single-line message names the offending
 * option, value or rule.
 */
#include "sim/SimOptions.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(SimOptions, DefaultsAndEveryOption) {
    // With only --link given, every other field takes its default, and the seed stays empty rather
    // than being fixed.
    const SimOptions d = SimOptions::Parse({"--link", "/tmp/tty"});
    EXPECT_EQ(d.link, "/tmp/tty");
    EXPECT_EQ(d.patient, PatientKind::Normal);
    EXPECT_EQ(d.age, 50);
    EXPECT_EQ(d.eye, SimEye::OD);
    EXPECT_DOUBLE_EQ(d.fp, 0.03);
    EXPECT_DOUBLE_EQ(d.fn, 0.01);
    EXPECT_EQ(d.speed, SimSpeed::Real);
    EXPECT_FALSE(d.seed.has_value());

    // Both spellings are exercised: --link=/tmp/tty and --eye=OS use the equals form, while the
    // others take their value from the next argument.
    const SimOptions o = SimOptions::Parse({"--link=/tmp/tty",
                                            "--patient",
                                            "file:/tmp/p.txt",
                                            "--age",
                                            "72",
                                            "--eye=OS",
                                            "--fp",
                                            "0",
                                            "--fn",
                                            "0.2",
                                            "--fixation-loss",
                                            "0.5",
                                            "--seed",
                                            "18446744073709551615",
                                            "--inter",
                                            "3:1,3:0",
                                            "--inter",
                                            "9:2",
                                            "--fault",
                                            "split",
                                            "--fault",
                                            "oerr2:0.25,fcerr:0,discard:0.005",
                                            "--speed",
                                            "fast",
                                            "--truth",
                                            "t.txt",
                                            "--log",
                                            "l.txt",
                                            "--exit-after-exam",
                                            "--reconnect"});
    EXPECT_EQ(o.patient, PatientKind::File);
    EXPECT_EQ(o.patientFile, "/tmp/p.txt");
    EXPECT_EQ(o.age, 72);
    EXPECT_EQ(o.eye, SimEye::OS);
    EXPECT_DOUBLE_EQ(o.fn, 0.2);
    EXPECT_DOUBLE_EQ(o.fixationLoss, 0.5);
    // The seed is the largest unsigned 64-bit value, so the parser must read it without overflow
    // or loss of range.
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    // Repeated --inter options accumulate in order: 3:1,3:0 from the first and 9:2 from the second
    // give three events.
    EXPECT_EQ(o.inter, (std::vector<InterEvent>{{3, 1}, {3, 0}, {9, 2}}));
    // A bare "split" with no rate must come out as 0.1. Faults absent from every list, such as
    // garble, stay at 0.
    EXPECT_DOUBLE_EQ(o.faults.split, 0.1);
    EXPECT_DOUBLE_EQ(o.faults.oerr2, 0.25);
    EXPECT_DOUBLE_EQ(o.faults.garble, 0);
    EXPECT_DOUBLE_EQ(o.faults.discard, 0.005);
    EXPECT_EQ(o.speed, SimSpeed::Fast);
    EXPECT_EQ(o.truthFile, "t.txt");
    EXPECT_EQ(o.logFile, "l.txt");
    EXPECT_TRUE(o.exitAfterExam);
    EXPECT_TRUE(o.reconnect);
}

// Each line is invalid. Examples are fp 0.6 plus fn 0.4, whose sum must stay below 1, and oerr2
// plus oerr3 at 0.6 each, whose sum exceeds 1. The expected message must contain the given
// fragment.
TEST(SimOptions, BadCommandLinesNameTheirFault) {
    const struct {
        QStringList arguments;
        const char* mentions;
    } cases[] = {
        {{}, "--link"},
        {{"--link"}, "--link needs a value"},
        {{"--link", "t", "--colour", "red"}, "--colour"},
        {{"--link", "t", "--home"}, "--home needs a value"},
        {{"--link", "t", "--age", "121"}, "--age"},
        {{"--link", "t", "--age", "fifty"}, "--age"},
        {{"--link", "t", "--eye", "right"}, "--eye"},
        {{"--link", "t", "--fp", "1.5"}, "--fp"},
        {{"--link", "t", "--fp", "0.6", "--fn", "0.4"}, "below 1"},
        {{"--link", "t", "--inter", "3"}, "K:D"},
        {{"--link", "t", "--inter", "0:1"}, "--inter"},
        {{"--link", "t", "--inter", "3:7"}, "--inter"},
        {{"--link", "t", "--fault", "noise"}, "noise"},
        {{"--link", "t", "--fault", "split:2"}, "--fault"},
        {{"--link", "t", "--fault", "oerr2:0.6,oerr3:0.6"}, "more than 1"},
        {{"--link", "t", "--speed", "slow"}, "--speed"},
        {{"--link", "t", "--patient", "cataract"}, "cataract"},
        {{"--link", "t", "--patient", "file:"}, "file:"},
        {{"--link", "t", "--seed", "-4"}, "--seed"},
        {{"--link", "t", "--reconnect=yes"}, "takes no value"},
    };
    for (const auto& c : cases) {
        try {
            SimOptions::Parse(c.arguments);
            // Reaching this line means Parse returned normally for a command line it should have
            // rejected.
            ADD_FAILURE() << c.arguments.join(' ').toStdString() << " was accepted";
        } catch (const SimUsageError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions)))
                << e.message().toStdString();
            // Each message must fit on a single line, with no embedded newline.
            EXPECT_FALSE(e.message().contains('\n'));
        }
    }
}
