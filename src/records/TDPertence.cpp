#include "records/TDPertence.h"

#include "records/TDMVovaveruze.h"

TDPertence::TDPertence(TDMVovaveruze& dm) : m_dm(dm), m_operation(dm.IBQueryPertenceOperation) {}

void TDPertence::run(const char* sql, int idMedico, int idPaciente, int idExame) {
    TDMVovaveruze::TWork work(m_dm);
    m_operation.SetSQL(QString::fromLatin1(sql));
    m_operation.SetParam("idMedico", idMedico);
    m_operation.SetParam("idPaciente", idPaciente);
    m_operation.SetParam("idExame", idExame);
    m_operation.ExecSQL();
    work.Commit();
}

void TDPertence::InsertPertence(int idMedico, int idPaciente, int idExame) {
    run("Execute Procedure InsertPertence :idMedico,:idPaciente,:idExame", idMedico, idPaciente,
        idExame);
}

void TDPertence::DeletePertence(int idMedico, int idPaciente, int idExame) {
    run("Execute Procedure DeletePertenceByID :idMedico,:idPaciente,:idExame", idMedico, idPaciente,
        idExame);
}
