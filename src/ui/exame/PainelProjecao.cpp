#include "ui/exame/PainelProjecao.h"

#include <QPaintEvent>
#include <QPainter>

PainelProjecao::PainelProjecao(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgProj"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PainelProjecao::Mostrar(const QImage& imagem) {
    m_imagem = imagem;
    update();
}

void PainelProjecao::Atualizar(const QImage& imagem, const QRect& parte) {
    m_imagem = imagem;
    if (m_imagem.isNull() || parte.isEmpty())
        return;
    // The part in the control's pixels, a pixel wider for the stretching's rounding.
    const double sx = double(width()) / m_imagem.width();
    const double sy = double(height()) / m_imagem.height();
    update(QRectF(parte.x() * sx, parte.y() * sy, parte.width() * sx, parte.height() * sy)
               .toAlignedRect()
               .adjusted(-1, -1, 1, 1));
}

void PainelProjecao::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (m_imagem.isNull()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    p.setClipRegion(event->region());
    p.drawImage(rect(), m_imagem);
}
