#pragma once

#include "video/TVGrabber.h"

#include <QRect>
#include <utility>

// The capture-device monitor with the yellow cross that marks the picture's centre, so the
// operator can keep the patient's eye centred.
class TVGrabber_CP : public TVGrabber {
public:
    TVGrabber_CP(VideoPanel& panel, std::unique_ptr<FrameSource> source, int lineThickness,
                 int zoom = 50);

    // The cross's horizontal and vertical bars around the centre (w, h), lineThickness thick:
    // the horizontal one w/4 long, the vertical one h/3.
    static std::pair<QRect, QRect> BarrasCruz(int w, int h, int lineThickness);

protected:
    void DesenharSobreposicao(QPainter& painter, QSize preview) override;

private:
    int m_espessura;
};
