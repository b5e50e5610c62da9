#pragma once

#include <cstdint>
#include <random>

// A seeded stream of uniform numbers in [0, 1). The 64-bit Mersenne Twister's output and this
// conversion are fixed by the C++ standard, so a seed gives the same run on every platform,
// which the standard library's distributions do not promise.
class SimRandom {
public:
    explicit SimRandom(std::uint64_t seed) : m_engine(seed) {}

    double uniform() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }
    // A whole number in [0, n), n > 0.
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    std::mt19937_64 m_engine;
};
