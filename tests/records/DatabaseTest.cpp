/*
 * Tests the database layer below the screens: splitting schema scripts into statements, telling
 * server paths from file paths, and refusing broken norms files with the line at fault. The rest
 * run through TDMVovaveruze and its datasets. ConnectDatabase is expected to return 0 on success,
 * 1 for a missing file with no message, 2 with exactly one error message, and 3 with no message
 * when the file opens but is unusable, is not this program's, or fails an upgrade. They also cover
 * creation failures that leave files as they were, reopening browse datasets after commits,
 * changes visible to other connections at once, all-or-nothing schema upgrades, and the shipped
 * norms reaching a new database.
 */
#include "RecordsFixtures.h"

#include "ExameExemplo.h"
#include "TempHome.h"
#include "records/DatabaseCreator.h"
#include "records/DatabaseLocation.h"
#include "records/FirebirdClient.h"
#include "records/NormalRefFile.h"
#include "records/SchemaScript.h"
#include "records/TBExame.h"
#include "records/TBPaciente.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The exact text ConnectDatabase shows when the file is not a database; the \r line break is part
// of the compared string.
const QString kSemConexao = QStringLiteral(
    "Erro - Não foi possivel conectar ao banco de dados.\rEntre em contato com a assistência "
    "técnica.");

// Runs statements on a database file outside the data module, each committed on its own.
void Execute(const QString& path, const QStringList& statements) {
    {
        // A named connection keeps this access apart from the data module's own connection. The
        // inner scope destroys db before removeDatabase, since Qt warns when a connection is
        // removed while a QSqlDatabase still refers to it.
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "test-ddl");
        db.setDatabaseName(path);
        db.setUserName("SYSDBA");
        db.setPassword("plumbgate");
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString& s : statements) {
            db.transaction();
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << q.lastError().text().toStdString();
            // Resetting the query releases its statement before the commit and the close that
            // follow.
            q = QSqlQuery();
            db.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("test-ddl");
}

} // namespace

TEST(SchemaScriptTest, SplitsAtTheChosenTerminatorAndKeepsQuotedText) {
    const QString script = "-- a comment; with a semicolon\n"
                           "CREATE TABLE T (A VARCHAR(5) DEFAULT ';');\n"
                           "/* block; comment */\n"
                           "SET TERM ^ ;\n"
                           "CREATE PROCEDURE P AS BEGIN INSERT INTO T VALUES ('x'); END^\n"
                           "SET TERM ; ^\n"
                           "COMMIT;\n"
                           "CREATE INDEX I ON T (A);\n";
    // The expected list shows that comment lines, SET TERM and COMMIT give no statement and that a
    // semicolon inside quotes or comments does not split. While the terminator is ^, the procedure
    // body keeps its inner semicolon and ^ alone ends it.
    EXPECT_EQ(SchemaScript::Statements(script),
              QStringList({"CREATE TABLE T (A VARCHAR(5) DEFAULT ';')",
                           "CREATE PROCEDURE P AS BEGIN INSERT INTO T VALUES ('x'); END",
                           "CREATE INDEX I ON T (A)"}));
}

// Paths are joined to the base folder unless they start with '/'. That is why "C:\\…" becomes
// "/home/vz/C:\\…": a single letter before the colon is not taken as a host. "host:path" and
// "host/port:path" are remote and passed through unchanged.
TEST(DatabaseLocationTest, TellsServerDatabasesFromFiles) {
    struct Case {
        QString text;
        bool remote;
        QString connection;
    };
    const QList<Case> cases = {
        {"VZ800.FDB", false, "/home/vz/VZ800.FDB"},
        {"dados/VZ800.FDB", false, "/home/vz/dados/VZ800.FDB"},
        {"/srv/vz800.fdb", false, "/srv/vz800.fdb"},
        {"C:\\DBVOVAVERUZE.GDB", false, "/home/vz/C:\\DBVOVAVERUZE.GDB"},
        {"servidor:/srv/vz800.fdb", true, "servidor:/srv/vz800.fdb"},
        {"10.0.0.5/3051:/srv/vz800.fdb", true, "10.0.0.5/3051:/srv/vz800.fdb"},
    };
    for (const Case& c : cases) {
        const DatabaseLocation l = DatabaseLocation::Parse(c.text, "/home/vz");
        EXPECT_EQ(l.IsRemote(), c.remote) << c.text.toStdString();
        EXPECT_EQ(l.ConnectionString(), c.connection) << c.text.toStdString();
    }
}

TEST(NormalRefFileTest, RefusesEveryBrokenFileWithItsLine) {
    QTemporaryDir dir;
    const QString header = "Idade;Programa;Arquivo;Variancia;Arquivo_2;Variancia_2\n";
    // The good column comes from NormsColumn. The cases break it in one place each, and each
    // resulting FileError message must contain the given fragment, usually the line number;
    // ADD_FAILURE records a file that was accepted.
    QString good = NormsColumn(20, 0);
    const QString row = "20;Central 30º;" + good + ";" + good + ";" + good + ";" + good + "\n";
    struct Case {
        const char* name;
        QString content;
        QString expected;
    };
    // section(' ', 1) drops the first space-separated number (75 left); replace("50", "5x") spoils
    // one value in row 3's Arquivo_2; replace(0, 2, "-1") overwrites the age 20 at the start of
    // the row.
    const QList<Case> cases = {
        {"wrong header", "Idade;Programa\n" + row, "linha 1"},
        {"75 numbers",
         header + "20;Central 30º;" + good.section(' ', 1) + ";" + good + ";" + good + ";" + good +
             "\n",
         "linha 2: a coluna Arquivo deve ter 76 números, tem 75"},
        {"not a number",
         header + row + "30;Central 30º;" + good + ";" + good + ";" +
             QString(good).replace("50", "5x") + ";" + good + "\n",
         "linha 3: '5x' na coluna Arquivo_2"},
        {"no rows", header, "nenhuma linha"},
        {"bad age", header + QString(row).replace(0, 2, "-1"), "idade inválida"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content.toUtf8());
        f.close();
        try {
            NormalRefFile::Read(path);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(c.expected))
                << c.name << ": " << e.message().toStdString();
        }
    }
    // A file that does not exist is refused with the same exception type as a broken one.
    EXPECT_THROW(NormalRefFile::Read(dir.filePath("absent.csv")), FileError);
}

TEST_F(RecordsTest, NewDatabaseHoldsEveryNormsRowWithOneNumberPerLine) {
    TDataSet& norms = dm().IBQueryNormalRef;
    norms.SetSQL("SELECT * FROM NormalRef ORDER BY Idade");
    norms.Open();
    QList<int> ages;
    for (; !norms.Eof(); norms.Next())
        ages << norms.AsInteger("Idade");
    EXPECT_EQ(ages, QList<int>({10, 40, 70}));

    norms.SetSQL("SELECT FIRST 1 * FROM NormalRef WHERE (NormalRef.Idade<=:Idade) AND "
                 "(NormalRef.Programa=:Programa) ORDER BY NormalRef.Idade DESC");
    // The query takes the greatest age not above the one asked for: with rows 10, 40 and 70, age
    // 47 picks 40.
    norms.SetParam("Idade", 47);
    norms.SetParam("Programa", "Central 30º");
    norms.Open();
    EXPECT_EQ(norms.AsInteger("IDADE"), 40);
    // The stored columns put "\r\n" where the norms file has a space between numbers.
    EXPECT_EQ(norms.AsString("Variancia"), NormsColumn(40, 1).replace(' ', "\r\n"));
    EXPECT_EQ(norms.AsString("Arquivo_2"), NormsColumn(40, 2).replace(' ', "\r\n"));
}

// Creating over the existing database must throw and leave its bytes identical; creating with a
// missing norms file must throw and leave no new file behind.
TEST_F(RecordsTest, CreationLeavesExistingFilesAndFailuresBehindUntouched) {
    const QByteArray before = db.Home().readBytes("VZ800.FDB");
    EXPECT_THROW(DatabaseCreator::CreateDatabase(db.Path(), TestNormsFile()), FileError);
    EXPECT_EQ(db.Home().readBytes("VZ800.FDB"), before);

    const QString fresh = db.Home().file("novo.fdb");
    EXPECT_THROW(DatabaseCreator::CreateDatabase(fresh, db.Home().file("sem-normas.csv")),
                 FileError);
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(RecordsTest, ConnectReportsMissingFileAndForeignFile) {
    TDMVovaveruze other;
    // A missing file gives 1 with no message, while a file that exists but is not a database gives
    // 2 and exactly one error box.
    EXPECT_EQ(other.ConnectDatabase(db.Home().file("nada.fdb")), 1);
    EXPECT_TRUE(messages.shown.isEmpty());

    db.Home().writeFile("texto.fdb", "isto não é um banco de dados\n");
    EXPECT_EQ(other.ConnectDatabase(db.Home().file("texto.fdb")), 2);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, kSemConexao);
    EXPECT_EQ(messages.shown[0].caption, "ERRO");
    EXPECT_EQ(messages.shown[0].icon, MessageService::Icon::Error);
}

TEST_F(RecordsTest, RelativePathStartsAtTheApplicationFolder) {
    TDMVovaveruze other;
    // A bare file name is resolved against the application folder, which in this fixture is the
    // temporary database's home.
    EXPECT_EQ(other.ConnectDatabase("VZ800.FDB"), 0);
    EXPECT_EQ(other.DatabaseName(), db.Path());
    EXPECT_TRUE(other.DisconnectDatabase());
    EXPECT_FALSE(other.Connected());
}

TEST_F(RecordsTest, DatabaseWithoutClinicTableConnectsButFailsItsDatasets) {
    dm().DisconnectDatabase();
    // The procedures are dropped before the table they use. ConnectDatabase then still connects
    // but returns 3, and shows nothing.
    Execute(db.Path(), {"DROP PROCEDURE InsertDadosClinica", "DROP PROCEDURE UpdateDadosClinica",
                        "DROP TABLE DADOSCLINICA"});
    EXPECT_EQ(dm().ConnectDatabase(db.Path()), 3);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(RecordsTest, FileHeldByAnotherProgramIsReportedAsSuch) {
    dm().DisconnectDatabase();
    QProcess isql;
    isql.start("isql-fb", {"-user", "SYSDBA", "-password", "plumbgate", db.Path()});
    ASSERT_TRUE(isql.waitForStarted());
    isql.write("select 'aberto' from rdb$database;\n");
    // Waits until isql-fb has answered its query, so the database is surely attached by the other
    // program before ConnectDatabase tries.
    while (!isql.readAllStandardOutput().contains("aberto"))
        ASSERT_TRUE(isql.waitForReadyRead(10000)) << "isql-fb did not open the database";

    EXPECT_EQ(dm().ConnectDatabase(db.Path()), 2);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains("aberto por outro programa"));

    isql.write("quit;\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(10000));
    // Once the other program has quit, the same call succeeds, so code 2 came only from the file
    // being held.
    EXPECT_EQ(dm().ConnectDatabase(db.Path()), 0);
}

TEST_F(RecordsTest, BrowseDatasetsRunTheirOwnQueryAgainAfterACommit) {
    TBPaciente paciente(dm());
    ASSERT_TRUE(paciente.ValidatePaciente("1", "1", "Maria Silva", "", "01/01/1970"));
    paciente.SaveNewPaciente();
    ASSERT_TRUE(paciente.ValidatePaciente("2", "1", "João Souza", "", "01/01/1970"));
    paciente.SaveNewPaciente();
    // FindByNome sets the browse query to a name filter. After the insert, CommitAndReopenBrowse
    // reruns that filtered query, so the list holds both "Silva" matches but not João.
    ASSERT_TRUE(paciente.FindByNome("silva"));
    ASSERT_TRUE(paciente.ValidatePaciente("777", "1", "Ana Silvano", "", "01/01/1980"));
    paciente.SaveNewPaciente();

    ASSERT_TRUE(dm().CommitAndReopenBrowse());
    QStringList nomes;
    for (TDataSet& q = dm().IBQueryPaciente; !q.Eof(); q.Next())
        nomes << q.AsString("NOME");
    nomes.sort();
    EXPECT_EQ(nomes, QStringList({"Ana Silvano", "Maria Silva"}));
    EXPECT_TRUE(dm().IBQueryMedico.Active());
    // Reopening the browse datasets leaves the operation datasets closed.
    EXPECT_FALSE(dm().IBQueryPacienteOperation.Active());

    ASSERT_TRUE(dm().CommitAndReopenAll());
    EXPECT_TRUE(dm().IBQueryMedicoOperation.Active());
    // CommitAndReopenAll reopens an operation dataset whose last statement was a query (Medico),
    // but not one that last ran an insert (Paciente). The browse SQL keeps its filter.
    EXPECT_FALSE(dm().IBQueryPacienteOperation.Active()) << "its last statement was an insert";
    EXPECT_EQ(dm().IBQueryPaciente.SQL(),
              "SELECT * FROM Paciente WHERE Upper(Nome) LIKE :pacienteNome");
}

TEST_F(RecordsTest, EveryChangeIsOnTheDiskWhenTheCallReturns) {
    TBPaciente paciente(dm());
    ASSERT_TRUE(paciente.ValidatePaciente("5", "1", "Pedro Alves", "12345678909", "03/03/1960"));
    paciente.SaveNewPaciente();
    ASSERT_TRUE(paciente.FindByNumFicha(5));
    paciente.DeletePaciente();

    // Another workstation (another connection) sees the deletion at once, with no screen
    // having committed anything.
    TDMVovaveruze outra;
    // No screen commits here, yet a second data module on its own connection no longer finds
    // patient 5.
    ASSERT_EQ(outra.ConnectDatabase(db.Path()), 0);
    TBPaciente vista(outra);
    EXPECT_FALSE(vista.FindByNumFicha(5));
}

TEST_F(RecordsTest, NewerSchemaScriptsUpgradeAnExistingDatabaseWholeOrNotAtAll) {
    QSqlDatabase database = dm().Database();
    dm().DisconnectDatabase();
    // Reopens the handle taken before the disconnect, reads the schema version and looks in the
    // system tables for an EMAIL column on PACIENTE; it then closes again, so the data module can
    // reconnect.
    const auto versionAndEmail = [&] {
        EXPECT_TRUE(database.open());
        const int version = DatabaseCreator::SchemaVersion(database);
        QSqlQuery q(database);
        q.exec("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'PACIENTE' AND "
               "RDB$FIELD_NAME = 'EMAIL'");
        const bool email = q.next();
        q = QSqlQuery();
        database.close();
        return std::make_pair(version, email);
    };
    const int before = versionAndEmail().first;
    ASSERT_GE(before, 2);

    // A script that fails at its third statement leaves nothing of its first two behind.
    db.Home().writeFile("schema/900_teste.sql",
                        "ALTER TABLE PACIENTE ADD EMAIL VARCHAR(60);\n"
                        "CREATE INDEX IDX_PACIENTE_EMAIL ON PACIENTE (EMAIL);\n"
                        "ALTER TABLE NAO_EXISTE ADD X INTEGER;\n");
    // The third statement fails, so the connect returns 3 and shows nothing, while UpgradeFailure
    // names the script. Afterwards the version is unchanged and no EMAIL column exists.
    EXPECT_EQ(dm().ConnectDatabase(db.Path()), 3);
    // The reason is the caller's to show, before its own message about the failure number.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(dm().UpgradeFailure().contains("900_teste.sql"))
        << dm().UpgradeFailure().toStdString();
    dm().DisconnectDatabase();
    EXPECT_EQ(versionAndEmail(), std::make_pair(before, false));

    db.Home().writeFile("schema/900_teste.sql",
                        "ALTER TABLE PACIENTE ADD EMAIL VARCHAR(60);\n"
                        "CREATE INDEX IDX_PACIENTE_EMAIL ON PACIENTE (EMAIL);\n");
    ASSERT_EQ(dm().ConnectDatabase(db.Path()), 0);
    EXPECT_TRUE(dm().UpgradeFailure().isEmpty());
    EXPECT_TRUE(dm().IBTablePaciente.FieldNames().contains("EMAIL"));
    dm().DisconnectDatabase();
    // Once the script runs whole, the version becomes the script's number prefix (900) and the
    // column exists.
    EXPECT_EQ(versionAndEmail(), std::make_pair(900, true));
}

TEST_F(RecordsTest, ADatabaseThatIsNotOursIsLeftUntouched) {
    // Another program's Firebird database, with a table of its own.
    const QString alheio = db.Home().file("alheio.fdb");
    FirebirdClient::CreateEmptyDatabase(alheio, "plumbgate");
    Execute(alheio, {"CREATE TABLE CLIENTES (NOME VARCHAR(40))"});

    TDMVovaveruze other;
    // A Firebird file with a table of another program is refused with 3, stays unconnected and
    // gets no message. The table list read afterwards shows that nothing was created in it.
    EXPECT_EQ(other.ConnectDatabase(alheio), 3);
    EXPECT_FALSE(other.Connected());
    EXPECT_TRUE(messages.shown.isEmpty());
    QStringList tabelas;
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase("QIBASE", "test-alheio");
        raw.setDatabaseName(alheio);
        raw.setUserName("SYSDBA");
        raw.setPassword("plumbgate");
        ASSERT_TRUE(raw.open());
        QSqlQuery q(raw);
        q.exec("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0");
        while (q.next())
            tabelas << q.value(0).toString();
        q = QSqlQuery();
        raw.close();
    }
    QSqlDatabase::removeDatabase("test-alheio");
    EXPECT_EQ(tabelas, QStringList{"CLIENTES"});
}

TEST_F(RecordsTest, ADatabaseMadeBeforeTheCountersWereWidenedIsUpgraded) {
    // A database of the first schema alone, as an earlier release made it.
    TempHome home;
    // The database is created while 002_contadores.sql is absent, so it holds only the first
    // schema. The script is then put back, so connecting upgrades it to version 2.
    QFile::remove(home.file("schema/002_contadores.sql"));
    const QString path = home.file("antigo.fdb");
    DatabaseCreator::CreateDatabase(path, TestNormsFile());
    QFile::copy(QStringLiteral(VZ800_DATA_DIR "/schema/002_contadores.sql"),
                home.file("schema/002_contadores.sql"));

    TDMVovaveruze antigo;
    ASSERT_EQ(antigo.ConnectDatabase(path), 0);
    QSqlDatabase database = antigo.Database();
    EXPECT_EQ(DatabaseCreator::SchemaVersion(database), 2);
    TBPaciente paciente(antigo);
    ASSERT_TRUE(paciente.ValidatePaciente("1", "1", "Maria Silva", "", "01/01/1950"));
    TValoresExame v = ExameExemplo(paciente.SaveNewPaciente(), "Dra. Helena");
    // "10/100" has six characters; saving and reading it back shows that the upgraded counter
    // column takes it.
    v.pf = "10/100";
    TBExame exame(antigo);
    exame.SetExame(v, {});
    ASSERT_TRUE(exame.SelectExame(exame.SaveExame()));
    EXPECT_EQ(exame.GetPF(), "10/100");
}

TEST(ShippedNormsTest, EveryShippedAgeRowReachesANewDatabase) {
    ScriptedMessageService messages;
    TempDatabase db;
    TDataSet& norms = db.DataModule().IBQueryNormalRef;
    norms.SetSQL("SELECT COUNT(*) AS N, MIN(IDADE) AS PRIMEIRA FROM NormalRef "
                 "WHERE Programa = 'Central 30º'");
    norms.Open();
    const QStringList lines = QString::fromUtf8(db.Home().readBytes("schema/normalref.csv"))
                                  .split('\n', Qt::SkipEmptyParts);
    // Every non-empty line but the header counts as one row of this program, and the youngest age
    // stored must be the age on the file's first data row.
    EXPECT_EQ(norms.AsInteger("N"), lines.size() - 1);
    EXPECT_EQ(norms.AsInteger("PRIMEIRA"), lines[1].section(';', 0, 0).toInt());
}
