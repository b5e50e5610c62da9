#include "reports/ExamReport.h"

#include "core/VzError.h"
#include "gl/ExamMapSet.h"
#include "records/TDNormalRef.h"
#include "reports/ExamMapData.h"
#include "reports/MapScale.h"

namespace {

// The scale printed beside a map: the grey or colour bands of the OpenGL maps, or the tiles
// of the points map.
int ScaleKind(const ReportMap& map) {
    switch (map.choice) {
    case PrintChoice::Grey:
        return 1;
    case PrintChoice::Colour:
        return 2;
    case PrintChoice::Relief:
        return map.reliefColourMode;
    case PrintChoice::Points:
        return 3;
    }
    return 1;
}

void PutDeviationMaps(TqrRelatorio2& layout, TDMVovaveruze& dm, const TExamMapData& exam) {
    const ExamMapInput input = MapInputOf(exam);
    // Each map computes its deviations afresh from the database's norms.
    const auto map = [&](DeviationMap kind, bool probability) {
        return PaintDeviationMap(input, kind, probability, std::make_unique<TDNormalRef>(dm));
    };
    layout.SetPicture(QStringLiteral("qrTotalDeviation"), map(DeviationMap::Total, false));
    layout.SetPicture(QStringLiteral("qrTotalDeviation_stat"), map(DeviationMap::Total, true));
    layout.SetPicture(QStringLiteral("qrPatternDeviation_stat"), map(DeviationMap::Pattern, true));
    layout.SetPicture(QStringLiteral("qrPatternDeviation"), map(DeviationMap::Pattern, false));
    layout.SetPicture(QStringLiteral("qLegend_stat"), MapScale::ProbabilityLegend());
}

} // namespace

QString MapTitle(PrintChoice choice) {
    switch (choice) {
    case PrintChoice::Grey:
        return QStringLiteral("Tons de Cinza (2D)");
    case PrintChoice::Colour:
        return QStringLiteral("Mapa Colorido (2D)");
    case PrintChoice::Relief:
        return QStringLiteral("Mapa Colorido (3D)");
    case PrintChoice::Points:
        return QStringLiteral("Mapa de Pontos");
    }
    return {};
}

bool PrintsMap(const TExamMapData& exam, PrintChoice choice) {
    if (ExamRules::IsScreening(exam))
        return false;
    return choice == PrintChoice::Points ? ExamRules::HasPointsMap(exam)
                                         : ExamRules::HasOpenGLMap(exam);
}

TqrReport& ComposeExamReport(ReportLayouts& layouts, const TExamMapData& exam,
                             const QImage& numericMap, const ReportMap& map) {
    const bool withMap = PrintsMap(exam, map.choice);
    const bool statistical = ExamRules::StatisticalReport(exam);
    TqrReport& layout = statistical ? static_cast<TqrReport&>(layouts.relatorio2)
                                    : static_cast<TqrReport&>(layouts.relatorio);
    layout.SetReportData(ReportDataOf(exam));
    layout.ShowHeaderData();
    // Nothing of this print is in the layout yet beyond its values: a missing map stops here.
    if (withMap && map.picture.isNull())
        throw VzError(QStringLiteral("O mapa do exame não pôde ser gerado; nada foi impresso"));
    if (statistical) {
        layouts.relatorio2.SetPicture(QStringLiteral("qLegend"), MapScale::Draw(ScaleKind(map)));
        PutDeviationMaps(layouts.relatorio2, layouts.dm, exam);
    } else if (!withMap) {
        layouts.relatorio.HideLegend();
    } else {
        layouts.relatorio.SetPicture(QStringLiteral("qLegend"), MapScale::Draw(ScaleKind(map)));
    }
    layout.SetPicture(QStringLiteral("qrMapNumerico"), numericMap);
    if (!statistical)
        layout.SetText(QStringLiteral("qrMapType"), withMap ? MapTitle(map.choice) : QString());
    if (withMap)
        layout.SetPicture(QStringLiteral("qMap"), map.picture);
    return layout;
}
