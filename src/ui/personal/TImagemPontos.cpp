/*
 * Paints a referenced image at its own size and passes left clicks and hover tests to two optional
 * callbacks; the image is held by reference and must outlive the widget.
 */
#include "ui/personal/TImagemPontos.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

TImagemPontos::TImagemPontos(const QImage& image, QWidget* parent)
    : QWidget(parent), m_image(image) {
    setFixedSize(image.size());
    // Hover tests need move events without a pressed button.
    setMouseTracking(true);
}

QSize TImagemPontos::sizeHint() const {
    return m_image.size();
}

void TImagemPontos::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void TImagemPontos::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && aoClicar)
        aoClicar(event->position().toPoint());
}

void TImagemPontos::mouseMoveEvent(QMouseEvent* event) {
    const bool mao = dentro && dentro(event->position().toPoint());
    setCursor(mao ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
