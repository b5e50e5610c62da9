#include "ui/viewer/TOGLPanel.h"

#include "gl/GLMapScene.h"
#include "gl/GLOffscreen.h"

#include <GL/gl.h>
#include <QMouseEvent>

TOGLPanel::TOGLPanel(QWidget* parent) : QOpenGLWidget(parent) {
    setObjectName(QStringLiteral("OGLPanel1"));
    // The surface every map is drawn on, the off-screen pictures' too.
    setFormat(GLOffscreen::SurfaceFormat());
}

void TOGLPanel::SetScene(GLMapScene* scene, const QString& program, const QString& eye) {
    m_scene = scene;
    m_program = program;
    m_eye = eye;
    update();
}

void TOGLPanel::initializeGL() {
    glClearColor(1, 1, 1, 1);
}

void TOGLPanel::paintGL() {
    ++m_frames;
    if (!m_scene) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // The projection is set at every paint: the panel's context is the scene's only between
    // two paints of its own.
    const qreal ratio = devicePixelRatio();
    m_scene->SetupProjection(int(width() * ratio), int(height() * ratio));
    m_scene->RenderMap(m_program, m_eye);
}

void TOGLPanel::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown)
        onMouseDown(event);
}

void TOGLPanel::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove)
        onMouseMove(event);
}

void TOGLPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (onMouseUp)
        onMouseUp(event);
}
