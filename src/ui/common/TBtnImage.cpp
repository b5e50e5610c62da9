#include "ui/common/TBtnImage.h"

#include <QEvent>
#include <QPainter>

TBtnImage::TBtnImage(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TBtnImage::SetHighlight(const QPixmap& picture) {
    m_highlight = picture;
    update();
}

void TBtnImage::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TBtnImage::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TBtnImage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractButton::changeEvent(event);
}

void TBtnImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled()) {
        p.fillRect(rect(), QColor(8, 20, 36, 150));
        if (m_highlight.isNull()) {
            p.setPen(QColor(150, 160, 170));
            p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
        }
        return;
    }
    if (Highlighted() && !m_highlight.isNull()) {
        p.drawPixmap(rect(), m_highlight);
        return;
    }
    if (m_highlight.isNull()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(120, 200, 230), 1));
        p.setBrush(Highlighted() || m_hover ? QColor(40, 110, 150) : QColor(20, 60, 90));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        QFont f = font();
        f.setPointSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
}
