#pragma once

#include "analysis/IndexList.h"

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

class QPainter;

// Probability classes of a point's deviation from the statistical limit files
// Bases_estatisticas/base_30.txt ... base_90.txt: per point the deficits (positive dB) at the
// 5 %, 2 %, 1 % and 0.5 % levels.
class TBMapStat {
public:
    using Limits = std::array<std::int8_t, 4>;

    // The classes: 6 within normal limits, 5, 2, 1 and 0.5 for p below that percentage.
    static constexpr double kNormal = 6.0;

    // The base file of the age's decade, relative to the application folder.
    static QString StatBaseFile(std::uint8_t age);

    // Reads the file's lines into the statistical table (entries past the file's end keep
    // their values) and, for "Central 24º", the eye's subset into the Central 24 table. Raises
    // FileError when the file cannot be read and ConvertError on a line that is not a number.
    void LoadStatBase(const QString& fileName, const QString& eyeText, const QString& program);

    // The class of deviation d at point i (in the exam's order) for the patient's age.
    double PointProbability(int deviation, int pointIndex, const QString& program,
                            const QString& eyeText, std::uint8_t age);
    // The class of a deficit against one point's limits.
    static double ClassForLimits(int deviation, const Limits& limits);

    // The full path of the class's symbol bitmap.
    static QString ProbabilitySymbolFile(double probabilityClass);

    // The four legend rows: symbol 1.bmp ... 4.bmp and "< 5%" ... "< 0.5%", 20 pixels apart.
    // Raises FileError when a legend bitmap is missing.
    void DrawProbabilityLegend(QPainter& surface) const;

    // A symbol bitmap with its white pixels transparent; raises FileError when it cannot be read.
    static QImage LoadTransparentBitmap(const QString& path);

    const std::array<Limits, kCentral30Points>& StatisticalTable() const { return m_table; }
    const std::array<Limits, kCentral24Points>& Central24Table() const { return m_table24; }

private:
    std::array<Limits, kCentral30Points> m_table{};
    std::array<Limits, kCentral24Points> m_table24{};
};
