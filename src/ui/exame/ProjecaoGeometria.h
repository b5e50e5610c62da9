#pragma once

// Where things stand on the exam window's live projection picture: the axes and their tick
// marks, the blind-spot marker and the test points, from the program's grid and the picture's
// size. Pure arithmetic, so that a picture of any size can be checked without drawing it.

#include <QPoint>
#include <QPolygon>
#include <QSize>
#include <optional>
#include <vector>

// The grid of the axes: half-width g and tick step t, in degrees.
struct GradeProjecao {
    int meiaLargura = 30;
    int passo = 10;
    bool operator==(const GradeProjecao&) const = default;
};

namespace ProjecaoGeometria {

// The program's grid: Central 30 and 24 (30, 10), Central 10 (10, 10), Mácula and the foveal
// phase (10, 5), Periferico 30-60 (60, 20), a personal program (its grid range, 10). Raises
// VzError for a personal grid range that is not positive: nothing could be placed on it.
GradeProjecao Grade(int programa, bool fovealPhase, int faixaPersonalizado);

// The half-width in degrees that the points are scaled by: 30 for Central 30 and 24, 10 for
// Central 10, 5 for Mácula, 60 for Periferico 30-60, the grid range of a personal program.
// Raises VzError for a personal grid range that is not positive.
int MeiaLarguraPontos(int programa, int faixaPersonalizado);

// The tick positions in pixels from the left (and top) edge: every s = Nearest(h t / g) pixels,
// h half the width, 2 Nearest(h / s) of them, less those within 5 pixels of the centre line.
std::vector<int> Marcas(int largura, const GradeProjecao& grade);

// The outline triangle at the blind spot's starting position (apex, then its two lower
// corners), when the grid reaches past it; it may fall outside the picture.
std::optional<QPolygon> ManchaCega(QSize tamanho, const GradeProjecao& grade, int olho);

// The pixel of a point x, y in whole degrees on a picture of that width.
QPoint NaTela(QPoint grau, int largura, int meiaLarguraPontos);

} // namespace ProjecaoGeometria
