#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QSurfaceFormat;

// A legacy (compatibility-profile) OpenGL context with no window: pictures are drawn into a
// framebuffer object and read back. Needs a GUI application.
class GLOffscreen {
public:
    // Raises VzError when no usable OpenGL context can be made.
    GLOffscreen();
    ~GLOffscreen();
    GLOffscreen(const GLOffscreen&) = delete;
    GLOffscreen& operator=(const GLOffscreen&) = delete;

    // Runs paint with the context current and a framebuffer of this size bound (colour and
    // depth), and returns its pixels.
    QImage Render(const QSize& size, const std::function<void()>& paint);
    // The surface every map is drawn on, on screen too: a compatibility-profile context (the
    // drawers use fixed-function OpenGL and GLU), 24-bit colour and a depth buffer.
    static QSurfaceFormat SurfaceFormat();

    // The OpenGL implementation in use, as it names itself.
    QString RendererName() const { return m_renderer; }

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    QString m_renderer;
};
