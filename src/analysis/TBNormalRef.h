#pragma once

#include "exam/NormalRefSource.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// The age-matched normal values of one computation and the deviation lists built from them.
// A point list is the exam's lines "x%y%T1[%T2[%T3]]"; a deviation list has one line "x%y%d"
// per input line, d being T1 minus the normal value (total deviation) or that minus the
// general height (pattern deviation), and -100 at the blind-spot points.
//
// When the norms cannot be loaded, or do not cover the points, the deviation operations yield
// no lines: nothing is ever computed from a missing normal value.
class TBNormalRef {
public:
    explicit TBNormalRef(std::unique_ptr<NormalRefSource> source);
    ~TBNormalRef();
    TBNormalRef(const TBNormalRef&) = delete;
    TBNormalRef& operator=(const TBNormalRef&) = delete;

    bool LoadNorms(std::uint8_t age, const QString& program, const QString& selector);
    TArrayOfByte GetNormals() const { return m_normals; }
    TArrayOfByte GetVariances() const { return m_spreads; }

    // The first threshold of every line; fills the coordinate list ("x%y" per line). Raises
    // ConvertError on a line without two percent signs or with a field that is not a number.
    std::vector<int> ParseThresholds(const QStringList& pointLines);
    const QStringList& Coordinates() const { return m_coordinates; }

    // The norms are loaded for the age with the current NormSetSelector.
    QStringList TotalDeviation30(const QStringList& pointLines, std::uint8_t age,
                                 const QString& program, bool leftEye);
    QStringList TotalDeviation24(const QStringList& pointLines, std::uint8_t age,
                                 const QString& program, bool leftEye);
    QStringList PatternDeviation30(const QStringList& pointLines, std::uint8_t age,
                                   const QString& program, bool leftEye);
    QStringList PatternDeviation24(const QStringList& pointLines, std::uint8_t age,
                                   const QString& program, bool leftEye);

    // The general height, the value the best points of a healthy field have: the 7th distinct
    // value from the top of the ranked total deviations, as long as it is not below their
    // median; otherwise, and with fewer than 7 distinct values, the 7th value from the top
    // counting repeats (the smallest when there are fewer than 7 values, 0 when there is none).
    // So no defect, however the other values repeat, can become the height of the field.
    static int GeneralHeight(std::vector<int> totalDeviations);

private:
    struct Deviations {
        std::vector<int> total; // T1 - N per point
        bool ok = false;
    };
    Deviations totalDeviations(const QStringList& pointLines, std::uint8_t age,
                               const QString& program, bool leftEye, bool central24);
    QStringList deviationLines(const std::vector<int>& deviations, bool leftEye) const;

    std::unique_ptr<NormalRefSource> m_source;
    TArrayOfByte m_normals;
    TArrayOfByte m_spreads;
    QStringList m_coordinates;
};

// True when a coordinate line "x%y" is one of the two blind-spot points of the eye: strictly
// inside the 6 x 10 degree box around (+-14, 0).
bool IsBlindSpotPoint(const QString& coordinateLine, bool leftEye);
