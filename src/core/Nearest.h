#pragma once

#include <cmath>

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Every rounding of the engine and of the map geometry goes through here.
inline double NearestValue(double x) {
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5)
        return lower + 1.0;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// The caller makes sure x is finite and within range of the result.
inline long long Nearest(double x) {
    return static_cast<long long>(NearestValue(x));
}
