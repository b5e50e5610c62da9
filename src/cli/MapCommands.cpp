#include "cli/MapCommands.h"

#include "analysis/NormSetSelector.h"
#include "analysis/TDNormalRef.h"
#include "cli/CliDatabase.h"
#include "cli/CliMessageService.h"
#include "cli/CommandTable.h"
#include "core/MessageService.h"
#include "gl/ExamMapSet.h"
#include "gl/GLOffscreen.h"
#include "records/TBExame.h"

#include <QDir>
#include <QRegularExpression>

namespace {

QSize MapSize(const CommandArgs& args) {
    const QString text = args.Value("--size", QStringLiteral("480x380"));
    static const QRegularExpression form(QStringLiteral("^(\\d{2,4})x(\\d{2,4})$"));
    const QRegularExpressionMatch m = form.match(text);
    const QSize size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    if (size.width() < 100 || size.height() < 100 || size.width() > 4000 || size.height() > 4000)
        throw UsageError(
            QStringLiteral("--size: '%1' não é um tamanho LxA entre 100x100 e 4000x4000")
                .arg(text));
    return size;
}

ExamMapInput ReadExam(TBExame& exame, const QSize& size) {
    ExamMapInput exam;
    exam.pointLines = exame.GetFileXYZ();
    exam.program = exame.GetPrograma();
    exam.strategy = exame.GetEstrategia();
    exam.eye = exame.GetOlho();
    exam.stimulusSize = exame.GetTamEstimulo();
    exam.age = exame.GetIdade();
    exam.size = size;
    return exam;
}

int maps(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    const QSize size = MapSize(args);
    const QString folder = args.Value("--out");
    CliDatabase db(args.Value("--db"));
    TBExame exame(db.dm());
    const int id = args.Integer("--exam");
    if (!exame.SelectExame(id))
        throw VzError(QStringLiteral("Exame %1 não encontrado").arg(id));
    const ExamMapInput exam = ReadExam(exame, size);
    if (exam.pointLines.isEmpty())
        throw VzError(QStringLiteral("Não existem dados para processar o mapa!"));
    // The normative set of a stored exam, chosen as the exam browser chooses it.
    NormSetSelectorScope selector(NormSetSelector::forStoredExam(
        QDateTime(exame.GetData(), QTime()), exame.GetDataAtualizacao().isValid()
                                                 ? std::optional(exame.GetDataAtualizacao())
                                                 : std::nullopt));
    if (!QDir().mkpath(folder))
        throw VzError(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
    GLOffscreen target;
    CountingMessages messages;
    const ExamMaps painted =
        PaintExamMaps(exam, target, [&db] { return std::make_unique<TDNormalRef>(db.dm()); });
    for (const auto& [name, image] : painted) {
        const QString path = QDir(folder).filePath(name);
        if (!image.save(path, "PNG"))
            throw VzError(QStringLiteral("Não foi possível gravar %1").arg(path));
        out << path << '\n';
    }
    out.flush();
    if (messages.shown > 0)
        throw VzError(QStringLiteral("Os mapas do exame %1 não foram gerados por inteiro").arg(id));
    return 0;
}

} // namespace

void AddMapCommands(CommandTable& table) {
    table.Add({"maps",
               "--db CAMINHO --exam ID --out PASTA [--size LxA]",
               "grava os mapas de um exame em PNG (numérico, pontos, cinza, colorido, 3D e, no "
               "relatório estatístico, os desvios)",
               {"--db", "--exam", "--out", "--size"},
               {},
               maps});
}
