#include "gl/GLMapScene.h"

#include "gl/TBGLCanvas.h"
#include "gl/TBGLCentral10.h"
#include "gl/TBGLCentral24.h"
#include "gl/TBGLCentral30.h"
#include "gl/TBGLCentral60.h"
#include "gl/TBGLCentralDir24.h"
#include "gl/TBGLMacula.h"

#include <GL/gl.h>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

GLMapScene::GLMapScene(TBGLCanvas& canvas)
    : m_canvas(canvas), m_central30(std::make_unique<TBGLCentral30>(canvas)),
      m_central24(std::make_unique<TBGLCentral24>(canvas)),
      m_centralDir24(std::make_unique<TBGLCentralDir24>(canvas)),
      m_central10(std::make_unique<TBGLCentral10>(canvas)),
      m_central60(std::make_unique<TBGLCentral60>(canvas)),
      m_macula(std::make_unique<TBGLMacula>(canvas)) {}

GLMapScene::~GLMapScene() = default;

TBGLDrawer* GLMapScene::DrawerFor(const QString& program, const QString& eye) const {
    if (program == QStringLiteral("Central 30º"))
        return m_central30.get();
    if (program == QStringLiteral("Central 24º"))
        return eye == QStringLiteral("Olho Esquerdo") ? m_central24.get() : m_centralDir24.get();
    if (program == QStringLiteral("Central 10º"))
        return m_central10.get();
    if (program == QStringLiteral("Mácula"))
        return m_macula.get();
    if (program == QStringLiteral("Periferico 30-60º"))
        return m_central60.get();
    return nullptr;
}

std::array<TBGLDrawer*, 6> GLMapScene::Drawers() const {
    return {m_central30.get(), m_central24.get(), m_centralDir24.get(),
            m_central10.get(), m_central60.get(), m_macula.get()};
}

void GLMapScene::SetDisplayMode(int mode) {
    for (TBGLDrawer* d : Drawers())
        d->displayMode = mode;
}

void GLMapScene::SetLinear(bool on) {
    linear = on;
    for (TBGLDrawer* d : Drawers())
        d->linear = on ? 1 : 0;
}

void GLMapScene::BuildGrids() {
    for (TBGLDrawer* d : Drawers())
        if (d->Layout().points.size() > 0 &&
            *std::max_element(d->Layout().points.begin(), d->Layout().points.end()) <=
                m_canvas.PointCount())
            d->BuildGrid();
}

void GLMapScene::InitializeAll(int width, int height) {
    SetupProjection(width, height);
    ResetCamera();
}

void GLMapScene::ResetCamera() {
    dragMode = kNoDrag;
    zoom = -1.5;
    rotationZ = 0;
}

void GLMapScene::SetupProjection(int width, int height) const {
    const double aspect = width > 0 ? static_cast<double>(height) / width : 1.0;
    glDisable(GL_CULL_FACE);
    // The panel's surface has a depth buffer in use: what is drawn first at a depth stays.
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-5, 5, -5 * aspect, 5 * aspect, 5, 40);
    glTranslatef(0, 0, -27);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glClearColor(1, 1, 1, 1);
}

void GLMapScene::ApplyCamera() const {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, -0.05, zoom);
    if (dragMode == kNoDrag) {
        // The resting tilt; ticks stays near 0, so this is 35 and -90 degrees about x.
        glRotated(std::cos(ticks / 300.0) * 30 + 5, 1, 0, 0);
        glRotated(-90, 1, 0, 0);
        glRotated(std::sin(ticks / 300.0) * 30, 0, 0, 1);
    } else {
        glRotated(rotationX, 1, 0, 0);
        glRotated(rotationZ, 0, 0, 1);
    }
}

void GLMapScene::DrawProgramMap(const QString& program, const QString& eye) const {
    if (wireFrame) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    } else {
        glPolygonMode(GL_FRONT, GL_FILL);
        glPolygonMode(GL_BACK, GL_FILL);
    }
    TBGLDrawer* drawer = DrawerFor(program, eye);
    if (!drawer)
        return;
    glMatrixMode(GL_MODELVIEW);
    if (viewMode == kView2D) {
        glLoadIdentity();
        drawer->ApplyScale2D();
        drawer->DrawRings();
        drawer->DrawMask24();
        drawer->DrawSurface();
    } else {
        drawer->ApplyScale3D();
        if (linear)
            drawer->DrawLinear();
        else
            drawer->DrawSurface();
    }
}

void GLMapScene::RenderMap(const QString& program, const QString& eye) {
    QElapsedTimer clock;
    clock.start();
    ticks = (ticks + clock.elapsed()) / 2;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (viewMode == kView3D)
        ApplyCamera();
    DrawProgramMap(program, eye);
}

void GLMapScene::MouseDown(bool leftButton, int x, int y) {
    if (viewMode != kView3D)
        return;
    dragMode = leftButton ? kRotate : kZoom;
    if (leftButton)
        lastX = x;
    lastY = y;
}

void GLMapScene::MouseMove(int x, int y) {
    if (viewMode != kView3D)
        return;
    if (dragMode == kRotate) {
        rotationX += (y - lastY) / 2.0;
        rotationZ += (x - lastX) / 2.0;
        lastX = x;
        lastY = y;
    } else if (dragMode == kZoom) {
        zoom -= (y - lastY) / 10.0;
        lastY = y;
    }
}

void GLMapScene::MouseUp(bool leftButton) {
    if (viewMode != kView3D)
        return;
    dragMode = kNoDrag;
    if (leftButton) {
        lastX = 0;
        lastY = 0;
    }
}
