#pragma once

#include "gl/TBGLDrawer.h"

#include <QString>
#include <array>
#include <memory>

class TBGLCanvas;

// The map viewer's OpenGL view of one exam: the six drawers, the projection, the 3-D camera
// with its mouse drag, and the drawing of the program's map. It draws into whatever context is
// current: the viewer's panel or an off-screen framebuffer.
class GLMapScene {
public:
    static constexpr int kView2D = 2;
    static constexpr int kView3D = 3;
    enum DragMode { kNoDrag = 0, kRotate = 1, kZoom = 2 };

    explicit GLMapScene(TBGLCanvas& canvas);
    ~GLMapScene();

    // The drawer of a program and eye; none for a personal program.
    TBGLDrawer* DrawerFor(const QString& program, const QString& eye) const;
    // Every drawer to 2-D (2) or 3-D (3).
    void SetDisplayMode(int mode);
    void SetLinear(bool on);
    // Every drawer builds its grid from the canvas, as when the viewer is shown: the 3-D base
    // of the first frame draws from it.
    void BuildGrids();

    // Viewport, projection and view for a panel of this size; resets the camera.
    void InitializeAll(int width, int height);
    // Viewport, projection, polygon modes and clear colour only: a panel's context may be
    // handed back between two paints, the camera is the scene's own.
    void SetupProjection(int width, int height) const;
    // The camera at rest, as after InitializeAll.
    void ResetCamera();
    void ApplyCamera() const;
    void DrawProgramMap(const QString& program, const QString& eye) const;
    // One frame: clear, camera in 3-D, the map.
    void RenderMap(const QString& program, const QString& eye);

    // The 3-D camera's mouse drag (view mode 3 only).
    void MouseDown(bool leftButton, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(bool leftButton);

    int viewMode = kView2D;
    bool wireFrame = false;
    bool linear = false;
    int dragMode = kNoDrag;
    int lastX = 0, lastY = 0;
    double rotationX = 0, rotationZ = 0;
    double zoom = -1.5;
    // Running average of the time between two clock readings at the start of each paint.
    long long ticks = 0;

private:
    std::array<TBGLDrawer*, 6> Drawers() const;

    TBGLCanvas& m_canvas;
    std::unique_ptr<TBGLDrawer> m_central30, m_central24, m_centralDir24, m_central10, m_central60,
        m_macula;
};
