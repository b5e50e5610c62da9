#include "analysis/TBNormalRef.h"

#include "analysis/IndexList.h"

#include "analysis/NormSetSelector.h"
#include "core/Convert.h"
#include "core/VzError.h"

#include <algorithm>

namespace {

const QString kEyeRight = QStringLiteral("Olho Direito");
const QString kEyeLeft = QStringLiteral("Olho Esquerdo");
const QString kBlindSpotValue = QStringLiteral("%-100");

// A line that cannot be split into its fields fails as a field that is not a number does.
[[noreturn]] void badLine(const QString& line) {
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(line));
}

} // namespace

TBNormalRef::TBNormalRef(std::unique_ptr<NormalRefSource> source) : m_source(std::move(source)) {}

TBNormalRef::~TBNormalRef() = default;

bool TBNormalRef::LoadNorms(std::uint8_t age, const QString& program, const QString& selector) {
    const bool loaded = m_source->LoadNorms(age, program, selector);
    m_normals = m_source->GetNormals();
    m_spreads = m_source->GetVariances();
    return loaded;
}

std::vector<int> TBNormalRef::ParseThresholds(const QStringList& pointLines) {
    m_coordinates.clear();
    std::vector<int> thresholds;
    thresholds.reserve(pointLines.size());
    for (const QString& line : pointLines) {
        const int first = line.indexOf(QLatin1Char('%'));
        const int second = first < 0 ? -1 : line.indexOf(QLatin1Char('%'), first + 1);
        if (second < 0)
            badLine(line);
        const int third = line.indexOf(QLatin1Char('%'), second + 1);
        // The coordinates must be numbers too: the blind-spot test reads them.
        StrToInt(line.left(first));
        StrToInt(line.mid(first + 1, second - first - 1));
        m_coordinates << line.left(second);
        const QString t1 =
            third < 0 ? line.mid(second + 1) : line.mid(second + 1, third - second - 1);
        thresholds.push_back(StrToInt(t1));
    }
    return thresholds;
}

TBNormalRef::Deviations TBNormalRef::totalDeviations(const QStringList& pointLines,
                                                     std::uint8_t age, const QString& program,
                                                     bool leftEye, bool central24) {
    Deviations result;
    if (!LoadNorms(age, program, NormSetSelector::value()))
        return result;
    const std::vector<int> t1 = ParseThresholds(pointLines);
    const TArrayOfByte normals =
        central24 ? SubsetTo24(m_normals, leftEye ? kEyeLeft : kEyeRight) : m_normals;
    if (normals.size() < t1.size())
        return result;
    result.total.reserve(t1.size());
    for (std::size_t i = 0; i < t1.size(); ++i)
        result.total.push_back(t1[i] - normals[i]);
    result.ok = true;
    return result;
}

QStringList TBNormalRef::deviationLines(const std::vector<int>& deviations, bool leftEye) const {
    QStringList lines;
    for (qsizetype i = 0; i < m_coordinates.size(); ++i) {
        const QString& coordinates = m_coordinates.at(i);
        if (IsBlindSpotPoint(coordinates, leftEye))
            lines << coordinates + kBlindSpotValue;
        else
            lines << coordinates + QLatin1Char('%') + QString::number(deviations[i]);
    }
    return lines;
}

QStringList TBNormalRef::TotalDeviation30(const QStringList& pointLines, std::uint8_t age,
                                          const QString& program, bool leftEye) {
    const Deviations d = totalDeviations(pointLines, age, program, leftEye, false);
    return d.ok ? deviationLines(d.total, leftEye) : QStringList();
}

QStringList TBNormalRef::TotalDeviation24(const QStringList& pointLines, std::uint8_t age,
                                          const QString& program, bool leftEye) {
    const Deviations d = totalDeviations(pointLines, age, program, leftEye, true);
    return d.ok ? deviationLines(d.total, leftEye) : QStringList();
}

QStringList TBNormalRef::PatternDeviation30(const QStringList& pointLines, std::uint8_t age,
                                            const QString& program, bool leftEye) {
    Deviations d = totalDeviations(pointLines, age, program, leftEye, false);
    if (!d.ok)
        return {};
    const QString excluded = PatternExcludedList(leftEye);
    std::vector<int> ranked;
    for (std::size_t i = 0; i < d.total.size(); ++i)
        if (!IndexListContains(excluded, static_cast<int>(i)))
            ranked.push_back(d.total[i]);
    const int gh = GeneralHeight(std::move(ranked));
    for (int& value : d.total)
        value -= gh;
    return deviationLines(d.total, leftEye);
}

QStringList TBNormalRef::PatternDeviation24(const QStringList& pointLines, std::uint8_t age,
                                            const QString& program, bool leftEye) {
    Deviations d = totalDeviations(pointLines, age, program, leftEye, true);
    if (!d.ok)
        return {};
    // The 24-degree grid has no outer ring to leave out, but the blind-spot points are left out
    // as on the 30-degree grid: their deviation (near -30 dB, the blind spot being unseen) would
    // otherwise become the general height of any tight field and lift every pattern deviation
    // by some 30 dB, hiding real defects.
    const std::array<int, 2> blindSpot = BlindSpotIndices(true, leftEye ? kEyeLeft : kEyeRight);
    std::vector<int> ranked;
    for (std::size_t i = 0; i < d.total.size(); ++i)
        if (static_cast<int>(i) != blindSpot[0] && static_cast<int>(i) != blindSpot[1])
            ranked.push_back(d.total[i]);
    const int gh = GeneralHeight(std::move(ranked));
    for (int& value : d.total)
        value -= gh;
    return deviationLines(d.total, leftEye);
}

int TBNormalRef::GeneralHeight(std::vector<int> totalDeviations) {
    if (totalDeviations.empty())
        return 0;
    constexpr std::size_t kRank = 7;
    std::sort(totalDeviations.begin(), totalDeviations.end(), std::greater<int>());
    const std::size_t n = totalDeviations.size();
    // The 7th value from the top counting repeats (the 85th percentile of a 52-point ranking
    // set), or the smallest when there are fewer than 7 values.
    const int seventh = totalDeviations[std::min(kRank, n) - 1];
    std::vector<int> distinct = totalDeviations;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.size() < kRank)
        return seventh;
    // The 7th distinct value stands for the best of a healthy field only while it lies among
    // the upper half of the values. A field whose healthy points take few distinct values
    // would otherwise hand the rank to a defect's depth, and correcting by it would lift the
    // whole field and erase the very defect the pattern deviation is there to show.
    const int distinctSeventh = distinct[kRank - 1];
    const int twiceMedian = totalDeviations[(n - 1) / 2] + totalDeviations[n / 2];
    return 2 * distinctSeventh < twiceMedian ? seventh : distinctSeventh;
}

bool IsBlindSpotPoint(const QString& coordinateLine, bool leftEye) {
    const int split = coordinateLine.indexOf(QLatin1Char('%'));
    const int x = StrToInt(coordinateLine.left(split));
    const int y = StrToInt(coordinateLine.mid(split + 1));
    const int x0 = leftEye ? -17 : 11;
    return x0 < x && x < x0 + 6 && -5 < y && y < 5;
}
