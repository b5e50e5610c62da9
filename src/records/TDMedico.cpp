/*
 * Wraps the doctor table's procedures and queries around three datasets of the data module.
 * Changes go through the doctor operation dataset by Procedure::Execute, the doctor list is rerun
 * on the browse dataset, and the patient-link check borrows the patient operation dataset.
 */
#include "records/TDMedico.h"

#include "records/Procedure.h"
#include "records/TDMVovaveruze.h"

#include <QSqlRecord>

TDMedico::TDMedico(TDMVovaveruze& dm)
    : m_dm(dm), m_browse(dm.IBQueryMedico), m_operation(dm.IBQueryMedicoOperation) {}

// The new ID is the first value of the procedure's output record; an empty record gives 0.
int TDMedico::InsertMedico(const QString& nome, const QString& crm) {
    return Procedure::Execute(m_operation,
                              QStringLiteral("Execute Procedure InsertMedico :nome, :CRM"),
                              {{"nome", nome}, {"CRM", crm}})
        .value(0)
        .toInt();
}

void TDMedico::UpdateMedico(int id, const QString& nome, const QString& crm) {
    Procedure::Execute(m_operation,
                       QStringLiteral("Execute Procedure UpdateMedicoByID :ID,:nome,:CRM"),
                       {{"ID", id}, {"nome", nome}, {"CRM", crm}});
}

void TDMedico::DeleteMedico(int id) {
    Procedure::Execute(m_operation, QStringLiteral("Execute Procedure DeleteMedicoByID :ID"),
                       {{"ID", id}});
}

void TDMedico::RefreshMedicos() {
    m_browse.SetSQL(QStringLiteral("SELECT * FROM Medico"));
    m_browse.Open();
}

// With no matching row, AsInteger finds no current row and gives 0; with several rows of that
// name, the first row's ID.
int TDMedico::GetIDByNome(const QString& nome) {
    m_operation.SetSQL(QStringLiteral("SELECT * FROM Medico WHERE nome = :name"));
    m_operation.SetParam("name", nome);
    m_operation.Open();
    const int id = m_operation.AsInteger("ID");
    m_operation.Close();
    return id;
}

bool TDMedico::MedicoSemPacientes(int idMedico) {
    TDataSet& links = m_dm.IBQueryPacienteOperation;
    links.SetSQL(QStringLiteral("SELECT * FROM Pertence WHERE idMedico = :idMedico"));
    links.SetParam("idMedico", idMedico);
    return !links.Exists();
}
