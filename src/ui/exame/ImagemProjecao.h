#pragma once

// The live projection picture of the exam window, drawn off screen: a light-grey disc with the
// axes and ticks of the program's grid, the blind-spot marker and a small circle at every test
// point; then, as points finish, their values. A value takes the place of the point's circle,
// centred where it stood and on a patch of the disc's grey, so that nothing under it (the
// circle, an axis, the blind-spot marker) runs into its digits, as on the viewer's numeric
// map. A value replaces the one the point showed before (a seed point reopened, a
// re-determination), and only the part of the picture it touches is drawn again, so that an
// update costs far less than the line time of one presentation. The picture can be drawn again
// at another size with everything it shows; its marks and its font grow with it.

#include "ui/exame/ProjecaoGeometria.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

struct TEstadoExame;
struct TMatExame;

class ImagemProjecao {
public:
    static constexpr QRgb kCorDisco = 0xF0F0F0; // the light grey of the disc
    // The side the sizes of the marks and of the font are given for.
    static constexpr int kLadoBase = 400;

    ImagemProjecao();

    // A fresh picture for a phase: the grid of the exam's program (the foveal phase's own), and
    // outside the foveal phase a circle at every point of the state's coordinates. Raises
    // VzError for a personal program with a grid range that is not positive, and then keeps
    // the picture it had.
    void Preparar(QSize tamanho, const TEstadoExame& state, bool fovealPhase);
    // The same picture at another size, with every value it shows. Nothing before Preparar.
    void Redimensionar(QSize tamanho);
    // The value of a point that has just finished. Returns the part of the picture that changed.
    QRect MostrarValor(const TEstadoExame& state, int ponto, bool fovealPhase);

    const QImage& Imagem() const { return m_imagem; }
    // The pixel of each test point (telaX, telaY), in the state's point order.
    const std::vector<QPoint>& Posicoes() const { return m_posicoes; }
    // What a point shows now, one text per line ("28", "(31)"; "visto" or "não visto" for the
    // symbols of Screening); empty while it shows its circle, or nothing.
    QStringList Textos(int ponto) const;
    // The part of the picture a point's value or circle covers (empty when it shows nothing).
    QRect Area(int ponto) const;
    // The font of the values at the picture's present size.
    const QFont& Fonte() const { return m_fonte; }

private:
    // What a point shows, whatever the picture's size.
    struct Conteudo {
        enum Tipo { Marca, Nada, Texto, Visto, NaoVisto } tipo = Marca;
        QStringList linhas;
    };
    struct Rotulo {
        Conteudo conteudo;
        std::vector<QRect> linhas; // one box per line of text, or the symbol's or circle's
        QRect area;
    };

    void desenharBase();
    void medir(std::size_t i);
    void desenhar(QPainter& painter, const Rotulo& rotulo) const;
    QPoint centroDoPonto(std::size_t i) const;

    // The phase the picture shows.
    GradeProjecao m_grade;
    int m_meiaLargura = 30;
    int m_olho = 0;
    bool m_foveal = false;
    bool m_preparada = false;
    std::vector<QPoint> m_graus;

    double m_escala = 1.0;
    QFont m_fonte;
    QImage m_base;
    QImage m_imagem;
    std::vector<QPoint> m_posicoes;
    std::vector<Rotulo> m_rotulos; // one per point; the foveal phase's only one
};
