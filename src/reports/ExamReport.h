#pragma once

#include "reports/TqrRelatorio.h"
#include "reports/TqrRelatorio2.h"

#include <QImage>
#include <QString>

struct TExamMapData;
class TDMVovaveruze;

// The two report layouts, made once at start-up and filled anew by every print.
class ReportLayouts {
public:
    explicit ReportLayouts(TDMVovaveruze& modulo)
        : dm(modulo), relatorio(modulo), relatorio2(modulo) {}
    ReportLayouts(const ReportLayouts&) = delete;
    ReportLayouts& operator=(const ReportLayouts&) = delete;

    TDMVovaveruze& dm;
    TqrRelatorio relatorio;
    TqrRelatorio2 relatorio2;
};

// The viewer's four print choices: the numeric map with the grey or the colour 2-D map, the
// 3-D relief or the points map.
enum class PrintChoice { Grey = 1, Colour = 2, Relief = 3, Points = 4 };

// The standard report's caption of the map: "Tons de Cinza (2D)", "Mapa Colorido (2D)",
// "Mapa Colorido (3D)", "Mapa de Pontos".
QString MapTitle(PrintChoice choice);

// The map that goes on the report beside the numeric map, and what it shows.
struct ReportMap {
    PrintChoice choice = PrintChoice::Grey;
    // The relief's surface: 1 grey or 2 colour, as the viewer showed it before the relief.
    int reliefColourMode = 2;
    QImage picture;
};

// Whether a choice puts a map beside the numeric map: never for a Screening exam, the points
// map for Central 30 and 24, the OpenGL maps for the programs that have them.
bool PrintsMap(const TExamMapData& exam, PrintChoice choice);

// Fills the layout the exam prints on, as the viewer's print does: the 27 values and the header,
// the scale of the printed map (none without a map), for the statistical report the deviation
// maps and their probability legend, the numeric map, the map's caption and the map. Returns
// the filled layout. Raises VzError without the map of a non-Screening exam, and when a picture
// cannot be made; the layout then holds nothing of an earlier print.
TqrReport& ComposeExamReport(ReportLayouts& layouts, const TExamMapData& exam,
                             const QImage& numericMap, const ReportMap& map);
