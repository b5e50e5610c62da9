/*
 * Tests the patient and doctor records against the fixture's fresh database and its clock fixed on
 * 10/06/2024 14:30: age arithmetic, the checks on dates, patient fields and doctor fields, and
 * saving, finding, sorting, updating and deleting. Rows are made by a successful ValidatePaciente
 * or ValidateMedico and then the save method, which takes no field values of its own. Where a call
 * must be refused or must fail, CountRows reads the table's total directly to show that nothing
 * was written.
 */
#include "RecordsFixtures.h"

#include "records/DatabaseError.h"
#include "records/TBDate.h"
#include "records/TBMedico.h"
#include "records/TBPaciente.h"
#include "records/TBPertence.h"

namespace {

// Borrows the PERTENCE operation query to count any table. The name is pasted into the SQL text,
// and the tests pass only literal table names. Closing the query afterwards leaves the dataset
// ready for its next statement.
int CountRows(TDMVovaveruze& dm, const QString& table) {
    TDataSet& ds = dm.IBQueryPertenceOperation;
    ds.SetSQL("SELECT COUNT(*) AS N FROM " + table);
    ds.Open();
    const int n = ds.AsInteger("N");
    ds.Close();
    return n;
}

} // namespace

// CalcIdade says whether the text is an acceptable birth date, and only accepted cases are checked
// for their age. With today on 10/06/2024, 25/06/1950 gives 2024 − 1950 = 74 because June has been
// reached, though the 25th has not. 10/07/1950 gives 73 because July is still ahead. Future dates,
// 31 February and a two-digit year are refused.
TEST_F(RecordsTest, AgeCountsWholeYearsByMonth) {
    // Today is 10/06/2024.
    struct Case {
        QString nascimento;
        bool aceita;
        int idade;
    };
    const QList<Case> cases = {
        {"25/06/1950", true, 74}, // birthday month reached: the day does not count
        {"10/07/1950", true, 73}, // a later month: one year less
        {"10/06/2023", true, 1},  {"01/01/2024", false, 0}, // born this year
        {"10/07/2023", false, 0},                           // not yet one by the month rule
        {"01/01/2030", false, 0}, {"31/02/1950", false, 0}, {"10/05/50", false, 0},
    };
    for (const Case& c : cases) {
        TBDate date;
        EXPECT_EQ(date.CalcIdade(c.nascimento), c.aceita) << c.nascimento.toStdString();
        if (c.aceita) {
            EXPECT_EQ(date.GetIdade(), c.idade) << c.nascimento.toStdString();
        }
    }
    // DataHoje and HoraAgora read the fixture's fixed clock, so they give its date and time rather
    // than the real ones.
    TBDate date;
    EXPECT_EQ(date.DataHoje(), "10/06/2024");
    EXPECT_EQ(date.HoraAgora(), "14:30:00");
}

// Only the shape of the text is judged. An empty part, a dash for a separator or a bare number
// fails. Four numeric parts such as 1/2/3/4 still pass, so this check does not hold a date to
// exactly three parts or to a real calendar day.
TEST(TBDateTest, DateTextNeedsNumberPartsBetweenSlashes) {
    const QList<std::pair<QString, bool>> cases = {
        {"10/05/1950", true}, {"10-05-1950", false}, {"10//1950", false},
        {"1950", false},      {"10/05/", false},     {"1/2/3/4", true},
    };
    TBDate date;
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(date.ValidateDateText(text), ok) << text.toStdString();
}

TEST_F(RecordsTest, BadPatientDataIsRefusedAndNothingIsWritten) {
    // Forty characters is the longest name that passes; one more is refused.
    const QString name40(40, 'a');
    struct Case {
        QString ficha, nome, cpf, nascimento;
        bool aceita;
    };
    const QList<Case> cases = {
        {" 12", "Maria", "12345678901", "10/05/1950", true},
        {"12a", "Maria", "", "10/05/1950", false},
        {"", "Maria", "", "10/05/1950", false},
        {"12", name40, "", "10/05/1950", true},
        {"12", name40 + "a", "", "10/05/1950", false},
        {"12", "123 456", "", "10/05/1950", false},
        {"12", "Maria", "123456789012", "10/05/1950", false},
        {"12", "Maria", "", "10-05-1950", false},
        // Positive record numbers, legible names, a CPF of 11 digits, born from 1900 on.
        {"0", "Maria", "", "10/05/1950", false},
        {"-12", "Maria", "", "10/05/1950", false},
        {"12", "Maria\nSilva", "", "10/05/1950", false},
        {"12", "Maria\x01", "", "10/05/1950", false},
        {"12", QString("Maria ") + QChar::ReplacementCharacter, "", "10/05/1950", false},
        {"12", QString("Maria ") + QChar(0xD800), "", "10/05/1950", false},
        {"12", "Maria Conceição 😀", "", "10/05/1950", true},
        {"12", "Maria", "1234567890", "10/05/1950", false},
        {"12", "Maria", "1234567890a", "10/05/1950", false},
        {"12", "Maria", "12345678909", "01/01/1900", true},
        {"12", "Maria", "12345678909", "31/12/1899", false},
    };
    for (const Case& c : cases) {
        TBPaciente paciente(dm());
        // The second argument is numeric text and is given as "1" in every case.
        EXPECT_EQ(paciente.ValidatePaciente(c.ficha, "1", c.nome, c.cpf, c.nascimento), c.aceita)
            << c.ficha.toStdString() << " " << c.nome.toStdString() << " "
            << c.nascimento.toStdString();
        // MotivoRecusa is empty exactly when the validation accepted, so every refusal leaves a
        // reason behind.
        EXPECT_EQ(paciente.MotivoRecusa().isEmpty(), c.aceita);
    }
    TBPaciente paciente(dm());
    // A non-numeric second argument raises ConvertError instead of returning false. The count then
    // shows that none of the calls above wrote a row.
    EXPECT_THROW(paciente.ValidatePaciente("12", "x", "Maria", "", "10/05/1950"), ConvertError);
    EXPECT_EQ(CountRows(dm(), "PACIENTE"), 0);

    // The leading space is accepted and the number is stored as 12, as FindByNumFicha(12) proves.
    // The age of 74 comes from the fixed clock, as in the age test.
    ASSERT_TRUE(paciente.ValidatePaciente(" 12", "1", "Maria", "", "25/06/1950"));
    const int id = paciente.SaveNewPaciente();
    ASSERT_TRUE(paciente.FindByNumFicha(12));
    EXPECT_EQ(paciente.GetID(), id);
    EXPECT_EQ(paciente.GetIdade(), 74);
    EXPECT_EQ(paciente.GetDataNascimento(), QDate(1950, 6, 25));
}

TEST_F(RecordsTest, FindByNomeIgnoresCaseAndAccents) {
    TBPaciente paciente(dm());
    const QStringList nomes = {"Maria Silva", "SILVANA", "Conceição Prado", "José Sousa"};
    for (int i = 0; i < nomes.size(); ++i) {
        ASSERT_TRUE(
            paciente.ValidatePaciente(QString::number(i + 1), "1", nomes[i], "", "01/01/1970"));
        paciente.SaveNewPaciente();
    }
    // Walks the list query that FindByNome filled and sorts the names, so the comparison does not
    // depend on the query's order. It returns an empty list when FindByNome reports no match.
    auto found = [&](const QString& text) {
        QStringList out;
        if (!paciente.FindByNome(text))
            return out;
        for (TDataSet& q = dm().IBQueryPaciente; !q.Eof(); q.Next())
            out << q.AsString("NOME");
        out.sort();
        return out;
    };
    // Matching ignores case and takes part of a name: "silva" finds both Silva names, "ceiç"
    // matches inside Conceição, and empty text lists all four. After a search with no match,
    // HasPaciente is false.
    EXPECT_EQ(found("silva"), QStringList({"Maria Silva", "SILVANA"}));
    EXPECT_EQ(found("ceiç"), QStringList({"Conceição Prado"}));
    EXPECT_EQ(found("JOSÉ"), QStringList({"José Sousa"}));
    EXPECT_EQ(found("").size(), 4);
    EXPECT_TRUE(found("Xavier").isEmpty());
    EXPECT_FALSE(paciente.HasPaciente());
}

TEST_F(RecordsTest, RecordNumbersAreUnique) {
    TBPaciente paciente(dm());
    ASSERT_TRUE(paciente.ValidatePaciente("123", "1", "Ana", "", "01/01/1970"));
    paciente.SaveNewPaciente();
    // NumFichaLivre reports whether a record number is unused. The second save skips that check,
    // which shows that the database itself refuses the duplicate with DatabaseError and keeps one
    // row.
    EXPECT_FALSE(paciente.NumFichaLivre(123));
    EXPECT_TRUE(paciente.NumFichaLivre(124));

    // Two workstations passing the check at once: the database still refuses the second.
    ASSERT_TRUE(paciente.ValidatePaciente("123", "1", "Bia", "", "01/01/1971"));
    EXPECT_THROW(paciente.SaveNewPaciente(), DatabaseError);
    EXPECT_EQ(CountRows(dm(), "PACIENTE"), 1);
}

// Record numbers far from the database's identifiers, so that the update cannot store the one
// for the other unnoticed.
TEST_F(RecordsTest, RefreshAfterAnUpdateStaysOnThePatient) {
    TBPaciente paciente(dm());
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(paciente.ValidatePaciente(QString::number(100 + i), "1",
                                              QString("Pessoa %1").arg(i), "", "01/01/1970"));
        paciente.SaveNewPaciente();
    }
    paciente.SortByNome();
    ASSERT_TRUE(paciente.FindByNumFicha(102));
    const int id = paciente.GetID();
    // Sorting by name places Pessoa 2 second. Its ID must differ from 102, so that storing the ID
    // as the record number, or the reverse, would show. After each update and refresh, the list
    // must still stand on the same ID.
    ASSERT_NE(id, 102);
    ASSERT_TRUE(paciente.ValidatePaciente("102", "1", "Zilda Nova", "", "01/01/1970"));
    paciente.UpdatePaciente();
    paciente.RefreshPacientes();
    EXPECT_EQ(paciente.GetID(), id);
    EXPECT_EQ(paciente.GetNumFicha(), 102);
    EXPECT_EQ(paciente.GetNome(), "Zilda Nova");

    // A new record number for the same patient.
    ASSERT_TRUE(paciente.ValidatePaciente("250", "1", "Zilda Nova", "", "01/01/1970"));
    paciente.UpdatePaciente();
    paciente.RefreshPacientes();
    EXPECT_EQ(paciente.GetID(), id);
    EXPECT_EQ(paciente.GetNumFicha(), 250);
    EXPECT_FALSE(paciente.NumFichaLivre(250));
    // Moving the patient to 250 frees 102 for reuse.
    EXPECT_TRUE(paciente.NumFichaLivre(102));
}

TEST_F(RecordsTest, DailyRefreshBringsEveryAgeToTheDatabaseDate) {
    // The stored ages are computed on the clock's 2024; the refresh uses the database's today.
    TBPaciente paciente(dm());
    const QStringList nascimentos = {"15/01/1940", "20/12/1980", "05/06/2001"};
    for (int i = 0; i < nascimentos.size(); ++i) {
        ASSERT_TRUE(
            paciente.ValidatePaciente(QString::number(i + 1), "1", "Paciente", "", nascimentos[i]));
        paciente.SaveNewPaciente();
    }
    // Ages saved through the fixed 2024 clock are compared below with ages computed on the real
    // current date. A matching age in every row shows that UpdateIdades reaches each patient and
    // not only the one selected here.
    paciente.FindByNumFicha(1); // the refresh covers every patient, not only the listed ones
    paciente.UpdateIdades();
    // UpdateIdades leaves the list query on its first record.
    EXPECT_EQ(dm().IBQueryPaciente.RecNo(), 0);
    // Sorted by ascending record number, the rows come in the order of nascimentos, so the loop
    // moves the query forward together with the index.
    paciente.SortBy("NUMFICHA", "ASC");
    for (int i = 0; i < nascimentos.size(); ++i, dm().IBQueryPaciente.Next())
        EXPECT_EQ(paciente.GetIdade(),
                  TBDate::IdadeEm(*TBDate::ParseDate(nascimentos[i]), QDate::currentDate()));
}

TEST_F(RecordsTest, SortTakesOnlyKnownColumnsAndDirections) {
    TBPaciente paciente(dm());
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(paciente.ValidatePaciente(QString::number(i), "1", QString("Nome %1").arg(i),
                                              "", "01/01/1970"));
        paciente.SaveNewPaciente();
    }
    // Column and direction are accepted in any case: "numficha" with "desc" puts record 3 first.
    paciente.SortBy("numficha", "desc");
    EXPECT_EQ(paciente.GetNumFicha(), 3);
    // Appended SQL, an extra ordering term, a column outside the accepted ones and empty text all
    // raise VzError. The count afterwards shows that no injected statement ran.
    for (const auto& [coluna, direcao] : QList<std::pair<QString, QString>>{
             {"NOME; DELETE FROM PACIENTE", "ASC"}, {"NOME", "ASC, 1"}, {"SENHA", "ASC"}, {"", ""}})
        EXPECT_THROW(paciente.SortBy(coluna, direcao), VzError) << coluna.toStdString();
    EXPECT_EQ(CountRows(dm(), "PACIENTE"), 3);
}

TEST_F(RecordsTest, DoctorNamesAndCrmsHaveTheirLimits) {
    // Names of up to 40 characters and CRMs of up to 10 pass, and an empty CRM is allowed but an
    // empty name is not. A tab, a line break or the replacement character refuses either field.
    const QList<std::tuple<QString, QString, bool>> cases = {
        {QString(40, 'm'), QString(10, '1'), true},
        {QString(41, 'm'), "", false},
        {"", "123", false},
        {"Dr. Paulo", "", true},
        {"Dr. Paulo", QString(11, '1'), false},
        {"Dr.\tPaulo", "", false},
        {QString("Dr. Paulo") + QChar::ReplacementCharacter, "", false},
        {"Dr. Paulo", "12\r\n3", false},
    };
    for (const auto& [nome, crm, ok] : cases) {
        TBMedico medico(dm());
        EXPECT_EQ(medico.ValidateMedico(nome, crm), ok) << nome.size() << " " << crm.size();
    }
}

TEST_F(RecordsTest, DoctorsAreSavedFoundEditedAndDeleted) {
    TBMedico medico(dm());
    ASSERT_TRUE(medico.ValidateMedico("Dra. Helena", "CRM-1"));
    const int helena = medico.SaveNewMedico();
    ASSERT_TRUE(medico.ValidateMedico("Dr. Paulo", ""));
    const int paulo = medico.SaveNewMedico();
    // IDs grow with each save, and GetIDByNome answers 0 for an unknown name.
    EXPECT_GT(paulo, helena);
    EXPECT_EQ(medico.GetIDByNome("Dr. Paulo"), paulo);
    EXPECT_EQ(medico.GetIDByNome("Ninguém"), 0);

    medico.UpdateMedico(paulo, "Dr. Paulo Lima", "CRM-2");
    medico.RefreshMedicos();
    QStringList lista;
    for (TDataSet& q = dm().IBQueryMedico; !q.Eof(); q.Next())
        lista << q.AsString("NOME") + "/" + q.AsString("CRM");
    EXPECT_EQ(lista, QStringList({"Dra. Helena/CRM-1", "Dr. Paulo Lima/CRM-2"}));

    // After a refresh the cursor stands on the first doctor, Helena. MedicoSemPacientes turns
    // false once LinkExame is called with her ID as its first argument.
    medico.RefreshMedicos();
    EXPECT_EQ(medico.GetID(), helena);
    EXPECT_TRUE(medico.MedicoSemPacientes());
    TBPertence(dm()).LinkExame(helena, 1, 1);
    EXPECT_FALSE(medico.MedicoSemPacientes());

    // Last moves the cursor to Paulo, so DeleteMedico removes him and his name then resolves to 0.
    dm().IBQueryMedico.Last();
    medico.DeleteMedico();
    EXPECT_EQ(medico.GetIDByNome("Dr. Paulo Lima"), 0);
}
