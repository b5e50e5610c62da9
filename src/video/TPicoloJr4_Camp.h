#pragma once

#include "video/TPicoloJr4.h"

#include <QLine>
#include <array>

// The board monitor with the yellow cross that marks the picture's centre.
class TPicoloJr4_Camp : public TPicoloJr4 {
public:
    static constexpr int kBraco = 30;

    using TPicoloJr4::TPicoloJr4;

    // Four lines of kBraco image pixels from the image's centre: up, down, left and right.
    static std::array<QLine, 4> LinhasCruz(QSize imagem);

protected:
    void DesenharSobreposicao(QPainter& painter, QSize imagem) override;
};
