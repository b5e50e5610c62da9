// A workstation that saves without end: a patient, then a Central 30 exam of that patient under
// the one doctor, each save announced on standard output once it returned (committed). The kill
// test stops it with SIGKILL at chosen moments of a save.
//
//   vz800_save_loop HOME DATABASE FIRST_RECORD_NUMBER
#include "ClinicalFields.h"
#include "ExameExemplo.h"
#include "WorkstationProcess.h"
#include "records/TBExame.h"
#include "records/TBPaciente.h"

#include <cstdio>

int main(int argc, char** argv) {
    WorkstationProcess workstation(argc, argv, "uso: vz800_save_loop HOME BANCO PRIMEIRA_FICHA", 3);
    if (workstation.Status() != 0)
        return workstation.Status();
    const QStringList& args = workstation.Args();
    TDMVovaveruze& dm = workstation.DataModule();
    const QStringList pontos = ClinicalPointList(ClinicalField::Glaucoma, "C30.txt", false);
    for (int ficha = args[3].toInt();; ++ficha) {
        TBPaciente paciente(dm);
        if (!paciente.ValidatePaciente(QString::number(ficha), QStringLiteral("1"),
                                       QStringLiteral("Paciente %1").arg(ficha),
                                       QStringLiteral("12345678909"), QStringLiteral("01/02/1950")))
            return 1;
        const int idPaciente = paciente.SaveNewPaciente();
        std::printf("paciente %d %d\n", idPaciente, ficha);
        std::fflush(stdout);
        TBExame exame(dm);
        exame.SetExame(ExameExemplo(idPaciente, QStringLiteral("Dra. Helena"), pontos), {});
        const int idExame = exame.SaveExame();
        std::printf("exame %d %d\n", idExame, idPaciente);
        std::fflush(stdout);
    }
}
