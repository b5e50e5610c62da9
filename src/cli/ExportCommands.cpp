/*
 * export opens the database named by --db, reads the exam given by --exam and writes it as a DICOM
 * file at --dicom with the installation's context. It then prints the file's absolute path.
 */
#include "cli/ExportCommands.h"

#include "cli/CliDatabase.h"
#include "cli/CommandTable.h"
#include "dicom/OpvExam.h"
#include "dicom/OpvWriter.h"

#include <QFileInfo>

namespace {

int ExportCommand(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    const int exam = args.Integer("--exam");
    const QString file = args.Value("--dicom");
    // Taken before the database is opened, so its error comes first.
    const OpvWriter::Context context = OpvWriter::InstallationContext();
    CliDatabase db(args.Value("--db"));
    OpvWriter::Write(ReadOpvExam(db.dm(), exam), context, file);
    out << QFileInfo(file).absoluteFilePath() << '\n';
    out.flush();
    return 0;
}

} // namespace

void AddExportCommands(CommandTable& table) {
    table.Add({"export",
               "--db CAMINHO --exam ID --dicom ARQUIVO",
               "grava o exame como objeto DICOM de campo visual (perimetria estática)",
               {"--db", "--exam", "--dicom"},
               {},
               ExportCommand});
}
