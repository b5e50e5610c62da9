/*
 * Tests the readers that fill plain structures from the database: ReadProgressionRows for one
 * patient's exams of a given program and eye, and ReadPaciente for a single patient. The fixture
 * stores a doctor and two patients. Save writes an exam with two sample points and sets the date,
 * time, program, eye and strategy each case needs. Both readers raise VzError with a message
 * naming an unknown patient ID.
 */
#include "RecordsFixtures.h"

#include "ExameExemplo.h"
#include "records/PatientReader.h"
#include "records/ProgressionReader.h"
#include "records/TBExame.h"
#include "records/TBPaciente.h"

#include <functional>

namespace {

class RecordReadersTest : public RecordsTest {
protected:
    void SetUp() override {
        db.SaveDoctor("Dra. Helena", "CRM-1");
        maria = db.SavePatient("101", "Maria Silva", "25/06/1950");
        jose = db.SavePatient("102", "José Sousa", "10/07/1960");
    }

    int Save(int idPaciente, QDate data, QTime hora, const QString& programa = "Central 30º",
             const QString& olho = "Olho Direito", const QString& estrategia = "Limiar Completo") {
        TValoresExame v = ExameExemplo(idPaciente, "Dra. Helena", {"3%3%31", "-3%3%30%28"});
        v.data = data;
        v.hora = hora;
        v.programa = programa;
        v.olho = olho;
        v.estrategia = estrategia;
        TBExame exame(dm());
        exame.SetExame(v, TDadosPac{});
        return exame.SaveExame();
    }

    int maria = 0, jose = 0;
};

TEST_F(RecordReadersTest, OnlyThatEyeAndProgramOldestFirst) {
    // Of the six exams, only three belong to Maria, Central 30º and the right eye. They come back
    // ordered by date and then time, so the 08:00 exam comes before the 09:00 exam of the same
    // day, whatever their strategy.
    const int newest = Save(maria, QDate(2024, 6, 10), QTime(9, 0));
    const int oldest = Save(maria, QDate(2022, 3, 1), QTime(16, 0));
    const int sameDayEarlier =
        Save(maria, QDate(2024, 6, 10), QTime(8, 0), "Central 30º", "Olho Direito", "Screening");
    Save(maria, QDate(2023, 1, 1), QTime(9, 0), "Central 30º", "Olho Esquerdo");
    Save(maria, QDate(2023, 1, 1), QTime(9, 0), "Central 24º");
    Save(jose, QDate(2023, 1, 1), QTime(9, 0));
    TDataSet& ds = dm().IBQueryExameOperation;
    // Only the oldest exam gets an update time, so the newest one must read an invalid QDateTime.
    ds.SetSQL("UPDATE EXAME SET DATA_ATUALIZACAO = '2023-02-01 10:30:00' WHERE ID = :id");
    ds.SetParam("id", oldest);
    ds.ExecSQL();

    const ProgressionRows rows = ReadProgressionRows(dm(), maria, "Central 30º", "Olho Direito");
    EXPECT_EQ(rows.nascimento, QDate(1950, 6, 25));
    std::vector<int> ids;
    for (const ProgressionRow& r : rows.exams)
        ids.push_back(r.id);
    // Every strategy: which ones make a series is the analysis' choice.
    EXPECT_EQ(ids, (std::vector<int>{oldest, sameDayEarlier, newest}));
    const ProgressionRow& first = rows.exams.front();
    EXPECT_EQ(first.data, QDate(2022, 3, 1));
    EXPECT_EQ(first.hora, QTime(16, 0));
    // On 01/03/2022 someone born on 25/06/1950 is 71 by the month rule, and the expected value of
    // 73 is the age stored when the exam was saved under the fixed 2024 clock.
    EXPECT_EQ(first.idade, 73);
    EXPECT_EQ(first.estrategia, "Limiar Completo");
    EXPECT_EQ(first.pontos, QStringList({"3%3%31", "-3%3%30%28"}));
    EXPECT_EQ(first.atualizacao, QDateTime(QDate(2023, 2, 1), QTime(10, 30)));
    EXPECT_FALSE(rows.exams.back().atualizacao.isValid());

    // A patient without exams of that program has an empty series, not an error.
    EXPECT_TRUE(ReadProgressionRows(dm(), jose, "Central 24º", "Olho Direito").exams.empty());
}

TEST_F(RecordReadersTest, PatientOfAnExamLeavesThePatientListAlone) {
    TBPaciente lista(dm());
    // FindByNome leaves the patient list standing on José. The last check shows that ReadPaciente
    // does not move the list.
    ASSERT_TRUE(lista.FindByNome("José"));
    const PacienteExame p = ReadPaciente(dm(), maria);
    EXPECT_EQ(p.id, maria);
    EXPECT_EQ(p.numFicha, 101);
    EXPECT_EQ(p.nome, "Maria Silva");
    EXPECT_EQ(p.nascimento, QDate(1950, 6, 25));
    EXPECT_EQ(lista.GetID(), jose);
}

TEST_F(RecordReadersTest, UnknownPatientIsNamed) {
    const struct {
        const char* reader;
        std::function<void()> read;
    } readers[] = {
        {"patient", [this] { ReadPaciente(dm(), 77); }},
        {"progression", [this] { ReadProgressionRows(dm(), 77, "Central 30º", "Olho Direito"); }},
    };
    // SCOPED_TRACE names the reader in any failure, and each reader must throw before it returns.
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        try {
            r.read();
            ADD_FAILURE() << "an unknown patient was read";
        } catch (const VzError& e) {
            EXPECT_EQ(e.message(), "Paciente 77 não encontrado");
        }
    }
}

} // namespace
