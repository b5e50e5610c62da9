#pragma once

#include "video/FrameSource.h"

#include <QColor>
#include <QPainter>
#include <map>

// A capture device made of synthetic frames. It has only the controls a test gives it, each
// with the device's own range (a value outside it is clamped, as the kernel does), and only
// the device indexes a test names.
class SyntheticFrameSource : public FrameSource {
public:
    struct Control {
        int value;
        int min;
        int max;
        bool readable = true;
    };

    int devices = 1;
    std::map<VideoProperty, Control> controls;
    int started = -1;
    int stops = 0;

    bool Start(int deviceIndex) override {
        if (deviceIndex < 0 || deviceIndex >= devices) {
            m_erro = QStringLiteral("Câmera %1 não encontrada.").arg(deviceIndex);
            return false;
        }
        started = deviceIndex;
        return true;
    }
    void Stop() override {
        ++stops;
        started = -1;
    }
    QString ErrorText() const override { return m_erro; }

    std::optional<int> Property(VideoProperty p) const override {
        const auto it = controls.find(p);
        if (it == controls.end() || !it->second.readable)
            return std::nullopt;
        return it->second.value;
    }
    bool SetProperty(VideoProperty p, int value) override {
        const auto it = controls.find(p);
        if (it == controls.end())
            return false;
        it->second.value = std::clamp(value, it->second.min, it->second.max);
        return true;
    }

    // A grey frame with a dark "pupil" off the centre, so that the cross is seen on it.
    static QImage Frame(int width = 320, int height = 240) {
        QImage f(width, height, QImage::Format_RGB32);
        f.fill(QColor(128, 128, 128));
        QPainter p(&f);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(width / 3, height / 3), width / 10, width / 10);
        return f;
    }
    void Deliver(const QImage& frame = Frame()) { emit FrameArrived(frame); }
    void Fail(const QString& reason) { emit Failed(reason); }

private:
    QString m_erro;
};
