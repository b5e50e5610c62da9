/*
 * Tests SimLine, which carries simulator replies over a line whose SimFaultRates may split a reply
 * into paused chunks or garble or drop an echo. Each test sets one rate to 1 and rejoins the
 * chunks with Joined to compare the bytes against what was sent.
 */
#include "sim/SimLine.h"
#include "QtPrinters.h"
#include "engine/DeviceFrames.h"
#include "sim/SimLog.h"

#include <gtest/gtest.h>

namespace {

// Wraps a frame as an echo, the only reply kind that these tests show the line corrupting.
SimReply Echo(const QByteArray& text) {
    return {SimReply::Kind::Echo, text, 3};
}

QByteArray Joined(const std::vector<SimChunk>& chunks) {
    QByteArray out;
    for (const SimChunk& c : chunks)
        out += c.bytes;
    return out;
}

} // namespace

TEST(SimLine, SplitFramesArriveWholeInPiecesWithSmallPauses) {
    SimLog log;
    SimFaultRates faults;
    faults.split = 1;
    SimLine line(faults, 3, log);
    for (int i = 0; i < 50; ++i) {
        // Even at a split rate of 1, each reply arrives as two or three non-empty chunks. Only the
        // first chunk has no pause before it.
        const SimReply reply{SimReply::Kind::Status, "000002", 100};
        const std::vector<SimChunk> chunks = line.carry(reply);
        ASSERT_GE(chunks.size(), 2u);
        ASSERT_LE(chunks.size(), 3u);
        EXPECT_EQ(Joined(chunks), reply.text);
        EXPECT_EQ(chunks.front().pauseMs, 0);
        for (std::size_t k = 1; k < chunks.size(); ++k) {
            EXPECT_FALSE(chunks[k].bytes.isEmpty());
            EXPECT_GE(chunks[k].pauseMs, SimLine::kMinSplitPauseMs);
            EXPECT_LE(chunks[k].pauseMs, SimLine::kMaxSplitPauseMs);
        }
    }
}

TEST(SimLine, GarbledOrDroppedEchoesGoThroughIntactWhenSentAgain) {
    for (const bool garble : {true, false}) {
        SimLog log;
        SimFaultRates faults;
        (garble ? faults.garble : faults.drop) = 1;
        SimLine line(faults, 5, log);
        for (int value = 0; value < 40; ++value) {
            const QByteArray frame = CommandFrame('X', value).toLatin1();
            // A garbled echo keeps its six bytes with exactly one changed, so it no longer parses
            // as a command frame. A dropped echo arrives one byte short.
            const QByteArray bad = Joined(line.carry(Echo(frame)));
            if (garble) {
                ASSERT_EQ(bad.size(), 6);
                int differing = 0;
                for (int k = 0; k < 6; ++k)
                    differing += bad[k] != frame[k];
                EXPECT_EQ(differing, 1) << bad.toStdString();
                EXPECT_FALSE(ParseCommandFrame(QString::fromLatin1(bad)).has_value());
            } else {
                EXPECT_EQ(bad.size(), 5);
            }
            // With the rate still at 1, the same frame carried again right after its corrupted
            // echo arrives whole.
            EXPECT_EQ(Joined(line.carry(Echo(frame))), frame);
            // Only echoes are ever corrupted.
            EXPECT_EQ(Joined(line.carry({SimReply::Kind::Status, "000003", 3})), "000003");
            EXPECT_EQ(Joined(line.carry({SimReply::Kind::Ack, "Valido", 3})), "Valido");
        }
    }
}
