/*
 * Fills the demo register with a known set of exams and gives the tests helpers to open the exam
 * browser and to inspect what it lists. The constructor reads the demo's exam ID first, then saves
 * four more through Gravar and commits. IdsListados and IdAtual read the data module's exam query
 * directly. ClicarExame turns an exam ID into a row number with IdsListados and uses that row in
 * the grid's model, so the two must list rows in the same order. Linhas and Coluna query the
 * tables themselves, so they show what was stored rather than what a grid holds.
 */
#include "ExamesFixture.h"

#include "ClinicalFields.h"
#include "ExameExemplo.h"
#include "records/TBDate.h"
#include "records/TBExame.h"
#include "records/TDMVovaveruze.h"
#include "records/TDataSet.h"
#include "ui/common/TDBGrid.h"

#include <stdexcept>

using namespace GuiDriver;

namespace {

// Builds a sample exam of Normal points on C30.txt, with the boolean true only for "Olho
// Esquerdo". It overrides the date, eye, diagnosis and observation, then returns the ID that
// SaveExame gives.
int Gravar(TDMVovaveruze& dm, int idPaciente, const QDate& data, const QString& olho,
           const QStringList& diagnostico, const QStringList& observacao) {
    TValoresExame v =
        ExameExemplo(idPaciente, QString::fromUtf8(DemoRows::kMedicos[1].nome),
                     ClinicalPointList(ClinicalField::Normal, "C30.txt", olho == "Olho Esquerdo"));
    v.data = data;
    v.olho = olho;
    // The point lists hold one value per point: no retested points, so no fluctuation.
    v.flutuacao = QStringLiteral("Desligado");
    v.diagnostico = diagnostico;
    v.observacao = observacao;
    TBExame exame(dm);
    exame.SetExame(v, {});
    return exame.SaveExame();
}

} // namespace

ExamesTest::ExamesTest() {
    TDMVovaveruze& d = dm();
    // The first row is taken as the demo exam. This query has to run before Gravar adds any other
    // exams.
    TDataSet q(d, "demo", "SELECT ID FROM EXAME");
    q.Open();
    exameDemo = q.AsInteger("ID");
    q.Close();
    // This list is in date order, so the demo's exam comes first, then January 2024, then June
    // 2024.
    examesMaria << exameDemo
                << Gravar(d, maria(), QDate(2024, 1, 12), "Olho Esquerdo", {"Catarata"}, {})
                << Gravar(d, maria(), QDate(2024, 6, 11), "Olho Direito", {},
                          {"Reteste após colírio"});
    exameJose = Gravar(d, jose(), QDate(2021, 3, 5), "Olho Direito",
                       {"GLAUCOMA avançado", "campo tubular"}, {"Neuropatia óptica associada"});
    // Antônio's exam shares José's date, 05/03/2021, so a date search finds both of them.
    exameAntonio =
        Gravar(d, pacientes[2], QDate(2021, 3, 5), "Olho Esquerdo", {"Sem alterações"}, {});
    // Commits and reopens, so the browser's queries see the new rows. On failure the fixture
    // throws and the test does not run.
    if (!d.CommitAndReopenAll())
        throw std::runtime_error("cannot reopen the database");
}

TfrmExames& ExamesTest::Abrir(int indice) {
    const DemoRows::Paciente& p = DemoRows::kPacientes[indice];
    const QString nascimento = QString::fromUtf8(p.nascimento);
    // Replacing the pointer destroys any browser opened before it, so a second Abrir call gives a
    // fresh window.
    m_browser = std::make_unique<TfrmExames>(objects);
    // The age is worked out for 10/06/2024, a fixed date, so the labels do not depend on the
    // clock.
    m_browser->Abrir(
        QString::number(pacientes[indice]), QString::number(p.numFicha), nascimento,
        QString::number(TBDate::IdadeEm(*TBDate::ParseDate(nascimento), QDate(2024, 6, 10))),
        QString::fromUtf8(p.nome));
    Show(*m_browser);
    return *m_browser;
}

TDBGrid& ExamesTest::Grade(QWidget& window, const char* name) {
    return Find<TDBGrid>(window, name);
}

QList<int> ExamesTest::IdsListados() {
    TDataSet& ds = dm().IBQueryExame;
    // Fetches in pages of 256 until none are left, so FetchedCount covers every row of the query.
    while (ds.FetchMore(256) > 0) {
    }
    const int coluna = int(ds.FieldNames().indexOf("ID"));
    QList<int> ids;
    for (int r = 0; r < ds.FetchedCount(); ++r)
        ids << ds.Value(r, coluna).toInt();
    return ids;
}

int ExamesTest::IdAtual() {
    // A negative RecNo means there is no current row; 0 is returned then, which never equals a
    // saved exam's ID.
    return dm().IBQueryExame.RecNo() < 0 ? 0 : dm().IBQueryExame.AsInteger("ID");
}

void ExamesTest::ClicarExame(TDBGrid& grid, int idExame, bool duplo) {
    const int row = int(IdsListados().indexOf(idExame));
    if (row < 0)
        throw std::runtime_error("exam " + std::to_string(idExame) + " is not listed");
    QAbstractItemModel& model = *grid.model();
    // The grid's model may load rows lazily, so it fetches until the row exists or nothing more
    // can be fetched.
    while (model.rowCount() <= row && model.canFetchMore({}))
        model.fetchMore({});
    const QModelIndex at = model.index(row, 1);
    grid.scrollTo(at);
    const QPoint centre = grid.visualRect(at).center();
    // A single click always comes first; with duplo, a double click follows on the same spot.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    if (duplo)
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

std::pair<int, int> ExamesTest::Linhas(int idExame) {
    // RDB$DATABASE has a single row, so both counts come back as one record. The result is (1, 1)
    // for a stored exam with its link and (0, 0) after a deletion.
    TDataSet q(dm(), "linhas",
               "SELECT (SELECT COUNT(*) FROM EXAME WHERE ID = :E) AS EXAMES, (SELECT COUNT(*) "
               "FROM PERTENCE WHERE IDEXAME = :E) AS VINCULOS FROM RDB$DATABASE");
    q.SetParam("E", idExame);
    q.Open();
    return {q.AsInteger("EXAMES"), q.AsInteger("VINCULOS")};
}

QString ExamesTest::Coluna(int idExame, const QString& coluna) {
    // The column name is pasted into the SQL text; only the exam ID is bound as a parameter.
    TDataSet q(dm(), "coluna", QString("SELECT %1 FROM EXAME WHERE ID = :E").arg(coluna));
    q.SetParam("E", idExame);
    q.Open();
    return q.AsString(coluna);
}

QStringList ExamesTest::Habilitados(QWidget& window, const QStringList& names) {
    QStringList on;
    for (const QString& n : names)
        if (Find<QWidget>(window, n).isEnabled())
            on << n;
    return on;
}
