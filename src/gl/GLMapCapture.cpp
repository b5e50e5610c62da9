#include "gl/GLMapCapture.h"

#include "core/VzError.h"
#include "gl/GLMapScene.h"
#include "gl/GLOffscreen.h"
#include "gl/TBGLCanvas.h"

QImage CaptureProgramMap(GLOffscreen& target, const QStringList& pointLines, const QString& program,
                         const QString& eye, int colourMode, int viewMode, const QSize& size) {
    TBGLCanvas canvas;
    canvas.LoadPoints(&pointLines);
    canvas.SetColourMode(colourMode);
    GLMapScene scene(canvas);
    if (!scene.DrawerFor(program, eye))
        throw VzError(QStringLiteral("The program \"%1\" has no OpenGL map").arg(program));
    scene.BuildGrids();
    return target.Render(size, [&] {
        scene.SetDisplayMode(viewMode);
        scene.InitializeAll(size.width(), size.height());
        scene.viewMode = viewMode;
        scene.RenderMap(program, eye);
    });
}
