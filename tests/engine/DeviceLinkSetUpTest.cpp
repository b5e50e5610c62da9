// The set-up and the calibration frames on the line.
#include "LinkFixture.h"
#include "core/VzError.h"
#include "exam/TDataObject.h"
#include "settings/SettingsRange.h"

#include <QDir>
#include <QFile>

using namespace std::chrono_literals;

using DeviceLinkReplies = LinkFixture;

// A line that only ever sends a status, never an echo or "Valido", does not get the set-up past
// its first command.
TEST_F(DeviceLinkReplies, StatusesAloneDoNotCompleteTheSetUp) {
    TDataObject dados;
    dados.SetHardware("1000", "1000", "90", "300", "7");
    TExame exame;
    link->QueueSetUp(dados);
    for (const QString& frame : DeviceLink::RunSetUpFrames(exame))
        link->QueueCommand(frame);
    link->SendNextQueued();
    for (int i = 0; i < 10; ++i)
        deliver("000003");
    EXPECT_EQ(sent(), "V+0005" + QByteArray("Valido").repeated(10));
    EXPECT_EQ(state.filaComandos.size(), 8);
    EXPECT_EQ(screen.startEnabled, 0);
    EXPECT_TRUE(screen.examStatus.isEmpty());
}

TEST_F(DeviceLinkReplies, SetUpFramesGoOutInTheirOrder) {
    TDataObject dados;
    dados.SetHardware("1000", "1000", "90", "300", "7");
    TExame exame;
    exame.alvoFixacao = "Central";
    exame.tamEstimulo = "III";
    exame.corEstimulo = "Branca";
    link->QueueSetUp(dados);
    for (const QString& frame : DeviceLink::RunSetUpFrames(exame))
        link->QueueCommand(frame);
    link->SendNextQueued();

    // V and t from the settings file first, then the run parameters, then the run's part.
    const QByteArray expected[] = {"V+0005", "t+0200", "B+0090", "V+0007", "t+0300",
                                   "c+0001", "T+0040", "m+0000", "P+0000"};
    QByteArray frame = sent();
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(frame, expected[i]) << i;
        // Not even once the last one has gone: only its status completes the set-up.
        EXPECT_EQ(screen.startEnabled, 0) << i;
        frame = complete();
    }
    EXPECT_EQ(frame, "");
    EXPECT_EQ(screen.startEnabled, 1);
    EXPECT_EQ(screen.examStatus.last(),
              "Parâmetros definidos com êxito. Clique em \"Iniciar Exame\" para continuar");
    EXPECT_EQ(link->LedValueOf(0), 1000);
    // The end of a run drains the queue again: the set-up is not announced twice.
    link->SendCommand("b", 500);
    link->QueueCommand("s+0000");
    sent();
    EXPECT_EQ(complete(), "s+0000");
    EXPECT_EQ(screen.startEnabled, 1);
}

// The set-up reads two keys afresh from the file: one the instrument cannot take stops it
// before anything is queued, and the message says where to mend it.
TEST_F(DeviceLinkReplies, SetUpStopsOnASettingItCannotSend) {
    const struct {
        const char* hardware;
        const char* message;
    } cases[] = {
        {"StimulusPresentationTime=200\nEnginesSpeed=x\n",
         "seção [HARDWARE], chave EnginesSpeed: \"x\" não é um número inteiro de 1 a 9999."},
        {"StimulusPresentationTime=200\nEnginesSpeed=-5\n",
         "seção [HARDWARE], chave EnginesSpeed: -5 está fora do intervalo aceito, de 1 a 9999."},
        {"EnginesSpeed=5\n",
         "seção [HARDWARE], chave StimulusPresentationTime: a chave não existe; deve ser um "
         "número inteiro de 1 a 9999."},
        {"StimulusPresentationTime=1000000\nEnginesSpeed=5\n",
         "seção [HARDWARE], chave StimulusPresentationTime: 1000000 está fora do intervalo "
         "aceito, de 1 a 9999."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hardware);
        home.writeFile("VZ800.ini", QString("[HARDWARE]\n") + c.hardware);
        TDataObject dados;
        try {
            link->QueueSetUp(dados);
            ADD_FAILURE() << c.hardware;
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.message(), home.settingsPath() + ", " + QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(state.filaComandos.isEmpty());
        EXPECT_EQ(sent(), "");
    }
}

TEST_F(DeviceLinkReplies, APortThatWillNotOpen) {
    port.close();
    port.failOpen("busy");
    EXPECT_FALSE(link->OpenPort("ttyS9"));
    ASSERT_EQ(screen.questions.size(), 1);
    EXPECT_EQ(screen.questions[0].text,
              "Problemas na comunicação. Finalize o programa e reinicie o microcomputador.");
    EXPECT_EQ(screen.questions[0].caption, "Erro");
    EXPECT_TRUE(link->ReferenceError());
    EXPECT_EQ(screen.communicationStatus,
              (QStringList{"Comunicação estabelecida usando porta \"memoria\""}));
}

TEST_F(DeviceLinkReplies, MovementCodesGoOutThreeTimesUnconfirmed) {
    link->SendCommand("X", 123);
    link->QueueFirst("ddd");
    sent();
    link->SendNextQueued();
    EXPECT_EQ(sent(), "ddddddddd");
    EXPECT_EQ(state.ultimoComando, "X+0123");
    EXPECT_THROW(link->QueueCommand("dd"), VzError);
    EXPECT_THROW(link->QueueFirst("X+01234"), VzError);
    EXPECT_TRUE(state.filaComandos.isEmpty());
}

// The calibration panel's frames go one at a time, each after the status of the one before,
// and the window learns when the line is free again as it learns the end of the set-up.
TEST_F(DeviceLinkReplies, ASequenceGoesOneFrameAtATimeAndEndsAsTheSetUpEnds) {
    link->SendSequence({"X+0120", "Y-0040", "F+0300", "C+0960", "P+0001", "r+0000"});
    const QByteArray expected[] = {"X+0120", "Y-0040", "F+0300", "C+0960", "P+0001", "r+0000"};
    QByteArray frame = sent();
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(frame, expected[i]) << i;
        EXPECT_EQ(screen.startEnabled, 0) << i;
        frame = complete();
    }
    EXPECT_EQ(frame, "");
    EXPECT_EQ(screen.startEnabled, 1);

    EXPECT_THROW(link->SendSequence({"X+0001", "nada"}), VzError);
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(state.filaComandos.isEmpty());
}
