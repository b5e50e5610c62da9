#include "QtPrinters.h"
#include "core/VzError.h"
#include "engine/UConstantes.h"
#include "exam/Vocabulario.h"
#include "ui/exame/ImagemProjecao.h"
#include "ui/exame/ProjecaoGeometria.h"

#include <QFontMetrics>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const QSize k400(400, 400);

} // namespace

TEST(ProjecaoGeometria, GridOfEveryProgram) {
    const struct {
        int programa;
        bool foveal;
        GradeProjecao grade;
        int pontos;
    } casos[] = {
        {kCentral30, false, {30, 10}, 30},      {kCentral24, false, {30, 10}, 30},
        {kCentral10, false, {10, 10}, 10},      {kMacula, false, {10, 5}, 5},
        {kPeriferico3060, false, {60, 20}, 60}, {kCentral24, true, {10, 5}, 30},
        {kPersonalizado, false, {45, 10}, 45},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ProjecaoGeometria::Grade(c.programa, c.foveal, 45), c.grade) << c.programa;
        EXPECT_EQ(ProjecaoGeometria::MeiaLarguraPontos(c.programa, 45), c.pontos) << c.programa;
    }
}

// A personal program's range divides every position: none that is not positive is drawn on.
TEST(ProjecaoGeometria, APersonalRangeThatIsNotPositiveIsRefused) {
    for (const int faixa : {0, -10}) {
        EXPECT_THROW(ProjecaoGeometria::Grade(kPersonalizado, false, faixa), VzError) << faixa;
        EXPECT_THROW(ProjecaoGeometria::MeiaLarguraPontos(kPersonalizado, faixa), VzError) << faixa;
    }
}

TEST(ProjecaoGeometria, TicksLeaveOutTheCentre) {
    // s = Nearest(200 * 10 / 30) = 67, n = Nearest(200 / 67) = 3; 201 lies on the centre line.
    EXPECT_EQ(ProjecaoGeometria::Marcas(400, {30, 10}), (std::vector<int>{0, 67, 134, 268, 335}));
    // Mácula: s = 100, n = 2.
    EXPECT_EQ(ProjecaoGeometria::Marcas(400, {10, 5}), (std::vector<int>{0, 100, 300}));
    // Central 10: one step is the half-width itself.
    EXPECT_EQ(ProjecaoGeometria::Marcas(400, {10, 10}), (std::vector<int>{0}));
}

TEST(ProjecaoGeometria, BlindSpotMarker) {
    const auto direito = ProjecaoGeometria::ManchaCega(k400, {30, 10}, 0);
    ASSERT_TRUE(direito);
    EXPECT_EQ(*direito, QPolygon({QPoint(303, 210), QPoint(300, 215), QPoint(306, 215)}));
    const auto esquerdo = ProjecaoGeometria::ManchaCega(k400, {30, 10}, 1);
    ASSERT_TRUE(esquerdo);
    EXPECT_EQ(esquerdo->at(0), QPoint(97, 210));
    // A grid narrower than the blind spot: the right eye's is not drawn, the left eye's falls
    // outside the picture.
    EXPECT_FALSE(ProjecaoGeometria::ManchaCega(k400, {10, 10}, 0));
    const auto fora = ProjecaoGeometria::ManchaCega(k400, {10, 10}, 1);
    ASSERT_TRUE(fora);
    EXPECT_FALSE(QRect(QPoint(0, 0), k400).contains(fora->at(0)));
}

TEST(ProjecaoGeometria, PointsOnThePicture) {
    EXPECT_EQ(ProjecaoGeometria::NaTela({-27, 3}, 400, 30), QPoint(20, 180));
    EXPECT_EQ(ProjecaoGeometria::NaTela({9, -9}, 400, 30), QPoint(260, 260));
    EXPECT_EQ(ProjecaoGeometria::NaTela({0, 0}, 400, 5), QPoint(200, 200));
    EXPECT_EQ(ProjecaoGeometria::NaTela({-60, 60}, 400, 60), QPoint(0, 0));
}

namespace {

// A Central 30 exam with three points in the state, as a phase start leaves it.
TEstadoExame estado(const QString& estrategia) {
    TEstadoExame s;
    s.exame.programa = kCentral30;
    s.exame.estrategia = estrategia;
    s.coordenadas = {{-27, 3}, {9, -9}, {3, 3}};
    s.pontos.resize(3);
    return s;
}

int escuros(const QImage& imagem, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(imagem.pixel(x, y)) < 100)
                ++n;
    return n;
}

} // namespace

TEST(ImagemProjecao, ThePictureOfAPhase) {
    TEstadoExame s = estado("Limiar Completo");
    ImagemProjecao imagem;
    imagem.Preparar(k400, s, false);
    EXPECT_EQ(imagem.Imagem().size(), k400);
    EXPECT_EQ(imagem.Posicoes(), (std::vector<QPoint>{{20, 180}, {260, 260}, {220, 180}}));
    EXPECT_EQ(imagem.Imagem().pixel(120, 120) & 0xFFFFFF, ImagemProjecao::kCorDisco);
    // The axes, a tick, a point's circle and the blind-spot marker are drawn in black.
    for (const QPoint p :
         {QPoint(120, 200), QPoint(200, 120), QPoint(67, 197), QPoint(22, 180), QPoint(303, 210)})
        EXPECT_LT(qGray(imagem.Imagem().pixel(p)), 100) << p.x() << "," << p.y();

    // The foveal phase draws no points.
    imagem.Preparar(k400, s, true);
    EXPECT_TRUE(imagem.Posicoes().empty());
    EXPECT_GT(qGray(imagem.Imagem().pixel(22, 180)), 200);
}

TEST(ImagemProjecao, ValuesOfFinishedPoints) {
    TEstadoExame s = estado("Limiar Completo");
    ImagemProjecao imagem;
    imagem.Preparar(k400, s, false);
    s.pontos[0].nivel = 7;
    imagem.MostrarValor(s, 0, false);
    EXPECT_EQ(imagem.Textos(0), QStringList{"07"});
    s.pontos[1].nivel = -2;
    imagem.MostrarValor(s, 1, false);
    EXPECT_EQ(imagem.Textos(1), QStringList{"<0"});

    // A re-determined point: the first determination on the point, then the second below it.
    TMatExame& r = s.pontos[2];
    r.reteste = 1;
    r.det1 = 28;
    r.detFeitas = 1;
    imagem.MostrarValor(s, 2, false);
    EXPECT_EQ(imagem.Textos(2), QStringList{"28"});
    r.det2 = 31;
    r.detFeitas = 2;
    const QRect parte = imagem.MostrarValor(s, 2, false);
    EXPECT_EQ(imagem.Textos(2), (QStringList{"28", "(31)"}));
    EXPECT_TRUE(parte.contains(QPoint(220, 180)));
    EXPECT_LT(parte.top(), 180);
    EXPECT_GE(parte.bottom(), 180 + QFontMetrics(imagem.Fonte()).height());
}

// A value drawn again (a seed point reopened) replaces the one before instead of piling up on
// it: the picture of that part is what the bare picture and the new value give.
TEST(ImagemProjecao, ANewValueReplacesTheOldOne) {
    TEstadoExame s = estado("Limiar Completo");
    ImagemProjecao imagem;
    imagem.Preparar(k400, s, false);
    const QImage nua = imagem.Imagem();
    s.pontos[1].nivel = 88;
    const QRect primeira = imagem.MostrarValor(s, 1, false);
    s.pontos[1].nivel = 11;
    const QRect segunda = imagem.MostrarValor(s, 1, false);

    ImagemProjecao so11;
    so11.Preparar(k400, s, false);
    so11.MostrarValor(s, 1, false);
    EXPECT_EQ(imagem.Imagem(), so11.Imagem());
    EXPECT_GT(escuros(imagem.Imagem(), primeira | segunda), escuros(nua, primeira | segunda));
}

TEST(ImagemProjecao, ScreeningShowsSymbols) {
    TEstadoExame s = estado("Screening");
    ImagemProjecao imagem;
    imagem.Preparar(k400, s, false);
    s.pontos[0].nivel = 1;
    s.pontos[1].nivel = 0;
    imagem.MostrarValor(s, 0, false);
    imagem.MostrarValor(s, 1, false);
    EXPECT_EQ(imagem.Textos(0), QStringList{"visto"});
    EXPECT_EQ(imagem.Textos(1), QStringList{"não visto"});
    const QColor azul = imagem.Imagem().pixelColor(20, 180);
    const QColor vermelho = imagem.Imagem().pixelColor(261, 261);
    EXPECT_GT(azul.blue(), 200);
    EXPECT_LT(azul.red(), 60);
    EXPECT_GT(vermelho.red(), 200);
    EXPECT_LT(vermelho.blue(), 60);
}

TEST(ImagemProjecao, FovealValueAtTheCentre) {
    TEstadoExame s = estado("Limiar Completo");
    s.pontos.resize(1);
    ImagemProjecao imagem;
    imagem.Preparar(k400, s, true);
    s.pontos[0].nivel = 33;
    const QRect parte = imagem.MostrarValor(s, 0, true);
    EXPECT_EQ(imagem.Textos(0), QStringList{"33"});
    EXPECT_LE(std::abs(parte.center().x() - 200), 1);
    EXPECT_LE(std::abs(parte.center().y() - 200), 1);
    EXPECT_THROW(imagem.MostrarValor(s, 1, true), VzError);
}

// A finished point shows its number where its mark stood, and nothing else: the value's part of
// the picture is the number alone on the disc's grey, as the foveal value, which never had a
// mark under it, is drawn.
TEST(ImagemProjecao, AValueReplacesThePointsMark) {
    TEstadoExame s = estado("Limiar Completo");
    ImagemProjecao imagem;
    imagem.Preparar(k400, s, false);
    s.pontos[1].nivel = 30;
    imagem.MostrarValor(s, 1, false);

    TEstadoExame f = estado("Limiar Completo");
    f.pontos.resize(1);
    f.pontos[0].nivel = 30;
    ImagemProjecao foveal;
    foveal.Preparar(k400, f, true);
    foveal.MostrarValor(f, 0, true);

    const QRect valor = imagem.Area(1);
    ASSERT_EQ(valor.size(), foveal.Area(0).size());
    EXPECT_TRUE(imagem.Imagem().copy(valor) == foveal.Imagem().copy(foveal.Area(0)));
    EXPECT_LE(std::abs(valor.center().x() - imagem.Posicoes()[1].x()), 1);
    EXPECT_LE(std::abs(valor.center().y() - imagem.Posicoes()[1].y()), 1);
    // A point still waiting shows its mark.
    EXPECT_LT(qGray(imagem.Imagem().pixel(imagem.Posicoes()[0] + QPoint(2, 0))), 100);
}

// Drawn again at another size, the picture shows what it showed, scaled: it is the picture
// prepared at that size with the same values, and its circles and numbers grow with it.
TEST(ImagemProjecao, AResizedPictureIsThePictureDrawnAtThatSize) {
    TEstadoExame s = estado("Limiar Completo");
    ImagemProjecao imagem;
    imagem.Preparar(k400, s, false);
    s.pontos[0].nivel = 30;
    imagem.MostrarValor(s, 0, false);
    const QRect valor400 = imagem.Area(0), marca400 = imagem.Area(1);
    const QSize k800(800, 800);
    imagem.Redimensionar(k800);

    ImagemProjecao grande;
    grande.Preparar(k800, s, false);
    grande.MostrarValor(s, 0, false);
    EXPECT_TRUE(imagem.Imagem() == grande.Imagem());
    EXPECT_EQ(imagem.Textos(0), QStringList{"30"});
    EXPECT_EQ(imagem.Posicoes()[1], QPoint(520, 520));
    EXPECT_GT(imagem.Area(0).height(), valor400.height());
    EXPECT_GT(imagem.Area(1).width(), marca400.width());
}
