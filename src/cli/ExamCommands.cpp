/*
 * Adds two exam commands that open the database named by --db and select the exam given by --exam.
 * exam delete removes it only after a confirmation, from the --confirmar flag or a yes to the
 * deletion question. exam note rewrites the diagnosis and observation, keeping whichever text is
 * not given. An exam ID that is not found raises VzError.
 */
#include "cli/ExamCommands.h"

#include "cli/CliDatabase.h"
#include "cli/CommandTable.h"
#include "core/MessageService.h"
#include "records/TBExame.h"
#include "records/TextLines.h"

namespace {

// Turns a failed selection into VzError naming the ID; both commands select before they read or
// change anything.
void selecionar(TBExame& exame, int id) {
    if (!exame.SelectExame(id))
        throw VzError(QStringLiteral("Exame %1 não encontrado").arg(id));
}

// A deletion cannot be undone: the question that names the exam is asked as on the screen, and
// a batch run, which has nobody to answer it, deletes only when the command line already said
// yes.
int examDelete(const CommandArgs& args, QTextStream& out) {
    // No plain arguments are accepted: any one is a UsageError.
    args.Positional(0);
    CliDatabase db(args.Value("--db"));
    TBExame exame(db.dm());
    const int id = args.Integer("--exam");
    selecionar(exame, id);
    const QString pergunta = exame.PerguntaExclusao();
    // The flag skips the question entirely; without it a no answer raises VzError and nothing is
    // deleted.
    if (!args.Flag("--confirmar") && !MessageService::askYesNo(pergunta))
        throw VzError(QStringLiteral("Nada foi apagado: confirme a exclusão com --confirmar"));
    exame.DeleteExame();
    out << QStringLiteral("Exame %1 apagado").arg(id) << Qt::endl;
    return 0;
}

int examNote(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    // Checked before the database is opened, so this usage error comes before any database error.
    if (!args.Has("--diagnostico") && !args.Has("--observacao"))
        throw UsageError(QStringLiteral("informe --diagnostico, --observacao ou ambos"));
    CliDatabase db(args.Value("--db"));
    TBExame exame(db.dm());
    const int id = args.Integer("--exam");
    selecionar(exame, id);
    // The text not given stays as stored.
    const QStringList diagnostico = args.Has("--diagnostico")
                                        ? TextLines::Split(args.Value("--diagnostico"))
                                        : TextLines::Split(exame.GetDiagnostico());
    const QStringList observacao = args.Has("--observacao")
                                       ? TextLines::Split(args.Value("--observacao"))
                                       : TextLines::Split(exame.GetObservacao());
    // Both fields are always written together; a false return is reported as no change and still
    // exits with 0.
    if (exame.GravarDiagnosticoObs(id, diagnostico, observacao))
        out << QStringLiteral("Exame %1: diagnóstico e observação gravados").arg(id) << Qt::endl;
    else
        out << QStringLiteral("Exame %1: sem alterações").arg(id) << Qt::endl;
    return 0;
}

} // namespace

// --db and --exam are listed as value options but required only through Value and Integer, which
// raise UsageError when they are missing.
void AddExamCommands(CommandTable& table) {
    table.Add({"exam delete",
               "--db CAMINHO --exam ID [--confirmar]",
               "apaga um exame e seu vínculo com o médico, definitivamente; sem --confirmar "
               "mostra a pergunta e não apaga nada",
               {"--db", "--exam"},
               {"--confirmar"},
               examDelete});
    table.Add({"exam note",
               "--db CAMINHO --exam ID [--diagnostico TEXTO] [--observacao TEXTO]",
               "grava o diagnóstico e/ou a observação de um exame (cada linha do texto, uma "
               "linha do campo); o texto não informado fica como está",
               {"--db", "--exam", "--diagnostico", "--observacao"},
               {},
               examNote});
}
