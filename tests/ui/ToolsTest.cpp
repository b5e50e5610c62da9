/*
 * Tests the tools window and what surrounds it: the desktop configuration tools offered for each
 * set of installed programs, the version text built from two 32-bit words and printed by each
 * program, the about window, the clinic letterhead with its logo, and the tools window opened from
 * the main window. Most tests run on the ToolsTest fixture, whose RecordingLauncher decides which
 * programs exist and records what is started or opened, so no real program runs. Answers to
 * message boxes and file dialogs are queued in messages.answers and files.answers before the
 * action that asks. WhenModal handlers are set up before the click that opens their window.
 */
#include "Screenshots.h"
#include "ToolsFixture.h"
#include "app/StartUp.h"
#include "records/TBDadosClinica.h"
#include "records/TDMVovaveruze.h"
#include "ui/common/THelpViewer.h"
#include "ui/shell/AberturaLayout.h"
#include "ui/shell/TfrmAbertura.h"
#include "ui/tools/ConfigTools.h"
#include "ui/tools/TfrmSobre.h"
#include "version/TBVersionInfo.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace GuiDriver;

namespace {

// A double click as the operator makes it: the first click, then the second.
void DoubleClick(QWidget* w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

// Builds a w x h picture, red on the left half and blue on the right, so a stretched picture can
// be told from a cropped one: at width 120 the blue starts at column 60, and after stretching to
// 100 each colour still reaches its own outer edge.
QImage TwoHalves(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Integer halving puts an odd middle column in the blue half: w = 5 gives red columns 0 and 1
    // and blue columns 2 to 4.
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

} // namespace

// Each case gives the installed programs and the expected items as text=program plus arguments. An
// item appears only when a program for it is installed, and the items keep one fixed order with
// absent ones skipped: the Xfce case keeps the control panel, files and modem items in that order.
TEST(ConfigToolsTest, EachItemTakesTheFirstInstalledProgramAndTheRestAreLeftOut) {
    struct Case {
        const char* desktop;
        QStringList installed;
        QStringList expected;
    };
    // The home folder is passed in and must come back as the file manager's argument.
    const QString home = "/home/operador";
    const Case cases[] = {
        {"GNOME",
         kGnome,
         {"Painel de Controle=gnome-control-center", "Gerenciador de Arquivos=nautilus " + home,
          "Impressoras=system-config-printer", "Sistema=gnome-control-center info-overview",
          "Modem=gnome-control-center wwan", "Data e Hora=gnome-control-center datetime",
          "Configurações Regionais=gnome-control-center region"}},
        {"KDE Plasma",
         {"systemsettings", "dolphin", "kcmshell5", "kinfocenter"},
         {"Painel de Controle=systemsettings", "Gerenciador de Arquivos=dolphin " + home,
          "Impressoras=kcmshell5 kcm_printer_manager", "Sistema=kinfocenter",
          "Modem=kcmshell5 kcm_networkmanagement", "Data e Hora=kcmshell5 clock",
          "Configurações Regionais=kcmshell5 kcm_regionandlang"}},
        {"Xfce without its extras",
         {"xfce4-settings-manager", "thunar", "nm-connection-editor"},
         {"Painel de Controle=xfce4-settings-manager", "Gerenciador de Arquivos=thunar " + home,
          "Modem=nm-connection-editor"}},
        {"no desktop", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        QStringList got;
        // The predicate stands in for the lookup of installed programs, so the result depends only
        // on the case's list.
        for (const TConfigTool& t :
             AvailableConfigTools([&](const QString& p) { return c.installed.contains(p); }, home))
            got << t.texto + "=" + (QStringList{t.programa} + t.argumentos).join(' ');
        EXPECT_EQ(got, c.expected);
    }
}

TEST(VersionInfoTest, FourSixteenBitFieldsInOrder) {
    struct Case {
        quint32 ms, ls;
        const char* text;
    };
    const Case cases[] = {{0x00010002, 0x00030004, "1.2.3.4"},
                          {0xFFFF0000, 0x0000FFFF, "65535.0.0.65535"},
                          {0, 0, "0.0.0.0"}};
    for (const Case& c : cases)
        EXPECT_EQ(TBVersionInfo::Format({c.ms, c.ls}), c.text);
}

// Each program prints the version the about window shows, on one line, and ends: the workstation
// without a display, home or database to start on.
TEST(VersionInfoTest, EveryProgramAnswersVersionWithTheAboutWindowsText) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display, no platform choice and no home, each program must answer --version before
    // it needs any of them.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VZ800_HOME"})
        env.remove(QString::fromLatin1(v));
    const QString sobre = TBVersionInfo::GetVersionText();
    ASSERT_FALSE(sobre.isEmpty());
    for (const char* programa : {"vz800", "vz800-cli", "vz800-sim"}) {
        SCOPED_TRACE(programa);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QDir::tempPath());
        // The macro sits next to a string literal, so it must expand to a string literal for the
        // two to join.
        p.start(QStringLiteral(VZ800_BIN_DIR "/") + QString::fromLatin1(programa), {"--version"});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        // Standard output must be exactly the about window's text plus one newline, and standard
        // error must be empty.
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardOutput()), sobre + '\n');
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()), QString());
    }
}

TEST_F(ToolsTest, EachPressOfFerramentasOpensAFreshWindowThatFreesItself) {
    TfrmAbertura main(objects);
    Show(main);
    // Two rounds: the second press must build a new window again, after the first window's pointer
    // has gone null.
    for (int i = 0; i < 2; ++i) {
        QPointer<TfrmFerramentas> aberta;
        QString pagina;
        const auto janelaModal = WhenModal<TfrmFerramentas>([&](TfrmFerramentas& tela) {
            aberta = &tela;
            pagina = Find<QTabWidget>(tela, "PageControl1").currentWidget()->objectName();
            tela.close();
        });
        Click(main, "BtnImgFerramentas");
        EXPECT_EQ(pagina, "tsAplicativos");
        // Deferred deletes are run here, so a window freed with deleteLater is gone before the
        // QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(aberta.isNull()) << "the tools window outlived its showing";
    }
}

TEST_F(ToolsTest, TheDesktopsToolsAreOfferedAndStartedByDoubleClick) {
    auto tela = Abrir();
    auto& tools = Find<QListWidget>(*tela, "Tools");
    QApplication::processEvents(); // the list lays its items out
    // kGnome's three programs cover all seven items, several of them through arguments to
    // gnome-control-center.
    ASSERT_EQ(tools.count(), 7);
    EXPECT_EQ(tools.item(2)->text(), "Impressoras");
    const QRect onde = tools.visualItemRect(tools.item(2));
    DoubleClick(tools.viewport(), onde.center());
    EXPECT_EQ(launcher.started, QStringList{"system-config-printer"});

    // With starts failing, the message names the item: item 5 is Data e Hora in the GNOME order.
    launcher.startWorks = false;
    DoubleClick(tools.viewport(), tools.visualItemRect(tools.item(5)).center());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Não foi possível abrir Data e Hora"));

    // A double click beside the items starts nothing.
    launcher.started.clear();
    // The point three pixels in from the viewport's lower-right corner is meant to lie off every
    // item.
    DoubleClick(tools.viewport(),
                QPoint(tools.viewport()->width() - 3, tools.viewport()->height() - 3));
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(ToolsTest, WithoutAnyOfTheDesktopsToolsTheirTabIsNotOffered) {
    launcher.installed.clear();
    auto tela = Abrir();
    auto& paginas = Find<QTabWidget>(*tela, "PageControl1");
    // Tab 0 holds the desktop tools; when it is hidden, the window opens on the letterhead tab
    // instead.
    EXPECT_FALSE(paginas.isTabVisible(0));
    EXPECT_EQ(paginas.currentWidget()->objectName(), "tsDadosClinica");
}

TEST_F(ToolsTest, AjudaShowsTheToolsPageOfTheHelp) {
    auto tela = Abrir();
    Click(*tela, "btnAjuda");
    auto* viewer = tela->findChild<THelpViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Source().fileName(), "topico15.html");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Three rounds on the same database: Fechar writes the letterhead, the close box drops the edit,
// and a second Fechar updates the single row instead of adding one.
TEST_F(ToolsTest, FecharSavesTheLetterheadAtOnceAndTheCloseBoxDoesNot) {
    {
        auto tela = Abrir();
        EXPECT_EQ(Text(*tela, "txtNome"), "");
        EXPECT_TRUE(tela->Logo().isNull());
        Pagina(*tela, "tsDadosClinica");
        Type(*tela, "txtNome", "Clínica Olhar");
        Type(*tela, "txtEndereco", "Av. Boa Viagem, 1000");
        Type(*tela, "txtTeleFone", "(81) 3333-4444");
        Type(*tela, "txtCidadeEstado", "Recife/PE");
        Click(*tela, "btnFechar");
        EXPECT_FALSE(tela->isVisible());
    }
    // Another connection sees only what was committed.
    auto lidoPorOutra = [this] {
        // A separate connection reads the row, so only what the window has committed counts.
        TDMVovaveruze outra;
        EXPECT_EQ(outra.ConnectDatabase(db.Path()), 0);
        TBDadosClinica clinica(outra);
        clinica.SelectDadosClinica();
        return QStringList{clinica.GetNome(), clinica.GetEndereco(), clinica.GetTelefone(),
                           clinica.GetCidadeEstado()};
    };
    const QStringList salvo = {"Clínica Olhar", "Av. Boa Viagem, 1000", "(81) 3333-4444",
                               "Recife/PE"};
    EXPECT_EQ(lidoPorOutra(), salvo);

    {
        auto tela = Abrir();
        EXPECT_EQ(Text(*tela, "txtNome"), "Clínica Olhar");
        Pagina(*tela, "tsDadosClinica");
        Type(*tela, "txtNome", "Não Gravar");
        tela->close();
    }
    EXPECT_EQ(lidoPorOutra(), salvo);

    {
        auto tela = Abrir();
        Pagina(*tela, "tsDadosClinica");
        Type(*tela, "txtNome", "Clínica Olhar Novo");
        Click(*tela, "btnFechar");
    }
    EXPECT_EQ(lidoPorOutra().first(), "Clínica Olhar Novo");
    // Two saves by Fechar must still leave exactly one DadosClinica row.
    dm().IBQueryClinicaOperation.SetSQL("SELECT COUNT(*) AS N FROM DadosClinica");
    dm().IBQueryClinicaOperation.Open();
    EXPECT_EQ(dm().IBQueryClinicaOperation.AsInteger("N"), 1);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(ToolsTest, ALargeLogoIsStretchedOnlyOnTheOperatorsWordAndASmallOneKeptAsItIs) {
    struct Case {
        const char* what;
        QSize size;
        bool asked;
        MessageService::Answer answer;
        QSize result;
    };
    // The logo is meant to be 100 x 100. In these cases a picture with a side over 100 asks first:
    // Yes stretches it to 100 x 100, and No keeps the previous logo. A smaller one such as 80 x
    // 60, or an exact 100 x 100, is taken as it is. The third case needs the second to have left
    // 80 x 60.
    const Case cases[] = {
        {"120 x 80, stretched", {120, 80}, true, MessageService::Answer::Yes, {100, 100}},
        {"80 x 60, its own size", {80, 60}, false, MessageService::Answer::Ok, {80, 60}},
        {"130 x 90, refused: the logo stays",
         {130, 90},
         true,
         MessageService::Answer::No,
         {80, 60}},
        {"100 x 100, no question", {100, 100}, false, MessageService::Answer::Ok, {100, 100}},
    };
    auto tela = Abrir();
    Pagina(*tela, "tsDadosClinica");
    auto& logo = Find<QLabel>(*tela, "imgLogoClinica");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        const QString arquivo =
            Folder(QString("logo-%1x%2.png").arg(c.size.width()).arg(c.size.height()));
        ASSERT_TRUE(TwoHalves(c.size.width(), c.size.height()).save(arquivo));
        files.answers = {arquivo};
        // Only the cases that ask queue an answer, so each question has exactly one reply waiting.
        if (c.asked)
            messages.answers = {c.answer};
        DoubleClick(&logo, logo.rect().center());
        ASSERT_EQ(messages.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(messages.shown[0].text, "As dimensões da imagem selecionada são diferente de "
                                              "100x100.\r\r\nDeseja redimencionar a imagem?");
            EXPECT_EQ(messages.shown[0].caption, "Informação");
            EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons::YesNo);
        }
        EXPECT_EQ(tela->Logo().size(), c.result);
        // The whole picture, stretched: each half still fills its side.
        const QImage& l = tela->Logo();
        // Pixel 2 from the left and pixel 3 from the right stay clear of the colour boundary and
        // of any blending at the picture's edges.
        EXPECT_EQ(QColor(l.pixel(2, l.height() / 2)), QColor(Qt::red));
        EXPECT_EQ(QColor(l.pixel(l.width() - 3, l.height() / 2)), QColor(Qt::blue));
    }
    ASSERT_EQ(files.asked.size(), 4);
    EXPECT_EQ(files.asked[0].caption, "Abrir Logotipo da Clínica");
    EXPECT_FALSE(files.asked[0].save);

    // Saved, the logo reads back as the same picture.
    const QImage escolhido = tela->Logo();
    Click(*tela, "btnFechar");
    TBDadosClinica clinica(dm());
    clinica.SelectDadosClinica();
    // The stored logo can come back in another pixel format, so it is converted to TwoHalves'
    // RGB32 before comparing.
    EXPECT_EQ(clinica.GetLogo().convertToFormat(QImage::Format_RGB32), escolhido);
}

// A file named .png that holds text cannot be read, so a message is shown and the null logo of a
// new letterhead stays.
TEST_F(ToolsTest, APictureThatCannotBeReadLeavesTheLogo) {
    auto tela = Abrir();
    Pagina(*tela, "tsDadosClinica");
    QFile texto(Folder("logo.png"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("não é uma imagem");
    texto.close();
    files.answers = {texto.fileName()};
    auto& logo = Find<QLabel>(*tela, "imgLogoClinica");
    DoubleClick(&logo, logo.rect().center());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Não foi possível ler a imagem"));
    EXPECT_TRUE(tela->Logo().isNull());
}

TEST_F(ToolsTest, TheAboutWindowShowsTheStampedVersionAndTheBoardTheSettingsChoose) {
    TfrmSobre sobre(objects);
    struct Case {
        const char* boardType;
        const char* device;
    };
    // BoardType 0 names one device, and both 1 and 2 name the other.
    const Case cases[] = {{"0", "DVC - Dazzle"}, {"1", "PicoloJr4"}, {"2", "PicoloJr4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boardType);
        Configurar("VIDEO", "BoardType", c.boardType);
        Show(sobre);
        EXPECT_EQ(Find<QLabel>(sobre, "lblVideoDeviceName").text(), c.device);
        sobre.close();
    }
    // The installation's support telephone, the one the frame-grabber's message gives too,
    // before the build's.
    const struct {
        const char* configured;
        QString shown;
    } telefones[] = {{"(81) 4000-1234", "(81) 4000-1234"}, {"", TfrmSobre::TelefoneSuporte()}};
    // An empty SupportPhone falls back to the built-in number, which must itself be non-empty.
    for (const auto& t : telefones) {
        Configurar("VIDEO", "SupportPhone", t.configured);
        Show(sobre);
        EXPECT_EQ(Find<QLabel>(sobre, "lblSuport").text(), "Suporte Técnico: " + t.shown);
        sobre.close();
    }
    EXPECT_FALSE(TfrmSobre::TelefoneSuporte().isEmpty());
    Show(sobre);
    const QString versao = Find<QLabel>(sobre, "lblNumVersion").text();
    EXPECT_TRUE(versao.startsWith(VZ800_PROJECT_VERSION ".")) << versao.toStdString();
    // Four dot-separated numbers, optionally followed by a lowercase hex word of at least seven
    // characters in parentheses.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+( \\([0-9a-f]{7,}\\))?$")
                    .match(versao)
                    .hasMatch())
        << versao.toStdString();
    EXPECT_EQ(sobre.size(), QSize(TfrmSobre::kLargura, TfrmSobre::kAltura));

    // No address known: no link. With one, the link opens it and leaves the window; a click
    // elsewhere closes it.
    const QString daCompilacao = TfrmSobre::EnderecoWeb();
    // The built-in web address is saved first and put back at the end, because DefinirEnderecoWeb
    // changes the address for every later window.
    sobre.close();
    TfrmSobre::DefinirEnderecoWeb({});
    Show(sobre);
    EXPECT_FALSE(Find<QLabel>(sobre, "lbLink").isVisible());
    sobre.close();
    TfrmSobre::DefinirEnderecoWeb(QStringLiteral("www.example.org"));
    Show(sobre);
    auto& link = Find<QLabel>(sobre, "lbLink");
    ASSERT_TRUE(link.isVisible());
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    // Clicking the link sends its address to the launcher and leaves the window open; a click on
    // another label closes it.
    QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, link.rect().center());
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0].host(), "www.example.org");
    EXPECT_TRUE(sobre.isVisible());
    QTest::mouseClick(&Find<QLabel>(sobre, "lblVideoDeviceName"), Qt::LeftButton);
    EXPECT_FALSE(sobre.isVisible());
    TfrmSobre::DefinirEnderecoWeb(daCompilacao);
}

TEST_F(ToolsTest, TheMainWindowsTitleAreaOpensTheAboutWindowFromStartUp) {
    StartUp program;
    TfrmAbertura& main = program.MainWindow();
    Show(main);
    bool aberta = false;
    const auto janelaModal = WhenModal<TfrmSobre>([&](TfrmSobre& sobre) {
        aberta = true;
        sobre.close();
    });
    auto& imagem = Find<QLabel>(main, "Image1");
    // The about window opens on a press and release inside the kSobre area of the title picture,
    // with the mouse moved there first.
    const QPoint dentro = AberturaLayout::kSobre.center();
    QTest::mouseMove(&imagem, dentro);
    QTest::mousePress(&imagem, Qt::LeftButton, Qt::NoModifier, dentro);
    QTest::mouseRelease(&imagem, Qt::LeftButton, Qt::NoModifier, dentro);
    EXPECT_TRUE(aberta);
}

// Saves a PNG of each tools window into the folder that VZ800_SCREENSHOTS names, for a person
// to look at. Without the variable it does nothing.
TEST_F(ToolsTest, Screenshots) {
    const ScreenshotFolder shots;
    // Without a screenshot folder the macro ends the test here.
    SKIP_WITHOUT_SCREENSHOTS(shots);
    auto salvar = [&](QWidget& janela, const QString& nome) {
        Show(janela);
        ASSERT_TRUE(shots.Save(janela, nome));
    };
    TBDadosClinica(dm()).InsertDadosClinica("Clínica Visão Clara", "Rua das Flores, 120",
                                            TwoHalves(90, 60), "Recife/PE", "(81) 3222-1000");
    auto tela = Abrir();
    salvar(*tela, "ferramentas-aplicativos");
    Pagina(*tela, "tsDadosClinica");
    salvar(*tela, "ferramentas-clinica");
    Pagina(*tela, "tsBackup");
    salvar(*tela, "ferramentas-backup");
    // Preparar sets the backup window up for making a backup, as the backup button would, before
    // it is captured.
    backup.Preparar(TfrmBackup::Backup);
    salvar(backup, "backup");
    backup.close();
    TfrmSobre sobre(objects);
    salvar(sobre, "sobre");
}
