#include "CliProcess.h"
#include "ExameExemplo.h"
#include "QtPrinters.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "records/TBExame.h"
#include "records/TBMedico.h"
#include "records/TBPaciente.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using Result = CliResult;

class CliTest : public ::testing::Test {
protected:
    // The command line works on the file while this test holds no connection to it.
    CliTest() { db.DataModule().DisconnectDatabase(); }

    QString home() { return db.Home().path(); }

    ScriptedMessageService messages;
    TempDatabase db;
};

} // namespace

TEST_F(CliTest, InitDbMakesAUsableDatabaseOnce) {
    const Result made = Cli(home(), {"init-db", "novo.fdb"});
    ASSERT_EQ(made.status, 0) << made.errLines.join('\n').toStdString();
    EXPECT_EQ(made.out.trimmed(), db.Home().file("novo.fdb"));
    TDMVovaveruze dm;
    ASSERT_EQ(dm.ConnectDatabase(db.Home().file("novo.fdb")), 0);
    dm.IBQueryNormalRef.SetSQL("SELECT COUNT(*) AS N FROM NormalRef");
    dm.IBQueryNormalRef.Open();
    EXPECT_GT(dm.IBQueryNormalRef.AsInteger("N"), 0);
    dm.DisconnectDatabase();

    const Result again = Cli(home(), {"init-db", "novo.fdb"});
    EXPECT_EQ(again.status, 1);
    ASSERT_EQ(again.errLines.size(), 1);
    EXPECT_TRUE(again.errLines[0].contains("já existe"));
}

TEST_F(CliTest, RecordsAreAddedThroughTheirValidation) {
    const Result doctor = Cli(home(), {"doctor", "add", "--db", "VZ800.FDB", "--nome", "Dra. Ana"});
    ASSERT_EQ(doctor.status, 0) << doctor.errLines.join('\n').toStdString();
    const Result patient =
        Cli(home(), {"patient", "add", "--db", "VZ800.FDB", "--nome", "Maria Conceição",
                     "--nascimento", "25/06/1950", "--cpf", "12345678901", "--ficha", "7"});
    ASSERT_EQ(patient.status, 0) << patient.errLines.join('\n').toStdString();

    struct Case {
        QStringList arguments;
        QString message;
    };
    // The patient screen's own checks and messages.
    const QList<Case> refused = {
        {{"--nome", "Outra", "--nascimento", "01/01/1980", "--cpf", "98765432100", "--ficha", "7"},
         "Já existe paciente com ficha: 7"},
        {{"--nome", "Outra", "--nascimento", "10-05-1950", "--cpf", "1", "--ficha", "8"},
         "Data de nascimento inválida!"},
        {{"--nome", "Outra", "--nascimento", "31/12/1899", "--cpf", "98765432100", "--ficha", "8"},
         "Data de nascimento inválida!"},
        {{"--nome", QString(41, 'a'), "--nascimento", "01/01/1980", "--cpf", "1", "--ficha", "8"},
         "O nome do paciente deve ter no máximo 40 caracteres!"},
        {{"--nome", "Outra\x1b[2J", "--nascimento", "01/01/1980", "--cpf", "1", "--ficha", "8"},
         "O nome do paciente contém caracteres inválidos!"},
        {{"--nome", "Outra", "--nascimento", "01/01/1980", "--cpf", "123456789012", "--ficha", "8"},
         "CPF inválido!"},
        {{"--nome", "Outra", "--nascimento", "01/01/1980", "--cpf", "987.654.321", "--ficha", "8"},
         "CPF inválido!"},
        {{"--nome", "Outra", "--nascimento", "01/01/1980", "--cpf", "98765432100", "--ficha", "0"},
         "Número de ficha inválido. Seu valor deve ser um número maior que zero!"},
        {{"--nome", "Outra", "--nascimento", "01/01/1980", "--cpf", "98765432100", "--ficha",
          "oito"},
         "Número de ficha inválido. Seu valor deve ser numérico!"},
    };
    for (const Case& c : refused) {
        const Result r =
            Cli(home(), QStringList{"patient", "add", "--db", "VZ800.FDB"} + c.arguments);
        EXPECT_EQ(r.status, 1) << c.message.toStdString();
        ASSERT_EQ(r.errLines.size(), 1) << c.message.toStdString();
        EXPECT_TRUE(r.errLines[0].contains(c.message)) << r.errLines[0].toStdString();
    }

    // A name that is not valid UTF-8 (a Latin-1 "ã" typed on a misconfigured terminal) is
    // refused, not stored with replacement characters.
    QProcess shell;
    shell.setWorkingDirectory(home());
    shell.start("/bin/sh",
                {"-c",
                 "exec \"$0\" patient add --db VZ800.FDB --nome \"$(printf 'Jo\\343o')\" "
                 "--nascimento 01/01/1980 --cpf 98765432100 --ficha 9 --home \"$1\"",
                 QStringLiteral(VZ800_BIN_DIR "/vz800-cli"), home()});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardError()).trimmed(),
              "vz800-cli: O nome do paciente contém caracteres inválidos!");

    db.Reconnect();
    TBPaciente paciente(db.DataModule());
    ASSERT_TRUE(paciente.FindByNome(""));
    EXPECT_EQ(paciente.GetID(), patient.out.trimmed().toInt());
    EXPECT_EQ(paciente.GetNome(), "Maria Conceição");
    db.DataModule().IBQueryPaciente.Next();
    EXPECT_TRUE(db.DataModule().IBQueryPaciente.Eof()) << "a refused patient was written";
    EXPECT_EQ(TBMedico(db.DataModule()).GetIDByNome("Dra. Ana"), doctor.out.trimmed().toInt());
}

TEST_F(CliTest, ExamsAreListedAndShownColumnByColumn) {
    db.Reconnect();
    const int idPaciente = db.SavePeople({"Dra. Ana", "", "7", "Maria", "", "25/06/1950"});
    const TValoresExame v = ExameExemplo(idPaciente, "Dra. Ana");
    TBExame exame(db.DataModule());
    exame.SetExame(v, {});
    const int id = exame.SaveExame();
    db.DataModule().DisconnectDatabase();

    const Result list = Cli(
        home(), {"exam", "list", "--db", "VZ800.FDB", "--patient", QString::number(idPaciente)});
    ASSERT_EQ(list.status, 0);
    EXPECT_EQ(list.out.split('\n', Qt::SkipEmptyParts).value(1),
              QString("%1\t%2\t10/06/2024\t09:15:42\tCentral 30º\tLimiar Completo\tOlho Direito")
                  .arg(id)
                  .arg(idPaciente));

    const Result shown =
        Cli(home(), {"exam", "show", "--db", "VZ800.FDB", "--exam", QString::number(id), "--json"});
    ASSERT_EQ(shown.status, 0) << shown.errLines.join('\n').toStdString();
    const QJsonObject row = QJsonDocument::fromJson(shown.out.toUtf8()).object();
    EXPECT_EQ(row.value("ID").toInt(), id);
    EXPECT_EQ(row.value("PROGRAMA").toString(), "Central 30º");
    EXPECT_EQ(row.value("DURACAO").toString(), "00:07:31");
    EXPECT_EQ(row.value("MD").toInt(), -3);
    EXPECT_EQ(row.value("RXCIL").toDouble(), -0.75);
    EXPECT_TRUE(row.value("DATA_ATUALIZACAO").isNull());
    EXPECT_EQ(row.value("FILEXYZ").toArray(), QJsonArray({"3%3%31", "-3%3%30%28"}));
    EXPECT_EQ(row.keys().size(), 34);
}

TEST_F(CliTest, EveryFailureIsOneLineAndAStatus) {
    db.Home().writeFile("texto.fdb", "não é um banco\n");
    struct Case {
        QStringList arguments;
        int status;
        QString message;
    };
    const QList<Case> cases = {
        {{"exam", "lst"}, 2, "comando desconhecido"},
        {{"exam", "list", "--db", "VZ800.FDB", "--bogus"}, 2, "opção desconhecida: --bogus"},
        {{"exam", "show", "--db", "VZ800.FDB"}, 2, "falta a opção --exam"},
        {{"exam", "show", "--db", "VZ800.FDB", "--exam", "x"}, 2, "número inteiro"},
        {{"exam", "show", "--db", "VZ800.FDB", "--exam", "99"}, 1, "Exame 99 não encontrado"},
        {{"exam", "list", "--db", "nada.fdb"}, 1, "não encontrado"},
        {{"exam", "list", "--db", "texto.fdb"}, 1, "Não foi possivel conectar"},
    };
    for (const Case& c : cases) {
        const Result r = Cli(home(), c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments.join(' ').toStdString();
        ASSERT_EQ(r.errLines.size(), 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.errLines[0].startsWith("vz800-cli: ") && r.errLines[0].contains(c.message))
            << r.errLines[0].toStdString();
    }
}
