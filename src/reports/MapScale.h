#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

// The scale pictures of the map viewer and the reports.
namespace MapScale {

// The viewer's scale beside the map (imgEscala), also printed as the reports' qLegend.
constexpr QSize kSize{49, 360};
constexpr int kBands = 10;

// Ten bands of 36 rows from "41-50" at the top to "0": for map kinds 1 (grey) and 2 (colour)
// the band's colour, for kinds 0 (numeric) and 3 (points) the grey tile of the points map, as
// three rows of four 12-pixel tiles. Raises FileError when a tile bitmap is missing.
QImage Draw(int mapKind);

// The colour of band 1..10 in a map kind (grey for kind 1, colour otherwise).
QColor BandColour(int band, int mapKind);

// The probability legend of the statistical report (qLegend_stat), at its box's screen size:
// the four symbols with "< 5%" ... "< 0.5%". Raises FileError when a legend bitmap is missing.
QImage ProbabilityLegend();

} // namespace MapScale
