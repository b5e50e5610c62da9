/*
 * Inserts and deletes doctor-patient-exam links through two procedures on the link operation
 * dataset.
 */
#include "records/TDPertence.h"

#include "records/Procedure.h"
#include "records/TDMVovaveruze.h"

TDPertence::TDPertence(TDMVovaveruze& dm) : m_operation(dm.IBQueryPertenceOperation) {}

// Both statements take the same three parameters, bound here by name.
void TDPertence::run(const char* sql, int idMedico, int idPaciente, int idExame) {
    Procedure::Execute(m_operation, QString::fromLatin1(sql),
                       {{"idMedico", idMedico}, {"idPaciente", idPaciente}, {"idExame", idExame}});
}

void TDPertence::InsertPertence(int idMedico, int idPaciente, int idExame) {
    run("Execute Procedure InsertPertence :idMedico,:idPaciente,:idExame", idMedico, idPaciente,
        idExame);
}

void TDPertence::DeletePertence(int idMedico, int idPaciente, int idExame) {
    run("Execute Procedure DeletePertenceByID :idMedico,:idPaciente,:idExame", idMedico, idPaciente,
        idExame);
}
