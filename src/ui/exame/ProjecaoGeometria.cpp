/*
 * Pure functions that turn a program and a picture size into pixel positions. Grade and
 * MeiaLarguraPontos pick the degrees for a program and throw VzError for an unknown program or a
 * personal range that is not positive. Marcas, ManchaCega and NaTela map degrees linearly from the
 * picture's centre, with degrees growing upward and pixels growing downward.
 */
#include "ui/exame/ProjecaoGeometria.h"

#include "core/Nearest.h"
#include "core/VzError.h"
#include "exam/Vocabulario.h"

#include <cmath>
#include <cstdlib>

namespace {

// A tick this close to the centre line would sit on the other axis.
constexpr int kFolgaCentro = 5;
// These triangle sizes are in pixels and do not grow with the picture.
constexpr int kAlturaMarcaMancha = 5;
constexpr int kMeiaBaseMancha = 3;
// Where the blind spot is first looked for (the run's starting position).
constexpr double kManchaX = 15.5;
constexpr double kManchaY = -1.5;

int faixaValida(int faixa) {
    if (faixa <= 0)
        throw VzError(QStringLiteral("A faixa do programa personalizado (%1 graus) é inválida: "
                                     "deve ser maior que zero.")
                          .arg(faixa));
    return faixa;
}

} // namespace

GradeProjecao ProjecaoGeometria::Grade(int programa, bool fovealPhase, int faixaPersonalizado) {
    // The foveal phase takes its grid whatever the program is.
    if (fovealPhase)
        return {10, 5};
    switch (programa) {
    case kCentral30:
    case kCentral24:
        return {30, 10};
    case kCentral10:
        return {10, 10};
    case kMacula:
    case kLimiarFoveal:
        return {10, 5};
    case kPeriferico3060:
        return {60, 20};
    case kPersonalizado:
        return {faixaValida(faixaPersonalizado), 10};
    default:
        throw VzError(QStringLiteral("Programa %1 desconhecido.").arg(programa));
    }
}

int ProjecaoGeometria::MeiaLarguraPontos(int programa, int faixaPersonalizado) {
    switch (programa) {
    case kCentral30:
    case kCentral24:
        return 30;
    case kCentral10:
        return 10;
    case kMacula:
        return 5;
    case kPeriferico3060:
        return 60;
    case kPersonalizado:
        return faixaValida(faixaPersonalizado);
    default:
        throw VzError(QStringLiteral("Programa %1 desconhecido.").arg(programa));
    }
}

// For example, width 400 with grid (30, 10) gives h 200, s 67 and n 3, so i runs 0 to 5. That
// gives 0, 67, 134, 201, 268 and 335, and 201 is dropped as within 5 of the centre 200.
std::vector<int> ProjecaoGeometria::Marcas(int largura, const GradeProjecao& grade) {
    std::vector<int> marcas;
    const double h = largura / 2.0;
    const int s = int(Nearest(h * grade.passo / grade.meiaLargura));
    // A picture so narrow that the step rounds to zero gets no ticks, which also avoids dividing
    // by s.
    if (s <= 0)
        return marcas;
    const int n = int(Nearest(h / s));
    const int centro = int(Nearest(h));
    for (int i = 0; i < 2 * n; ++i) {
        const int x = i * s;
        if (std::abs(x - centro) > kFolgaCentro)
            marcas.push_back(x);
    }
    return marcas;
}

std::optional<QPolygon> ProjecaoGeometria::ManchaCega(QSize tamanho, const GradeProjecao& grade,
                                                      int olho) {
    // With olho 0 the marker is at +15.5 degrees; any other eye mirrors it to -15.5.
    const double x = olho == 0 ? kManchaX : -kManchaX;
    // Nothing is returned when the half-width does not exceed x; e.g. a grid of 10 with olho 0 has
    // no marker.
    if (!(grade.meiaLargura > x))
        return std::nullopt;
    const double w2 = tamanho.width() / 2.0;
    const double h2 = tamanho.height() / 2.0;
    // For a 400 picture, grid 30 and olho 0, the apex is at (303, 210).
    const QPoint apice(int(Nearest(w2 + w2 * x / grade.meiaLargura)),
                       int(Nearest(h2 - h2 * kManchaY / grade.meiaLargura)));
    QPolygon triangulo;
    triangulo << apice << apice + QPoint(-kMeiaBaseMancha, kAlturaMarcaMancha)
              << apice + QPoint(kMeiaBaseMancha, kAlturaMarcaMancha);
    return triangulo;
}

// h is the rounded half-width and k the pixels per degree; for width 400 and half-width 30, the
// point (9, 3) maps to (260, 180).
QPoint ProjecaoGeometria::NaTela(QPoint grau, int largura, int meiaLarguraPontos) {
    const int h = int(Nearest(largura / 2.0));
    const double k = double(h) / meiaLarguraPontos;
    return {int(Nearest(k * grau.x() + h)), int(Nearest(h - k * grau.y()))};
}
