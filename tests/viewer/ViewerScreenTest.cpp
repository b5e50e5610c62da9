// The map viewer on the screens the clinics' computers have, 1280 x 1024 and 1920 x 1080, on an
// X server without a window manager: it takes the screen's whole available area (it opened at
// 1440 x 874 and lost its right edge on a 1280-pixel screen), and its maps grow with it.
#include "OtherScreen.h"
#include "ViewerFixture.h"

#include <QScreen>

class ViewerScreenTest : public ViewerFixture {};

// Run in a child process by the test below, under an Xvfb server of the size it asks for.
TEST_F(ViewerScreenTest, DISABLED_TheViewerOnThisScreen) {
    if (!OtherScreen::InChild())
        GTEST_SKIP() << "run by ViewerScreens.*, on a screen of its size";
    TGLMap3D& v = Open(Exam());
    QTest::qWait(50);
    const QRect area = v.screen()->availableGeometry();
    OtherScreen::Report("area", area);
    OtherScreen::Report("viewer", v.frameGeometry());
    EXPECT_EQ(v.frameGeometry(), area);
    const auto& numerico = GuiDriver::Find<QLabel>(v, "imgMapaNumerico");
    OtherScreen::Report("numerico", numerico.geometry());
    OtherScreen::Report("panel", Panel().geometry());
    // The numeric map is drawn at the size it is shown.
    EXPECT_EQ(numerico.pixmap().size(), numerico.size());
    EXPECT_EQ(Panel().size(), numerico.size());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST(ViewerScreens, TheViewerTakesTheScreenAndItsMapsGrowWithIt) {
    const QString test = QStringLiteral("ViewerScreenTest.DISABLED_TheViewerOnThisScreen");
    QMap<int, OtherScreen::Result> screens;
    for (const QSize screen : {QSize(1280, 1024), QSize(1920, 1080)}) {
        const OtherScreen::Result r = OtherScreen::Run(screen, test, OtherScreen::Platform::Xvfb);
        ASSERT_EQ(r.status, 0) << screen.width() << "x" << screen.height() << "\n"
                               << r.output.toStdString();
        ASSERT_EQ(r.measures.value("area").size(), screen) << r.output.toStdString();
        ASSERT_TRUE(r.measures.contains("panel")) << r.output.toStdString();
        EXPECT_GT(r.measures.value("panel").width(), TGLMap3D::kPanelSize.width());
        screens.insert(screen.width(), r);
    }
    EXPECT_GT(screens[1920].measures.value("panel").height(),
              screens[1280].measures.value("panel").height());
}
