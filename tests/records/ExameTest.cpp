/*
 * Tests exam records through TBExame against a fixture with one doctor and two patients. Exams are
 * saved through SetExame/SaveExame, and each save also writes a PERTENCE link naming doctor,
 * patient and exam. The helpers Links and ExamIds read that table and the browse list back for
 * comparison. The cases cover reading columns back, choosing the next ID, linking to doctor zero,
 * saves that fail whole, telling a failed refresh apart from a failed save, checking lengths
 * before the insert, deleting, finding the earlier exam, searches, and selection driven by the
 * current patient. The last two cover ages that follow a changed birth date and a full point list
 * stored line for line.
 */
#include "RecordsFixtures.h"

#include "ExameExemplo.h"
#include "exam/PointListText.h"
#include "records/DatabaseError.h"
#include "records/TBExame.h"
#include "records/TBPaciente.h"
#include "records/TBPertence.h"

namespace {

class ExameTest : public RecordsTest {
protected:
    // The IDs of the doctor and both patients are kept for building expected link rows.
    void SetUp() override {
        helena = db.SaveDoctor("Dra. Helena", "CRM-1");
        maria = db.SavePatient("101", "Maria Silva", "25/06/1950");
        jose = db.SavePatient("102", "José Sousa", "10/07/1960");
    }

    TValoresExame Exame(int idPaciente, const QStringList& pontos = {"3%3%31", "-3%3%30%28"}) {
        return ExameExemplo(idPaciente, "Dra. Helena", pontos);
    }

    // Goes through SetExame with empty patient data, as the screens do, and returns the ID that
    // SaveExame chose.
    int Save(const TValoresExame& v) {
        TBExame exame(dm());
        exame.SetExame(v, TDadosPac{});
        return exame.SaveExame();
    }

    // Link rows as "doctor/patient/exam".
    QStringList Links() {
        QStringList out;
        TDataSet& ds = dm().IBQueryPertence;
        // Ordered by exam ID, so the expected lists can be written in save order.
        ds.SetSQL("SELECT * FROM PERTENCE ORDER BY IDEXAME");
        ds.Open();
        for (; !ds.Eof(); ds.Next())
            out << QString("%1/%2/%3")
                       .arg(ds.AsInteger("IDMEDICO"))
                       .arg(ds.AsInteger("IDPACIENTE"))
                       .arg(ds.AsInteger("IDEXAME"));
        return out;
    }

    QList<int> ExamIds() {
        TBExame exame(dm());
        // RefreshExames reruns the browse query, whose rows give the IDs in its order.
        exame.RefreshExames();
        QList<int> ids;
        for (TDataSet& q = dm().IBQueryExame; !q.Eof(); q.Next())
            ids << q.AsInteger("ID");
        return ids;
    }

    int helena = 0, maria = 0, jose = 0;
};

} // namespace

TEST_F(ExameTest, SavedExamReadsBackColumnByColumn) {
    const int id = Save(Exame(maria));
    TBExame exame(dm());
    ASSERT_TRUE(exame.SelectExame(id));
    EXPECT_EQ(exame.GetID(), id);
    EXPECT_EQ(exame.GetIDPaciente(), maria);
    EXPECT_EQ(exame.GetIdade(), 73);
    EXPECT_EQ(exame.GetData(), QDate(2024, 6, 10));
    EXPECT_EQ(exame.GetHora(), QTime(9, 15, 42));
    EXPECT_EQ(exame.GetPrograma(), "Central 30º");
    EXPECT_EQ(exame.GetEstrategia(), "Limiar Completo");
    EXPECT_EQ(exame.GetOlho(), "Olho Direito");
    EXPECT_EQ(exame.GetTamEstimulo(), "III");
    EXPECT_EQ(exame.GetCorEstimulo(), "Branca");
    EXPECT_EQ(exame.GetLimiarFoveal(), "33");
    EXPECT_EQ(exame.GetAcuidade(), "20/40");
    EXPECT_DOUBLE_EQ(exame.GetRxEsf(), 2.5);
    EXPECT_DOUBLE_EQ(exame.GetRxCil(), -0.75);
    EXPECT_EQ(exame.GetRxEixo(), 90);
    EXPECT_DOUBLE_EQ(exame.GetDiamPup(), 3.5);
    EXPECT_EQ(exame.GetDuracao(), QTime(0, 7, 31));
    EXPECT_EQ(exame.GetPF(), "1/14");
    EXPECT_EQ(exame.GetFN(), "0/9");
    EXPECT_EQ(exame.GetFP(), "2/11");
    EXPECT_EQ(exame.GetTotalPontos(), 412);
    EXPECT_EQ(exame.GetFlutuacao(), "Ligado");
    EXPECT_EQ(exame.GetObservacao(), "Paciente colaborativo.\r\n");
    EXPECT_EQ(exame.GetDiagnostico(), "Glaucoma inicial\r\nrever em 6 meses\r\n");
    EXPECT_EQ(exame.GetFileXYZ(), QStringList({"3%3%31", "-3%3%30%28"}));
    // A new exam has no update date; the getter returns an invalid QDate.
    EXPECT_FALSE(exame.GetDataAtualizacao().isValid());

    // The columns without readers.
    const TDataSet& row = dm().IBQueryExame;
    EXPECT_EQ(row.AsString("MONITORAMC"), "Mancha Cega");
    EXPECT_EQ(row.AsString("TIPOFIXACAO"), "Inferior Maior");
    EXPECT_EQ(row.AsInteger("MD"), -3);
    EXPECT_EQ(row.AsInteger("PSD"), 3);
    EXPECT_EQ(row.AsInteger("SF"), 2);
    EXPECT_EQ(row.AsInteger("CPSD"), 0);
    EXPECT_EQ(row.AsString("GHT"), "");
    EXPECT_DOUBLE_EQ(row.AsFloat("BACKGROUND"), 0.0);
    // Each point line is stored followed by "\r\n"; GetFileXYZ splits them back into the list
    // above.
    EXPECT_EQ(row.AsString("FILEXYZ"), "3%3%31\r\n-3%3%30%28\r\n");

    EXPECT_EQ(exame.GetNomeMedico(), "Dra. Helena");
    EXPECT_EQ(exame.GetNomePaciente(), "Maria Silva");
    EXPECT_EQ(exame.GetNumFichaPaciente(), "101");
}

TEST_F(ExameTest, NewExamGetsTheHighestNumberAndItsLinkNamesIt) {
    const int first = Save(Exame(maria));
    // A row copied in from elsewhere with a high number of its own.
    TDataSet& ds = dm().IBQueryExameOperation;
    // A row with ID 500 is written directly. The next save then gets 501, one above the highest ID
    // in the table, and its link names 501 too.
    ds.SetSQL("INSERT INTO EXAME (ID, IDPACIENTE, DATA, HORA, PROGRAMA, ESTRATEGIA, OLHO, "
              "TAMESTIMULO, CORESTIMULO, TIPOFIXACAO, DURACAO, FLUTUACAO) VALUES (500, :p, "
              "CURRENT_DATE, CURRENT_TIME, 'Central 30º', 'BuscaB', 'Olho Direito', 'III', "
              "'Branca', 'Central', '0:05:00', 'Desligado')");
    ds.SetParam("p", jose);
    ds.ExecSQL();
    const int second = Save(Exame(jose));
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, 501);
    EXPECT_EQ(Links(), QStringList({QString("%1/%2/%3").arg(helena).arg(maria).arg(first),
                                    QString("%1/%2/501").arg(helena).arg(jose)}));
}

TEST_F(ExameTest, ExamOfAnUnknownDoctorIsLinkedToDoctorZero) {
    TValoresExame v = Exame(maria);
    // The doctor name matches no stored doctor, so the link gets IDMEDICO 0 and the read-back
    // doctor name is empty.
    v.nomeMedico = "Dr. Ninguém";
    const int id = Save(v);
    EXPECT_EQ(Links(), QStringList({QString("0/%1/%2").arg(maria).arg(id)}));
    TBExame exame(dm());
    exame.SelectExame(id);
    EXPECT_EQ(exame.GetNomeMedico(), "");
}

TEST_F(ExameTest, FailedSaveLeavesNeitherExamNorLink) {
    // The link the next exam would get is already there: the save fails at its last step.
    TBPertence(dm()).LinkExame(helena, maria, 1);
    EXPECT_THROW(Save(Exame(maria)), DatabaseError);
    EXPECT_TRUE(ExamIds().isEmpty());
    EXPECT_EQ(Links(), QStringList({QString("%1/%2/1").arg(helena).arg(maria)}));
}

TEST_F(ExameTest, ASaveIsReportedByItsCommitAloneAndAFailedRefreshApart) {
    // A list that reads with one exam stored but fails with two: reopening it after the save's
    // commit fails.
    Save(Exame(maria));
    TDataSet& lista = dm().IBQueryPaciente;
    // Divides by 2 minus the exam count: with one exam this is 1/1, but after the second save it
    // becomes 1/0. Reopening this list after the commit therefore fails, while the save itself
    // succeeded.
    lista.SetSQL("SELECT 1 / (2 - (SELECT COUNT(*) FROM EXAME)) AS X FROM RDB$DATABASE");
    lista.Open();
    int id = 0;
    EXPECT_NO_THROW(id = Save(Exame(jose))) << "a committed exam reported as a failed save";
    EXPECT_GT(id, 0);
    EXPECT_EQ(ExamIds().size(), 2);
    ASSERT_EQ(messages.shown.size(), 1);
    // The refresh failure is shown as one error box saying the changes were saved, instead of
    // being thrown from Save.
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "As alterações foram gravadas, mas as listas não puderam ser atualizadas: "))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(messages.shown[0].caption, "ERRO");
    // The data module goes on working.
    lista.SetSQL("SELECT * FROM PACIENTE");
    lista.Open();
    EXPECT_FALSE(lista.IsEmpty());
}

TEST_F(ExameTest, EveryTextIsCheckedAgainstItsColumnBeforeTheSave) {
    // Counters of a long exam fit (they once held only five characters).
    TValoresExame longo = Exame(maria);
    // "10/100" is 6 characters and "100/100" and "12/1000" are 7; all must be stored whole.
    longo.pf = "10/100";
    longo.fn = "100/100";
    longo.fp = "12/1000";
    const int id = Save(longo);
    TBExame lido(dm());
    ASSERT_TRUE(lido.SelectExame(id));
    EXPECT_EQ(lido.GetPF(), "10/100");
    EXPECT_EQ(lido.GetFN(), "100/100");
    EXPECT_EQ(lido.GetFP(), "12/1000");

    struct Case {
        QString TValoresExame::*campo;
        QString texto;
        QString mensagem;
    };
    // Each case sets one field through a pointer to member. "33 dB!" has 6 characters against a
    // limit of 5, which the message must spell out.
    const QList<Case> cases = {
        {&TValoresExame::programa, QString(21, 'P'), "o campo PROGRAMA"},
        {&TValoresExame::estrategia, "Limiar Completo 2", "o campo ESTRATEGIA"},
        {&TValoresExame::limiarFoveal, "33 dB!",
         "o campo LIMIARFOVEAL (\"33 dB!\") tem 6 "
         "caracteres, e o banco de dados aceita no máximo 5"},
        {&TValoresExame::fp, QString(21, '1'), "o campo FP"},
        {&TValoresExame::ght, QString(41, 'g'), "o campo GHT"},
    };
    for (const Case& c : cases) {
        TValoresExame v = Exame(jose);
        v.*c.campo = c.texto;
        // DatabaseError is caught before VzError, so a failure from the insert is told apart from
        // the check's own refusal; only the latter passes.
        try {
            Save(v);
            ADD_FAILURE() << c.mensagem.toStdString() << ": saved";
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << "the insert failed instead of the check: " << e.what();
        } catch (const VzError& e) {
            EXPECT_TRUE(e.message().startsWith("O exame não pode ser gravado: ") &&
                        e.message().contains(c.mensagem))
                << e.what();
        }
    }
    // The refused cases leave only the long exam and its single link.
    EXPECT_EQ(ExamIds(), QList<int>{id});
    EXPECT_EQ(Links().size(), 1);
}

TEST_F(ExameTest, DeleteRemovesExactlyTheExamAndItsLink) {
    const int a = Save(Exame(maria));
    const int b = Save(Exame(maria));
    const int c = Save(Exame(jose));
    TBExame exame(dm());
    // Positions the browse list on b among Maria's exams, so DeleteExame removes b and only its
    // link.
    exame.SelectExamesPacienteAt(maria, b);
    ASSERT_EQ(exame.GetID(), b);
    exame.DeleteExame();
    EXPECT_EQ(ExamIds(), QList<int>({a, c}));
    EXPECT_EQ(Links(), QStringList({QString("%1/%2/%3").arg(helena).arg(maria).arg(a),
                                    QString("%1/%2/%3").arg(helena).arg(jose).arg(c)}));
    // After the delete, the browse query is back to the full list of exams ordered by ID.
    EXPECT_EQ(dm().IBQueryExame.SQL(), "SELECT * FROM Exame ORDER BY ID ASC");
}

TEST_F(ExameTest, EarlierExamIsTheNewestOfTheSameProgramEyeAndStrategy) {
    TValoresExame v = Exame(maria, {"3%3%30"});
    Save(v);
    v.fileXYZ = {"3%3%27"};
    Save(v);
    TValoresExame otherEye = Exame(maria, {"3%3%11"});
    otherEye.olho = "Olho Esquerdo";
    Save(otherEye);
    TValoresExame otherStrategy = Exame(maria, {"3%3%12"});
    otherStrategy.estrategia = "BuscaB";
    Save(otherStrategy);

    TBExame exame(dm());
    // The earlier exam is the newest saved with the same patient, program, eye and strategy (its
    // points are "3%3%27"). The other eye and the other strategy are ignored, and a patient with
    // none gets an empty list.
    EXPECT_TRUE(exame.ExistsExameAnterior(maria, "Central 30º", "Olho Direito", "Limiar Completo"));
    EXPECT_EQ(exame.GetFileXYZAnterior(maria, "Central 30º", "Olho Direito", "Limiar Completo"),
              QStringList({"3%3%27"}));
    EXPECT_FALSE(exame.ExistsExameAnterior(jose, "Central 30º", "Olho Direito", "Limiar Completo"));
    EXPECT_FALSE(
        exame.ExistsExameAnterior(maria, "Central 24º", "Olho Direito", "Limiar Completo"));
    EXPECT_TRUE(
        exame.GetFileXYZAnterior(jose, "Central 30º", "Olho Direito", "Limiar Completo").isEmpty());
    // The lookups leave the operation dataset closed.
    EXPECT_FALSE(dm().IBQueryExameOperation.Active());
}

TEST_F(ExameTest, SearchesAndDiagnosisEdits) {
    const int id = Save(Exame(maria));
    TBExame exame(dm());
    // A search without a match leaves no current exam and an empty browse list.
    EXPECT_FALSE(exame.FindByDiagnostico("%catarata%"));
    EXPECT_FALSE(exame.HasCurrentExame());
    EXPECT_TRUE(dm().IBQueryExame.IsEmpty());

    // The diagnosis lines are joined with "\r\n" when stored. CommitAll follows before the
    // searches, which take LIKE patterns.
    exame.UpdateDiagnosticoObs(id, {"Catarata", "operar"}, {"sem observações"});
    exame.CommitAll();
    ASSERT_TRUE(exame.FindByDiagnostico("%operar%"));
    EXPECT_EQ(exame.GetDiagnostico(), "Catarata\r\noperar\r\n");
    EXPECT_TRUE(exame.FindByObservacao("sem%"));
    EXPECT_TRUE(exame.FindByData(QDate(2024, 6, 10)));
    EXPECT_FALSE(exame.FindByData(QDate(2024, 6, 11)));
}

TEST_F(ExameTest, PatientListDecidesWhoseExamsAreShown) {
    TBPaciente paciente(dm());
    TBExame exame(dm());
    // Finding file 102 makes José the current patient, so PacienteSemExames turns false once his
    // exams exist.
    ASSERT_TRUE(paciente.FindByNumFicha(102));
    EXPECT_TRUE(exame.PacienteSemExames());
    const int a = Save(Exame(jose));
    const int b = Save(Exame(jose));
    Save(Exame(maria));
    EXPECT_FALSE(exame.PacienteSemExames());

    exame.SelectExamesPacienteAtual();
    EXPECT_EQ(exame.GetID(), b);
    exame.SelectExamesPacienteAt(jose, a);
    EXPECT_EQ(exame.GetID(), a);
    // SelectExamesPacienteAtual lands on his newest exam, b. Asking for an ID he does not have
    // (999) also lands on b.
    exame.SelectExamesPacienteAt(jose, 999);
    EXPECT_EQ(exame.GetID(), b);

    QStringList nomes = {"primeiro"};
    dm().IBQueryMedico.Open();
    // LoadNomesMedicos appends the doctor names from the open Medico dataset and keeps what the
    // list already held.
    exame.LoadNomesMedicos(nomes);
    EXPECT_EQ(nomes, QStringList({"primeiro", "Dra. Helena"}));
}

TEST_F(ExameTest, EditingABirthDateFollowsIntoTheAgesOfTheExams) {
    TValoresExame old = Exame(maria);
    old.data = QDate(2010, 3, 1);
    old.idade = 59;
    Save(old);
    TBPaciente paciente(dm());
    ASSERT_TRUE(paciente.FindByNumFicha(101));
    ASSERT_TRUE(paciente.ValidatePaciente("101", "1", "Maria Silva", "", "25/06/1952"));
    paciente.UpdatePaciente();
    TBExame exame(dm());
    exame.SelectExamesPaciente(maria);
    // With the birth date moved from 25/06/1950 to 25/06/1952, the exam of 01/03/2010 gets age 57,
    // because the June birthday had not yet come that year.
    EXPECT_EQ(exame.GetIdade(), 57) << "the age on the exam day, not today's";
}

TEST_F(ExameTest, PointListOfAWholeProgramIsStoredLineForLine) {
    TArrayOfTMatExame pontos(76);
    std::vector<QPoint> coordenadas;
    // 76 points on a grid ten wide, spaced 6 apart: x = -27 + 6·(i % 10), y = 27 - 6·(i / 10), and
    // levels 20–29. The last point (i = 75) is at x = 3, y = -15 and carries a retest with
    // detections 28 and 31.
    for (int i = 0; i < 76; ++i) {
        pontos[size_t(i)].nivel = std::int8_t(20 + i % 10);
        coordenadas.emplace_back(-27 + 6 * (i % 10), 27 - 6 * (i / 10));
    }
    TMatExame& last = pontos.back();
    last.reteste = 1;
    last.detDesejadas = 2;
    last.det1 = 28;
    last.det2 = 31;

    const int id = Save(Exame(maria, BuildPointListText(pontos, coordenadas)));
    TBExame exame(dm());
    exame.SelectExame(id);
    const QString stored = dm().IBQueryExame.AsString("FILEXYZ");
    EXPECT_EQ(stored.count("\r\n"), 76);
    // One "\r\n" per point, and the last line carries the last point's coordinates followed by
    // both detections.
    EXPECT_TRUE(stored.endsWith(
        QString("%1%%2%28%31\r\n").arg(coordenadas.back().x()).arg(coordenadas.back().y())));
    const TArrayOfTMatExame back = PointArrayFromText(exame.GetFileXYZ());
    ASSERT_EQ(back.size(), 76u);
    EXPECT_EQ(back.back().reteste, 1);
    EXPECT_EQ(back.back().det1, 28);
    EXPECT_EQ(back.back().det2, 31);
    // Point 5 has no retest and reads back with det1 25, the level set for it.
    EXPECT_EQ(back[5].det1, 25);
}
