#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The personal-program editor's picture of the visual field (402 x 402 pixels). Its pixels
// carry the state of every grid position: a grey pixel is a candidate, a blue dot with a
// yellow centre pixel a selected point, a red dot with a purple centre an initial point. It
// keeps the coordinate list (one "x%y" per selected point, in the order of selection), the
// initial-point list (positions in the coordinate list) and one flag per quadrant (1 upper
// right, 2 upper left, 3 lower left, 4 lower right) for the initial points.
class TPointImage {
public:
    static constexpr int kLado = 402;
    static constexpr int kCentro = 201;
    static constexpr int kRaio = 201;

    static const QRgb kCinza;   // a candidate grid position
    static const QRgb kAmarelo; // the centre of a selected point
    static const QRgb kRoxo;    // the centre of an initial point
    static const QRgb kAzul;
    static const QRgb kVermelho;

    enum Passo { Selecao = 0, Inicial = 1 };

    // What a click did.
    enum class Acao {
        Nada,
        Marcado,
        Desmarcado,
        InicialMarcado,
        InicialDesmarcado,
        QuadranteOcupado, // a second initial point in one quadrant, refused with a message
        Repetido,         // a position whose coordinates are already in the list
    };

    TPointImage();

    const QImage& Image() const { return m_image; }
    // The largest angle the picture was last drawn for.
    int Angulo() const { return m_angulo; }

    // Clears the picture to white and draws the field circle, the axes and their ticks for a
    // largest angle A (above zero) and a tick step in degrees.
    void DrawBackground(int anguloMax, int passoTick = 10);
    bool InsideField(int x, int y) const;

    // The grids. Steps and the largest angle must be above zero and offsets not negative
    // (VzError otherwise). Each kept position becomes a grey pixel and, with marcar, a selected
    // point at once. They return the positions, in the order they were generated.
    std::vector<QPoint> GenerateCartesianGrid(int distX, int distY, int espH, int espV,
                                              int anguloMax, bool marcar);
    std::vector<QPoint> GeneratePolarGrid(int anel, int angulo, int anguloMax, bool marcar);

    // A click at (x, y): the first position within dx, dy pixels (x outer, y inner) that step
    // 0 can add or remove, or step 1 can make or unmake an initial point.
    Acao PickAt(int x, int y, Passo passo, int dx, int dy);
    Acao MarkPoint(QPoint pixel, Passo passo);
    Acao UnmarkPoint(QPoint pixel, Passo passo);

    void ResetQuadrants() { m_quadrantes.fill(false); }
    bool AllQuadrantsSet() const;

    // The coordinate text of a pixel for the picture's largest angle.
    QString Coordenada(QPoint pixel) const;
    // The quadrant of a pixel for an initial point; 0 on the centre lines.
    static int Quadrante(QPoint pixel);

    const QStringList& Coordenadas() const { return m_coordenadas; }
    const QStringList& Iniciais() const { return m_iniciais; }
    void LimparListas();

private:
    void ponto(QPoint pixel, QRgb cor, QRgb centro);
    bool dentroDaImagem(int x, int y) const;
    void cinza(const std::vector<QPoint>& posicoes, bool marcar);

    QImage m_image;
    int m_angulo = 30;
    QStringList m_coordenadas;
    QStringList m_iniciais;
    std::array<bool, 4> m_quadrantes{};
};
