/*
 * Exercises DatabaseBackup, which runs an external tool to back up and restore an embedded
 * Firebird database filled with the clinic's records. The fixture keeps the rows as they were
 * after filling, so each test can compare a restored database with them. Because the embedded
 * engine refuses the tool while the program holds the database, MakeBackup closes the program's
 * connection around the backup, and Replace receives a Handover pair of callbacks to release and
 * reopen it. The tests check that passwords never appear in command lines or messages and that no
 * partial, restoring or previous working file is left behind.
 */
#include "ClinicRecords.h"
#include "RecordsFixtures.h"
#include "records/DatabaseBackup.h"
#include "records/FirebirdClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

namespace {

// A process's command line as any user of the machine reads it. Just after the start it may
// still be empty: the kernel fills it in a moment after the program began to run.
QByteArray CommandLineOf(qint64 pid) {
    // Retries up to 100 times, a millisecond apart, while the line is empty; if the process is
    // already gone the open fails and an empty line is returned.
    QByteArray line;
    for (int tries = 0; line.isEmpty() && tries < 100; ++tries) {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        line = f.readAll().replace('\0', ' ');
        if (line.isEmpty())
            QThread::msleep(1);
    }
    return line;
}

// Every process's command line that names the text, read as any user of the machine reads them.
QList<QByteArray> CommandLinesNaming(const QString& text) {
    QList<QByteArray> found;
    // Only numeric entries of /proc are processes; processes that end during the scan fail to open
    // and are skipped.
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile f("/proc/" + pid + "/cmdline");
        if (pid.toInt() > 0 && f.open(QIODevice::ReadOnly)) {
            const QByteArray line = f.readAll().replace('\0', ' ');
            if (line.contains(QFile::encodeName(text)))
                found << line;
        }
    }
    return found;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed open or a short write throws, so a test never goes on with a file it did not fully
    // write.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// A database with the clinic's records, the program's connection to it, and a folder for
// backups and restored copies.
class BackupTest : public RecordsTest {
protected:
    BackupTest() {
        ClinicRecords::Fill(dm());
        // Snapshot of the rows after filling, which every restore is compared with.
        original = ClinicRecords::Rows(db.Path());
    }

    QString File(const QString& name) const { return folder.filePath(name); }

    // A backup of the database as it is now; the program's connection is closed meanwhile.
    QString MakeBackup(const QString& name = "copia.fbk") {
        dm().DisconnectDatabase();
        DatabaseBackup().Backup(db.Path(), File(name));
        // Zero from ConnectDatabase means the program is connected again.
        EXPECT_EQ(dm().ConnectDatabase(db.Path()), 0);
        return File(name);
    }

    DatabaseBackup::Handover ProgramHandover() {
        // First callback releases the database and counts releases; the second reopens it and
        // reports success as a bool.
        return {[this] {
                    ++released;
                    dm().DisconnectDatabase();
                },
                [this] { return dm().ConnectDatabase(db.Path()) == 0; }};
    }

    void ExpectNoWorkingFiles() {
        EXPECT_FALSE(QFileInfo::exists(DatabaseBackup::RestoringFile(db.Path())));
        EXPECT_FALSE(QFileInfo::exists(DatabaseBackup::PreviousFile(db.Path())));
    }

    QTemporaryDir folder;
    QStringList original;
    int released = 0;
};

} // namespace

TEST_F(BackupTest, BackupRestoredElsewhereHoldsEveryRecordAndNoCommandLineHoldsThePassword) {
    ASSERT_GT(original.size(), 10);
    dm().DisconnectDatabase();

    DatabaseBackup gbak;
    QList<QByteArray> commandLines;
    // A blank in the name: the tool gets its arguments one by one, never as one line.
    const QString backup = File("backup da clínica.fbk");
    // The hook receives the tool's process id while the backup waits on it, which is when its
    // command line can be read.
    gbak.SetWaitHook([&](qint64 pid) {
        commandLines << CommandLineOf(pid);
        // And whatever else of the machine is at work on this backup.
        commandLines << CommandLinesNaming(DatabaseBackup::PartialFile(backup));
    });
    gbak.Backup(db.Path(), backup);

    // The tool, as every user of the machine can list it.
    const auto seen =
        std::count_if(commandLines.begin(), commandLines.end(), [&](const QByteArray& line) {
            return line.contains(QFile::encodeName(db.Path()));
        });
    // At least one collected line must name the database, proving the hook saw the tool; without
    // it the password check below would pass on empty lines.
    ASSERT_GT(seen, 0) << QByteArrayList(commandLines).join(" | ").toStdString();
    for (const QByteArray& line : commandLines)
        for (const QString& password : FirebirdClient::Passwords())
            EXPECT_FALSE(line.contains(password.toUtf8())) << line.toStdString();
    // After success no partial file is left beside the backup.
    EXPECT_FALSE(QFileInfo::exists(DatabaseBackup::PartialFile(backup)));

    const QString elsewhere = File("restaurado/VZ800.FDB");
    QDir().mkpath(File("restaurado"));
    gbak.RestoreNew(backup, elsewhere);
    EXPECT_EQ(ClinicRecords::Rows(elsewhere), original);
}

TEST_F(BackupTest, TheEmbeddedEngineLetsTheToolInOnlyWhileTheProgramIsDisconnected) {
    ASSERT_TRUE(dm().Connected());
    try {
        // The program is still connected, so the tool is refused and nothing is written.
        DatabaseBackup().Backup(db.Path(), File("copia.fbk"));
        FAIL() << "a backup of a database the program holds";
    } catch (const VzError& e) {
        EXPECT_TRUE(e.message().contains("aberto por outro programa")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(File("copia.fbk")));
}

TEST_F(BackupTest, RefusedBackupsWriteNothingAndKeepTheLastGoodBackup) {
    const QString good = MakeBackup("boa.fbk");
    const QByteArray goodBytes = ReadAll(good);
    dm().DisconnectDatabase();
    WriteAll(File("texto.fdb"), "isto não é um banco de dados");
    struct Case {
        const char* what;
        QString database;
        QString target;
        const char* message;
    };
    // Each refusal must carry its message without a password and leave no partial file; the last
    // case points the backup at the good file, which must keep its bytes after the tool fails.
    const Case cases[] = {
        {"onto the database itself", db.Path(), db.Path(), "sobre o próprio banco"},
        {"no such database", File("nada.fdb"), File("x.fbk"), "não encontrado"},
        {"no such folder", db.Path(), File("faltando/x.fbk"), "não existe"},
        {"the tool fails: the old backup stays", File("texto.fdb"), good, "falhou"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DatabaseBackup().Backup(c.database, c.target);
            ADD_FAILURE() << "no error";
        } catch (const VzError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << e.message().toStdString();
            for (const QString& password : FirebirdClient::Passwords())
                EXPECT_FALSE(e.message().contains(password)) << e.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(DatabaseBackup::PartialFile(c.target)));
    }
    EXPECT_EQ(ReadAll(good), goodBytes);
    EXPECT_EQ(ClinicRecords::Rows(db.Path()), original);

    try {
        // Built with a tool path where no tool exists, the error names the package that provides
        // it.
        DatabaseBackup(File("sem-gbak")).Backup(db.Path(), File("y.fbk"));
        ADD_FAILURE() << "no error without the tool";
    } catch (const VzError& e) {
        EXPECT_TRUE(e.message().contains("firebird3.0-utils")) << e.message().toStdString();
    }
}

TEST_F(BackupTest, ReplacePutsTheBackupInTheDatabasesPlaceAndReconnects) {
    const QString backup = MakeBackup();
    TBPaciente paciente(dm());
    ASSERT_TRUE(paciente.ValidatePaciente("999", "1", "Depois do Backup", "", "01/01/1980"));
    paciente.SaveNewPaciente();
    // A patient added after the backup makes the current rows differ, so the comparison after
    // Replace shows the backup really took the database's place.
    ASSERT_NE(ClinicRecords::Rows(db.Path()), original);
    const QFile::Permissions permissions = QFile::permissions(db.Path());

    DatabaseBackup().Replace(backup, db.Path(), ProgramHandover());

    // The connection is released exactly once, then reopened on the same path, with the file's
    // permissions kept.
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(dm().Connected());
    EXPECT_EQ(dm().DatabaseName(), db.Path());
    EXPECT_EQ(ClinicRecords::Rows(db.Path()), original);
    EXPECT_EQ(QFile::permissions(db.Path()), permissions);
    ExpectNoWorkingFiles();
}

TEST_F(BackupTest, AFailedRestoreLeavesTheDatabaseAndTheConnectionAsTheyWere) {
    const QString backup = MakeBackup();
    const QByteArray bytes = ReadAll(backup);
    WriteAll(File("metade.fbk"), bytes.left(bytes.size() / 2));
    WriteAll(File("texto.fbk"), "isto não é um backup");
    struct Case {
        const char* what;
        QString file;
    };
    const Case cases[] = {
        {"half a backup", File("metade.fbk")},
        {"not a backup", File("texto.fbk")},
        {"a database, not its backup", db.Path()},
        {"no such file", File("nada.fbk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        released = 0;
        // Every one of these inputs is refused before the connection is released, so the program
        // never loses it and the database keeps its rows.
        EXPECT_THROW(DatabaseBackup().Replace(c.file, db.Path(), ProgramHandover()), VzError);
        EXPECT_EQ(released, 0) << "the program lost its connection for nothing";
        EXPECT_TRUE(dm().Connected());
        EXPECT_EQ(ClinicRecords::Rows(db.Path()), original);
        ExpectNoWorkingFiles();
    }
}

TEST_F(BackupTest, WhenTheRestoredDatabaseDoesNotReopenTheOldOneIsPutBack) {
    const QString backup = MakeBackup();
    TBPaciente paciente(dm());
    ASSERT_TRUE(paciente.ValidatePaciente("999", "1", "Depois do Backup", "", "01/01/1980"));
    paciente.SaveNewPaciente();
    const QStringList current = ClinicRecords::Rows(db.Path());

    int reopened = 0;
    // Releasing works; the reopen callback fails on its first call, on the restored file, and
    // succeeds on the second.
    DatabaseBackup::Handover handover{[this] { dm().DisconnectDatabase(); },
                                      [&] {
                                          // The first reopening, on the restored file, fails.
                                          return ++reopened > 1 &&
                                                 dm().ConnectDatabase(db.Path()) == 0;
                                      }};
    try {
        DatabaseBackup().Replace(backup, db.Path(), handover);
        FAIL() << "no error";
    } catch (const VzError& e) {
        EXPECT_TRUE(e.message().contains("anterior foi mantido")) << e.message().toStdString();
    }
    // Two reopenings: the failed one on the restored file and the one after the old database was
    // put back, which still holds the patient added after the backup.
    EXPECT_EQ(reopened, 2);
    EXPECT_TRUE(dm().Connected());
    EXPECT_EQ(ClinicRecords::Rows(db.Path()), current);
    ExpectNoWorkingFiles();
}

TEST_F(BackupTest, RestoreNewNeverOverwritesAndAServerDatabaseIsNotReplaced) {
    const QString backup = MakeBackup();
    // Restoring as a new database onto an existing file throws and leaves it as it was.
    EXPECT_THROW(DatabaseBackup().RestoreNew(backup, db.Path()), VzError);
    EXPECT_EQ(ClinicRecords::Rows(db.Path()), original);

    try {
        // A path in host:path form is a server database; Replace refuses it without releasing the
        // program's connection.
        DatabaseBackup().Replace(backup, "localhost:/srv/vz800/VZ800.FDB", ProgramHandover());
        FAIL() << "a server database replaced";
    } catch (const VzError& e) {
        EXPECT_TRUE(e.message().contains("servidor")) << e.message().toStdString();
    }
    EXPECT_EQ(released, 0);
}
