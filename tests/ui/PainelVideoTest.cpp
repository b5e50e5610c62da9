/*
 * Tests TPainelVideo, the video monitor panel, on its camera path and its capture-board path. Each
 * test starts from the fixture: valid settings and a panel that is already shown. It then calls
 * Iniciar with those settings and the SyntheticDevices. Frames, failures and channel signals are
 * driven through the pointers the devices keep to the last source or channel they made. Each test
 * checks the legend, the buttons, the device's control values and the pixmap of the label
 * pnlPreto. Messages the panel raises are recorded, and the answers queued beforehand are returned
 * as the operator's.
 */
#include "GuiDriver.h"
#include "RecordingChannel.h"
#include "Screenshots.h"
#include "ScriptedMessageService.h"
#include "SyntheticFrameSource.h"
#include "settings/TBIniSettings.h"
#include "ui/video/TPainelVideo.h"
#include "video/TPicoloJr4_Camp.h"
#include "video/TVGrabber_CP.h"
#include "video/VideoDevices.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace GuiDriver;

namespace {

// Every legend for a missing picture ends with this line, after a line that gives the reason. The
// tests build the expected legend as reason + "\n" + kSemImagem.
const QString kSemImagem = QStringLiteral("O exame continua sem imagem do olho.");

// Synthetic devices: cameras with a brightness from 0 to 255 and a saturation from 0 to 127,
// and a recording board channel. Each keeps a pointer to the last device it made.
class SyntheticDevices : public VideoDevices {
public:
    // Copied into each new source's device count. Zero makes the panel report that camera 0 was
    // not found.
    int cameras = 1;
    SyntheticFrameSource* source = nullptr;
    RecordingChannel* channel = nullptr;

    // Each call overwrites source, so after a second Iniciar the pointer names the newest source
    // only. The unique_ptr itself goes to the caller.
    std::unique_ptr<FrameSource> NewFrameSource() override {
        auto s = std::make_unique<SyntheticFrameSource>();
        s->devices = cameras;
        // The first field is the control's value, 128 here. It is what brilho() still reads when
        // the panel refuses an out-of-range setting.
        s->controls[VideoProperty::Brightness] = {128, 0, 255};
        s->controls[VideoProperty::Saturation] = {32, 0, 127};
        source = s.get();
        return s;
    }
    // Only the board path (BoardType 1) asks for a channel. On the camera path, channel stays
    // null.
    std::unique_ptr<MultiCamChannel> NewChannel() override {
        auto c = std::make_unique<RecordingChannel>();
        channel = c.get();
        return c;
    }
};

class PainelVideoTest : public ::testing::Test {
protected:
    // Sets every key the panel reads to a valid value, so that each test changes only the key it
    // is about. Showing the panel and waiting for exposure lets clicks and pixmaps act on a real
    // window. The throw stops the test before any check runs on a hidden panel.
    PainelVideoTest() {
        settings.Set(TBIniSettings::BoardType, "0");
        settings.Set(TBIniSettings::BoardID, "0");
        settings.Set(TBIniSettings::BoardChannel, "VID1");
        settings.Set(TBIniSettings::Brightness, "100");
        settings.Set(TBIniSettings::Saturation, "50");
        settings.Set(TBIniSettings::LineThickness, "2");
        painel.show();
        if (!QTest::qWaitForWindowExposed(&painel))
            throw std::runtime_error("the panel was not shown");
    }

    // Reads the newest source's brightness value. Iniciar must have been called with devices
    // first, or source is null.
    int brilho() const { return devices.source->controls.at(VideoProperty::Brightness).value; }
    QPushButton& botao(const char* name) { return Find<QPushButton>(painel, name); }
    // A null image means the label shows no picture, which is what the off state and the failure
    // cases expect.
    QImage imagem() { return Find<QLabel>(painel, "pnlPreto").pixmap().toImage(); }

    ScriptedMessageService messages;
    TBIniSettings settings;
    SyntheticDevices devices;
    // Declared last, so it is built after the message service, the settings and the devices, and
    // destroyed before them.
    TPainelVideo painel;
};

} // namespace

TEST_F(PainelVideoTest, StartsTheCameraWithTheSettingsAndShowsItsPictureWithTheCross) {
    EXPECT_EQ(painel.Legenda(), "Pressione 'ON' para ligar a câmera.");
    // BoardType "0" selects the camera, so only Camera() is set. The settings 100 and 50 pass
    // within the source's ranges and reach the device unchanged.
    painel.Iniciar(settings, devices);
    ASSERT_NE(painel.Camera(), nullptr);
    EXPECT_EQ(painel.Placa(), nullptr);
    EXPECT_TRUE(painel.TemImagem());
    EXPECT_EQ(brilho(), 100);
    EXPECT_EQ(devices.source->controls.at(VideoProperty::Saturation).value, 50);
    EXPECT_EQ(botao("spbOnOff").text(), "&OFF");
    EXPECT_TRUE(botao("spbMaisBrilho").isEnabled());

    // A 320x240 frame comes out at the panel's fixed kLargura x kAltura. The yellow pixel at (80,
    // 60) is one the cross covers.
    devices.source->Deliver(SyntheticFrameSource::Frame(320, 240));
    const QImage picture = imagem();
    ASSERT_EQ(picture.size(), QSize(TPainelVideo::kLargura, TPainelVideo::kAltura));
    EXPECT_EQ(picture.pixelColor(80, 60), QColor(255, 255, 0));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PainelVideoTest, ABrightnessOutOfRangeIsShownAtStartAndTheDeviceKeepsItsOwn) {
    settings.Set(TBIniSettings::Brightness, "300");
    // Queued before Iniciar, because the range message is raised during start-up and takes this
    // answer.
    messages.answers.push_back(MessageService::Answer::Ok);
    painel.Iniciar(settings, devices);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "O valor do brilho deve estar entre 0 e 255!");
    EXPECT_EQ(messages.shown[0].caption, "Erro");
    // 300 is refused, so the source keeps its own starting 128 rather than a clamped 255. The
    // picture still comes on.
    EXPECT_EQ(brilho(), 128);
    EXPECT_TRUE(painel.TemImagem());
}

TEST_F(PainelVideoTest, OnOffHidesThePictureAndTwiceBringsItBack) {
    painel.Iniciar(settings, devices);
    devices.source->Deliver();
    Click(painel, "spbOnOff");
    EXPECT_EQ(botao("spbOnOff").text(), "&ON");
    EXPECT_EQ(painel.Legenda(), "Pressione ON para ligar a câmera.");
    // Switching off clears the label at once. The next check shows that frames arriving while off
    // are not drawn.
    EXPECT_TRUE(imagem().isNull());
    // The camera goes on while hidden.
    devices.source->Deliver();
    EXPECT_TRUE(imagem().isNull());

    Click(painel, "spbOnOff");
    EXPECT_EQ(botao("spbOnOff").text(), "&OFF");
    EXPECT_FALSE(imagem().isNull());
    EXPECT_EQ(devices.source->started, 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// At 255 the plus button asks for 256. That is refused with the same range message, and the value
// stays 255. Two minus clicks then give 253 without a further message.
TEST_F(PainelVideoTest, PlusAndMinusStepTheCameraByOne) {
    settings.Set(TBIniSettings::Brightness, "255");
    painel.Iniciar(settings, devices);
    messages.answers.push_back(MessageService::Answer::Ok);
    Click(painel, "spbMaisBrilho"); // asks for 256
    EXPECT_EQ(messages.texts(), QStringList{"O valor do brilho deve estar entre 0 e 255!"});
    EXPECT_EQ(brilho(), 255);
    Click(painel, "spbMenosBrilho");
    Click(painel, "spbMenosBrilho");
    EXPECT_EQ(brilho(), 253);
    EXPECT_EQ(messages.shown.size(), 1);
}

// On the board path, brightness and saturation are written raw as Offset and ColorGain, so 490 and
// 1000 pass. The range is -500 to +497, and each click moves by 10. 490 + 10 = 500 is refused and
// leaves 490, while minus gives 480.
TEST_F(PainelVideoTest, TheBoardPathStepsItsOffsetByTen) {
    settings.Set(TBIniSettings::BoardType, "1");
    settings.Set(TBIniSettings::Brightness, "490");
    settings.Set(TBIniSettings::Saturation, "1000");
    painel.Iniciar(settings, devices);
    ASSERT_NE(painel.Placa(), nullptr);
    EXPECT_EQ(painel.Camera(), nullptr);
    RecordingChannel& channel = *devices.channel;
    EXPECT_TRUE(channel.log.contains("Connector=VID1"));
    // Brightness first, then saturation, after the channel is active.
    EXPECT_EQ(channel.log.mid(channel.log.indexOf("ChannelState=ACTIVE") + 1),
              QStringList({"Offset=490", "ColorGain=1000"}));

    messages.answers.push_back(MessageService::Answer::Ok);
    Click(painel, "spbMaisBrilho"); // asks for 500
    EXPECT_EQ(messages.texts(), QStringList{"O valor do brilho deve estar entre -500 e +497!"});
    EXPECT_EQ(channel.ints["Offset"], 490);
    Click(painel, "spbMenosBrilho");
    EXPECT_EQ(channel.ints["Offset"], 480);

    // The surface-filled signal is what makes the board path draw. The picture arrives at 160x120.
    channel.Raise(MultiCamChannel::kSignalSurfaceFilled);
    EXPECT_EQ(imagem().size(), QSize(160, 120));
}

TEST_F(PainelVideoTest, WithoutACameraThePanelSaysSoAndOnlyOnOffIsLeft) {
    devices.cameras = 0;
    // With no camera, the plus and minus buttons are disabled. Switching off and on again restores
    // the not-found legend rather than a picture.
    painel.Iniciar(settings, devices);
    EXPECT_FALSE(painel.TemImagem());
    EXPECT_EQ(painel.Legenda(), "Câmera 0 não encontrada.\n" + kSemImagem);
    EXPECT_FALSE(botao("spbMaisBrilho").isEnabled());
    EXPECT_FALSE(botao("spbMenosBrilho").isEnabled());
    Click(painel, "spbOnOff");
    EXPECT_EQ(painel.Legenda(), "Pressione ON para ligar a câmera.");
    Click(painel, "spbOnOff");
    EXPECT_EQ(painel.Legenda(), "Câmera 0 não encontrada.\n" + kSemImagem);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PainelVideoTest, ACameraLostDuringTheExamLeavesANoticeAndTheButtonsOff) {
    painel.Iniciar(settings, devices);
    devices.source->Deliver();
    // A failure after frames have arrived puts the failure's text as the legend's first line and
    // disables the brightness buttons.
    devices.source->Fail("A câmera parou de enviar imagens.");
    EXPECT_FALSE(painel.TemImagem());
    EXPECT_EQ(painel.Legenda(), "A câmera parou de enviar imagens.\n" + kSemImagem);
    EXPECT_FALSE(botao("spbMaisBrilho").isEnabled());
}

TEST_F(PainelVideoTest, ASettingThatIsNoNumberIsShownAndTheExamGoesOnWithoutAPicture) {
    struct Case {
        TBIniSettings::Key key;
        const char* boardType;
        const char* mensagem;
        bool temImagem;
    };
    const Case cases[] = {
        {TBIniSettings::BoardID, "0", "BoardID: a chave não existe; deve ser um número inteiro.",
         false},
        {TBIniSettings::LineThickness, "0",
         "LineThickness: a chave não existe; deve ser um número inteiro.", false},
        {TBIniSettings::BoardID, "1", "BoardID: a chave não existe; deve ser um número inteiro.",
         false},
        // A picture setting only loses its own value.
        {TBIniSettings::Brightness, "0", "Brightness: a chave não existe; deve ser um número.",
         true},
        {TBIniSettings::Saturation, "1",
         "Saturation: a chave não existe; deve ser um número inteiro.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TBIniSettings::NameOf(c.key).toStdString() + " " + c.boardType);
        // A copy, so each case starts from the fixture's valid settings and spoils only its own
        // key.
        TBIniSettings s = settings;
        s.Set(TBIniSettings::BoardType, c.boardType);
        s.Set(c.key, "error");
        // The fixture's message service is shared by every case, so it is cleared to let each case
        // count exactly one message.
        messages.shown.clear();
        painel.Iniciar(s, devices);
        ASSERT_EQ(messages.shown.size(), 1);
        // The file, the section and the key are named.
        EXPECT_EQ(messages.shown[0].text, "VZ800.ini, seção [" + TBIniSettings::SectionOf(c.key) +
                                              "], chave " + QString::fromUtf8(c.mensagem));
        EXPECT_EQ(messages.shown[0].caption, "Erro");
        // BoardID and LineThickness leave the video unconfigured and the picture off. A bad
        // Brightness or Saturation loses only that value, and the picture stays on.
        EXPECT_EQ(painel.TemImagem(), c.temImagem);
        if (!c.temImagem) {
            EXPECT_EQ(painel.Legenda(), "Vídeo não configurado.\n" + kSemImagem);
        }
    }
}

TEST_F(PainelVideoTest, OnThisPlatformTheBoardIsNotSupportedAndAMissingCameraIsSaid) {
    settings.Set(TBIniSettings::BoardType, "1");
    // Without a devices argument the panel uses the platform's own. There, BoardType 1 gives the
    // unsupported-board legend.
    painel.Iniciar(settings);
    EXPECT_FALSE(painel.TemImagem());
    EXPECT_EQ(painel.Legenda(),
              "Placa de captura de vídeo não suportada neste sistema.\n" + kSemImagem);

    // No workstation has a hundredth camera: the system's capture framework is asked for real.
    settings.Set(TBIniSettings::BoardType, "0");
    settings.Set(TBIniSettings::BoardID, "99");
    painel.Iniciar(settings);
    EXPECT_FALSE(painel.TemImagem());
    // The reason line comes from the system's capture framework, so only its shape is checked: it
    // mentions a camera and ends with kSemImagem.
    EXPECT_TRUE(painel.Legenda().endsWith("\n" + kSemImagem)) << painel.Legenda().toStdString();
    EXPECT_TRUE(painel.Legenda().contains("câmera", Qt::CaseInsensitive));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PainelVideoTest, StoppingFreesTheMonitor) {
    painel.Iniciar(settings, devices);
    // Parar releases the camera, clears the picture and disables the brightness buttons.
    painel.Parar();
    EXPECT_EQ(painel.Camera(), nullptr);
    EXPECT_FALSE(painel.TemImagem());
    EXPECT_FALSE(botao("spbMaisBrilho").isEnabled());
}

// The panel with a synthetic eye, with the picture hidden, and without a camera, into the
// folder VZ800_SCREENSHOTS names.
TEST_F(PainelVideoTest, Screenshots) {
    const ScreenshotFolder shots;
    // Ends the test here when no screenshot folder is named.
    SKIP_WITHOUT_SCREENSHOTS(shots);
    painel.Iniciar(settings, devices);
    devices.source->Deliver();
    EXPECT_TRUE(shots.Save(painel, "monitor-camera"));
    Click(painel, "spbOnOff");
    EXPECT_TRUE(shots.Save(painel, "monitor-desligado"));
    Click(painel, "spbOnOff");
    // Restarting with zero cameras makes a fresh source that reports no camera, which is the state
    // the third shot shows.
    devices.cameras = 0;
    painel.Iniciar(settings, devices);
    EXPECT_TRUE(shots.Save(painel, "monitor-sem-camera"));
    settings.Set(TBIniSettings::BoardType, "1");
    painel.Iniciar(settings);
    EXPECT_TRUE(shots.Save(painel, "monitor-placa"));
}
