#include "video/TVGrabber_CP.h"

#include "core/Nearest.h"
#include "video/FrameSource.h"

#include <QPainter>
#include <algorithm>

TVGrabber_CP::TVGrabber_CP(VideoPanel& panel, std::unique_ptr<FrameSource> source,
                           int lineThickness, int zoom)
    : TVGrabber(panel, std::move(source), zoom), m_espessura(std::max(0, lineThickness)) {}

std::pair<QRect, QRect> TVGrabber_CP::BarrasCruz(int w, int h, int t) {
    const int meiaEspessura = int(Nearest(t / 2.0));
    const QRect horizontal(w - int(Nearest(w / 8.0)), h - meiaEspessura, int(Nearest(w / 4.0)), t);
    const QRect vertical(w - meiaEspessura, h - int(Nearest(h / 6.0)), t, int(Nearest(h / 3.0)));
    return {horizontal, vertical};
}

void TVGrabber_CP::DesenharSobreposicao(QPainter& painter, QSize preview) {
    // Drawn in the preview's own pixels, so the thickness is what the operator sees.
    const auto [horizontal, vertical] =
        BarrasCruz(preview.width() / 2, preview.height() / 2, m_espessura);
    const QColor amarelo(255, 255, 0);
    painter.fillRect(horizontal, amarelo);
    painter.fillRect(vertical, amarelo);
}
