// The editor's picture without its window: grids, the conversion to whole degrees, clicks and
// the initial points.

#include "QtPrinters.h"
#include "ScriptedMessageService.h"
#include "core/VzError.h"
#include "ui/personal/TPointImage.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Splits each "x%y" coordinate at the '%' and collects the distinct values of one axis (0 for the
// first number, 1 for the second), so repeats collapse and the order of the list plays no part.
std::set<int> valores(const QStringList& coordenadas, int eixo) {
    std::set<int> out;
    for (const QString& c : coordenadas)
        out.insert(c.split('%')[eixo].toInt());
    return out;
}

// Forces the alpha byte to full before comparing, so the checks against the opaque colour
// constants and qRgb values hold whatever alpha the picture stores.
QRgb cor(const TPointImage& img, QPoint p) {
    return img.Image().pixel(p) | 0xff000000u;
}

} // namespace

// The pixel steps are rounded and the conversion drops fractions: 4, 10, 15, 21, 27, not 4,
// 10, 16, 22, 28.
TEST(TPointImage, CartesianDefaultsGive17PositionsPerQuadrant) {
    TPointImage img;
    img.DrawBackground(30);
    const std::vector<QPoint> grade = img.GenerateCartesianGrid(6, 6, 4, 4, 30, true);
    // Four quadrants of 17 positions each, all marked yellow because the last argument asks for a
    // marked grid.
    ASSERT_EQ(grade.size(), 68u);
    std::map<int, int> porQuadrante;
    for (const QPoint& p : grade)
        ++porQuadrante[TPointImage::Quadrante(p)];
    EXPECT_EQ(porQuadrante, (std::map<int, int>{{1, 17}, {2, 17}, {3, 17}, {4, 17}}));
    EXPECT_EQ(grade.front(), QPoint(228, 174)); // quadrant 1, the row next to the axis first
    // Each generated position was marked, so the list of coordinates has one entry per position;
    // the two sets below then check that only the rounded steps occur on either axis, with both
    // signs.
    ASSERT_EQ(img.Coordenadas().size(), 68);
    const std::set<int> esperados = {-27, -21, -15, -10, -4, 4, 10, 15, 21, 27};
    EXPECT_EQ(valores(img.Coordenadas(), 0), esperados);
    EXPECT_EQ(valores(img.Coordenadas(), 1), esperados);
    for (const QPoint& p : grade)
        EXPECT_EQ(cor(img, p), TPointImage::kAmarelo);
}

TEST(TPointImage, UnmarkedGridsLeaveGreyCandidatesAndTheOffsetsAreKept) {
    TPointImage img;
    img.DrawBackground(30);
    // No offset: the first row and column would lie on the axes, which is never used.
    const std::vector<QPoint> grade = img.GenerateCartesianGrid(10, 5, 0, 0, 30, false);
    // With the last argument false, positions are drawn as grey candidates but nothing is added to
    // the coordinate list.
    EXPECT_TRUE(img.Coordenadas().isEmpty());
    ASSERT_FALSE(grade.empty());
    for (const QPoint& p : grade) {
        EXPECT_NE(p.x(), TPointImage::kCentro);
        EXPECT_NE(p.y(), TPointImage::kCentro);
        EXPECT_EQ(cor(img, p), TPointImage::kCinza);
        EXPECT_TRUE(img.InsideField(p.x(), p.y()));
    }
}

// The 4° ring gives some coordinates twice; each is marked once.
TEST(TPointImage, PolarDefaultsMarkEveryCoordinateOnce) {
    TPointImage img;
    img.DrawBackground(30);
    const std::vector<QPoint> grade = img.GeneratePolarGrid(4, 15, 30, true);
    // Every position is returned even where two of them convert to the same whole degrees, which
    // is why the distinct set below comes out smaller.
    ASSERT_EQ(grade.size(), 140u);
    std::set<QString> distintos;
    for (const QPoint& p : grade)
        distintos.insert(img.Coordenada(p));
    EXPECT_LT(distintos.size(), grade.size());
    EXPECT_EQ(img.Coordenadas().size(), qsizetype(distintos.size()));
    // A single entry for this coordinate shows that a second position converting to it does not
    // add it again.
    EXPECT_EQ(img.Coordenadas().count("3%-1"), 1);
}

TEST(TPointImage, PixelsToWholeDegrees) {
    TPointImage img;
    img.DrawBackground(30);
    // Conversion of single pixels near the centre into "x%y" whole degrees, with y growing
    // upwards, so pixels below the centre give negative y.
    EXPECT_EQ(img.Coordenada({211, 181}), "1%2");
    EXPECT_EQ(img.Coordenada({191, 221}), "-1%-2");
    EXPECT_EQ(img.Coordenada({199, 203}), "0%0");
    // Redrawing with a wider range changes the scale; a pixel at the top right corner then
    // converts to 59 and not 60, because the fractions are dropped.
    img.DrawBackground(60);
    EXPECT_EQ(img.Coordenada({401, 1}), "59%59");
}

TEST(TPointImage, TheBackgroundHasTicksEveryTenDegreesButNotAtTheCentre) {
    TPointImage img;
    img.DrawBackground(30); // ticks every 67 pixels
    // Two ticks on each side of the centre on both axes; the centre itself is left out of the list
    // because the axis line lies there.
    for (int at : {67, 134, 268, 335}) {
        EXPECT_EQ(cor(img, {at, 199}), qRgb(0, 0, 0)) << at;
        EXPECT_EQ(cor(img, {199, at}), qRgb(0, 0, 0)) << at;
    }
    // Pixels on the axes between ticks stay white, so the ticks are not one continuous dark line.
    EXPECT_EQ(cor(img, {100, 199}), qRgb(255, 255, 255));
    EXPECT_EQ(cor(img, {199, 150}), qRgb(255, 255, 255));
    // The field's edge at the top of the centre column: row 3 is inside and row 2 is not.
    EXPECT_TRUE(img.InsideField(201, 3));
    EXPECT_FALSE(img.InsideField(201, 2));
}

TEST(TPointImage, RefusesGridsThatWouldNeverEnd) {
    TPointImage img;
    // Zero or negative counts, steps, offsets or ranges each throw VzError, and the image is left
    // with no coordinates at all, so a refused call adds no part of a grid.
    for (auto gerar : std::vector<std::function<void()>>{
             [&] { img.GenerateCartesianGrid(0, 6, 4, 4, 30, true); },
             [&] { img.GenerateCartesianGrid(6, -1, 4, 4, 30, true); },
             [&] { img.GenerateCartesianGrid(6, 6, -1, 4, 30, true); },
             [&] { img.GenerateCartesianGrid(6, 6, 4, 4, 0, true); },
             [&] { img.GeneratePolarGrid(0, 15, 30, true); },
             [&] { img.GeneratePolarGrid(4, 0, 30, true); }, [&] { img.DrawBackground(0); }})
        EXPECT_THROW(gerar(), VzError);
    EXPECT_TRUE(img.Coordenadas().isEmpty());
}

TEST(TPointImage, ClicksAddAndRemoveAndLaterPositionsMoveUp) {
    ScriptedMessageService messages;
    TPointImage img;
    img.DrawBackground(30);
    img.GenerateCartesianGrid(6, 6, 4, 4, 30, false);
    // Within 6 pixels of a candidate; near the picture's corners nothing is reached.
    EXPECT_EQ(img.PickAt(232, 170, TPointImage::Selecao, 6, 6), TPointImage::Acao::Marcado);
    EXPECT_EQ(img.PickAt(270, 176, TPointImage::Selecao, 6, 6), TPointImage::Acao::Marcado);
    EXPECT_EQ(img.PickAt(174, 174, TPointImage::Selecao, 6, 6), TPointImage::Acao::Marcado);
    EXPECT_EQ(img.Coordenadas(), (QStringList{"4%4", "10%4", "-4%4"}));
    // A second click on a marked point unmarks it, removes it from the list, lets the later
    // entries move up and turns the pixel back to grey.
    EXPECT_EQ(img.PickAt(228, 174, TPointImage::Selecao, 6, 6), TPointImage::Acao::Desmarcado);
    EXPECT_EQ(img.Coordenadas(), (QStringList{"10%4", "-4%4"}));
    EXPECT_EQ(cor(img, {228, 174}), TPointImage::kCinza);
    for (QPoint canto : {QPoint(0, 0), QPoint(401, 401), QPoint(-50, 500)})
        EXPECT_EQ(img.PickAt(canto.x(), canto.y(), TPointImage::Selecao, 1000, 3),
                  TPointImage::Acao::Nada);
    // Marking and unmarking show no message; only a refused initial point does.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(TPointImage, OneInitialPointPerQuadrant) {
    ScriptedMessageService messages;
    TPointImage img;
    img.DrawBackground(30);
    img.GenerateCartesianGrid(6, 6, 4, 4, 30, true);
    // Quadrants 3, 1, 4, 2: the first point of each is at 34, 0, 51 and 17 in the list.
    for (QPoint p : {QPoint(174, 228), QPoint(228, 174), QPoint(228, 228)})
        EXPECT_EQ(img.PickAt(p.x(), p.y(), TPointImage::Inicial, 6, 6),
                  TPointImage::Acao::InicialMarcado);
    EXPECT_FALSE(img.AllQuadrantsSet());
    // 268,174 lies in quadrant 1, which already has an initial point, so the click is refused and
    // one information message is shown.
    EXPECT_EQ(img.PickAt(268, 174, TPointImage::Inicial, 6, 6),
              TPointImage::Acao::QuadranteOcupado);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Ponto do quadrante já foi definido!\rSomente é permitido "
                                      "um ponto por quadrante.");
    EXPECT_EQ(messages.shown[0].caption, "Informação");
    EXPECT_EQ(img.PickAt(174, 174, TPointImage::Inicial, 6, 6), TPointImage::Acao::InicialMarcado);
    EXPECT_TRUE(img.AllQuadrantsSet());
    // Initial points are reported as indexes into the coordinate list, as strings and in click
    // order, not sorted by quadrant.
    EXPECT_EQ(img.Iniciais(), (QStringList{"34", "0", "51", "17"}));
    EXPECT_EQ(cor(img, {228, 174}), TPointImage::kRoxo);
    // Taking one back frees its quadrant.
    EXPECT_EQ(img.PickAt(228, 174, TPointImage::Inicial, 6, 6),
              TPointImage::Acao::InicialDesmarcado);
    EXPECT_FALSE(img.AllQuadrantsSet());
    EXPECT_EQ(img.Iniciais(), (QStringList{"34", "51", "17"}));
    // The point taken back stays selected, so it returns to yellow rather than grey.
    EXPECT_EQ(cor(img, {228, 174}), TPointImage::kAmarelo);
    // The centre lines belong to no quadrant.
    EXPECT_EQ(TPointImage::Quadrante({200, 150}), 0);
    EXPECT_EQ(TPointImage::Quadrante({250, 200}), 0);
}
