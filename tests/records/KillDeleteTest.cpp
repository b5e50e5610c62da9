// A workstation killed (SIGKILL) in the middle of an exam's deletion, after its link was deleted
// and before the exam was: the database keeps both rows, as if nothing had happened; a deletion
// that returned has removed both, and nothing else.
#include "ExameExemplo.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "records/TBExame.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

class KillDeleteTest : public ::testing::Test {
protected:
    KillDeleteTest() {
        TDMVovaveruze& dm = db.DataModule();
        const int idPaciente =
            db.SavePeople({"Dra. Helena", "52123456", "101", "Maria Silva", "", "25/06/1950"});
        for (int i = 0; i < 2; ++i) {
            TBExame exame(dm);
            exame.SetExame(ExameExemplo(idPaciente, "Dra. Helena"), {});
            ids << exame.SaveExame();
        }
        dm.DisconnectDatabase();
    }

    // Runs the deleting workstation on an exam; with kill, it is killed as soon as it stands
    // between the two statements. Returns what it printed.
    QString Apagar(int idExame, bool kill) {
        QProcess step;
        step.start(QStringLiteral(VZ800_BIN_DIR "/vz800_delete_step"),
                   {db.Home().path(), db.Path(), QString::number(idExame),
                    kill ? QStringLiteral("esperar") : QStringLiteral("seguir")});
        EXPECT_TRUE(step.waitForStarted());
        QByteArray out;
        while (!out.contains("entre\n") && step.waitForReadyRead(60000))
            out += step.readAllStandardOutput();
        EXPECT_TRUE(out.contains("entre\n")) << step.readAllStandardError().toStdString();
        if (kill)
            step.kill();
        EXPECT_TRUE(step.waitForFinished(60000));
        out += step.readAllStandardOutput();
        if (kill)
            EXPECT_EQ(step.exitStatus(), QProcess::CrashExit);
        else
            EXPECT_EQ(step.exitCode(), 0) << step.readAllStandardError().toStdString();
        return QString::fromUtf8(out);
    }

    ScriptedMessageService messages;
    TempDatabase db;
    QList<int> ids;
};

} // namespace

TEST_F(KillDeleteTest, AKillBetweenTheStatementsLeavesBothRowsAndACompletedOneNeither) {
    EXPECT_EQ(Apagar(ids[0], true), "entre\n");
    EXPECT_EQ(db.ExamAndLinkRows(ids[0]), std::make_pair(1, 1));

    EXPECT_EQ(Apagar(ids[0], false), "entre\napagado\n");
    EXPECT_EQ(db.ExamAndLinkRows(ids[0]), std::make_pair(0, 0));
    EXPECT_EQ(db.ExamAndLinkRows(ids[1]), std::make_pair(1, 1));
}
