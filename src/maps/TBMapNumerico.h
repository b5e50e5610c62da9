#pragma once

#include "analysis/TBMapStat.h"
#include "maps/MapChart.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QImage;
class QPainter;

// Paints a point list as a classic perimetry chart: at each tested point its number (a
// threshold or a deviation in dB), a seen/not-seen symbol for Screening exams, or a probability
// symbol. One painter per image: Setup, then one DrawNumeric or DrawProbability.
class TBMapNumerico : public TBMapStat, public MapChart {
public:
    // -100 as the first value: a point without a value (a blind-spot point of a deviation list).
    static constexpr int kNoValue = -100;
    // The byte of an absent second or third value.
    static constexpr int kAbsent = 255;

    // Prepares the geometry and the canvas settings; paints nothing and catches nothing.
    // gridRange is the personal program's largest angle (grid kind 6 only; 0 when unknown).
    void Setup(const QStringList& pointLines, bool leftEye, QImage& image, std::uint8_t brushStyle,
               const QColor& brushColour, const QColor& fontColour, int fontSize,
               const QString& fontName, const QString& strategy, int gridKind, int gridRange = 0);

    // The thresholds or deviations. showNegatives false writes "<0" for a negative value.
    void DrawNumeric(bool showNegatives);
    // One probability symbol per point of a deviation list.
    void DrawProbability(std::uint8_t age, const QString& eyeText, const QString& program);

    // Reads x, y and the values of one line into the current point. Raises ConvertError on a
    // field that is not a whole number or on a line that is not a point line.
    void ParsePointLine(const QString& line);
    // Top-left corner of the current point's text.
    int PointX() const;
    int PointY() const;

    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Value1() const { return m_value1; }
    int Value2() const { return m_value2; }
    int Value3() const { return m_value3; }

private:
    void PaintNumeric(bool showNegatives);
    void PaintProbability(std::uint8_t age, const QString& eyeText, const QString& program);
    void DrawScreeningMark(QPainter& canvas, int px, int py) const;
    void DrawFurtherValues(QPainter& canvas, int px, int py) const;

    int m_x = 0;
    int m_y = 0;
    int m_value1 = 0;
    int m_value2 = kAbsent;
    int m_value3 = kAbsent;
};
