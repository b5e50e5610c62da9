#pragma once

#include "gl/GLDrawerLayout.h"

#include <array>
#include <vector>

class TBGLCanvas;

// Draws one program's points as a surface of bicubic Bezier patches over a rectangular vertex
// grid, coloured by threshold; in 3-D the patch heights are the thresholds. The program's
// layout (GLDrawerLayout) holds everything that differs between programs.
class TBGLDrawer {
public:
    struct Vertex {
        float x = 0, y = 0, z = 0;
    };
    static constexpr int kMode2D = 2;
    static constexpr int kMode3D = 3;

    TBGLDrawer(TBGLCanvas& canvas, const GLDrawerLayout& layout);
    virtual ~TBGLDrawer() = default;

    // Set by the viewer.
    int displayMode = kMode2D;
    int linear = 0;

    const GLDrawerLayout& Layout() const { return m_layout; }

    // Fills the vertex grid from the canvas's points. Raises VzError when the exam has fewer
    // points than the layout shows.
    void BuildGrid();
    // V(i, j), rows and columns from 1.
    const Vertex& V(int i, int j) const;
    bool InVertexMask(int i, int j) const;
    bool InCellMask(int i, int j) const;

    void DrawSurface();
    void DrawLinear();
    void DrawRing(float a, float b, float radius) const;
    // The layout's white rings around the field of the 2-D map.
    void DrawRings() const;
    // The white cover of the 2-D Central 24 map outside the tested field.
    void DrawMask24() const;
    void ApplyScale2D() const;
    void ApplyScale3D() const;

    void DrawPatch(int i, int j);
    void DrawBase();
    void DrawCornerTriangles() const;

private:
    Vertex& At(int i, int j);
    void DrawGridLines(bool maskedOnly) const;
    void DrawLinearCell(int i, int j) const;
    void ControlPointColour(int k, float value);
    bool Is3D() const { return displayMode == kMode3D; }

    TBGLCanvas& m_canvas;
    const GLDrawerLayout& m_layout;
    std::vector<Vertex> m_grid;
    std::array<std::array<float, 4>, 16> m_controlColours{};
};
