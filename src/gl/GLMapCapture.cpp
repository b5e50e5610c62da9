#include "gl/GLMapCapture.h"

#include "core/VzError.h"
#include "gl/GLMapScene.h"
#include "gl/GLOffscreen.h"
#include "gl/TBGLCanvas.h"

QImage CaptureMapView(GLOffscreen& target, const QStringList& pointLines, const QString& program,
                      const QString& eye, const GLMapView& view, const QSize& size) {
    TBGLCanvas canvas;
    canvas.LoadPoints(&pointLines);
    canvas.SetColourMode(view.colourMode);
    GLMapScene scene(canvas);
    if (!scene.DrawerFor(program, eye))
        throw VzError(QStringLiteral("The program \"%1\" has no OpenGL map").arg(program));
    scene.BuildGrids();
    scene.wireFrame = view.wireFrame;
    scene.SetLinear(view.linear);
    return target.Render(size, [&] {
        scene.SetDisplayMode(view.viewMode);
        scene.InitializeAll(size.width(), size.height());
        scene.viewMode = view.viewMode;
        scene.RenderMap(program, eye);
    });
}

QImage CaptureProgramMap(GLOffscreen& target, const QStringList& pointLines, const QString& program,
                         const QString& eye, int colourMode, int viewMode, const QSize& size) {
    return CaptureMapView(target, pointLines, program, eye, {colourMode, viewMode, false, false},
                          size);
}

ProgramMapCapture::ProgramMapCapture() = default;
ProgramMapCapture::~ProgramMapCapture() = default;

QImage ProgramMapCapture::Capture(const QStringList& pointLines, const QString& program,
                                  const QString& eye, const GLMapView& view, const QSize& size) {
    if (!m_target)
        m_target = std::make_unique<GLOffscreen>();
    QImage image = CaptureMapView(*m_target, pointLines, program, eye, view, size);
    if (image.isNull() || image.size() != size)
        throw VzError(QStringLiteral("O mapa não pôde ser desenhado fora da tela"));
    return image;
}
