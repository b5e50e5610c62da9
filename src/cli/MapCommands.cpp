#include "cli/MapCommands.h"

#include "analysis/NormSetSelector.h"
#include "analysis/PointListCheck.h"
#include "cli/CliDatabase.h"
#include "cli/CliMessageService.h"
#include "cli/CommandTable.h"
#include "core/MessageService.h"
#include "gl/ExamMapSet.h"
#include "gl/GLOffscreen.h"
#include "records/TBExame.h"
#include "records/TDNormalRef.h"
#include "reports/StoredExam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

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
    ExamMapInput exam = MapInputOf(ReadExamMapColumns(exame));
    exam.size = size;
    return exam;
}

// A stored exam whose eye, age, program or points no run could have written is refused before
// anything is painted: its maps would chart the wrong field.
void checkExam(int id, const ExamMapInput& exam) {
    try {
        PointListCheck::CheckAge(exam.age);
        PointListCheck::CheckPointList(exam.pointLines, exam.program, exam.eye);
    } catch (const VzError& e) {
        throw VzError(
            QStringLiteral("O exame %1 não pode ser mapeado: %2").arg(id).arg(e.message()));
    }
}

// The maps go into the folder as a set: each is written under a temporary name first and all
// are renamed into place only when every one was written, so that a map that cannot be written
// (a folder in the way, a full disk) leaves nothing new behind, not even a truncated picture.
void writeMaps(const QString& folder, bool folderIsNew, const ExamMaps& painted, QTextStream& out) {
    const QDir dir(folder);
    QStringList written;
    const auto discard = [&] {
        for (const QString& temp : written)
            QFile::remove(temp);
        if (folderIsNew)
            dir.rmdir(dir.absolutePath());
    };
    for (const auto& [name, image] : painted) {
        const QString destino = dir.filePath(name);
        const QString temp = dir.filePath(QStringLiteral(".%1.parcial").arg(name));
        if (QFileInfo(destino).isDir() || !image.save(temp, "PNG")) {
            QFile::remove(temp);
            discard();
            throw VzError(
                QStringLiteral("Não foi possível gravar %1; nenhum mapa foi gravado").arg(destino));
        }
        written << temp;
    }
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QString destino = dir.filePath(painted[i].first);
        // rename(2) replaces a map of an earlier run in one step.
        if (std::rename(QFile::encodeName(written[i]).constData(),
                        QFile::encodeName(destino).constData()) != 0) {
            written = written.mid(i);
            discard();
            throw VzError(QStringLiteral("Não foi possível gravar %1").arg(destino));
        }
        out << destino << '\n';
    }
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
    checkExam(id, exam);
    // The normative set of a stored exam, chosen as the exam browser chooses it.
    NormSetSelectorScope selector(NormSetSelector::forStoredExam(
        QDateTime(exame.GetData(), QTime()), exame.GetDataAtualizacao().isValid()
                                                 ? std::optional(exame.GetDataAtualizacao())
                                                 : std::nullopt));
    GLOffscreen target;
    CountingMessages messages;
    const ExamMaps painted =
        PaintExamMaps(exam, target, [&db] { return std::make_unique<TDNormalRef>(db.dm()); });
    if (messages.shown > 0)
        throw VzError(QStringLiteral("Os mapas do exame %1 não foram gerados por inteiro; nenhum "
                                     "mapa foi gravado")
                          .arg(id));
    const bool folderIsNew = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder))
        throw VzError(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
    writeMaps(folder, folderIsNew, painted, out);
    out.flush();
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
