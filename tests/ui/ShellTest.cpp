/*
 * Tests the program's start and its main window TfrmAbertura. StartUp runs against a temporary
 * home and a fixed clock. Other tests cover connecting to the database path read from VZ800.ini
 * and recording the last access on every exit. They also check the modal record screens and their
 * Alt keys, the about area's hit box, the image buttons, the database-locating window, the wait
 * window and help. MainWindowTest disconnects and drops the loaded settings, so each window reads
 * the file and connects by itself. LocalizarDBTest holds its window in a QPointer, because the
 * window frees itself after a successful connection.
 */
#include "UiFixture.h"

#include "TempHome.h"
#include "app/StartUp.h"
#include "core/AppHome.h"
#include "records/TDMVovaveruze.h"
#include "settings/TBIniSettings.h"
#include "ui/cadastros/TfrmCadastroMedico.h"
#include "ui/cadastros/TfrmCadastroPaciente.h"
#include "ui/common/TBtnImage.h"
#include "ui/common/THelpViewer.h"
#include "ui/shell/TBScreenResolution.h"
#include "ui/shell/TfrmAbertura.h"
#include "ui/shell/TfrmAguarde.h"
#include "ui/shell/TfrmLocalizarDB.h"
#include "ui/tools/TfrmFerramentas.h"

#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

using namespace GuiDriver;

namespace {

// Reads the file on disk, so it shows what was saved rather than what the loaded settings hold.
QString pathBD() {
    return TBIniSettings::ReadKey(CurrentObjects::SettingsPath(), QStringLiteral("Str"),
                                  QStringLiteral("PathBD"), QStringLiteral("DATABASE"));
}

} // namespace

TEST(StartUpTest, WithoutSettingsFileStartsAndOpensTheLocatingWindow) {
    ScriptedMessageService messages;
    FixedClock clock{QDateTime(QDate(2024, 6, 10), QTime(8, 0))};
    ClockScope clockScope{clock};
    TempHome home(TempHome::Contents::Empty);
    {
        StartUp program;
        TfrmAbertura& main = program.MainWindow();
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

        const TBIniSettings& settings = program.Objects().Settings();
        // Keys absent from the file read as "error"; the help path is that value joined to the
        // home folder.
        EXPECT_EQ(settings.GetPathBD(), "error");
        EXPECT_EQ(settings.GetHelp(), home.path() + "/error");
        EXPECT_FALSE(program.DataModule().Connected());
        ASSERT_NE(main.LocalizarDB(), nullptr);
        EXPECT_TRUE(main.LocalizarDB()->isVisible());
        // Kept on top but not modal, so the main window stays usable, as the next check confirms.
        EXPECT_TRUE(main.LocalizarDB()->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(main.LocalizarDB()->isModal());
        // The main window stays usable behind it.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_GT(main.ScreenResolution()->GetWidth(), 0);
        // The operator is told first why.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, "O arquivo de configuração " + home.settingsPath() +
                                              " não existe.\n\nLocalize o banco de dados na "
                                              "janela seguinte.");
        EXPECT_EQ(messages.shown[0].caption, "Erro");

        QSignalSpy fechada(&main, &TfrmAbertura::Fechada);
        Click(main, "BtnImgSair");
        EXPECT_EQ(fechada.count(), 1);
        // Closing still leaves no settings loaded. The last access is written afterwards, outside
        // the block, when StartUp is destroyed.
        EXPECT_FALSE(program.Objects().HasSettings());
    }
    // Never connected, and still the last access is recorded, in a file made for it.
    EXPECT_EQ(TBIniSettings::ReadKey(home.settingsPath(), "Str", "DataUltimoAcesso", "SYSTEM"),
              "10/06/2024");
}

// An empty file, or one of garbage, holds no database path: the message names the key.
TEST(StartUpTest, ASettingsFileWithoutTheDatabasePathSaysWhichKey) {
    // An empty file and a malformed one. Neither holds the PathBD key, so both must give the same
    // message naming the file, the section and the key.
    for (const QByteArray& conteudo : {QByteArray(), QByteArray("\x01\xff=error\n[[x")}) {
        ScriptedMessageService messages;
        TempHome home(TempHome::Contents::Empty);
        home.writeFile("VZ800.ini", QString::fromLatin1(conteudo));
        StartUp program;
        TfrmAbertura& main = program.MainWindow();
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text,
                  home.settingsPath() +
                      ", seção [DATABASE], chave PathBD: a chave não existe; deve ser o caminho "
                      "do banco de dados.\n\nLocalize o banco de dados na janela seguinte.");
        ASSERT_NE(main.LocalizarDB(), nullptr);
        EXPECT_TRUE(main.LocalizarDB()->isVisible());
        main.close();
    }
}

class MainWindowTest : public UiTest {
protected:
    MainWindowTest() {
        // The program connects by itself, as at a real start.
        dm().DisconnectDatabase();
        // Dropping the loaded settings makes each window re-read the file that the test has just
        // written.
        objects.FreeSettings();
    }
};

TEST_F(MainWindowTest, ConnectsToPathBDAndRecordsTheLastAccessOnEveryExit) {
    struct Case {
        const char* pathBD;
        bool connects;
    };
    for (const Case& c : {Case{"VZ800.FDB", true}, Case{"faltando/VZ800.FDB", false}}) {
        SCOPED_TRACE(c.pathBD);
        TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), "Str", false, c.pathBD, "PathBD",
                                "DATABASE");
        TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), "Str", false, "01/01/2024",
                                "DataUltimoAcesso", "SYSTEM");
        // The day differs by one between the two cases, and both differ from the seeded value. The
        // expected day therefore proves that each exit wrote its own, even when the connection
        // failed.
        clock.set(QDateTime(QDate(2024, 6, 11 + int(c.connects)), QTime(23, 59)));
        {
            TfrmAbertura main(objects);
            Show(main);
            EXPECT_EQ(dm().Connected(), c.connects);
            EXPECT_EQ(main.LocalizarDB() != nullptr, !c.connects);
            main.close();
        }
        EXPECT_EQ(LastAccess(), c.connects ? "12/06/2024" : "11/06/2024");
        // Each case must start unconnected, or the second would inherit the first's connection.
        dm().DisconnectDatabase();
    }
}

TEST_F(MainWindowTest, FunctionsOpenTheirScreensModally) {
    TfrmAbertura main(objects);
    Show(main);
    ASSERT_TRUE(dm().Connected());

    int modo = -1;
    // The handler runs when a modal window of that type opens, records what it needs and closes
    // it, so the click returns. The returned object is kept in scope while the click runs.
    const auto telaPacientes = WhenModal<TfrmCadastroPaciente>([&](TfrmCadastroPaciente& tela) {
        modo = tela.Modo();
        tela.close();
    });
    Click(main, "BtnImgPacientes");
    EXPECT_EQ(modo, TfrmCadastroPaciente::Navegando);

    QString titulo;
    const auto medicos = WhenModal<TfrmCadastroMedico>([&](TfrmCadastroMedico& tela) {
        titulo = tela.windowTitle();
        tela.close();
    });
    Click(main, "BtnImgMedico");
    EXPECT_EQ(titulo, "Cadastro Médico");

    QString ferramentas;
    const auto telaFerramentas = WhenModal<TfrmFerramentas>([&](TfrmFerramentas& tela) {
        ferramentas = tela.windowTitle();
        tela.close();
    });
    Click(main, "BtnImgFerramentas");
    EXPECT_EQ(ferramentas, "Ferramentas");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Each function has its Alt key, as the buttons of the other windows have theirs. The keys reach
// the window the window system made active, as it does again when a dialog closes.
TEST_F(MainWindowTest, EveryFunctionOpensFromTheKeyboard) {
    // Key events go to the active window. Activation moves when a dialog closes, so main is
    // activated again before every key.
    const auto Ativar = [](QWidget& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    };
    TfrmAbertura main(objects);
    Show(main);
    ASSERT_TRUE(dm().Connected());
    struct Case {
        Qt::Key key;
        const char* window; // the modal window it opens
    };
    const Case cases[] = {{Qt::Key_P, "TfrmCadastroPaciente"},
                          {Qt::Key_M, "TfrmCadastroMedico"},
                          {Qt::Key_F, "TfrmFerramentas"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QString aberta;
        {
            // Caught as QDialog; className then names the actual screen that opened.
            auto tela = WhenModal<QDialog>([&](QDialog& d) {
                aberta = QString::fromLatin1(d.metaObject()->className());
                d.close();
            });
            Ativar(main);
            QTest::keyClick(&main, c.key, Qt::AltModifier);
        }
        EXPECT_EQ(aberta, c.window);
    }
    // Help, then leaving.
    Ativar(main);
    QTest::keyClick(&main, Qt::Key_U, Qt::AltModifier);
    // The help viewer appears after the key event is handled, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.findChild<THelpViewer*>() != nullptr; }));
    EXPECT_EQ(main.findChild<THelpViewer*>()->Source().fileName(), "topico02.html");
    QSignalSpy fechada(&main, &TfrmAbertura::Fechada);
    Ativar(main);
    QTest::keyClick(&main, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fechada.count() == 1; }));
    EXPECT_FALSE(main.isVisible());
    // The names the pointer's tip shows carry no key mark.
    EXPECT_EQ(Find<TBtnImage>(main, "BtnImgPacientes").toolTip(), "Pacientes");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(MainWindowTest, WithoutADatabaseTheRecordScreensPointToTheLocatingWindow) {
    TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), "Str", false, "faltando/x.fdb",
                            "PathBD", "DATABASE");
    TfrmAbertura main(objects);
    Show(main);
    // Closing and then flushing deferred deletes frees the locating window, so the check below
    // proves it is gone before the buttons are tried.
    main.LocalizarDB()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main.LocalizarDB(), nullptr);

    for (const char* botao : {"BtnImgPacientes", "BtnImgMedico"}) {
        SCOPED_TRACE(botao);
        messages.shown.clear();
        Click(main, botao);
        // A record button without a database shows one error and opens no modal screen. It reopens
        // the locating window instead.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, "ERRO");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_NE(main.LocalizarDB(), nullptr);
        EXPECT_TRUE(main.LocalizarDB()->isVisible());
    }
}

TEST_F(MainWindowTest, AMissingDatabaseFileIsCreatedOnlyWhenTheOperatorAgrees) {
    struct Case {
        const char* pathBD;
        MessageService::Answer answer;
        bool asked;
        bool connects;
    };
    const Case cases[] = {
        {"novo.fdb", MessageService::Answer::Yes, true, true},
        {"recusado.fdb", MessageService::Answer::No, true, false},
        // A folder that is not there is a wrong setting, not a first start.
        {"faltando/novo.fdb", MessageService::Answer::Yes, false, false},
        {"localhost:/nada/novo.fdb", MessageService::Answer::Yes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathBD);
        TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), "Str", false, c.pathBD, "PathBD",
                                "DATABASE");
        messages.shown.clear();
        // A wrong setting is no first start: no question may be asked then.
        if (c.asked)
            messages.answers = {c.answer};
        {
            TfrmAbertura main(objects);
            Show(main);
            // A question is recognised by its opening text, which separates it from the error
            // shown when the path cannot be used.
            const bool asked =
                !messages.shown.isEmpty() && messages.shown[0].text.startsWith("O banco de dados ");
            EXPECT_EQ(asked, c.asked);
            EXPECT_EQ(dm().Connected(), c.connects);
            EXPECT_EQ(main.LocalizarDB() != nullptr, !c.connects);
            main.close();
        }
        // The file exists exactly when the case connects: it is created only after a Yes, and
        // never for a missing folder or a server path.
        EXPECT_EQ(QFileInfo::exists(AppHome::file(c.pathBD)), c.connects);
        dm().DisconnectDatabase();
        // Also drops the settings, so the next case's window reads its own PathBD.
        objects.FreeSettings();
    }
}

TEST_F(MainWindowTest, AboutAreaShowsTheHandWithinItsEdgesOnly) {
    TfrmAbertura main(objects);
    Show(main);
    int aberto = 0;
    main.SetAboutOpener([&] { ++aberto; });
    auto& image = Find<QLabel>(main, "Image1");
    struct Case {
        QPoint at;
        bool hand;
    };
    // The pairs bracket each edge: x 20 is outside and 21 inside, y 25 outside and 26 inside,
    // (579, 139) inside, and x 580 and y 140 outside. The area is therefore x 21 to 579 and y 26
    // to 139 on Image1. A click counts only where the cursor is a hand.
    const Case cases[] = {
        {{20, 60}, false},  {{21, 60}, true},    {{300, 25}, false},  {{300, 26}, true},
        {{21, 26}, true},   {{579, 139}, true},  {{580, 100}, false}, {{300, 140}, false},
        {{700, 30}, false}, {{400, 400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        QTest::mouseMove(&image, c.at);
        EXPECT_EQ(image.cursor().shape(), c.hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        const int antes = aberto;
        QTest::mousePress(&image, Qt::LeftButton, Qt::NoModifier, c.at);
        QTest::mouseRelease(&image, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(aberto - antes, c.hand ? 1 : 0);
    }
}

TEST_F(MainWindowTest, AboutAreaStaysInertWithoutAnAboutWindow) {
    TfrmAbertura main(objects);
    Show(main);
    auto& image = Find<QLabel>(main, "Image1");
    // No opener was set, so even a point inside the area keeps the arrow cursor.
    QTest::mouseMove(&image, QPoint(100, 80));
    EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, ImageButtonsLieOverTheArtworkAndHighlightUnderThePointer) {
    TfrmAbertura main(objects);
    Show(main);
    // The window is frameless and fixed at 790x600, and the image buttons sit over the artwork.
    // Enter and leave events switch a button's highlight on and off.
    EXPECT_EQ(main.size(), QSize(790, 600));
    EXPECT_TRUE(main.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(Find<QLabel>(main, "Image1").pixmap().isNull());
    auto& botaoPacientes = Find<TBtnImage>(main, "BtnImgPacientes");
    auto& sair = Find<TBtnImage>(main, "BtnImgSair");
    EXPECT_LT(botaoPacientes.geometry().bottom(), sair.geometry().top());
    EXPECT_FALSE(botaoPacientes.Highlighted());
    QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&botaoPacientes, &entra);
    EXPECT_TRUE(botaoPacientes.Highlighted());
    QEvent sai(QEvent::Leave);
    QApplication::sendEvent(&botaoPacientes, &sai);
    EXPECT_FALSE(botaoPacientes.Highlighted());
}

class LocalizarDBTest : public UiTest {
protected:
    LocalizarDBTest() {
        dm().DisconnectDatabase();
        // On the heap, because a successful connection closes and frees the window. The QPointer
        // then reads null, and the destructor's delete of a null pointer does nothing.
        window = new TfrmLocalizarDB(objects);
        Show(*window);
    }
    ~LocalizarDBTest() override { delete window.data(); }

    void Atualizar(const QString& path) {
        Type(*window, "edtPath", path);
        Click(*window, "btnAtualizar");
        // Flushing deferred deletes lets a window that freed itself after connecting become null
        // in the QPointer before the test checks it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPointer<TfrmLocalizarDB> window;
};

TEST_F(LocalizarDBTest, AFailedConnectionShowsItsNumberAndKeepsTheWindow) {
    db.Home().writeFile("texto.fdb", "isto não é um banco de dados");
    struct Case {
        QString path;
        QString message;
    };
    // A missing file gives error number 1 and a file that is no database gives 2. In both cases
    // the window stays open, and the saved PathBD keeps its original value.
    const Case cases[] = {{db.Home().file("nada.fdb"), "ERRO - 1"},
                          {db.Home().file("texto.fdb"), "ERRO - 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.shown.clear();
        Atualizar(c.path);
        ASSERT_FALSE(messages.shown.isEmpty());
        const ScriptedMessageService::Shown& last = messages.shown.last();
        EXPECT_EQ(last.text, c.message);
        EXPECT_EQ(last.caption, "ERRO");
        EXPECT_EQ(last.icon, MessageService::Icon::Error);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(pathBD(), "VZ800.FDB");
}

TEST_F(LocalizarDBTest, ADatabaseThatCannotTakeTheNewTablesSaysWhyBeforeItsNumber) {
    // A schema script that alters a table that is not there. The first message names the script,
    // then error number 3 follows, and the window stays open.
    db.Home().writeFile("schema/900_teste.sql", "ALTER TABLE NAO_EXISTE ADD X INTEGER;\n");
    Atualizar(db.Path());
    ASSERT_EQ(messages.shown.size(), 2) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains("900_teste.sql"))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(messages.shown[0].caption, "ERRO");
    EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::Error);
    EXPECT_EQ(messages.shown[1].text, "ERRO - 3");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(LocalizarDBTest, SavingThePathIsTheOperatorsChoice) {
    struct Case {
        MessageService::Answer answer;
        bool saved;
    };
    for (const Case& c :
         {Case{MessageService::Answer::No, false}, Case{MessageService::Answer::Yes, true}}) {
        SCOPED_TRACE(c.saved);
        dm().DisconnectDatabase();
        // The previous case's Yes connection freed the window, so a new one is made when needed.
        if (!window) {
            window = new TfrmLocalizarDB(objects);
            Show(*window);
        }
        // Saved beforehand, so that a No can be shown to leave the settings file byte for byte
        // unchanged.
        const QByteArray antes = db.Home().readBytes("VZ800.ini");
        messages.shown.clear();
        messages.answers = {c.answer};
        Atualizar(db.Path());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, "Deseja salvar o caminho escolhido como padrão?");
        EXPECT_EQ(messages.shown[0].caption, "Informação");
        EXPECT_EQ(messages.shown[0].buttons, MessageService::Buttons::YesNo);
        EXPECT_TRUE(dm().Connected());
        EXPECT_FALSE(window) << "the window closes and frees itself";
        if (c.saved) {
            EXPECT_EQ(pathBD(), db.Path());
        } else {
            EXPECT_EQ(db.Home().readBytes("VZ800.ini"), antes);
        }
    }
}

TEST_F(LocalizarDBTest, BrowseReplacesThePathOnlyWhenAFileIsChosen) {
    // The first browse returns a path and the second an empty string, like a cancelled dialog,
    // which leaves the field as it was.
    files.answers = {db.Path(), QString()};
    Click(*window, "btnProcurar");
    EXPECT_EQ(Text(*window, "edtPath"), db.Path());
    Click(*window, "btnProcurar");
    EXPECT_EQ(Text(*window, "edtPath"), db.Path());
    ASSERT_EQ(files.asked.size(), 2);
    EXPECT_FALSE(files.asked[0].save);
    // The dialog opens for reading, and the second time it starts in the folder of the chosen
    // database.
    EXPECT_EQ(files.asked[1].folder, db.Home().path());
}

TEST_F(UiTest, WaitWindowShowsWhileItsScopeLastsAndFreesItself) {
    QPointer<TfrmAguarde> janela = &objects.Aguarde();
    {
        // The wait window is visible only while the scope lives. Afterwards it is scheduled for
        // deletion, and flushing frees it.
        TAguardeScope aguarde(*janela);
        ASSERT_TRUE(janela->isVisible());
        EXPECT_EQ(janela->size(), QSize(187, 66));
        EXPECT_EQ(Find<QLabel>(*janela, "lblAguarde").text(), "Aguarde...");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(janela);
    // Once the old one is freed, objects.Aguarde() hands out a new window.
    EXPECT_NE(&objects.Aguarde(), nullptr);
}

TEST_F(UiTest, HelpButtonsOpenTheirWindowsTopic) {
    TfrmAbertura main(objects);
    TfrmCadastroPaciente telaPacientes(objects, &main);
    TfrmCadastroMedico medicos(objects, &main);
    Show(telaPacientes);
    Show(medicos);
    struct Case {
        QWidget* window;
        const char* button;
        const char* page;
    };
    // The main window takes its help file when it is first shown; these cases skip that.
    const Case cases[] = {{&telaPacientes, "btnAjuda", "topico06.html"},
                          {&medicos, "btnAjuda", "topico14.html"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Click(*c.window, c.button);
        auto* viewer = c.window->findChild<THelpViewer*>();
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->Source().fileName(), c.page);
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MainWindowTest, HelpOfTheMainWindowAndAMissingHelpFile) {
    {
        TfrmAbertura main(objects);
        Show(main);
        Click(main, "BtnImgAjuda");
        auto* viewer = main.findChild<THelpViewer*>();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->Source().fileName(), "topico02.html");
        EXPECT_TRUE(messages.shown.isEmpty());
        main.close();
    }
    // The help key now points at a missing file. The error names the main window's topic page, and
    // no viewer is created.
    TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), "Str", false, "ajuda/nada.html", "Help",
                            "FILES");
    TfrmAbertura main(objects);
    Show(main);
    Click(main, "BtnImgAjuda");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Erro");
    EXPECT_TRUE(messages.shown[0].text.contains("topico02.html"));
    EXPECT_EQ(main.findChild<THelpViewer*>(), nullptr);
}
