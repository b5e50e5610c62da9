#include "gl/TBGLDrawer.h"

#include "core/Nearest.h"
#include "core/VzError.h"
#include "gl/TBGLCanvas.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

// One cubic Bezier patch in each direction.
GLfloat kKnots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
// The width of the viewer's map panel the maps were designed on.
constexpr GLint kDesignWidth = 480;

bool MaskHas(const std::vector<QString>& mask, int i, int j) {
    if (mask.empty())
        return true;
    if (i < 1 || i > static_cast<int>(mask.size()))
        return false;
    const QString& row = mask[i - 1];
    return j >= 1 && j <= row.size() && row[j - 1] == '#';
}

} // namespace

TBGLDrawer::TBGLDrawer(TBGLCanvas& canvas, const GLDrawerLayout& layout)
    : m_canvas(canvas), m_layout(layout), m_grid(layout.size * layout.size) {}

TBGLDrawer::Vertex& TBGLDrawer::At(int i, int j) {
    return m_grid.at((i - 1) * m_layout.size + (j - 1));
}

const TBGLDrawer::Vertex& TBGLDrawer::V(int i, int j) const {
    return m_grid.at((i - 1) * m_layout.size + (j - 1));
}

bool TBGLDrawer::InVertexMask(int i, int j) const {
    return MaskHas(m_layout.vertexMask, i, j);
}

bool TBGLDrawer::InCellMask(int i, int j) const {
    return MaskHas(m_layout.cellMask, i, j);
}

void TBGLDrawer::BuildGrid() {
    const auto& points = m_canvas.Points();
    const int n = m_layout.size;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const int number = m_layout.points[(i - 1) * n + (j - 1)];
            if (number > static_cast<int>(points.size()))
                throw VzError(QStringLiteral("The exam has %1 points; the %2 map needs %3")
                                  .arg(points.size())
                                  .arg(m_layout.name)
                                  .arg(number));
            // The stored thresholds are whole numbers; the grid keeps their whole part.
            At(i, j) = {m_layout.columnsX[j - 1], m_layout.rowsY[i - 1],
                        std::trunc(points[number - 1].value)};
        }
    }
}

void TBGLDrawer::ControlPointColour(int k, float value) {
    const auto colour = TBGLCanvas::ValueColour(static_cast<int>(value), m_canvas.ColourMode());
    // A value beyond the table keeps the colour in force: the previous control point's.
    const std::array<float, 4> previous =
        k > 0 ? m_controlColours[k - 1] : std::array<float, 4>{0, 0, 0, 1};
    m_controlColours[k] =
        colour ? std::array<float, 4>{(*colour)[0], (*colour)[1], (*colour)[2], 1} : previous;
}

void TBGLDrawer::DrawPatch(int i, int j) {
    const Vertex a = V(i, j), b = V(i, j + 1), c = V(i + 1, j), d = V(i + 1, j + 1);
    // Each control point keeps its corner's height, so the patch is flat around every point.
    const std::array<std::pair<Vertex, std::array<float, 2>>, 16> net{{
        {a, {0, 0}},
        {a, {1, 0}},
        {b, {-1, 0}},
        {b, {0, 0}},
        {a, {0, -1}},
        {a, {1, -1}},
        {b, {-1, -1}},
        {b, {0, -1}},
        {c, {0, 1}},
        {c, {1, 1}},
        {d, {-1, 1}},
        {d, {0, 1}},
        {c, {0, 0}},
        {c, {1, 0}},
        {d, {-1, 0}},
        {d, {0, 0}},
    }};
    GLfloat control[16][3];
    for (int k = 0; k < 16; ++k) {
        const auto& [corner, offset] = net[k];
        control[k][0] = corner.x + offset[0];
        control[k][1] = corner.y + offset[1];
        control[k][2] = Is3D() ? corner.z : 0.0f;
        ControlPointColour(k, corner.z);
    }
    GLUnurbs* nurbs = m_canvas.NurbsRenderer();
    gluBeginSurface(nurbs);
    gluNurbsSurface(nurbs, 8, kKnots, 8, kKnots, 4 * 3, 3, &control[0][0], 4, 4, GL_MAP2_VERTEX_3);
    gluNurbsSurface(nurbs, 8, kKnots, 8, kKnots, 4 * 4, 4, m_controlColours[0].data(), 4, 4,
                    GL_MAP2_COLOR_4);
    gluEndSurface(nurbs);
    glFlush();
}

void TBGLDrawer::DrawSurface() {
    if (Is3D())
        DrawBase();
    BuildGrid();
    const int cells = m_layout.size - 1;
    for (int i = 1; i <= cells; ++i)
        for (int j = 1; j <= cells; ++j)
            if (!Is3D() || InCellMask(i, j))
                DrawPatch(i, j);
    DrawCornerTriangles();
}

void TBGLDrawer::DrawGridLines(bool maskedOnly) const {
    const int n = m_layout.size;
    for (int pass = 0; pass < 2; ++pass) {
        for (int line = 1; line <= n; ++line) {
            glBegin(GL_LINE_STRIP);
            for (int k = 1; k <= n; ++k) {
                const int i = pass == 0 ? line : k, j = pass == 0 ? k : line;
                if (!maskedOnly || InVertexMask(i, j))
                    glVertex3f(V(i, j).x, V(i, j).y, V(i, j).z);
            }
            glEnd();
        }
    }
}

void TBGLDrawer::DrawBase() {
    if (!Is3D())
        return;
    glColor3f(0, 0, 0);
    if (linear)
        DrawGridLines(true);
    // The flat reference grid at height 0.
    for (Vertex& v : m_grid)
        v.z = 0;
    DrawGridLines(false);
    BuildGrid();
    const int cells = m_layout.size - 1;
    for (int i = 1; i <= cells; ++i) {
        for (int j = 1; j <= cells; ++j) {
            if (V(i, j).z != 0 || (m_layout.baseInsideVertexMask && !InVertexMask(i, j)))
                continue;
            m_canvas.ApplyValueColour(0);
            glBegin(GL_QUADS);
            for (const auto& [r, c] : {std::pair{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}})
                glVertex3f(V(r, c).x, V(r, c).y, 0);
            glEnd();
        }
    }
}

void TBGLDrawer::DrawLinearCell(int i, int j) const {
    glBegin(GL_QUADS);
    for (const auto& [r, c] : {std::pair{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}}) {
        m_canvas.ApplyValueColour(static_cast<int>(V(r, c).z));
        glVertex3f(V(r, c).x, V(r, c).y, V(r, c).z);
    }
    glEnd();
}

void TBGLDrawer::DrawLinear() {
    BuildGrid();
    DrawBase();
    BuildGrid();
    const int cells = m_layout.size - 1;
    for (int i = 1; i <= cells; ++i)
        for (int j = 1; j <= cells; ++j)
            if (InCellMask(i, j))
                DrawLinearCell(i, j);
    DrawCornerTriangles();
}

void TBGLDrawer::DrawCornerTriangles() const {
    if (!Is3D() || m_layout.cornerTriangles.empty())
        return;
    glShadeModel(GL_FLAT);
    glBegin(GL_TRIANGLES);
    for (const GLDrawerLayout::Triangle& t : m_layout.cornerTriangles) {
        for (const auto& [r, c] : t) {
            m_canvas.ApplyValueColour(static_cast<int>(V(r, c).z));
            glVertex3f(V(r, c).x, V(r, c).y, V(r, c).z);
        }
    }
    glEnd();
    glShadeModel(GL_SMOOTH);
}

void TBGLDrawer::DrawRing(float a, float b, float radius) const {
    // Many of the angles land on the same whole-unit dot: each dot is drawn once.
    std::set<std::pair<long long, long long>> dots;
    for (double t = 0.001; t < 6.2832; t += 0.001) {
        const long long x = Nearest(std::cos(t) * radius + a);
        const long long y = Nearest(std::sin(t) * radius + b);
        dots.insert({x, y});
        dots.insert({-x, -y});
    }
    // Ten pixels on the viewer's designed 480-pixel panel close the ring; on a wider panel the
    // dots grow with it, or the surface would show between them.
    GLint viewport[4] = {0, 0, kDesignWidth, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPointSize(std::max(10.0f, 10.0f * static_cast<float>(viewport[2]) / kDesignWidth));
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    for (const auto& [x, y] : dots)
        glVertex3f(static_cast<float>(x), static_cast<float>(y), 0);
    glEnd();
}

void TBGLDrawer::DrawRings() const {
    for (int radius : m_layout.ringRadii)
        DrawRing(0, 0, static_cast<float>(radius));
}

void TBGLDrawer::DrawMask24() const {
    if (m_layout.whiteMask == GLDrawerLayout::WhiteMask::None)
        return;
    const auto v = [this](int i, int j, float dx = 0, float dy = 0) {
        glVertex3f(V(i, j).x + dx, V(i, j).y + dy, V(i, j).z);
    };
    glColor3f(1, 1, 1);
    const bool left = m_layout.whiteMask == GLDrawerLayout::WhiteMask::LeftEye24;
    glBegin(GL_QUADS);
    if (left) {
        v(1, 2, -5), v(10, 2, -5), v(10, 1, -10), v(1, 1, -10);
        v(2, 1), v(2, 10), v(1, 10, 0, 10), v(1, 1, 0, 10);
    } else {
        v(1, 9, 5), v(10, 9, 5), v(10, 9, 10), v(1, 9, 10);
        v(2, 1), v(2, 10), v(2, 10, 0, 10), v(2, 1, 0, 10);
    }
    v(9, 1), v(9, 10), v(9, 10, 0, -10), v(9, 1, 0, -10);
    glEnd();
    glBegin(GL_TRIANGLES);
    if (left)
        v(2, 7), v(5, 10), v(2, 10);
    else
        v(2, 4), v(5, 1), v(2, 1);
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    if (left)
        v(6, 10), v(9, 7), v(9, 10);
    else
        v(6, 1), v(9, 4), v(9, 1);
    glEnd();
}

void TBGLDrawer::ApplyScale2D() const {
    const auto& s = m_layout.scale2D;
    glScalef(s[0], s[1], s[2]);
}

void TBGLDrawer::ApplyScale3D() const {
    for (const auto& s : m_layout.scales3D)
        glScalef(s[0], s[1], s[2]);
}
