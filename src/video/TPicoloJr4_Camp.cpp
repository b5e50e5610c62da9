#include "video/TPicoloJr4_Camp.h"

#include "core/Nearest.h"

#include <QPainter>

std::array<QLine, 4> TPicoloJr4_Camp::LinhasCruz(QSize imagem) {
    const QPoint c(int(Nearest(imagem.width() / 2.0)), int(Nearest(imagem.height() / 2.0)));
    return {QLine(c, c - QPoint(0, kBraco)), QLine(c, c + QPoint(0, kBraco)),
            QLine(c, c - QPoint(kBraco, 0)), QLine(c, c + QPoint(kBraco, 0))};
}

void TPicoloJr4_Camp::DesenharSobreposicao(QPainter& painter, QSize imagem) {
    // A cosmetic pen: one screen pixel wide whatever the display's scale.
    QPen caneta(QColor(255, 255, 0));
    caneta.setCosmetic(true);
    caneta.setWidth(1);
    painter.setPen(caneta);
    for (const QLine& linha : LinhasCruz(imagem))
        painter.drawLine(linha);
}
