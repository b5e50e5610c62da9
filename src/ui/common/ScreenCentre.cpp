#include "ui/common/ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void FillScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QWindow* handle = window.windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    window.setGeometry(screen->availableGeometry().marginsRemoved(frame));
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}
