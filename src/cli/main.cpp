#include "AppHome.h"
#include "CliMessageService.h"
#include "CommandTable.h"
#include "MapCommands.h"
#include "RecordCommands.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    // Maps are painted with fonts and OpenGL but never shown: no window system is needed
    // unless the caller asks for one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = AppHome::configure(app.arguments()).mid(1);
    CliMessageService messages;
    MessageServiceScope scope(messages);

    CommandTable table;
    AddRecordCommands(table);
    AddMapCommands(table);

    QTextStream out(stdout);
    QTextStream err(stderr);
    return table.Run(arguments, out, err);
}
