#pragma once

#include "sim/SimInstrument.h"
#include "sim/SimOptions.h"
#include "sim/SimRandom.h"

#include <QByteArray>
#include <vector>

class SimLog;

// What a garbled character becomes: printable, and never a character of a frame or a reply.
inline const QByteArray kLineNoise = QByteArrayLiteral("#*?@!&$%~^");

// A piece of a reply as it goes onto the line, after a pause.
struct SimChunk {
    QByteArray bytes;
    int pauseMs = 0;
};

// The serial line between instrument and workstation, with its faults: replies split into
// pieces that arrive with small pauses, and echoes with a character garbled or dropped.
//
// Only echoes are corrupted. The workstation recovers from a bad echo by sending the frame
// again, before anything has been executed. A corrupted status has no recovery in this
// protocol: the workstation answers it with a second "Valido", which the instrument cannot
// tell from the one that follows a repeated echo, so it would either stall or execute twice.
class SimLine {
public:
    SimLine(const SimFaultRates& faults, std::uint64_t seed, SimLog& log);

    std::vector<SimChunk> carry(const SimReply& reply);

    static constexpr int kMinSplitPauseMs = 5;
    static constexpr int kMaxSplitPauseMs = 15;

private:
    QByteArray corrupt(const SimReply& reply, QString& note);
    std::vector<SimChunk> split(const QByteArray& bytes, QString& note);

    SimFaultRates m_faults;
    SimRandom m_random;
    SimLog& m_log;
    QByteArray m_lastCorrupted; // the same echo sent again goes through intact
};
