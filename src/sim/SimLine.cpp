#include "sim/SimLine.h"

#include "sim/SimLog.h"

#include <QStringList>
#include <algorithm>

SimLine::SimLine(const SimFaultRates& faults, std::uint64_t seed, SimLog& log)
    : m_faults(faults), m_random(seed), m_log(log) {}

QByteArray SimLine::corrupt(const SimReply& reply, QString& note) {
    QByteArray bytes = reply.text;
    if (reply.kind != SimReply::Kind::Echo)
        return bytes;
    if (bytes == m_lastCorrupted) {
        m_lastCorrupted.clear();
        return bytes;
    }
    // Draw both decisions every time, so one fault's rate does not shift the other's draws.
    const double garble = m_random.uniform();
    const double drop = m_random.uniform();
    const int at = m_random.below(int(bytes.size()));
    const int noise = m_random.below(int(kLineNoise.size()));
    if (garble < m_faults.garble) {
        bytes[at] = kLineNoise[noise];
        note = QStringLiteral("garbled %1").arg(QString::fromLatin1(reply.text));
    } else if (drop < m_faults.drop) {
        bytes.remove(at, 1);
        note = QStringLiteral("dropped from %1").arg(QString::fromLatin1(reply.text));
    }
    if (bytes != reply.text)
        m_lastCorrupted = reply.text;
    return bytes;
}

std::vector<SimChunk> SimLine::split(const QByteArray& bytes, QString& note) {
    const double draw = m_random.uniform();
    if (draw >= m_faults.split || bytes.size() < 2)
        return {{bytes, 0}};
    const int pieces = bytes.size() >= 3 ? 2 + m_random.below(2) : 2;
    std::vector<int> cuts;
    while (int(cuts.size()) < pieces - 1) {
        const int cut = 1 + m_random.below(int(bytes.size()) - 1);
        if (std::find(cuts.begin(), cuts.end(), cut) == cuts.end())
            cuts.push_back(cut);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(int(bytes.size()));
    std::vector<SimChunk> out;
    QStringList sizes;
    int from = 0;
    for (int cut : cuts) {
        const int pause = out.empty() ? 0
                                      : kMinSplitPauseMs +
                                            m_random.below(kMaxSplitPauseMs - kMinSplitPauseMs + 1);
        out.push_back({bytes.mid(from, cut - from), pause});
        sizes << QString::number(cut - from);
        from = cut;
    }
    note += (note.isEmpty() ? QString() : QStringLiteral(", ")) +
            QStringLiteral("split %1").arg(sizes.join(QLatin1Char('+')));
    return out;
}

std::vector<SimChunk> SimLine::carry(const SimReply& reply) {
    QString note;
    const QByteArray bytes = corrupt(reply, note);
    std::vector<SimChunk> chunks = split(bytes, note);
    m_log.advance(reply.busyMs);
    for (const SimChunk& c : chunks)
        m_log.advance(c.pauseMs);
    m_log.line(QStringLiteral("out"),
               note.isEmpty() ? QString::fromLatin1(bytes)
                              : QStringLiteral("%1 (%2)").arg(QString::fromLatin1(bytes), note));
    return chunks;
}
