#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class GLOffscreen;

// One OpenGL map of an exam as the viewer shows it, drawn off screen: colourMode 1 grey, 2
// colour; viewMode 2 flat map, 3 relief at the resting camera. Raises ConvertError on a bad
// point list and VzError when the program's map cannot be drawn.
QImage CaptureProgramMap(GLOffscreen& target, const QStringList& pointLines, const QString& program,
                         const QString& eye, int colourMode, int viewMode, const QSize& size);
