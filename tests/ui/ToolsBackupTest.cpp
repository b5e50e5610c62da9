#include "ClinicRecords.h"
#include "ToolsFixture.h"
#include "records/DatabaseBackup.h"
#include "records/DatabaseCreator.h"
#include "records/FirebirdClient.h"
#include "records/TBDadosClinica.h"
#include "records/TBPaciente.h"
#include "records/TDMVovaveruze.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace GuiDriver;

// The tools window's backup tab: a backup of the connected database, here or on a server, and a
// backup restored in its place.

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
    if (!FirebirdServerListening())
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
