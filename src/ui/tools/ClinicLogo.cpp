#include "ui/tools/ClinicLogo.h"

#include <QPainter>

namespace ClinicLogo {

bool Fits(QSize size) {
    return size.width() <= kLado && size.height() <= kLado;
}

QImage AsLogo(const QImage& picture) {
    if (picture.isNull())
        return {};
    // Transparent parts become the white of the report page they are printed on.
    QImage logo(picture.size(), QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.drawImage(0, 0, picture);
    return logo;
}

QImage Stretch(const QImage& picture) {
    return AsLogo(picture.scaled(kLado, kLado, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QImage ForDisplay(const QImage& logo) {
    QImage area(kLado, kLado, QImage::Format_RGB32);
    area.fill(Qt::white);
    if (!logo.isNull()) {
        QPainter painter(&area);
        painter.drawImage((kLado - logo.width()) / 2, (kLado - logo.height()) / 2, logo);
    }
    return area;
}

} // namespace ClinicLogo
