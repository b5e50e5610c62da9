#pragma once

#include <QSize>
#include <memory>
#include <optional>

class FrameSource;
class QImage;
class QPainter;
class VideoPanel;

// The eye monitor on a video capture device (a camera): the device's frames, scaled into the
// panel, with brightness and saturation set through the device's own controls. A device that
// is missing or fails leaves the panel with a notice and the exam without a picture.
class TVGrabber {
public:
    static constexpr int kBrilhoMax = 255;
    static constexpr int kSaturacaoMax = 63;
    // The step of the window's "+" and "--" buttons.
    static constexpr int kPassoBrilho = 1;

    // zoom: the preview's largest size, in per cent of the frame.
    TVGrabber(VideoPanel& panel, std::unique_ptr<FrameSource> source, int zoom = 50);
    virtual ~TVGrabber();
    TVGrabber(const TVGrabber&) = delete;
    TVGrabber& operator=(const TVGrabber&) = delete;

    // Selects the device by its index and starts the preview. False, with the reason shown in
    // the panel, when there is no such device or it does not start.
    bool Iniciar(int deviceIndex);
    // Whether the device delivers a picture.
    bool Ativo() const { return m_ativo; }

    // 0 to 255, rounded to the nearest whole number; outside it the range message and no
    // change. A device without the control keeps its own value.
    void SetBrilho(double value);
    // 0 to 63, as the brightness.
    void SetSaturacao(double value);
    // nullopt when the device offers no brightness or it cannot be read.
    std::optional<int> GetBrilho() const;
    // The current brightness plus step, through SetBrilho. False, changing nothing, when the
    // brightness cannot be read.
    bool MudarBrilho(int step);

    void Mostrar(bool visible);

    // The preview of a frame: at most zoom per cent of it, shrunk further to fit the area,
    // keeping its proportions.
    static QSize TamanhoPreview(QSize frame, QSize area, int zoom);

protected:
    // Drawn over every preview picture, in its pixels.
    virtual void DesenharSobreposicao(QPainter& painter, QSize preview);

private:
    void quadro(const QImage& frame);
    void falhou(const QString& reason);

    VideoPanel& m_panel;
    std::unique_ptr<FrameSource> m_source;
    int m_zoom;
    bool m_ativo = false;
};
