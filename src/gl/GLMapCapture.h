#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class GLOffscreen;

// What the viewer's OpenGL panel shows: the colour mode (1 grey, 2 colour), the view mode (2
// flat map, 3 relief at the resting camera) and the two map options.
struct GLMapView {
    int colourMode = 1;
    int viewMode = 2;
    bool wireFrame = false;
    bool linear = false;
};

// One OpenGL map of an exam as the viewer shows it, drawn off screen. Raises ConvertError on a
// bad point list and VzError when the program's map cannot be drawn.
QImage CaptureMapView(GLOffscreen& target, const QStringList& pointLines, const QString& program,
                      const QString& eye, const GLMapView& view, const QSize& size);
QImage CaptureProgramMap(GLOffscreen& target, const QStringList& pointLines, const QString& program,
                         const QString& eye, int colourMode, int viewMode, const QSize& size);

// The pictures of the OpenGL maps that go into a report. They are drawn off screen, never copied
// from a window: a covered or hidden panel must not put its neighbours' pixels on a report.
class ProgramMapCapture {
public:
    ProgramMapCapture();
    virtual ~ProgramMapCapture();
    ProgramMapCapture(const ProgramMapCapture&) = delete;
    ProgramMapCapture& operator=(const ProgramMapCapture&) = delete;

    // Raises VzError (no OpenGL, or the map cannot be drawn) or ConvertError; never returns a
    // picture of another map.
    virtual QImage Capture(const QStringList& pointLines, const QString& program,
                           const QString& eye, const GLMapView& view, const QSize& size);

private:
    // Made at the first capture: a context costs more than a map.
    std::unique_ptr<GLOffscreen> m_target;
};
