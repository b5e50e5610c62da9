// A workstation killed (SIGKILL, a power cut as far as the database can tell) in the middle of a
// save: whatever moment the kill falls on, the database holds only whole records (an exam with
// its link and its whole point list, or nothing of it), keeps every save that was reported done,
// and passes the engine's full validation.
#include "ClinicalFields.h"
#include "QtPrinters.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "records/FirebirdClient.h"
#include "records/TDataSet.h"
#include "records/TextLines.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One run of the save loop, killed after it reported `warmUp` exams and then `delayUs` more
// microseconds. Returns the IDs of the patients and exams it reported saved, and the time one
// patient and exam took.
struct KilledRun {
    QList<int> patientIds;
    QList<int> examIds;
    double cycleUs = 0;
};

KilledRun killedRun(const QString& home, const QString& path, int firstRecord, int warmUp,
                    long delayUs) {
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe");
    const QByteArray program = QByteArrayLiteral(VZ800_BIN_DIR "/vz800_save_loop");
    const QByteArray homeArg = home.toLocal8Bit(), pathArg = path.toLocal8Bit(),
                     firstArg = QByteArray::number(firstRecord);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(program.constData(), program.constData(), homeArg.constData(), pathArg.constData(),
              firstArg.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    KilledRun run;
    QByteArray pending;
    QElapsedTimer clock;
    qint64 firstExamAt = -1;
    char buffer[256];
    while (run.examIds.size() < warmUp) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, n);
        int eol;
        while ((eol = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(eol).split(' ');
            pending.remove(0, eol + 1);
            if (words.value(0) == "paciente")
                run.patientIds << words.value(1).toInt();
            if (words.value(0) == "exame") {
                run.examIds << words.value(1).toInt();
                if (firstExamAt < 0) {
                    clock.start();
                    firstExamAt = 0;
                }
            }
        }
    }
    if (run.examIds.size() > 1)
        run.cycleUs = clock.nsecsElapsed() / 1000.0 / (run.examIds.size() - 1);
    QThread::usleep(static_cast<unsigned long>(delayUs));
    kill(pid, SIGKILL);
    // What it reported before it died counts too.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        pending.append(buffer, n);
    for (const QByteArray& line : pending.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) == "paciente")
            run.patientIds << words.value(1).toInt();
        if (words.value(0) == "exame")
            run.examIds << words.value(1).toInt();
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the save loop ended by itself, status " << status;
    return run;
}

} // namespace

TEST(KillSaveTest, ASaveKilledAtAnyMomentLeavesWholeRecordsAndAValidDatabase) {
    ScriptedMessageService messages;
    TempDatabase db;
    db.SaveDoctor("Dra. Helena", "52123456");
    db.DataModule().DisconnectDatabase();

    // The first run measures how long one patient and exam take; the kills then fall at
    // evenly spread moments of that cycle, so that some land in the patient's insert, some in
    // the exam's, its link or its commit.
    constexpr int kWarmUp = 3;
    constexpr int kKills = 12;
    QSet<int> reported, reportedPatients;
    const KilledRun first = killedRun(db.Home().path(), db.Path(), 1, kWarmUp, 0);
    ASSERT_GE(first.examIds.size(), kWarmUp);
    ASSERT_GT(first.cycleUs, 0);
    for (int id : first.examIds)
        reported << id;
    for (int id : first.patientIds)
        reportedPatients << id;
    for (int k = 0; k < kKills; ++k) {
        const long delay = static_cast<long>(first.cycleUs * k / kKills);
        const KilledRun run =
            killedRun(db.Home().path(), db.Path(), 1000 * (k + 1), kWarmUp, delay);
        for (int id : run.examIds)
            reported << id;
        for (int id : run.patientIds)
            reportedPatients << id;
    }

    db.Reconnect();
    TDMVovaveruze& dm = db.DataModule();
    const QStringList pontos = ClinicalPointList(ClinicalField::Glaucoma, "C30.txt", false);
    const QString fileXYZ = TextLines::Join(pontos);
    TDataSet& q = dm.IBQueryExameOperation;
    // Every exam with exactly one link, to its own patient, and its whole point list.
    q.SetSQL("SELECT E.ID, E.FILEXYZ, E.PF, (SELECT COUNT(*) FROM PERTENCE P WHERE P.IDEXAME = "
             "E.ID AND P.IDPACIENTE = E.IDPACIENTE) AS LINKS FROM EXAME E");
    q.Open();
    QSet<int> stored;
    for (; !q.Eof(); q.Next()) {
        const int id = q.AsInteger("ID");
        stored << id;
        EXPECT_EQ(q.AsInteger("LINKS"), 1) << "exam " << id;
        EXPECT_EQ(q.AsString("FILEXYZ"), fileXYZ) << "exam " << id;
        EXPECT_EQ(q.AsString("PF"), "1/14") << "exam " << id;
    }
    q.Close();
    EXPECT_TRUE(stored.contains(reported)) << "a save reported done is missing";
    EXPECT_GE(stored.size(), kWarmUp * (kKills + 1));
    // No link without its exam, no patient half written.
    q.SetSQL("SELECT COUNT(*) AS N FROM PERTENCE P WHERE NOT EXISTS (SELECT 1 FROM EXAME E "
             "WHERE E.ID = P.IDEXAME)");
    q.Open();
    EXPECT_EQ(q.AsInteger("N"), 0);
    q.SetSQL("SELECT COUNT(*) AS N FROM PACIENTE WHERE NOME <> 'Paciente ' || NUMFICHA OR "
             "CPF <> '12345678909' OR IDADE IS NULL OR DATANASCIMENTO <> DATE '1950-02-01'");
    q.Open();
    EXPECT_EQ(q.AsInteger("N"), 0);
    q.Close();
    q.SetSQL("SELECT ID FROM PACIENTE");
    q.Open();
    QSet<int> patients;
    for (; !q.Eof(); q.Next())
        patients << q.AsInteger("ID");
    q.Close();
    EXPECT_TRUE(patients.contains(reportedPatients)) << "a patient reported saved is missing";
    dm.DisconnectDatabase();

    // The engine's own full validation finds no error. A kill may leave what the engine counts
    // as warnings, which it mends as it validates: a page a killed write had taken but not yet
    // linked (an orphan: space, not data), a pointer page's fill hint behind its data page.
    // Any error it counts fails the test.
    FirebirdClient::PrepareEnvironment();
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start("gfix", {"-v", "-full", "-user", "SYSDBA", "-password", "plumbgate", db.Path()});
    ASSERT_TRUE(gfix.waitForFinished(120000));
    EXPECT_EQ(gfix.exitCode(), 0);
    const QString report = QString::fromUtf8(gfix.readAll());
    for (const QString& line : report.split('\n', Qt::SkipEmptyParts)) {
        const QString l = line.trimmed();
        if (l.startsWith("Number of "))
            EXPECT_TRUE(l.contains(" warnings")) << report.toStdString();
        else
            EXPECT_EQ(l, "Summary of validation errors") << report.toStdString();
    }
}
