#include "cli/ReportCommands.h"

#include "analysis/NormSetSelector.h"
#include "cli/CliDatabase.h"
#include "cli/CliMessageService.h"
#include "cli/CommandTable.h"
#include "gl/ExamMapSet.h"
#include "gl/GLMapCapture.h"
#include "gl/GLMapScene.h"
#include "gl/TBGLCanvas.h"
#include "records/TBExame.h"
#include "reports/ExamReport.h"
#include "reports/StoredExam.h"

#include <QFileInfo>
#include <optional>

namespace {

std::optional<int> LayoutOption(const CommandArgs& args) {
    if (!args.Has("--layout"))
        return std::nullopt;
    const QString text = args.Value("--layout");
    if (text != QLatin1String("1") && text != QLatin1String("2"))
        throw UsageError(QStringLiteral("--layout deve ser 1 ou 2: '%1'").arg(text));
    return text.toInt();
}

std::optional<PrintChoice> MapOption(const CommandArgs& args) {
    if (!args.Has("--map"))
        return std::nullopt;
    const QString text = args.Value("--map");
    if (text == QLatin1String("cinza"))
        return PrintChoice::Grey;
    if (text == QLatin1String("colorido"))
        return PrintChoice::Colour;
    if (text == QLatin1String("3d"))
        return PrintChoice::Relief;
    if (text == QLatin1String("pontos"))
        return PrintChoice::Points;
    throw UsageError(
        QStringLiteral("--map deve ser cinza, colorido, 3d ou pontos: '%1'").arg(text));
}

// The layout is the exam's: the statistical report for an eligible exam of stimulus III, the
// standard report for any other. Asking for the other one is refused.
void CheckLayout(const TExamMapData& exam, int id, std::optional<int> layout) {
    const bool statistical = ExamRules::StatisticalReport(exam);
    if (!layout || (*layout == 2) == statistical)
        return;
    if (*layout == 2)
        throw VzError(QStringLiteral("O relatório estatístico (layout 2) só existe para os "
                                     "exames Central 30º e Central 24º de estratégia de limiar "
                                     "com estímulo III; o exame %1 é impresso no layout 1")
                          .arg(id));
    throw VzError(
        QStringLiteral("O exame %1 é impresso no relatório estatístico (layout 2)").arg(id));
}

// The map printed beside the numeric map: the one asked for, or the one the viewer selects
// when it opens the exam (the points map of an eligible exam, else the grey map).
PrintChoice ChooseMap(const TExamMapData& exam, std::optional<PrintChoice> asked) {
    const bool screening = ExamRules::IsScreening(exam);
    const PrintChoice choice =
        asked ? *asked : (ExamRules::Eligible(exam) ? PrintChoice::Points : PrintChoice::Grey);
    if (!asked)
        return choice;
    if (screening)
        throw VzError(QStringLiteral("O relatório de um exame Screening não tem mapa além do "
                                     "numérico"));
    if (choice == PrintChoice::Points && !ExamRules::HasPointsMap(exam))
        throw VzError(QStringLiteral("O mapa de pontos só existe para os programas Central 30º "
                                     "e Central 24º"));
    if (choice != PrintChoice::Points && !ExamRules::HasOpenGLMap(exam))
        throw VzError(QStringLiteral("O programa %1 não tem mapa em OpenGL").arg(exam.programa));
    return choice;
}

QImage MapPicture(const TExamMapData& exam, const ReportMap& map) {
    if (!PrintsMap(exam, map.choice))
        return {};
    if (map.choice == PrintChoice::Points)
        return PaintPointsMap(MapInputOf(exam));
    GLMapView view;
    view.colourMode = map.choice == PrintChoice::Grey     ? TBGLCanvas::kGrey
                      : map.choice == PrintChoice::Colour ? TBGLCanvas::kColour
                                                          : map.reliefColourMode;
    view.viewMode = map.choice == PrintChoice::Relief ? GLMapScene::kView3D : GLMapScene::kView2D;
    ProgramMapCapture capture;
    return capture.Capture(exam.pontos, exam.programa, exam.olho, view, kMapPanelSize);
}

int report(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    const QString pdf = args.Value("--pdf");
    const std::optional<int> layout = LayoutOption(args);
    const std::optional<PrintChoice> asked = MapOption(args);
    CliDatabase db(args.Value("--db"));
    TBExame exame(db.dm());
    const int id = args.Integer("--exam");
    if (!exame.SelectExame(id))
        throw VzError(QStringLiteral("Exame %1 não encontrado").arg(id));
    const StoredExamView view = ReadStoredExam(db.dm(), exame);
    const TExamMapData& exam = view.data;
    if (exam.pontos.isEmpty())
        throw VzError(QStringLiteral("Não existem dados para processar o mapa!"));
    CheckLayout(exam, id, layout);
    // The deviation maps use the exam's normative set, as the viewer's print does.
    NormSetSelectorScope selector(view.normSet);

    CountingMessages messages;
    ReportMap map;
    map.choice = ChooseMap(exam, asked);
    map.picture = MapPicture(exam, map);
    const QImage numeric = PaintNumericMap(MapInputOf(exam));
    ReportLayouts layouts(db.dm());
    TqrReport& filled = ComposeExamReport(layouts, exam, numeric, map);
    if (messages.shown > 0)
        throw VzError(
            QStringLiteral("Os mapas do exame %1 não foram gerados por inteiro; nada foi gravado")
                .arg(id));
    filled.WritePdf(pdf);
    out << QFileInfo(pdf).absoluteFilePath() << '\n';
    out.flush();
    return 0;
}

} // namespace

void AddReportCommands(CommandTable& table) {
    table.Add({"report",
               "--db CAMINHO --exam ID --pdf ARQUIVO [--layout 1|2] "
               "[--map cinza|colorido|3d|pontos]",
               "grava o relatório impresso de um exame em PDF (layout 1: padrão; 2: estatístico)",
               {"--db", "--exam", "--pdf", "--layout", "--map"},
               {},
               report});
}
