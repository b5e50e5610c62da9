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
    QSize size{480, 380}; // the viewer's map panel
};

using ExamMaps = std::vector<std::pair<QString, QImage>>; // file name, picture

// Paints the maps the exam has, in the viewer's and the report's order, each with its file
// name. norms gives a fresh source of normal values for each deviation map. Painting
// errors are reported through the message service by the painters, as on screen; errors of the
// OpenGL maps raise VzError.
ExamMaps PaintExamMaps(const ExamMapInput& exam, GLOffscreen& target,
                       const std::function<std::unique_ptr<NormalRefSource>()>& norms);
