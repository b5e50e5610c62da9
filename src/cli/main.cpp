#include "cli/AnalysisCommands.h"
#include "cli/BackupCommands.h"
#include "cli/CliMessageService.h"
#include "cli/CommandTable.h"
#include "cli/ExamCommands.h"
#include "cli/ExportCommands.h"
#include "cli/MapCommands.h"
#include "cli/ProgressionCommands.h"
#include "cli/RecordCommands.h"
#include "cli/ReportCommands.h"
#include "cli/RunCommands.h"
#include "core/AppHome.h"
#include "core/TerminationSignals.h"
#include "version/TBVersionInfo.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

// Whether the command paints (maps, reports): the first word past the --home option.
bool IsPaintingCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        if (word == "--home")
            ++i;
        else if (!word.startsWith("--"))
            return word == "maps" || word == "report";
    }
    return false;
}

QtMessageHandler g_defaultHandler = nullptr;

// A batch run has no session: Qt's notice about the missing runtime folder is no error of the
// command and must not add a line to its one-line failures.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    g_defaultHandler(type, context, message);
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
    if (!IsPaintingCommand(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // Maps are painted with fonts and OpenGL but never shown: no window is needed unless the
    // caller chooses a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_defaultHandler = qInstallMessageHandler(QuietHandler);
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    // Before anything starts a thread (the database engine's among them).
    TerminationSignals::Block();
    const std::unique_ptr<QCoreApplication> app = MakeApplication(argc, argv);
    TerminationSignals::Watch();
    const QStringList arguments = AppHome::configure(app->arguments()).mid(1);
    CliMessageService messages;
    MessageServiceScope scope(messages);

    CommandTable table;
    AddRecordCommands(table);
    AddExamCommands(table);
    AddMapCommands(table);
    AddReportCommands(table);
    AddAnalysisCommands(table);
    AddRunCommands(table);
    AddBackupCommands(table);
    AddProgressionCommands(table);
    AddExportCommands(table);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.value(0) == QLatin1String("--version")) {
        out << TBVersionInfo::GetVersionText() << '\n';
        return 0;
    }
    return table.Run(arguments, out, err);
}
