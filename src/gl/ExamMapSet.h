#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class GLOffscreen;
class NormalRefSource;

// The map viewer's panel, the size its maps are designed for and the reports print.
inline constexpr QSize kMapPanelSize{480, 380};

// Every map of one stored exam, painted as the map viewer and the statistical report paint
// them: the numeric map, the points map, the grey, colour and 3-D OpenGL maps, and for an
// exam of the statistical report the total and pattern deviation numbers and probabilities.
struct ExamMapInput {
    QStringList pointLines;
    QString program;
    QString strategy;
    QString eye;
    QString stimulusSize;
    int age = 0;
    QSize size = kMapPanelSize;
    // The numbers' font in points at 96 dots per inch; a map drawn larger on screen takes a
    // larger one.
    int fontSize = 8;
};

using ExamMaps = std::vector<std::pair<QString, QImage>>; // file name, picture

// The single maps, painted as the viewer and the report paint them. Painting errors are
// reported by the painters through the message service.
QImage PaintNumericMap(const ExamMapInput& exam); // thresholds, Arial exam.fontSize, exam.size
QImage PaintPointsMap(const ExamMapInput& exam);  // grey tiles, Central 30 and 24
enum class DeviationMap { Total, Pattern };
// A deviation map of the statistical report (380 x 300, Arial 7): the numbers or the
// probability symbols, from a fresh source of normal values.
QImage PaintDeviationMap(const ExamMapInput& exam, DeviationMap kind, bool probability,
                         std::unique_ptr<NormalRefSource> norms);

// Paints the maps the exam has, in the viewer's and the report's order, each with its file
// name. norms gives a fresh source of normal values for each deviation map. Painting
// errors are reported through the message service by the painters, as on screen; errors of the
// OpenGL maps raise VzError.
ExamMaps PaintExamMaps(const ExamMapInput& exam, GLOffscreen& target,
                       const std::function<std::unique_ptr<NormalRefSource>()>& norms);
