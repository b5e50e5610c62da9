/*
 * Runs the command line's exam delete and note commands as a separate process against a temporary
 * database. The fixture saves one doctor and two patients with one sample exam each, keeps the
 * exam IDs in save order, and then disconnects. Run adds "exam" in front of the arguments and the
 * database name after them. Coluna reconnects only long enough to read one column of one exam and
 * then disconnects again. So each test alternates between a Run and a read, and no connection is
 * left open when the next command starts.
 */
#include "CliProcess.h"
#include "ExameExemplo.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "records/TBExame.h"
#include "records/TDataSet.h"

#include <gtest/gtest.h>

namespace {

// Two patients with one exam each, under one doctor; the command line then works on the file
// while the test holds no connection to it.
class ExamCommandsTest : public ::testing::Test {
protected:
    ExamCommandsTest() {
        TDMVovaveruze& dm = db.DataModule();
        db.SaveDoctor("Dra. Ana");
        for (const char* nome : {"Maria Conceição", "João Batista"}) {
            // The patient code grows with the IDs saved so far, so Maria Conceição gets "7" and
            // João Batista gets "8".
            const int id = db.SavePatient(QString::number(ids.size() + 7), nome, "25/06/1950");
            TBExame exame(dm);
            exame.SetExame(ExameExemplo(id, "Dra. Ana"), {});
            // ids[0] is Maria Conceição's exam and ids[1] is João Batista's; the delete message
            // and the untouched-exam checks depend on this order.
            ids << exame.SaveExame();
        }
        dm.DisconnectDatabase();
    }

    CliResult Run(QStringList arguments) {
        // For example, Run({"delete", "--exam", "5"}) runs "exam delete --exam 5 --db VZ800.FDB"
        // in the temporary home.
        return Cli(db.Home().path(),
                   QStringList{"exam"} + arguments + QStringList{"--db", "VZ800.FDB"});
    }

    QString Coluna(int idExame, const char* coluna) {
        db.Reconnect();
        // Only the exam ID is a bound parameter; the column name is pasted into the SQL text.
        TDataSet q(db.DataModule(), "coluna",
                   QString("SELECT %1 FROM EXAME WHERE ID = :E").arg(coluna));
        q.SetParam("E", idExame);
        q.Open();
        const QString texto = q.AsString(coluna);
        q.Close();
        // Disconnecting again leaves the file without this connection for the next Run.
        db.DataModule().DisconnectDatabase();
        return texto;
    }

    ScriptedMessageService messages;
    TempDatabase db;
    QList<int> ids;
};

} // namespace

// Without --confirmar the command only prints the question and a refusal with status 1 and deletes
// nothing. With it, the exam row and its link row both go, while the other patient's pair stays.
TEST_F(ExamCommandsTest, DeleteAsksFirstAndRemovesOnlyTheExamAndItsLink) {
    const QString a = QString::number(ids[0]);
    const CliResult asked = Run({"delete", "--exam", a});
    EXPECT_EQ(asked.status, 1);
    ASSERT_EQ(asked.errLines.size(), 2) << asked.errLines.join('\n').toStdString();
    EXPECT_EQ(asked.errLines[0],
              "vz800-cli: Informação: Apagar o exame de 10/06/2024 às 09:15:42 (Central 30º, Olho "
              "Direito) do paciente Maria Conceição?  O exame será excluído definitivamente, sem "
              "possibilidade de recuperação.");
    EXPECT_EQ(asked.errLines[1],
              "vz800-cli: Nada foi apagado: confirme a exclusão com --confirmar");
    // The pair is the count of exam rows and link rows for that exam: both still 1.
    EXPECT_EQ(db.ExamAndLinkRows(ids[0]), std::make_pair(1, 1));

    const CliResult deleted = Run({"delete", "--exam", a, "--confirmar"});
    ASSERT_EQ(deleted.status, 0) << deleted.errLines.join('\n').toStdString();
    EXPECT_EQ(deleted.out.trimmed(), "Exame " + a + " apagado");
    EXPECT_EQ(db.ExamAndLinkRows(ids[0]), std::make_pair(0, 0));
    EXPECT_EQ(db.ExamAndLinkRows(ids[1]), std::make_pair(1, 1));

    // Deleting the same ID a second time finds nothing and fails with status 1.
    const CliResult again = Run({"delete", "--exam", a, "--confirmar"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.errLines, QStringList{"vz800-cli: Exame " + a + " não encontrado"});
}

TEST_F(ExamCommandsTest, NoteWritesTheTextsGivenAndKeepsTheOther) {
    const QString a = QString::number(ids[0]);
    const CliResult written =
        Run({"note", "--exam", a, "--diagnostico", "Glaucoma moderado\nrever em 3 meses"});
    ASSERT_EQ(written.status, 0) << written.errLines.join('\n').toStdString();
    EXPECT_EQ(written.out.trimmed(), "Exame " + a + ": diagnóstico e observação gravados");
    // The newline given on the command line is stored as "\r\n", and a trailing "\r\n" is added.
    // The output still names both texts even though only the diagnosis was given.
    EXPECT_EQ(Coluna(ids[0], "DIAGNOSTICO"), "Glaucoma moderado\r\nrever em 3 meses\r\n");
    EXPECT_EQ(Coluna(ids[0], "OBSERVACAO"), "Paciente colaborativo.\r\n");
    EXPECT_EQ(Coluna(ids[1], "DIAGNOSTICO"), "Glaucoma inicial\r\nrever em 6 meses\r\n");

    // The same texts again write nothing; an empty one clears its column.
    EXPECT_EQ(Run({"note", "--exam", a, "--observacao", "Paciente colaborativo."}).out.trimmed(),
              "Exame " + a + ": sem alterações");
    // An empty --observacao counts as a change, and the column reads back empty.
    EXPECT_EQ(Run({"note", "--exam", a, "--observacao", ""}).status, 0);
    EXPECT_EQ(Coluna(ids[0], "OBSERVACAO"), "");

    struct Case {
        QStringList arguments;
        int status;
        QString message;
    };
    // Giving neither text is a usage error (status 2); an unknown exam is a refusal (status 1).
    const QList<Case> refused = {
        {{"note", "--exam", a}, 2, "informe --diagnostico, --observacao ou ambos"},
        {{"note", "--exam", "99", "--diagnostico", "x"}, 1, "Exame 99 não encontrado"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult r = Run(c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.errLines, QStringList{"vz800-cli: " + c.message});
    }
}
