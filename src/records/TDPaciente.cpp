/*
 * Runs the patient table's procedures and searches on the data module's patient datasets. Changes
 * go through the operation dataset, and every search or sort reruns the browse dataset, whose
 * current row the screens treat as the current patient. The age given to SetIdade is the value
 * written by each insert and update, so it must be set before those calls.
 */
#include "records/TDPaciente.h"

#include "core/VzError.h"
#include "records/Procedure.h"
#include "records/TDMVovaveruze.h"

#include <QSqlRecord>

namespace {
// These are the only column and direction words SortBy lets into a statement's text. They are
// compared after trimming and upper-casing.
const QStringList kColunasOrdenaveis = {"ID", "NUMFICHA", "NOME", "DATANASCIMENTO", "CPF", "IDADE"};
const QStringList kDirecoes = {"ASC", "DESC"};
} // namespace

TDPaciente::TDPaciente(TDMVovaveruze& dm)
    : m_dm(dm), m_browse(dm.IBQueryPaciente), m_operation(dm.IBQueryPacienteOperation) {}

int TDPaciente::InsertPaciente(const QString& nome, const QDate& nascimento, const QString& cpf,
                               int numFicha) {
    // The new patient's ID is the procedure's first output value; without one it is 0.
    return Procedure::Execute(
               m_operation,
               QStringLiteral(
                   "Execute Procedure InsertPaciente :nome,:dataNascimento,:CPF,:numFicha,:idade"),
               {{"nome", nome},
                {"dataNascimento", nascimento},
                {"CPF", cpf},
                {"numFicha", numFicha},
                {"idade", m_idade}})
        .value(0)
        .toInt();
}

void TDPaciente::UpdatePaciente(int id, const QString& nome, const QDate& nascimento,
                                const QString& cpf, int numFicha) {
    // The patient and the ages kept with the patient's exams change together or not at all.
    TDMVovaveruze::TWork work(m_dm);
    Procedure::Execute(m_operation,
                       QStringLiteral("Execute Procedure UpdatePacienteByID "
                                      ":ID,:nome,:dataNascimento,:CPF,:numFicha,:idade"),
                       {{"ID", id},
                        {"nome", nome},
                        {"dataNascimento", nascimento},
                        {"CPF", cpf},
                        {"numFicha", numFicha},
                        {"idade", m_idade}});
    // Runs on the exam operation dataset inside the same work as the patient update, and writes
    // the same age to that patient's exams.
    Procedure::Execute(
        m_dm.IBQueryExameOperation,
        QStringLiteral("Execute Procedure UpdateIdadeExameByIDPaciente :idPaciente,:idade"),
        {{"idPaciente", id}, {"idade", m_idade}});
    // Reached only when both procedures succeeded; an exception before it skips the commit.
    work.Commit();
}

void TDPaciente::DeletePaciente(int id) {
    Procedure::Execute(m_operation, QStringLiteral("Execute Procedure DeletePacienteByID :ID"),
                       {{"ID", id}});
}

// After the server recomputes the ages, the browse list is rerun so that it shows them, and it
// stands on its first row.
void TDPaciente::UpdateIdades() {
    Procedure::Execute(m_operation, QStringLiteral("Execute Procedure UpdateIdades"));
    m_browse.Close();
    m_browse.Open();
    m_browse.First();
}

void TDPaciente::SortBy(const QString& coluna, const QString& direcao) {
    const QString c = coluna.trimmed().toUpper();
    const QString d = direcao.trimmed().toUpper();
    if (!kColunasOrdenaveis.contains(c) || !kDirecoes.contains(d))
        throw VzError(
            QStringLiteral("Ordem inválida para a lista de pacientes: %1 %2").arg(coluna, direcao));
    // For example, " nome " and "desc" give "SELECT * FROM Paciente ORDER BY NOME DESC".
    m_browse.SetSQL(QStringLiteral("SELECT * FROM Paciente ORDER BY ") + c + QLatin1Char(' ') + d);
    m_browse.Open();
}

void TDPaciente::SelectAll() {
    m_browse.SetSQL(QStringLiteral("SELECT * FROM Paciente"));
    m_browse.Open();
}

// Reruns the browse list with one bound parameter and reports whether it found any row.
bool TDPaciente::select(const QString& sql, const QString& param, const QVariant& value) {
    m_browse.SetSQL(sql);
    m_browse.SetParam(param, value);
    m_browse.Open();
    return !m_browse.IsEmpty();
}

// The search ignores case and matches anywhere in the name: "ana" binds "%ANA%".
bool TDPaciente::FindByNome(const QString& texto) {
    return select(QStringLiteral("SELECT * FROM Paciente WHERE Upper(Nome) LIKE :pacienteNome"),
                  "pacienteNome", QLatin1Char('%') + texto.toUpper() + QLatin1Char('%'));
}

bool TDPaciente::FindByNumFicha(int numFicha) {
    return select(QStringLiteral("SELECT *FROM Paciente WHERE numFicha = :numFicha"), "numFicha",
                  numFicha);
}

bool TDPaciente::FindByDataNascimento(const QDate& data) {
    return select(QStringLiteral("SELECT *FROM Paciente WHERE dataNascimento = :dataNascimento"),
                  "dataNascimento", data);
}

bool TDPaciente::FindByCPF(const QString& cpf) {
    return select(QStringLiteral("SELECT *FROM Paciente WHERE CPF = :CPF"), "CPF", cpf);
}

// Keeps the current row's ID (0 without one), reruns the full list and walks back to that ID. If
// the patient is gone, or the ID was 0, it ends on the last row after reading every row.
void TDPaciente::RefreshPacientes() {
    const int id = m_browse.AsInteger("ID");
    SelectAll();
    GotoID(id);
}

// True when no patient has that record number.
bool TDPaciente::NumFichaLivre(int numFicha) {
    m_operation.SetSQL(QStringLiteral("SELECT * FROM Paciente WHERE numFicha = :numFicha"));
    m_operation.SetParam("numFicha", numFicha);
    return !m_operation.Exists();
}
