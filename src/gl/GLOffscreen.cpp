#include "gl/GLOffscreen.h"

#include "core/VzError.h"

#include <GL/gl.h>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

namespace {

// Makes the context current for a scope.
class CurrentContext {
public:
    CurrentContext(QOpenGLContext& context, QOffscreenSurface& surface) : m_context(context) {
        if (!context.makeCurrent(&surface))
            throw VzError(QStringLiteral("The OpenGL context cannot be made current"));
    }
    ~CurrentContext() { m_context.doneCurrent(); }

private:
    QOpenGLContext& m_context;
};

} // namespace

QSurfaceFormat GLOffscreen::SurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    return format;
}

GLOffscreen::GLOffscreen()
    : m_surface(std::make_unique<QOffscreenSurface>()),
      m_context(std::make_unique<QOpenGLContext>()) {
    const QSurfaceFormat format = SurfaceFormat();
    m_surface->setFormat(format);
    m_surface->create();
    m_context->setFormat(format);
    if (!m_surface->isValid() || !m_context->create())
        throw VzError(QStringLiteral("No OpenGL context is available for the maps"));
    if (m_context->isOpenGLES())
        throw VzError(QStringLiteral("The maps need desktop OpenGL; only OpenGL ES is available"));
    CurrentContext current(*m_context, *m_surface);
    if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects())
        throw VzError(QStringLiteral("The OpenGL implementation cannot draw off screen"));
    m_renderer = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

GLOffscreen::~GLOffscreen() = default;

QImage GLOffscreen::Render(const QSize& size, const std::function<void()>& paint) {
    CurrentContext current(*m_context, *m_surface);
    QOpenGLFramebufferObject target(size, QOpenGLFramebufferObject::CombinedDepthStencil);
    if (!target.isValid() || !target.bind())
        throw VzError(QStringLiteral("The OpenGL framebuffer of %1 x %2 cannot be made")
                          .arg(size.width())
                          .arg(size.height()));
    paint();
    glFinish();
    const GLenum error = glGetError();
    QImage image = target.toImage();
    target.release();
    if (error != GL_NO_ERROR)
        throw VzError(QStringLiteral("OpenGL reported error %1 while drawing the map").arg(error));
    return image;
}
