#pragma once

// The live projection picture of the exam window, drawn off screen: a light-grey disc with the
// axes and ticks of the program's grid, the blind-spot marker and a small circle at every test
// point; then, as points finish, their values. A value replaces the one the point showed
// before (a seed point reopened, a re-determination), and only the part of the picture it
// touches is drawn again, so that an update costs far less than the line time of one
// presentation.

#include "ui/exame/ProjecaoGeometria.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

struct TEstadoExame;
struct TMatExame;

class ImagemProjecao {
public:
    static constexpr QRgb kCorDisco = 0xF0F0F0; // the light grey of the disc

    ImagemProjecao();

    // A fresh picture for a phase: the grid of the exam's program (the foveal phase's own), and
    // outside the foveal phase a circle at every point of the state's coordinates. Raises
    // VzError for a personal program with a grid range that is not positive, and then keeps
    // the picture it had.
    void Preparar(QSize tamanho, const TEstadoExame& state, bool fovealPhase);
    // The value of a point that has just finished. Returns the part of the picture that changed.
    QRect MostrarValor(const TEstadoExame& state, int ponto, bool fovealPhase);

    const QImage& Imagem() const { return m_imagem; }
    // The pixel of each test point (telaX, telaY), in the state's point order.
    const std::vector<QPoint>& Posicoes() const { return m_posicoes; }
    // What a point shows now, one text per line ("28", "(31)"; "visto" or "não visto" for the
    // symbols of Screening); empty while it shows nothing.
    QStringList Textos(int ponto) const;

private:
    struct Item {
        enum Tipo { Texto, Visto, NaoVisto } tipo = Texto;
        QString texto;
        QRect area;
    };
    struct Rotulo {
        std::vector<Item> itens;
        QRect area;
    };

    Rotulo rotuloDoPonto(const TEstadoExame& state, int ponto, bool fovealPhase) const;
    Item texto(const QString& t, QPoint topoEsquerdo) const;
    void desenhar(QPainter& painter, const Rotulo& rotulo) const;

    QFont m_fonte;
    QImage m_base;
    QImage m_imagem;
    std::vector<QPoint> m_posicoes;
    std::vector<Rotulo> m_rotulos; // one per point; the foveal phase's only one
};
