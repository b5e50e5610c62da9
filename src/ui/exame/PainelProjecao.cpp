/*
 * A widget that draws a stored image stretched into the largest centred square it holds. It paints
 * the margins with the window's background. Mostrar asks for a full repaint; Atualizar asks only
 * for the changed part. Every resize reports the square's size.
 */
#include "ui/exame/PainelProjecao.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

PainelProjecao::PainelProjecao(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgProj"));
    // paintEvent covers every pixel, the square and its surround, so Qt need not clear the widget
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kLadoMinimo, kLadoMinimo);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QRect PainelProjecao::Quadrado() const {
    // For 500 by 300 the square is 300 wide at (100, 0).
    const int lado = std::min(width(), height());
    return {(width() - lado) / 2, (height() - lado) / 2, lado, lado};
}

void PainelProjecao::Mostrar(const QImage& imagem) {
    m_imagem = imagem;
    update();
}

void PainelProjecao::Atualizar(const QImage& imagem, const QRect& parte) {
    m_imagem = imagem;
    // A null image or an empty part stores the image but requests no repaint.
    if (m_imagem.isNull() || parte.isEmpty())
        return;
    // The part in the control's pixels, a pixel wider for the stretching's rounding.
    const QRect q = Quadrado();
    // Picture pixels are mapped to the square's pixels; e.g. a 400 picture in a 600 square gives
    // 1.5, so part (10, 10, 20, 20) becomes 30 by 30 at 15, 15 into the square, then grows a pixel
    // on each side.
    const double sx = double(q.width()) / m_imagem.width();
    const double sy = double(q.height()) / m_imagem.height();
    update(QRectF(q.x() + parte.x() * sx, q.y() + parte.y() * sy, parte.width() * sx,
                  parte.height() * sy)
               .toAlignedRect()
               .adjusted(-1, -1, 1, 1));
}

void PainelProjecao::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // This is emitted on every resize, even when only the margins change.
    emit LadoMudou(Quadrado().size());
}

void PainelProjecao::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setClipRegion(event->region());
    const QRect q = Quadrado();
    // Around the square, the window's own background.
    const QRegion fora = QRegion(rect()) - QRegion(q);
    for (const QRect& r : fora)
        p.fillRect(r, palette().window());
    // A null image leaves the square in the background colour too.
    if (m_imagem.isNull())
        p.fillRect(q, palette().window());
    else
        p.drawImage(q, m_imagem);
}
