#pragma once

#include <cstdint>
#include <random>

// The one source of the run's random draws (presentation order, zones, the false-negative
// interval and pool slot): a seed makes a whole run repeatable.
class RunRandom {
public:
    explicit RunRandom(std::uint64_t seed) : m_engine(seed) {}

    // A whole number in [0, n); 0 when n is not positive.
    int Below(int n) {
        if (n <= 0)
            return 0;
        return static_cast<int>(m_engine() % static_cast<std::uint64_t>(n));
    }

    // A seed nobody chose, for a run that need not be repeated.
    static std::uint64_t FreshSeed() {
        return (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    }

private:
    std::mt19937_64 m_engine;
};
