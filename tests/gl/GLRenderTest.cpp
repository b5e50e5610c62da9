// Maps rendered off screen with the real OpenGL implementation (Xvfb in the tests).
#include "core/VzError.h"
#include "gl/GLMapCapture.h"
#include "gl/GLMapScene.h"
#include "gl/GLOffscreen.h"
#include "gl/TBGLCanvas.h"

#include <GL/gl.h>
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString PointLine(int x, int y, int value) {
    return QStringList{QString::number(x), QString::number(y), QString::number(value)}.join('%');
}

const QSize kPanel(480, 380);
const QColor kThirty(150, 202, 28); // (0.588, 0.792, 0.109)
const QColor kZeroBlue(0, 0, 155);  // (0, 0, 0.607)

// The Central 30 positions with one value, point 1 (the top-left one) optionally another.
QStringList Central30(int value, int firstPoint = -1) {
    static const int rows[10][2] = {{-9, 9},   {-15, 15}, {-21, 21}, {-27, 27}, {-27, 27},
                                    {-27, 27}, {-27, 27}, {-21, 21}, {-15, 15}, {-9, 9}};
    QStringList lines;
    for (int r = 0; r < 10; ++r)
        for (int x = rows[r][0]; x <= rows[r][1]; x += 6)
            lines << PointLine(x, 27 - 6 * r, value);
    if (firstPoint >= 0)
        lines[0] = PointLine(-9, 27, firstPoint);
    return lines;
}

QStringList Central24(int value, bool leftEye) {
    QStringList lines;
    const int rows[8][2] = {{-9, 9},   {-15, 15}, {-21, 21}, {-27, 21},
                            {-27, 21}, {-21, 21}, {-15, 15}, {-9, 9}};
    for (int r = 0; r < 8; ++r) {
        int from = rows[r][0], to = rows[r][1];
        if (leftEye && (r == 3 || r == 4))
            from = -21, to = 27;
        for (int x = from; x <= to; x += 6)
            lines << PointLine(x, 21 - 6 * r, value);
    }
    return lines;
}

// The pixel of a field position on the 2-D map (scale 0.8, the frustum's 27 units at the map).
QPoint Pixel2D(double x, double y, QSize panel = kPanel) {
    const double unit = 0.8 * panel.width() / 54.0;
    return QPoint(static_cast<int>(panel.width() / 2 + x * unit),
                  static_cast<int>(panel.height() / 2 - y * unit));
}

bool Near(const QColor& a, const QColor& b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int CountNear(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Near(image.pixelColor(x, y), colour))
                ++n;
    return n;
}

class GLRender : public ::testing::Test {
protected:
    void SetUp() override {
        // No usable OpenGL context is a failure, never a skip.
        try {
            target = std::make_unique<GLOffscreen>();
        } catch (const VzError& e) {
            FAIL() << "no OpenGL context: " << e.message().toStdString();
        }
    }
    QImage Map(const QStringList& lines, const QString& program, const QString& eye, int colourMode,
               int viewMode) {
        return CaptureProgramMap(*target, lines, program, eye, colourMode, viewMode, kPanel);
    }
    std::unique_ptr<GLOffscreen> target;
};

} // namespace

TEST_F(GLRender, UniformThirtyIsOneColourInsideTheField) {
    const QImage image = Map(Central30(30), "Central 30º", "Olho Direito", 2, 2);
    ASSERT_EQ(image.size(), kPanel);
    for (const QPointF& p : {QPointF(0, 0), QPointF(10, 10), QPointF(-20, -5), QPointF(3, -24)})
        EXPECT_TRUE(Near(image.pixelColor(Pixel2D(p.x(), p.y())), kThirty))
            << p.x() << "," << p.y() << " "
            << image.pixelColor(Pixel2D(p.x(), p.y())).name().toStdString();
    // The rings leave the corners white.
    EXPECT_EQ(image.pixelColor(Pixel2D(-26, 26)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

// The rings' dots grow with a panel wider than the designed one: the corners stay white, as they
// are on the designed panel (on a viewer of 1920 x 1080 the surface showed between the dots).
TEST_F(GLRender, TheRingsCloseOnAWiderPanel) {
    for (const QSize panel : {kPanel, QSize(1088, 862)}) {
        const QImage image =
            CaptureProgramMap(*target, Central30(30), "Central 30º", "Olho Direito", 2, 2, panel);
        int coloured = 0;
        for (double x = -25; x <= -19; x += 0.25)
            for (double y = 23; y <= 26; y += 0.25)
                coloured += image.pixelColor(Pixel2D(x, y, panel)) != QColor(Qt::white);
        EXPECT_EQ(coloured, 0) << panel.width();
    }
}

TEST_F(GLRender, GreyLevelsDarkenWithSensitivity) {
    const struct { int value, grey; } cases[] = {{0, 0}, {3, 26}, {8, 51}, {30, 153}, {45, 255}};
    for (const auto& c : cases) {
        const QImage image = Map(Central30(c.value), "Central 30º", "Olho Direito", 1, 2);
        EXPECT_TRUE(Near(image.pixelColor(Pixel2D(0, 0)), QColor(c.grey, c.grey, c.grey)))
            << c.value << " " << image.pixelColor(Pixel2D(0, 0)).name().toStdString();
    }
}

TEST_F(GLRender, UniformThirtyReliefIsAFlatPlateauWithoutBase) {
    // The patches and, with "Linear (Interpolação)", the flat quads.
    for (const bool linear : {false, true}) {
        TBGLCanvas canvas;
        const QStringList lines = Central30(30);
        canvas.LoadPoints(&lines);
        canvas.SetColourMode(TBGLCanvas::kColour);
        GLMapScene scene(canvas);
        scene.SetDisplayMode(GLMapScene::kView3D);
        scene.SetLinear(linear);
        scene.BuildGrids();
        const QImage image = target->Render(kPanel, [&] {
            scene.InitializeAll(kPanel.width(), kPanel.height());
            scene.viewMode = GLMapScene::kView3D;
            scene.RenderMap("Central 30º", "Olho Direito");
        });
        int surface = 0, other = 0, black = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (Near(c, kThirty))
                    ++surface;
                else if (c == QColor(Qt::black))
                    ++black;
                else if (c != QColor(Qt::white))
                    ++other;
            }
        }
        // One colour all over the relief: no slope towards another value, no dark-blue base.
        EXPECT_GT(surface, 5000) << linear;
        EXPECT_GT(black, 0) << linear; // the reference grid at height 0
        EXPECT_EQ(other, 0) << linear;
        EXPECT_EQ(CountNear(image, kZeroBlue), 0) << linear;
    }
}

TEST_F(GLRender, ZeroCellShowsTheDarkBlueBaseQuad) {
    for (const int first : {30, 0}) {
        TBGLCanvas canvas;
        const QStringList lines = Central30(30, first);
        canvas.LoadPoints(&lines);
        canvas.SetColourMode(TBGLCanvas::kColour);
        GLMapScene scene(canvas);
        scene.SetDisplayMode(GLMapScene::kView3D);
        scene.BuildGrids();
        TBGLDrawer* drawer = scene.DrawerFor("Central 30º", "Olho Direito");
        const QImage base = target->Render(kPanel, [&] {
            scene.InitializeAll(kPanel.width(), kPanel.height());
            scene.viewMode = GLMapScene::kView3D;
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            scene.ApplyCamera();
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); // as the map draws without wire frame
            drawer->ApplyScale3D();
            drawer->DrawBase();
        });
        // Point 1 stands at the top-left vertices V(1, 1..4): three base cells.
        if (first == 0)
            EXPECT_GT(CountNear(base, kZeroBlue), 50);
        else
            EXPECT_EQ(CountNear(base, kZeroBlue), 0);
    }
}

TEST_F(GLRender, Central24WhiteMasksDifferPerEye) {
    const QImage left = Map(Central24(30, true), "Central 24º", "Olho Esquerdo", 2, 2);
    const QImage right = Map(Central24(30, false), "Central 24º", "Olho Direito", 2, 2);
    const QPoint temporalLeft = Pixel2D(-25.5, 0), temporalRight = Pixel2D(25.5, 0);
    EXPECT_EQ(left.pixelColor(temporalLeft), QColor(Qt::white));
    EXPECT_TRUE(Near(left.pixelColor(temporalRight), kThirty));
    EXPECT_EQ(right.pixelColor(temporalRight), QColor(Qt::white));
    EXPECT_TRUE(Near(right.pixelColor(temporalLeft), kThirty));
    EXPECT_TRUE(Near(left.pixelColor(Pixel2D(0, 0)), kThirty));
}

TEST_F(GLRender, PersonalProgramsHaveNoOpenGLMap) {
    EXPECT_THROW(Map(Central30(30), "Personalizado", "Olho Direito", 2, 2), VzError);
}
