// The drawers' tables, grids, masks and colours, and the viewer's camera drag: no OpenGL needed.
#include "QtPrinters.h"
#include "core/VzError.h"
#include "gl/GLMapScene.h"
#include "gl/TBGLCanvas.h"
#include "gl/TBGLCentral24.h"
#include "gl/TBGLCentral30.h"
#include "gl/TBGLCentralDir24.h"

#include <gtest/gtest.h>

namespace {

// n points, point k (1-based) at value k.
QStringList Numbered(int n) {
    QStringList lines;
    for (int k = 1; k <= n; ++k)
        lines << "0%0%" + QString::number(k);
    return lines;
}

int Count(const std::vector<QString>& mask) {
    int n = 0;
    for (const QString& row : mask)
        n += static_cast<int>(row.count('#'));
    return n;
}

} // namespace

TEST(TBGLCanvas, ValueColoursByBand) {
    using C = TBGLCanvas::Colour;
    const struct {
        int value;
        float grey;
        C colour;
    } cases[] = {{0, 0.0f, {0, 0, 0.607f}},
                 {1, 26 / 255.0f, {0, 0.333f, 0.607f}},
                 {5, 26 / 255.0f, {0, 0.333f, 0.607f}},
                 {6, 0.2f, {0, 0.521f, 0.8f}},
                 {30, 0.6f, {0.588f, 0.792f, 0.109f}},
                 {31, 0.701f, {0.988f, 0.858f, 0}},
                 {40, 0.8f, {0.913f, 0.505f, 0.101f}},
                 {41, 1.0f, {1, 0, 0}},
                 {50, 1.0f, {1, 0, 0}}};
    for (const auto& c : cases) {
        EXPECT_EQ(TBGLCanvas::ValueColour(c.value, TBGLCanvas::kGrey), (C{c.grey, c.grey, c.grey}))
            << c.value;
        EXPECT_EQ(TBGLCanvas::ValueColour(c.value, TBGLCanvas::kColour), c.colour) << c.value;
        // Every mode but grey is the colour scale.
        EXPECT_EQ(TBGLCanvas::ValueColour(c.value, 0), c.colour) << c.value;
    }
    // Lower sensitivity reads darker in grey.
    EXPECT_LT((*TBGLCanvas::ValueColour(3, 1))[0], (*TBGLCanvas::ValueColour(8, 1))[0]);
    EXPECT_FALSE(TBGLCanvas::ValueColour(51, TBGLCanvas::kColour));
}

TEST(TBGLCanvas, LoadPoints) {
    TBGLCanvas canvas;
    EXPECT_FALSE(canvas.LoadPoints(nullptr));
    const QStringList memo{"-9%27%31", "", "-3%27%-1%28", "  ", "3%27%0%5%6"};
    ASSERT_TRUE(canvas.LoadPoints(&memo));
    ASSERT_EQ(canvas.PointCount(), 3);
    EXPECT_EQ(canvas.Points()[0].x, -9);
    EXPECT_EQ(canvas.Points()[0].y, 27);
    EXPECT_EQ(canvas.Points()[0].value, 31);
    EXPECT_EQ(canvas.Points()[1].value, 0); // -1 is drawn as 0
    EXPECT_EQ(canvas.Points()[2].value, 0);
    // A second load starts afresh.
    const QStringList one{"1%1%20"};
    canvas.LoadPoints(&one);
    EXPECT_EQ(canvas.PointCount(), 1);
    const QStringList bad{"1%1%x"};
    EXPECT_THROW(canvas.LoadPoints(&bad), ConvertError);
}

TEST(TBGLDrawer, Central30GridFollowsThePointTable) {
    TBGLCanvas canvas;
    const QStringList points = Numbered(76);
    canvas.LoadPoints(&points);
    TBGLCentral30 drawer(canvas);
    drawer.BuildGrid();
    const struct {
        int i, j;
        float x, y, z;
    } cases[] = {{1, 1, -26, 26, 1}, {1, 5, -2, 26, 2},    {2, 10, 26, 20, 10},  {4, 1, -26, 8, 19},
                 {5, 6, 2, 2, 34},   {8, 1, -26, -14, 59}, {10, 10, 26, -26, 76}};
    for (const auto& c : cases) {
        EXPECT_EQ(drawer.V(c.i, c.j).x, c.x) << c.i << "," << c.j;
        EXPECT_EQ(drawer.V(c.i, c.j).y, c.y) << c.i << "," << c.j;
        EXPECT_EQ(drawer.V(c.i, c.j).z, c.z) << c.i << "," << c.j;
    }
}

TEST(TBGLDrawer, TooFewPointsForTheTableIsAnError) {
    TBGLCanvas canvas;
    const QStringList points = Numbered(75);
    canvas.LoadPoints(&points);
    TBGLCentral30 drawer(canvas);
    EXPECT_THROW(drawer.BuildGrid(), VzError);
}

TEST(TBGLDrawer, MasksAndTrianglesOfEveryLayout) {
    const struct {
        const GLDrawerLayout& layout;
        int size, vertices, cells, triangles, rings;
    } cases[] = {
        {GLDrawerLayout::Central30(), 10, 76, 57, 12, 12},
        {GLDrawerLayout::Central10(), 10, 76, 57, 12, 12},
        {GLDrawerLayout::Central24(), 10, 76, 39, 10, 12},
        {GLDrawerLayout::CentralDir24(), 10, 76, 38, 10, 12},
        {GLDrawerLayout::Central60(), 10, 68, 40, 24, 26 + 26},
        {GLDrawerLayout::Macula(), 4, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const GLDrawerLayout& l = c.layout;
        EXPECT_EQ(l.size, c.size) << l.name.toStdString();
        EXPECT_EQ(static_cast<int>(l.points.size()), c.size * c.size) << l.name.toStdString();
        EXPECT_EQ(static_cast<int>(l.columnsX.size()), c.size) << l.name.toStdString();
        EXPECT_EQ(Count(l.vertexMask), c.vertices) << l.name.toStdString();
        EXPECT_EQ(Count(l.cellMask), c.cells) << l.name.toStdString();
        EXPECT_EQ(static_cast<int>(l.cornerTriangles.size()), c.triangles) << l.name.toStdString();
        EXPECT_EQ(static_cast<int>(l.ringRadii.size()), c.rings) << l.name.toStdString();
        for (const auto& t : l.cornerTriangles)
            for (const auto& [i, j] : t)
                EXPECT_TRUE(i >= 1 && i <= l.size && j >= 1 && j <= l.size) << l.name.toStdString();
    }
    // The Macula draws every cell.
    TBGLCanvas canvas;
    TBGLDrawer macula(canvas, GLDrawerLayout::Macula());
    EXPECT_TRUE(macula.InCellMask(3, 3));
    EXPECT_TRUE(macula.InVertexMask(1, 1));
}

TEST(TBGLDrawer, Central24EyesDifferOnlyWhereTheFieldDoes) {
    const GLDrawerLayout& left = GLDrawerLayout::Central24();
    const GLDrawerLayout& right = GLDrawerLayout::CentralDir24();
    for (int row = 1; row <= 10; ++row) {
        const auto begin = (row - 1) * 10;
        const bool same = std::equal(left.points.begin() + begin, left.points.begin() + begin + 10,
                                     right.points.begin() + begin);
        EXPECT_EQ(same, row != 5 && row != 6) << row;
    }
    EXPECT_EQ(left.points[40], 19);  // row 5 repeats its first point on the left eye
    EXPECT_EQ(right.points[49], 27); // and its last on the right eye
    EXPECT_NE(left.cellMask, right.cellMask);
    EXPECT_EQ(left.vertexMask, right.vertexMask);
    EXPECT_NE(left.cornerTriangles, right.cornerTriangles);
    EXPECT_NE(left.whiteMask, right.whiteMask);
    EXPECT_EQ(left.scales3D[0][0], 0.4f);
    EXPECT_EQ(right.scales3D[0][0], 0.5f);
}

TEST(GLMapScene, DrawerByProgramAndEye) {
    TBGLCanvas canvas;
    GLMapScene scene(canvas);
    const struct {
        const char* program;
        const char* eye;
        const GLDrawerLayout* layout;
    } cases[] = {{"Central 30º", "Olho Direito", &GLDrawerLayout::Central30()},
                 {"Central 24º", "Olho Esquerdo", &GLDrawerLayout::Central24()},
                 {"Central 24º", "Olho Direito", &GLDrawerLayout::CentralDir24()},
                 {"Central 24º", "", &GLDrawerLayout::CentralDir24()},
                 {"Central 10º", "Olho Direito", &GLDrawerLayout::Central10()},
                 {"Mácula", "Olho Esquerdo", &GLDrawerLayout::Macula()},
                 {"Periferico 30-60º", "Olho Direito", &GLDrawerLayout::Central60()},
                 {"Personalizado", "Olho Direito", nullptr}};
    for (const auto& c : cases) {
        const TBGLDrawer* drawer = scene.DrawerFor(QString::fromUtf8(c.program), c.eye);
        EXPECT_EQ(drawer ? &drawer->Layout() : nullptr, c.layout) << c.program << " " << c.eye;
    }
}

TEST(GLMapScene, MouseDragRotatesAndZoomsOnlyIn3D) {
    TBGLCanvas canvas;
    GLMapScene scene(canvas);
    scene.MouseDown(true, 10, 10);
    EXPECT_EQ(scene.dragMode, GLMapScene::kNoDrag);
    scene.viewMode = GLMapScene::kView3D;
    scene.MouseDown(true, 10, 10);
    scene.MouseMove(20, 30);
    EXPECT_EQ(scene.rotationX, 10);
    EXPECT_EQ(scene.rotationZ, 5);
    scene.MouseUp(true);
    EXPECT_EQ(scene.dragMode, GLMapScene::kNoDrag);
    EXPECT_EQ(scene.lastX, 0);
    scene.MouseDown(false, 0, 100);
    scene.MouseMove(50, 120);
    EXPECT_DOUBLE_EQ(scene.zoom, -1.5 - 2.0);
    EXPECT_EQ(scene.rotationX, 10); // kept for the next drag
    scene.MouseUp(false);
    EXPECT_EQ(scene.dragMode, GLMapScene::kNoDrag);
}
