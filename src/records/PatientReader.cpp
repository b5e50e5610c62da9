#include "records/PatientReader.h"

#include "core/VzError.h"
#include "records/TDataSet.h"

PacienteExame ReadPaciente(TDMVovaveruze& dm, int idPaciente) {
    TDataSet query(dm, QStringLiteral("qryPacienteExame"),
                   QStringLiteral("SELECT NUMFICHA, NOME, DATANASCIMENTO FROM PACIENTE "
                                  "WHERE ID = :ID"));
    query.SetParam(QStringLiteral("ID"), idPaciente);
    query.Open();
    if (query.IsEmpty())
        throw VzError(QStringLiteral("Paciente %1 não encontrado").arg(idPaciente));
    PacienteExame paciente;
    paciente.id = idPaciente;
    paciente.numFicha = query.AsInteger(QStringLiteral("NUMFICHA"));
    paciente.nome = query.AsString(QStringLiteral("NOME"));
    paciente.nascimento = query.AsDate(QStringLiteral("DATANASCIMENTO"));
    query.Close();
    return paciente;
}
