/*
 * A fixed 28-pixel label that draws a triangle pointing its way. A left press emits Pressionada
 * once and a left release emits Solta once, paired through m_pressionada. Disabling the arrow
 * redraws it grey and ends a press that is still held.
 */
#include "ui/exame/SetaMovimento.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace {
constexpr int kLado = 28;
}

SetaMovimento::SetaMovimento(Direcao direcao, const char* name, QWidget* parent)
    : QLabel(parent), m_direcao(direcao) {
    setObjectName(QString::fromLatin1(name));
    setFixedSize(kLado, kLado);
    setCursor(Qt::PointingHandCursor);
    desenhar();
}

void SetaMovimento::desenhar() {
    QPixmap seta(kLado, kLado);
    seta.fill(Qt::transparent);
    QPainter p(&seta);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    // The fill depends on the enabled state, so changeEvent redraws the arrow when that state
    // changes; the triangle is inset 4 pixels from each edge.
    p.setBrush(isEnabled() ? QColor(40, 90, 170) : QColor(190, 190, 190));
    const double m = 4, c = kLado / 2.0, f = kLado - 4;
    QPolygonF t;
    switch (m_direcao) {
    case Direcao::Cima:
        t << QPointF(c, m) << QPointF(f, f) << QPointF(m, f);
        break;
    case Direcao::Baixo:
        t << QPointF(m, m) << QPointF(f, m) << QPointF(c, f);
        break;
    case Direcao::Esquerda:
        t << QPointF(m, c) << QPointF(f, m) << QPointF(f, f);
        break;
    case Direcao::Direita:
        t << QPointF(m, m) << QPointF(f, c) << QPointF(m, f);
        break;
    }
    p.drawPolygon(t);
    p.end();
    setPixmap(seta);
}

void SetaMovimento::mousePressEvent(QMouseEvent* event) {
    // Other buttons, and a second press while one is held, emit nothing.
    if (event->button() != Qt::LeftButton || m_pressionada)
        return;
    m_pressionada = true;
    emit Pressionada();
}

void SetaMovimento::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no matching press is ignored, so every Solta follows one Pressionada.
    if (event->button() != Qt::LeftButton || !m_pressionada)
        return;
    m_pressionada = false;
    emit Solta();
}

void SetaMovimento::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    desenhar();
    // A movement must not outlive the arrow that started it.
    if (!isEnabled() && m_pressionada) {
        m_pressionada = false;
        emit Solta();
    }
}
