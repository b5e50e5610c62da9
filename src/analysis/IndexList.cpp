/*
 * Implements the Central 30 index sets declared in the header as fixed percent-delimited lists,
 * chosen by eye. Only the exact text "Olho Direito" selects the right-eye list or right-eye
 * blind-spot pair, and any other eye text falls to the other one. Membership is a plain substring
 * search on these lists.
 */
#include "analysis/IndexList.h"

namespace {
const QString kEyeRight = QStringLiteral("Olho Direito");
}

// Searching index 1 looks for "%1%", which "%10%" alone does not contain, because the digits must
// be closed by a percent sign. A list that breaks the percent-between-every-index format would
// give wrong answers.
bool IndexListContains(const QString& list, int index) {
    return list.contains(QLatin1Char('%') + QString::number(index) + QLatin1Char('%'));
}

QString Central24RemovedList(const QString& eyeText) {
    if (eyeText == kEyeRight)
        return QStringLiteral("%0%1%2%3%4%9%10%17%18%27%37%47%48%57%58%65%66%71%72%73%74%75%");
    return QStringLiteral("%0%1%2%3%4%9%10%17%18%27%28%38%48%57%58%65%66%71%72%73%74%75%");
}

QString PatternExcludedList(bool leftEye) {
    if (leftEye)
        return QStringLiteral(
            "%0%1%2%3%4%9%10%17%18%27%28%30%38%40%48%57%58%65%66%71%72%73%74%75%");
    return QStringLiteral("%0%1%2%3%4%9%10%17%18%27%35%37%45%47%48%57%58%65%66%71%72%73%74%75%");
}

// The Central 24 pair is numbered after the 22 removed points are skipped, so it differs from the
// Central 30 pair for the same eye.
std::array<int, 2> BlindSpotIndices(bool central24, const QString& eyeText) {
    const bool right = eyeText == kEyeRight;
    if (central24)
        return right ? std::array{25, 34} : std::array{19, 28};
    return right ? std::array{35, 45} : std::array{30, 40};
}
