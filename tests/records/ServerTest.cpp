#include "ClinicRecords.h"
#include "RecordsFixtures.h"

#include "records/DatabaseBackup.h"
#include "records/DatabaseCreator.h"
#include "records/FirebirdClient.h"
#include "records/TBPaciente.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>

namespace {

// Runs one statement on the server database as SYSDBA with the given password.
bool ExecuteAs(const QString& database, const QString& password, const QString& statement) {
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "server-admin");
        db.setDatabaseName(database);
        db.setUserName("SYSDBA");
        db.setPassword(password);
        if (db.open()) {
            db.transaction();
            QSqlQuery q(db);
            ok = q.exec(statement);
            q = QSqlQuery();
            ok = db.commit() && ok;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase("server-admin");
    return ok;
}

// A database on the server, in a folder the server process can write, dropped at the end.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FirebirdServerListening())
            GTEST_SKIP() << "no Firebird server on 127.0.0.1:3050 (scripts/test starts one)";
        QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
        database = "localhost:" + folder.filePath("servidor.fdb");
        DatabaseCreator::CreateDatabase(database, TestNormsFile());
    }

    void TearDown() override {
        if (!database.isEmpty())
            FirebirdClient::DropDatabase(database, "plumbgate");
    }

    ScriptedMessageService messages;
    TempHome home;
    QTemporaryDir folder;
    QString database;
};

} // namespace

TEST_F(ServerTest, SecondPasswordOpensTheSharedDatabaseQuietly) {
    TDMVovaveruze dm;
    ASSERT_EQ(dm.ConnectDatabase(database), 0);
    EXPECT_TRUE(messages.shown.isEmpty());

    TBPaciente paciente(dm);
    ASSERT_TRUE(paciente.ValidatePaciente("1", "1", "Conceição", "", "01/01/1970"));
    paciente.SaveNewPaciente();
    TDMVovaveruze outraEstacao;
    ASSERT_EQ(outraEstacao.ConnectDatabase(database), 0);
    EXPECT_TRUE(TBPaciente(outraEstacao).FindByNome("ceiç"));
    // The refused first password is no failure of the closing (the backup window relies on it).
    EXPECT_TRUE(dm.DisconnectDatabase());
    EXPECT_FALSE(dm.Connected());
}

TEST_F(ServerTest, ServerThatRefusesBothPasswordsIsReported) {
    ASSERT_TRUE(ExecuteAs(database, "plumbgate", "ALTER USER SYSDBA PASSWORD 'trocada9'"));
    struct Restore {
        QString database;
        ~Restore() {
            if (!ExecuteAs(database, "trocada9", "ALTER USER SYSDBA PASSWORD 'plumbgate'"))
                ADD_FAILURE() << "could not give SYSDBA its password back";
        }
    } restore{database};

    TDMVovaveruze dm;
    EXPECT_EQ(dm.ConnectDatabase(database), 2);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Erro - Não foi possivel conectar"));
}

TEST_F(ServerTest, SharedDatabaseBackedUpAndRestoredOnTheServerHoldsEveryRecord) {
    TDMVovaveruze dm;
    ASSERT_EQ(dm.ConnectDatabase(database), 0);
    ClinicRecords::Fill(dm);
    const QStringList original = ClinicRecords::Rows(database);
    ASSERT_GT(original.size(), 10);

    // Other workstations stay connected to a server database while it is backed up.
    DatabaseBackup gbak;
    QList<QByteArray> commandLines;
    gbak.SetWaitHook([&](qint64 pid) {
        // Just after the start the kernel may not have filled the command line in yet.
        for (int tries = 0; tries < 100; ++tries) {
            QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (!f.open(QIODevice::ReadOnly))
                break;
            const QByteArray line = f.readAll().replace('\0', ' ');
            if (!line.isEmpty()) {
                commandLines << line;
                break;
            }
            QThread::msleep(1);
        }
    });
    const QString backup = folder.filePath("cópia do servidor.fbk");
    gbak.Backup(database, backup);
    // The tool as the system lists it (a run that ended at once, refused by the server, may
    // have left no command line to read).
    const auto seen =
        std::count_if(commandLines.begin(), commandLines.end(),
                      [&](const QByteArray& line) { return line.contains(database.toUtf8()); });
    ASSERT_GT(seen, 0);
    for (const QByteArray& line : commandLines)
        for (const QString& password : FirebirdClient::Passwords())
            EXPECT_FALSE(line.contains(password.toUtf8())) << line.toStdString();

    const QString restored = "localhost:" + folder.filePath("restaurado.fdb");
    struct Drop {
        QString database;
        ~Drop() { FirebirdClient::DropDatabase(database, "plumbgate"); }
    } drop{restored};
    gbak.RestoreNew(backup, restored);
    EXPECT_EQ(ClinicRecords::Rows(restored), original);

    EXPECT_THROW(gbak.RestoreNew(backup, database), VzError);
    EXPECT_EQ(ClinicRecords::Rows(database), original);
}
