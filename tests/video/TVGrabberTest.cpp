/*
 * Tests the camera monitor of an exam. Two geometry helpers, the cross bars and the preview size,
 * are checked against tables of cases. The other tests drive a monitor built on a synthetic frame
 * source and a recording panel. The fixture keeps a raw pointer to the source, so each test can
 * deliver frames, fail the device or rewrite its controls after the monitor owns it. Results are
 * read back from the panel's counters and notices and from the scripted message service. Each
 * fixture test starts the monitor with Iniciar(0); the missing-device test first sets the device
 * count to zero so that start fails.
 */
#include "RecordingPanel.h"
#include "ScriptedMessageService.h"
#include "SyntheticFrameSource.h"
#include "video/TVGrabber_CP.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The colour the pixel checks look for, with red 255, green 255 and blue 0.
const QColor kAmarelo(255, 255, 0);

// Only an exact match counts, so a blended pixel at a bar's edge is not treated as part of the
// cross.
bool amarelo(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == kAmarelo;
}

// A camera monitor on a synthetic device with a brightness from 0 to 255 and a saturation
// from 0 to 127, as many webcams offer them.
class CameraMonitor : public ::testing::Test {
protected:
    // The pointer is taken before the source is moved into the monitor, because after the move
    // only the monitor owns it. Brightness starts at 128 within 0..255, and saturation starts at
    // 32 within 0..127.
    CameraMonitor() {
        auto s = std::make_unique<SyntheticFrameSource>();
        source = s.get();
        source->controls[VideoProperty::Brightness] = {128, 0, 255};
        source->controls[VideoProperty::Saturation] = {32, 0, 127};
        monitor = std::make_unique<TVGrabber_CP>(panel, std::move(s), 2);
    }

    // These read the device's current value straight from the synthetic controls. at() throws once
    // a test has erased the control, so call them only while the control exists.
    int brilho() const { return source->controls.at(VideoProperty::Brightness).value; }
    int saturacao() const { return source->controls.at(VideoProperty::Saturation).value; }

    ScriptedMessageService messages;
    RecordingPanel panel;
    SyntheticFrameSource* source;
    // Declared last, so it is destroyed first, while the panel it was given is still alive.
    std::unique_ptr<TVGrabber_CP> monitor;
};

} // namespace

// In every case the bars centre on the point (w, h). The horizontal bar is w/4 long and the
// vertical bar h/3 long, both espessura thick, and halves round to even. For 80, 60, 3: the length
// is 80/4 = 20, so x = 80 - 10 = 70. Half of 3 is 1.5, which rounds to 2, so the horizontal bar's
// y is 60 - 2 = 58 and the vertical bar's x is 80 - 2 = 78.
TEST(TVGrabber_CPTest, CrossBarsStandAroundTheCentreWithHalvesRoundedToEven) {
    struct Case {
        int w, h, espessura;
        QRect horizontal, vertical;
    };
    const Case cases[] = {
        // The panel of the exam window at half the frame: bars of 40 and 40 pixels.
        {160, 120, 2, QRect(140, 119, 40, 2), QRect(159, 100, 2, 40)},
        // 12.5 rounds to 12 and 0.5 to 0: the bars start at the centre's side.
        {100, 75, 1, QRect(88, 75, 25, 1), QRect(100, 63, 1, 25)},
        // 1.5 rounds to 2.
        {80, 60, 3, QRect(70, 58, 20, 3), QRect(78, 50, 3, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " t=" << c.espessura);
        const auto [horizontal, vertical] = TVGrabber_CP::BarrasCruz(c.w, c.h, c.espessura);
        EXPECT_EQ(horizontal, c.horizontal);
        EXPECT_EQ(vertical, c.vertical);
    }
}

// The frame is first scaled to 50 percent and then shrunk, keeping its aspect, if it still exceeds
// the area. 640x480 halves to 320x240 and is cut to 160x120. 1280x720 halves to 640x360, which
// fits only at 160x90. An empty frame gives an empty size.
TEST(TVGrabberTest, ThePreviewIsHalfTheFrameAtMostAndFitsThePanel) {
    struct Case {
        QSize frame, area, preview;
    };
    const Case cases[] = {
        {{320, 240}, {160, 120}, {160, 120}},
        {{640, 480}, {160, 120}, {160, 120}},
        {{200, 100}, {160, 120}, {100, 50}},
        {{1280, 720}, {160, 120}, {160, 90}},
        {{0, 0}, {160, 120}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVGrabber::TamanhoPreview(c.frame, c.area, 50), c.preview) << c.frame.width();
}

// A 640x480 frame is scaled into the 160x120 panel, and the cross is drawn around (80, 60). Its
// bars are 80/4 = 20 and 60/3 = 20 long, so x 70..89 and y 50..69 are bar pixels while x 91 and y
// 48 are not.
TEST_F(CameraMonitor, EveryFrameReachesThePanelScaledWithTheCrossAtItsCentre) {
    ASSERT_TRUE(monitor->Iniciar(0));
    // started holds the index the source was started with, so Iniciar(0) must open device 0.
    EXPECT_EQ(source->started, 0);
    source->Deliver(SyntheticFrameSource::Frame(640, 480));
    ASSERT_EQ(panel.pictures, 1);
    const QImage& p = panel.picture;
    ASSERT_EQ(p.size(), QSize(160, 120));
    // Around (80, 60): the horizontal bar spans x 70..89, the vertical one y 50..69.
    EXPECT_TRUE(amarelo(p, 80, 60));
    EXPECT_TRUE(amarelo(p, 70, 60));
    EXPECT_TRUE(amarelo(p, 89, 60));
    EXPECT_FALSE(amarelo(p, 91, 60));
    EXPECT_TRUE(amarelo(p, 80, 50));
    EXPECT_FALSE(amarelo(p, 80, 48));
    EXPECT_FALSE(amarelo(p, 5, 5));

    // Hidden, the monitor keeps acquiring.
    monitor->Mostrar(false);
    EXPECT_FALSE(panel.visible);
    source->Deliver();
    EXPECT_EQ(panel.pictures, 2);
    monitor->Mostrar(true);
    EXPECT_TRUE(panel.visible);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Each case clears the shown messages and queues an Ok answer only where a box is expected, so a
// missing box or an unexpected one shows up in the checks. Accepted values are rounded half to
// even: 100.5 becomes 100 and 101.5 becomes 102. 255.5 is refused and the value stays at 128. For
// saturation, 64 is refused with its own message, while 63 and 0 are set.
TEST_F(CameraMonitor, BrightnessAndSaturationOutsideTheirRangesAreRefusedWithTheirMessages) {
    ASSERT_TRUE(monitor->Iniciar(0));
    struct Case {
        bool saturacao;
        double valor;
        int esperado; // the device's value afterwards
        const char* mensagem;
    };
    const Case cases[] = {
        {false, 300, 128, "O valor do brilho deve estar entre 0 e 255!"},
        {false, -1, 128, "O valor do brilho deve estar entre 0 e 255!"},
        {false, 255.5, 128, "O valor do brilho deve estar entre 0 e 255!"},
        {false, 100.5, 100, nullptr},
        {false, 101.5, 102, nullptr},
        {false, 255, 255, nullptr},
        {true, 64, 32, "O valor da saturação deve estar entre 0 e 63!"},
        {true, 63, 63, nullptr},
        {true, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.saturacao ? "saturacao " : "brilho ") << c.valor);
        messages.shown.clear();
        if (c.mensagem)
            messages.answers.push_back(MessageService::Answer::Ok);
        c.saturacao ? monitor->SetSaturacao(c.valor) : monitor->SetBrilho(c.valor);
        EXPECT_EQ(c.saturacao ? saturacao() : brilho(), c.esperado);
        if (!c.mensagem) {
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        // Each refusal shows exactly one box, captioned "Erro", with OK and Cancel buttons and no
        // icon, and the device keeps its earlier value.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(messages.shown[0].caption, "Erro");
        EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons::OkCancel);
        EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::None);
    }
}

// The step starts from the value read from the device at that moment. The test writes 254 directly
// into the control, and +1 then gives 255. Asking for 256 is refused with the brightness message,
// yet MudarBrilho still returns true and the value stays 255.
TEST_F(CameraMonitor, StepsFromTheDevicesBrightnessAndStopsAtTheEnds) {
    ASSERT_TRUE(monitor->Iniciar(0));
    source->controls[VideoProperty::Brightness].value = 254;
    EXPECT_TRUE(monitor->MudarBrilho(+1));
    EXPECT_EQ(brilho(), 255);
    messages.answers.push_back(MessageService::Answer::Ok);
    EXPECT_TRUE(monitor->MudarBrilho(+1)); // asks for 256
    EXPECT_EQ(brilho(), 255);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "O valor do brilho deve estar entre 0 e 255!");
    EXPECT_TRUE(monitor->MudarBrilho(-1));
    EXPECT_EQ(brilho(), 254);
}

// Without a Brightness control, GetBrilho gives nullopt and MudarBrilho returns false.
// SetBrilho(100) then sets nothing and shows no box, although 100 lies inside 0..255.
TEST_F(CameraMonitor, ABrightnessThatCannotBeReadIsNeverSteppedFrom) {
    ASSERT_TRUE(monitor->Iniciar(0));
    // A device without the control: nothing to read, nothing set, no message.
    source->controls.erase(VideoProperty::Brightness);
    EXPECT_EQ(monitor->GetBrilho(), std::nullopt);
    EXPECT_FALSE(monitor->MudarBrilho(+1));
    monitor->SetBrilho(100);
    EXPECT_TRUE(messages.shown.isEmpty());

    // A device answering the largest whole number: the step does not wrap around.
    source->controls[VideoProperty::Brightness] = {std::numeric_limits<int>::max(),
                                                   std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()};
    // With the value at INT_MAX, a +1 step must not wrap to INT_MIN, which the device's
    // INT_MIN..INT_MAX range would accept. It is refused with the 0..255 message, and the value
    // stays at INT_MAX.
    messages.answers.push_back(MessageService::Answer::Ok);
    EXPECT_TRUE(monitor->MudarBrilho(+1));
    EXPECT_EQ(brilho(), std::numeric_limits<int>::max());
    EXPECT_EQ(messages.texts(), QStringList{"O valor do brilho deve estar entre 0 e 255!"});
}

// With zero devices there is no device 0 to open. The failure reaches the panel as a notice that
// names the camera, not as a message box, and frames delivered afterwards draw nothing.
TEST_F(CameraMonitor, AMissingDeviceLeavesANoticeAndNoPicture) {
    source->devices = 0;
    EXPECT_FALSE(monitor->Iniciar(0));
    EXPECT_FALSE(monitor->Ativo());
    ASSERT_EQ(panel.notices.size(), 1);
    EXPECT_TRUE(panel.notices[0].startsWith("Câmera 0 não encontrada."));
    EXPECT_TRUE(panel.notices[0].endsWith("O exame continua sem imagem do olho."));
    source->Deliver();
    EXPECT_EQ(panel.pictures, 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A failure after a good start ends only the picture. The monitor turns inactive, and the panel's
// single notice is the failure text followed by the continuation line. started goes back to -1,
// and a later frame adds no picture.
TEST_F(CameraMonitor, ADeviceThatFailsDuringTheExamEndsThePictureOnly) {
    ASSERT_TRUE(monitor->Iniciar(0));
    source->Deliver();
    ASSERT_EQ(panel.pictures, 1);
    source->Fail("A câmera parou de enviar imagens.");
    EXPECT_FALSE(monitor->Ativo());
    EXPECT_EQ(
        panel.notices,
        QStringList{"A câmera parou de enviar imagens.\nO exame continua sem imagem do olho."});
    EXPECT_EQ(source->started, -1);
    source->Deliver();
    EXPECT_EQ(panel.pictures, 1);
}
