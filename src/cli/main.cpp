#include "AppHome.h"
#include "CliMessageService.h"
#include "CommandTable.h"
#include "RecordCommands.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = AppHome::configure(app.arguments()).mid(1);
    CliMessageService messages;
    MessageServiceScope scope(messages);

    CommandTable table;
    AddRecordCommands(table);

    QTextStream out(stdout);
    QTextStream err(stderr);
    return table.Run(arguments, out, err);
}
