// A workstation deleting one exam, which stops between the deletion's two statements (the link
// is gone, the exam not yet) and says so on standard output. With "esperar" it then waits there
// until it is killed; with "seguir" it goes on and reports the deletion once it returned.
//
//   vz800_delete_step HOME DATABASE EXAM_ID esperar|seguir
#include "core/AppHome.h"
#include "core/MessageService.h"
#include "records/TDExame.h"
#include "records/TDMVovaveruze.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "uso: vz800_delete_step HOME BANCO ID_EXAME esperar|seguir\n");
        return 2;
    }
    AppHome::set(args[1]);
    StderrMessageService messages;
    MessageServiceScope scope(messages);
    TDMVovaveruze dm;
    if (dm.ConnectDatabase(args[2]) != 0)
        return 1;
    TDExame exame(dm);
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
