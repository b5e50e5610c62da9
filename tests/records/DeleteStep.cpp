// A workstation deleting one exam, which stops between the deletion's two statements (the link
// is gone, the exam not yet) and says so on standard output. With "esperar" it then waits there
// until it is killed; with "seguir" it goes on and reports the deletion once it returned.
//
//   vz800_delete_step HOME DATABASE EXAM_ID esperar|seguir
#include "WorkstationProcess.h"
#include "records/TDExame.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    WorkstationProcess workstation(argc, argv,
                                   "uso: vz800_delete_step HOME BANCO ID_EXAME esperar|seguir", 4);
    if (workstation.Status() != 0)
        return workstation.Status();
    const QStringList& args = workstation.Args();
    TDExame exame(workstation.DataModule());
    if (!exame.SelectExame(args[3].toInt()))
        return 1;
    const bool esperar = args[4] == QLatin1String("esperar");
    exame.SetEntreComandosExclusao([esperar] {
        std::printf("entre\n");
        std::fflush(stdout);
        if (esperar)
            for (;;)
                pause();
    });
    exame.DeleteExame();
    std::printf("apagado\n");
    std::fflush(stdout);
    return 0;
}
