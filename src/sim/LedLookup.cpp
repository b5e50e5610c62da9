#include "sim/LedLookup.h"

#include "engine/DeviceFrames.h"

#include <algorithm>

namespace {
// Every level a staircase or a catch trial can ask for, with room to spare.
constexpr int kDimmestLevel = 60;
} // namespace

LedLookup::LedLookup(int firstStage, int secondStage)
    : m_firstStage(firstStage), m_secondStage(secondStage) {
    for (int dB = 0; dB <= kDimmestLevel; ++dB) {
        const int onTheLine =
            std::min<int>(LedValue(dB, firstStage, secondStage), kMaxLedFrameValue);
        // Dimmer levels that round to the same LED value cannot be told apart; the brighter one,
        // registered first, is what the instrument shows.
        if (!m_exact.contains(onTheLine))
            m_exact.insert(onTheLine, dB);
    }
}

std::optional<double> LedLookup::level(int frameValue) const {
    const auto it = m_exact.constFind(frameValue);
    if (it != m_exact.constEnd())
        return double(*it);
    return LedLevel(frameValue, m_firstStage, m_secondStage);
}
