/*
 * Tests TPicoloJr4_Camp against a recording board channel and panel. The channel log shows which
 * parameters were set and in what order, and its refused set simulates a board that rejects a
 * driver index or a connector. The tests cover the cross geometry, the VID1 to VID4 fallback,
 * giving up with a message or a notice, and the support phone text. They also cover the range
 * checks on Offset and ColorGain, and how surface-filled and end-of-acquisition signals are
 * handled.
 */
#include "RecordingChannel.h"
#include "RecordingPanel.h"
#include "ScriptedMessageService.h"
#include "video/MultiCamChannel.h"
#include "video/TPicoloJr4_Camp.h"
#include "video/VideoDevices.h"

#include <gtest/gtest.h>

namespace {

const QColor kAmarelo(255, 255, 0);
const QString kSemImagem = QStringLiteral("O exame continua sem imagem do olho.");

// The channel pointer is kept after ownership moves into the monitor and stays valid while monitor
// lives. Members are destroyed in reverse order, so the monitor goes before the panel it draws on.
class BoardMonitor : public ::testing::Test {
protected:
    BoardMonitor() {
        auto c = std::make_unique<RecordingChannel>();
        channel = c.get();
        monitor = std::make_unique<TPicoloJr4_Camp>(panel, std::move(c));
    }

    ScriptedMessageService messages;
    RecordingPanel panel;
    RecordingChannel* channel;
    std::unique_ptr<TPicoloJr4_Camp> monitor;
};

// The acquisition parameters expected after DriverIndex and Connector in every successful start,
// ending with activation; Surface=640x480 is logged by AttachSurface.
const QStringList kAquisicao = {
    "CamFile=NTSC",        "ColorFormat=Y8",     "AcquisitionMode=VIDEO", "TrigMode=IMMEDIATE",
    "NextTrigMode=REPEAT", "SeqLength_Fr=-1",    "Surface=640x480",       "SignalEnable:2=ON",
    "SignalEnable:7=ON",   "ChannelState=ACTIVE"};

} // namespace

// The four arms run up, down, left and right, each 30 pixels from the centre.
TEST(TPicoloJr4_CampTest, CrossLinesReachThirtyPixelsFromTheImageCentre) {
    struct Case {
        QSize imagem;
        QPoint centro;
    };
    // 320.5 and 240.5 round to the even neighbours.
    for (const Case& c : {Case{{640, 480}, {320, 240}}, Case{{641, 481}, {320, 240}},
                          Case{{643, 483}, {322, 242}}}) {
        const auto linhas = TPicoloJr4_Camp::LinhasCruz(c.imagem);
        const QPoint o = c.centro;
        EXPECT_EQ(linhas[0], QLine(o, o + QPoint(0, -30)));
        EXPECT_EQ(linhas[1], QLine(o, o + QPoint(0, 30)));
        EXPECT_EQ(linhas[2], QLine(o, o + QPoint(-30, 0)));
        EXPECT_EQ(linhas[3], QLine(o, o + QPoint(30, 0)));
    }
}

TEST_F(BoardMonitor, ConfiguresTheChannelInOrderAndActivatesIt) {
    ASSERT_TRUE(monitor->Iniciar(1, "VID1"));
    EXPECT_TRUE(monitor->Ativo());
    EXPECT_EQ(channel->log, QStringList({"DriverIndex=1", "Connector=VID1"}) + kAquisicao);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(panel.notices.isEmpty());
}

TEST_F(BoardMonitor, AnUnavailableConnectorFallsBackToVid4WithItsMessage) {
    // Refusing only the "Connector=VID1" entry lets VID4 through, and the log keeps only accepted
    // entries.
    channel->refused << "Connector=VID1";
    ASSERT_TRUE(monitor->Iniciar(0, "VID1"));
    EXPECT_EQ(channel->log, QStringList({"DriverIndex=0", "Connector=VID4"}) + kAquisicao);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Não foi possível conectar ao canal VID1.");
    EXPECT_EQ(messages.shown[0].caption, "Informação");
    EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::Warning);
}

TEST_F(BoardMonitor, WithBothConnectorsRefusedItGivesUpAndTheExamGoesOnWithoutAPicture) {
    // Refusing the bare name blocks every connector value, so both VID1 and VID4 fail.
    channel->refused << "Connector";
    EXPECT_FALSE(monitor->Iniciar(0, "VID1"));
    EXPECT_FALSE(monitor->Ativo());
    // Nothing is acquired from a channel without a connector.
    EXPECT_EQ(channel->log, QStringList{"DriverIndex=0"});
    ASSERT_EQ(messages.shown.size(), 1);
    // The fixed text uses carriage returns as line breaks; the ending depends on the support
    // phone, tested below.
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "Não foi possivel carregar os dados de configuração do arquivo. \rEntre em contato com o "
        "nosso suporte técnico.\rSuporte técnico: "));
    EXPECT_TRUE(messages.shown[0].text.endsWith("."));
    EXPECT_EQ(messages.shown[0].caption, "Informação");
    EXPECT_EQ(panel.notices,
              QStringList{"A placa de captura não pôde ser configurada.\n" + kSemImagem});
    // The buttons find nothing to step.
    EXPECT_FALSE(monitor->MudarBrilho(+TPicoloJr4::kPassoBrilho));
}

// The support telephone is the installation's (VIDEO/SupportPhone); without one the message
// says so instead of giving a number.
TEST_F(BoardMonitor, TheSupportTelephoneIsTheInstallations) {
    // Iniciar is called again on the same monitor for each case, and clearing shown keeps only
    // that case's message. A blank phone of spaces counts as missing.
    channel->refused << "Connector";
    const struct {
        const char* telefone;
        const char* fim;
    } casos[] = {
        {"", "Suporte técnico: telefone não configurado nesta instalação."},
        {"  ", "Suporte técnico: telefone não configurado nesta instalação."},
        {"(00) 0000-0000 ramal 12", "Suporte técnico: (00) 0000-0000 ramal 12."},
    };
    for (const auto& c : casos) {
        messages.shown.clear();
        monitor->SetTelefoneSuporte(QString::fromUtf8(c.telefone));
        EXPECT_FALSE(monitor->Iniciar(0, "VID1"));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.endsWith(QString::fromUtf8(c.fim)))
            << messages.shown[0].text.toStdString();
    }
}

TEST_F(BoardMonitor, AMissingBoardGivesUpAtOnceWithTheDriversReason) {
    // A refused DriverIndex stops before anything is logged, and the channel's LastError becomes
    // the panel notice instead of a message box.
    channel->refused << "DriverIndex";
    channel->error = "Placa 3 não encontrada.";
    EXPECT_FALSE(monitor->Iniciar(3, "VID1"));
    EXPECT_TRUE(channel->log.isEmpty());
    EXPECT_EQ(panel.notices, QStringList{"Placa 3 não encontrada.\n" + kSemImagem});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(TPicoloJr4Test, TheSystemsBoardIsNotSupportedAndLeavesOnlyANotice) {
    ScriptedMessageService messages;
    RecordingPanel panel;
    // Uses the real system's channel factory and expects it to report the board as unsupported.
    TPicoloJr4_Camp monitor(panel, VideoDevices::System().NewChannel());
    EXPECT_FALSE(monitor.Iniciar(0, "VID1"));
    EXPECT_EQ(panel.notices,
              QStringList{"Placa de captura de vídeo não suportada neste sistema.\n" + kSemImagem});
    EXPECT_EQ(monitor.GetBrilho(), std::nullopt);
    EXPECT_FALSE(monitor.MudarBrilho(+10));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(BoardMonitor, OffsetAndColorGainOutsideTheirRangesAreRefusedWithTheirMessages) {
    ASSERT_TRUE(monitor->Iniciar(0, "VID1"));
    monitor->SetBrilho(490);
    EXPECT_EQ(channel->ints["Offset"], 490);

    // The Ok answer is queued for the range box that the next call shows: 490 + 10 = 500 is above
    // 497, so Offset stays 490.
    messages.answers.push_back(MessageService::Answer::Ok);
    EXPECT_TRUE(monitor->MudarBrilho(+10)); // asks for 500
    EXPECT_EQ(channel->ints["Offset"], 490);
    EXPECT_EQ(messages.texts(), QStringList{"O valor do brilho deve estar entre -500 e +497!"});
    EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons::OkCancel);
    // 490 - 10 = 480 is inside the range and is written.
    EXPECT_TRUE(monitor->MudarBrilho(-10));
    EXPECT_EQ(channel->ints["Offset"], 480);

    struct Case {
        bool saturacao;
        qint64 valor;
        bool aceito;
    };
    // Each bound and its neighbour outside are tried: Offset accepts -500 to 497 and ColorGain 0
    // to 2000.
    const Case cases[] = {{false, -500, true}, {false, -501, false}, {false, 497, true},
                          {false, 498, false}, {true, 0, true},      {true, -1, false},
                          {true, 2000, true},  {true, 2001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valor);
        messages.shown.clear();
        // Removing the key first lets contains() show whether this call wrote it.
        channel->ints.remove(c.saturacao ? "ColorGain" : "Offset");
        // Only refused values open a box, so an answer is queued just for them.
        if (!c.aceito)
            messages.answers.push_back(MessageService::Answer::Ok);
        c.saturacao ? monitor->SetSaturacao(c.valor) : monitor->SetBrilho(c.valor);
        const QString parametro = c.saturacao ? "ColorGain" : "Offset";
        EXPECT_EQ(channel->ints.contains(parametro), c.aceito);
        EXPECT_EQ(messages.shown.size(), c.aceito ? 0 : 1);
        if (!c.aceito && c.saturacao) {
            EXPECT_EQ(messages.shown[0].text, "O valor de saturação deve estar entre 0 e 2000!");
        }
    }
}

TEST_F(BoardMonitor, SignalsRedrawThePictureWithItsCrossAndRestartTheAcquisition) {
    // Before Iniciar no surface is attached, so the signal draws nothing.
    channel->Raise(MultiCamChannel::kSignalSurfaceFilled);
    EXPECT_EQ(panel.pictures, 0); // not configured yet

    ASSERT_TRUE(monitor->Iniciar(0, "VID1"));
    channel->log.clear();
    // End of acquisition re-activates the channel and sets nothing else.
    channel->Raise(MultiCamChannel::kSignalEndOfAcquisition);
    EXPECT_EQ(channel->log, QStringList{"ChannelState=ACTIVE"});

    channel->Raise(MultiCamChannel::kSignalSurfaceFilled);
    ASSERT_EQ(panel.pictures, 1);
    // The 640 by 480 surface is scaled to the 160 by 120 panel area: the centre (320, 240) lands
    // on (80, 60). Points 6 pixels out, (80, 54) and (86, 60), are on the arms. Points 10 out,
    // (80, 50) and (90, 60), and the diagonal (84, 56) show the grey surface.
    const QImage& p = panel.picture;
    // 640 x 480 at a quarter; the 30-pixel arms are 7.5 pixels long on screen.
    ASSERT_EQ(p.size(), QSize(160, 120));
    EXPECT_EQ(p.pixelColor(80, 60), kAmarelo);
    EXPECT_EQ(p.pixelColor(80, 54), kAmarelo);
    EXPECT_EQ(p.pixelColor(86, 60), kAmarelo);
    EXPECT_NE(p.pixelColor(80, 50), kAmarelo);
    EXPECT_NE(p.pixelColor(90, 60), kAmarelo);
    EXPECT_NE(p.pixelColor(84, 56), kAmarelo);
}
