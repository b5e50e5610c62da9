#include "ClinicRecords.h"
#include "UiFixture.h"
#include "app/StartUp.h"
#include "records/DatabaseBackup.h"
#include "records/DatabaseCreator.h"
#include "records/FirebirdClient.h"
#include "records/TBDadosClinica.h"
#include "records/TBPaciente.h"
#include "records/TDMVovaveruze.h"
#include "settings/TBIniSettings.h"
#include "ui/common/THelpViewer.h"
#include "ui/shell/AberturaLayout.h"
#include "ui/shell/TfrmAbertura.h"
#include "ui/tools/ConfigTools.h"
#include "ui/tools/DesktopLauncher.h"
#include "ui/tools/TBVersionInfo.h"
#include "ui/tools/TfrmBackup.h"
#include "ui/tools/TfrmFerramentas.h"
#include "ui/tools/TfrmSobre.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QUrl>
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace GuiDriver;

namespace {

// The desktop as a test sets it up: which programs are installed, and what was started.
class RecordingLauncher : public DesktopLauncher {
public:
    bool HasProgram(const QString& program) override { return installed.contains(program); }
    bool StartProgram(const QString& program, const QStringList& arguments) override {
        started << (QStringList{program} + arguments).join(' ');
        return startWorks;
    }
    bool OpenUrl(const QUrl& url) override {
        opened << url;
        return true;
    }

    QStringList installed;
    QStringList started;
    QList<QUrl> opened;
    bool startWorks = true;

private:
    DesktopLauncherScope m_scope{*this};
};

bool ServerListening() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(3050);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return open;
}

const QStringList kGnome = {"gnome-control-center", "nautilus", "system-config-printer"};

// A double click as the operator makes it: the first click, then the second.
void DoubleClick(QWidget* w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

QImage TwoHalves(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

} // namespace

TEST(ConfigToolsTest, EachItemTakesTheFirstInstalledProgramAndTheRestAreLeftOut) {
    struct Case {
        const char* desktop;
        QStringList installed;
        QStringList expected;
    };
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

class ToolsTest : public UiTest {
protected:
    ToolsTest() : backup(objects) { launcher.installed = kGnome; }

    std::unique_ptr<TfrmFerramentas> Abrir() {
        auto tela = std::make_unique<TfrmFerramentas>(objects, backup);
        Show(*tela);
        return tela;
    }

    // Changes a key of VZ800.ini and takes a new snapshot, as a new start would.
    void Configurar(const QString& section, const QString& key, const QString& value) {
        TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), "Str", false, value, key, section);
        objects.LoadSettings();
    }

    QString Folder(const QString& name) { return work.filePath(name); }

    // The operator turns to a tab.
    static void Pagina(TfrmFerramentas& tela, const QString& nome) {
        auto& paginas = Find<QTabWidget>(tela, "PageControl1");
        paginas.setCurrentWidget(&Find<QWidget>(paginas, nome));
    }

    RecordingLauncher launcher;
    TfrmBackup backup;
    QTemporaryDir work;
};

TEST_F(ToolsTest, EachPressOfFerramentasOpensAFreshWindowThatFreesItself) {
    TfrmAbertura main(objects);
    Show(main);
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(aberta.isNull()) << "the tools window outlived its showing";
    }
}

TEST_F(ToolsTest, TheDesktopsToolsAreOfferedAndStartedByDoubleClick) {
    auto tela = Abrir();
    auto& tools = Find<QListWidget>(*tela, "Tools");
    QApplication::processEvents(); // the list lays its items out
    ASSERT_EQ(tools.count(), 7);
    EXPECT_EQ(tools.item(2)->text(), "Impressoras");
    const QRect onde = tools.visualItemRect(tools.item(2));
    DoubleClick(tools.viewport(), onde.center());
    EXPECT_EQ(launcher.started, QStringList{"system-config-printer"});

    launcher.startWorks = false;
    DoubleClick(tools.viewport(), tools.visualItemRect(tools.item(5)).center());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Não foi possível abrir Data e Hora"));

    // A double click beside the items starts nothing.
    launcher.started.clear();
    DoubleClick(tools.viewport(),
                QPoint(tools.viewport()->width() - 3, tools.viewport()->height() - 3));
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(ToolsTest, WithoutAnyOfTheDesktopsToolsTheirTabIsNotOffered) {
    launcher.installed.clear();
    auto tela = Abrir();
    auto& paginas = Find<QTabWidget>(*tela, "PageControl1");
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
    EXPECT_EQ(clinica.GetLogo().convertToFormat(QImage::Format_RGB32), escolhido);
}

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
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+( \\([0-9a-f]{7,}\\))?$")
                    .match(versao)
                    .hasMatch())
        << versao.toStdString();
    EXPECT_EQ(sobre.size(), QSize(TfrmSobre::kLargura, TfrmSobre::kAltura));

    // No address known: no link. With one, the link opens it and leaves the window; a click
    // elsewhere closes it.
    const QString daCompilacao = TfrmSobre::EnderecoWeb();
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
    const QPoint dentro = AberturaLayout::kSobre.center();
    QTest::mouseMove(&imagem, dentro);
    QTest::mousePress(&imagem, Qt::LeftButton, Qt::NoModifier, dentro);
    QTest::mouseRelease(&imagem, Qt::LeftButton, Qt::NoModifier, dentro);
    EXPECT_TRUE(aberta);
}

// The backup concerns the database the program is connected to, whatever PathBD says; the
// program is connected to it again afterwards, and success is said only of a finished backup.
TEST_F(ToolsTest, FazerBackupBacksUpTheConnectedDatabaseAndReconnectsToIt) {
    Configurar("DATABASE", "PathBD", Folder("outro.fdb"));
    const QStringList antes = ClinicRecords::Rows(db.Path());
    auto tela = Abrir();
    // No extension given: the backup's own is added. A blank in the path.
    files.answers = {Folder("cópia da clínica")};
    QString info;
    bool desabilitado = false;
    const auto janelaModal = WhenModal<TfrmBackup>([&](TfrmBackup& janela) {
        info = Find<QLabel>(janela, "Info").text();
        desabilitado = !Find<QPushButton>(janela, "BtnBackup").isEnabled();
        Click(janela, "btnProcurar");
        EXPECT_EQ(Text(janela, "edtPath"), Folder("cópia da clínica.fbk"));
        Click(janela, "BtnBackup");
    });
    Pagina(*tela, "tsBackup");
    Click(*tela, "btnFazerBackup");

    EXPECT_EQ(info, "Selecione o caminho para o qual deseja salvar o backup");
    EXPECT_TRUE(desabilitado);
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_TRUE(files.asked[0].save);
    EXPECT_EQ(messages.texts(), QStringList({"Backup criado com sucesso", "Banco reconectado"}));
    EXPECT_FALSE(backup.isVisible());
    EXPECT_TRUE(dm().Connected());
    EXPECT_EQ(dm().DatabaseName(), db.Path());

    DatabaseBackup().RestoreNew(Folder("cópia da clínica.fbk"), Folder("restaurado.fdb"));
    EXPECT_EQ(ClinicRecords::Rows(Folder("restaurado.fdb")), antes);
}

// A clinic whose workstations share a database on a server: the backup is of that database,
// written on this workstation, and the program is connected to the server again afterwards.
TEST_F(ToolsTest, FazerBackupOfAServerDatabaseBacksItUpAndReconnectsToTheServer) {
    if (!ServerListening())
        GTEST_SKIP() << "no Firebird server on 127.0.0.1:3050";
    QTemporaryDir servidor;
    QFile::setPermissions(servidor.path(), QFileDevice::Permissions(0x7777));
    const QString banco = "localhost:" + servidor.filePath("clinica.fdb");
    DatabaseCreator::CreateDatabase(banco);
    struct Drop {
        TDMVovaveruze& dm;
        QString database;
        ~Drop() {
            dm.DisconnectDatabase();
            FirebirdClient::DropDatabase(database, "plumbgate");
        }
    } drop{dm(), banco};
    dm().DisconnectDatabase();
    ASSERT_EQ(dm().ConnectDatabase(banco), 0);
    ClinicRecords::Fill(dm());
    const QStringList antes = ClinicRecords::Rows(banco);
    // PathBD still names the local file the program started with.
    Configurar("DATABASE", "PathBD", db.Path());

    auto tela = Abrir();
    files.answers = {Folder("servidor.fbk")};
    const auto janelaModal = WhenModal<TfrmBackup>([&](TfrmBackup& janela) {
        Click(janela, "btnProcurar");
        Click(janela, "BtnBackup");
        if (janela.isVisible()) // the backup failed; its message says why
            janela.close();
    });
    Pagina(*tela, "tsBackup");
    Click(*tela, "btnFazerBackup");

    EXPECT_EQ(messages.texts(), QStringList({"Backup criado com sucesso", "Banco reconectado"}));
    EXPECT_TRUE(dm().Connected());
    EXPECT_EQ(dm().DatabaseName(), banco);
    DatabaseBackup().RestoreNew(Folder("servidor.fbk"), Folder("restaurado.fdb"));
    EXPECT_EQ(ClinicRecords::Rows(Folder("restaurado.fdb")), antes);
}

TEST_F(ToolsTest, AFailedBackupSaysWhyKeepsTheWindowAndReconnects) {
    auto tela = Abrir();
    QDir().mkpath(Folder("pendrive"));
    files.answers = {Folder("pendrive/copia.fbk")};
    const auto janelaModal = WhenModal<TfrmBackup>([&](TfrmBackup& janela) {
        Click(janela, "btnProcurar");
        // The drive is gone before the button is pressed.
        QDir(Folder("pendrive")).removeRecursively();
        Click(janela, "BtnBackup");
        EXPECT_TRUE(janela.isVisible());
        janela.close();
    });
    Pagina(*tela, "tsBackup");
    Click(*tela, "btnFazerBackup");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Erro ao criar a backup\n"));
    EXPECT_TRUE(messages.shown[0].text.contains("não existe"));
    EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::Error);
    EXPECT_TRUE(dm().Connected());
}

TEST_F(ToolsTest, RestaurarBackupAsksNamingTheDatabaseAndPutsTheBackupInItsPlace) {
    TBDadosClinica(dm()).InsertDadosClinica("Clínica do Backup", "", QImage(), "", "");
    const QStringList doBackup = ClinicRecords::Rows(db.Path());
    dm().DisconnectDatabase();
    DatabaseBackup().Backup(db.Path(), Folder("backup.fbk"));
    ASSERT_EQ(dm().ConnectDatabase(db.Path()), 0);
    TBDadosClinica(dm()).UpdateDadosClinica("Clínica de Hoje", "", QImage(), "", "");
    TBPaciente paciente(dm());
    ASSERT_TRUE(paciente.ValidatePaciente("900", "1", "Paciente Novo", "", "01/01/1990"));
    paciente.SaveNewPaciente();
    const QStringList deHoje = ClinicRecords::Rows(db.Path());

    auto tela = Abrir();
    EXPECT_EQ(Text(*tela, "txtNome"), "Clínica de Hoje");
    files.answers = {Folder("backup.fbk")};
    messages.answers = {MessageService::Answer::No, MessageService::Answer::Yes};
    QString info;
    QString botao;
    const auto janelaModal = WhenModal<TfrmBackup>([&](TfrmBackup& janela) {
        info = Find<QLabel>(janela, "Info").text();
        botao = Find<QPushButton>(janela, "BtnBackup").text();
        Click(janela, "btnProcurar");
        Click(janela, "BtnBackup"); // No: nothing changes
        EXPECT_EQ(ClinicRecords::Rows(db.Path()), deHoje);
        Click(janela, "BtnBackup"); // Yes
    });
    Pagina(*tela, "tsBackup");
    Click(*tela, "btnRestaurarBackup");

    EXPECT_EQ(info, "Selecione o arquivo de backup que deseja restaurar");
    EXPECT_EQ(botao, "Restaurar Backup");
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_FALSE(files.asked[0].save);
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_TRUE(messages.shown[0].text.contains(db.Path()));
    EXPECT_TRUE(messages.shown[0].text.contains(Folder("backup.fbk")));
    EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons::YesNo);
    EXPECT_EQ(messages.shown[2].text, "Backup restaurado com sucesso");
    EXPECT_TRUE(dm().Connected());
    EXPECT_EQ(ClinicRecords::Rows(db.Path()), doBackup);
    // The window shows the restored letterhead, which "Fechar" keeps.
    EXPECT_EQ(Text(*tela, "txtNome"), "Clínica do Backup");
    Click(*tela, "btnFechar");
    EXPECT_EQ(ClinicRecords::Rows(db.Path()), doBackup);
}

TEST_F(ToolsTest, WithoutADatabaseTheLetterheadRestsAndAServerDatabaseIsNotRestoredFromHere) {
    dm().DisconnectDatabase();
    Configurar("DATABASE", "PathBD", "servidor:/srv/vz800/VZ800.FDB");
    auto tela = Abrir();
    EXPECT_FALSE(Find<QWidget>(*tela, "tsDadosClinica").isEnabled());

    Pagina(*tela, "tsBackup");
    Click(*tela, "btnRestaurarBackup");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains("servidor:/srv/vz800/VZ800.FDB"));
    EXPECT_FALSE(backup.isVisible());

    Click(*tela, "btnFechar");
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(messages.shown.size(), 1);
}

// Saves a PNG of each tools window into the folder that VZ800_SCREENSHOTS names, for a person
// to look at. Without the variable it does nothing.
TEST_F(ToolsTest, Screenshots) {
    const QString pasta = qEnvironmentVariable("VZ800_SCREENSHOTS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "set VZ800_SCREENSHOTS to a folder to save the screenshots";
    QDir().mkpath(pasta);
    auto salvar = [&](QWidget& janela, const QString& nome) {
        Show(janela);
        ASSERT_TRUE(janela.grab().save(pasta + "/" + nome + ".png"));
    };
    TBDadosClinica(dm()).InsertDadosClinica("Clínica Visão Clara", "Rua das Flores, 120",
                                            TwoHalves(90, 60), "Recife/PE", "(81) 3222-1000");
    auto tela = Abrir();
    salvar(*tela, "ferramentas-aplicativos");
    Pagina(*tela, "tsDadosClinica");
    salvar(*tela, "ferramentas-clinica");
    Pagina(*tela, "tsBackup");
    salvar(*tela, "ferramentas-backup");
    backup.Preparar(TfrmBackup::Backup);
    salvar(backup, "backup");
    backup.close();
    TfrmSobre sobre(objects);
    salvar(sobre, "sobre");
}
