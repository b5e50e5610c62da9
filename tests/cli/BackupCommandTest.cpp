#include "CliProcess.h"
#include "ClinicRecords.h"
#include "QtPrinters.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "records/DatabaseBackup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Processes whose command line names the text (the restore's own working file).
QStringList ProcessesNaming(const QString& text) {
    QStringList found;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile f("/proc/" + pid + "/cmdline");
        if (pid.toInt() > 0 && f.open(QIODevice::ReadOnly)) {
            const QByteArray line = f.readAll().replace('\0', ' ');
            if (line.contains(QFile::encodeName(text)))
                found << pid + ": " + QString::fromLocal8Bit(line);
        }
    }
    return found;
}

// The clinic's database in a fresh home; the command line works on it while the test holds
// no connection.
class BackupCommandTest : public ::testing::Test {
protected:
    void SetUpRecords(int exams, int observationBytes) {
        ClinicRecords::Fill(db.DataModule(), exams, observationBytes);
        db.DataModule().DisconnectDatabase();
        original = ClinicRecords::Rows(db.Path());
    }

    QString home() { return db.Home().path(); }

    // A record added after the backup, so that the two states tell apart.
    QStringList AddPatient() {
        db.Reconnect();
        TBPaciente paciente(db.DataModule());
        EXPECT_TRUE(paciente.ValidatePaciente("777", "1", "Depois do Backup", "", "01/01/1990"));
        paciente.SaveNewPaciente();
        db.DataModule().DisconnectDatabase();
        return ClinicRecords::Rows(db.Path());
    }

    ScriptedMessageService messages;
    TempDatabase db;
    QStringList original;
};

} // namespace

TEST_F(BackupCommandTest, BackupRestoresIntoANewDatabaseOrInPlaceOfTheOld) {
    SetUpRecords(4, 0);
    const CliResult made = Cli(home(), {"backup", "--db", "VZ800.FDB", "--out", "cópia 1.fbk"});
    ASSERT_EQ(made.status, 0) << made.errLines.join('\n').toStdString();
    EXPECT_EQ(made.out.trimmed(), db.Home().file("cópia 1.fbk"));

    const CliResult restored =
        Cli(home(), {"restore", "--from", "cópia 1.fbk", "--db", "novo.fdb"});
    ASSERT_EQ(restored.status, 0) << restored.errLines.join('\n').toStdString();
    EXPECT_EQ(ClinicRecords::Rows(db.Home().file("novo.fdb")), original);

    const QStringList later = AddPatient();
    const CliResult over = Cli(home(), {"restore", "--from", "cópia 1.fbk", "--db", "VZ800.FDB"});
    EXPECT_EQ(over.status, 1);
    ASSERT_EQ(over.errLines.size(), 1);
    EXPECT_TRUE(over.errLines[0].contains("já existe")) << over.errLines[0].toStdString();
    EXPECT_EQ(ClinicRecords::Rows(db.Path()), later);

    const CliResult replaced =
        Cli(home(), {"restore", "--from", "cópia 1.fbk", "--db", "VZ800.FDB", "--replace"});
    ASSERT_EQ(replaced.status, 0) << replaced.errLines.join('\n').toStdString();
    EXPECT_EQ(ClinicRecords::Rows(db.Path()), original);

    const CliResult usage = Cli(home(), {"backup", "--db", "VZ800.FDB"});
    EXPECT_EQ(usage.status, 2);
    ASSERT_EQ(usage.errLines.size(), 1);
    EXPECT_TRUE(usage.errLines[0].contains("--out"));
}

// A restore killed at any moment leaves a database that opens: the old one until the restored
// one has taken its place in one step, and the next restore is not hindered by what was left.
TEST_F(BackupCommandTest, AnInterruptedRestoreLeavesTheOriginalDatabaseOpeningWithItsRecords) {
    // Large enough that the tool is still at work when the kill comes.
    SetUpRecords(40, 250000);
    const CliResult made = Cli(home(), {"backup", "--db", "VZ800.FDB", "--out", "copia.fbk"});
    ASSERT_EQ(made.status, 0) << made.errLines.join('\n').toStdString();
    const QStringList current = AddPatient();
    const QString restoring = DatabaseBackup::RestoringFile(db.Path());

    // The killed runs keep the engine's shared lock memory in a folder of their own: a process
    // killed inside the engine may leave a lock there taken, which would hold up every other
    // process of the machine that shares the folder.
    QTemporaryDir locks;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FIREBIRD_LOCK", locks.path());
    for (const int delay : {0, 60, 250}) {
        SCOPED_TRACE(testing::Message() << "killed " << delay << " ms into the restore");
        QProcess restore;
        restore.setWorkingDirectory(home());
        restore.setProcessEnvironment(environment);
        restore.start(
            QStringLiteral(VZ800_BIN_DIR "/vz800-cli"),
            {"restore", "--from", "copia.fbk", "--db", "VZ800.FDB", "--replace", "--home", home()});
        ASSERT_TRUE(restore.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(restoring) && restore.state() == QProcess::Running &&
               waited.elapsed() < 60000)
            QThread::usleep(200);
        ASSERT_TRUE(QFileInfo::exists(restoring)) << "the restore never began";
        QThread::msleep(delay);
        restore.kill();
        restore.waitForFinished();

        // Left alone, the tool finishes its own working file, and nothing more.
        QElapsedTimer gone;
        gone.start();
        while (!ProcessesNaming(restoring).isEmpty() && gone.elapsed() < 120000)
            QThread::msleep(20);
        ASSERT_EQ(ProcessesNaming(restoring), QStringList());

        const QStringList rows = ClinicRecords::Rows(db.Path());
        if (delay == 0)
            EXPECT_EQ(rows, current);
        else
            EXPECT_TRUE(rows == current || rows == original) << "neither the old nor the backup";
    }

    const CliResult finished =
        Cli(home(), {"restore", "--from", "copia.fbk", "--db", "VZ800.FDB", "--replace"});
    ASSERT_EQ(finished.status, 0) << finished.errLines.join('\n').toStdString();
    EXPECT_EQ(ClinicRecords::Rows(db.Path()), original);
    EXPECT_FALSE(QFileInfo::exists(restoring));
    EXPECT_FALSE(QFileInfo::exists(DatabaseBackup::PreviousFile(db.Path())));
}
