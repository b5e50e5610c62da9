#include "ui/shell/TBScreenResolution.h"

#include <QGuiApplication>
#include <QScreen>

void TBScreenResolution::RecordScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_width = screen ? screen->size().width() : 0;
    m_height = screen ? screen->size().height() : 0;
}

bool TBScreenResolution::ApplySize(int, int) {
    // The display server owns the mode; the desktop keeps whatever the user set.
    return false;
}
