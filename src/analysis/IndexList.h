#pragma once

// Sets of Central 30 point indices written as text ("%0%1%2%": every index preceded and the
// last one followed by a percent sign), the Central 24 subset and the blind-spot points.

#include "exam/NormalRefSource.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

constexpr int kCentral30Points = 76;
constexpr int kCentral24Points = 54;

// True when the text holds "%", the decimal digits of index and "%" in a row.
bool IndexListContains(const QString& list, int index);

// The 22 Central 30 indices that the Central 24 program leaves out: the nasal step points at
// x = -27 stay for "Olho Direito", those at x = +27 for any other eye text.
QString Central24RemovedList(const QString& eyeText);

// The points left out of the general-height ranking of a Central 30 exam: the outer ring, the
// other side's nasal step points and the blind-spot points.
QString PatternExcludedList(bool leftEye);

// The two blind-spot points in the exam's own point order.
std::array<int, 2> BlindSpotIndices(bool central24, const QString& eyeText);

// The entries of a Central 30 array that the eye's Central 24 program keeps, in order. A
// shorter array yields only what it has.
template <typename T>
std::vector<T> SubsetTo24(const std::vector<T>& central30, const QString& eyeText) {
    const QString removed = Central24RemovedList(eyeText);
    std::vector<T> kept;
    kept.reserve(kCentral24Points);
    for (int i = 0; i < static_cast<int>(central30.size()); ++i)
        if (!IndexListContains(removed, i))
            kept.push_back(central30[i]);
    return kept;
}
