#include "video/TVGrabber.h"

#include "core/Nearest.h"
#include "video/FrameSource.h"
#include "video/MonitorMessages.h"
#include "video/VideoPanel.h"

#include <QPainter>
#include <algorithm>

TVGrabber::TVGrabber(VideoPanel& panel, std::unique_ptr<FrameSource> source, int zoom)
    : m_panel(panel), m_source(std::move(source)), m_zoom(zoom) {
    // The source is the context: its frames stop reaching this monitor when it goes.
    QObject::connect(m_source.get(), &FrameSource::FrameArrived, m_source.get(),
                     [this](const QImage& frame) { quadro(frame); });
    QObject::connect(m_source.get(), &FrameSource::Failed, m_source.get(),
                     [this](const QString& reason) { falhou(reason); });
}

TVGrabber::~TVGrabber() {
    m_source->Stop();
}

bool TVGrabber::Iniciar(int deviceIndex) {
    m_ativo = m_source->Start(deviceIndex);
    if (!m_ativo)
        falhou(m_source->ErrorText());
    return m_ativo;
}

void TVGrabber::falhou(const QString& reason) {
    m_ativo = false;
    m_source->Stop();
    m_panel.ShowNotice(reason + QLatin1Char('\n') + MonitorMessages::SemImagem());
}

void TVGrabber::SetBrilho(double value) {
    if (!MonitorMessages::DentroDaFaixa(
            value, 0, kBrilhoMax, QStringLiteral("O valor do brilho deve estar entre 0 e 255!")))
        return;
    m_source->SetProperty(VideoProperty::Brightness, int(Nearest(value)));
}

void TVGrabber::SetSaturacao(double value) {
    if (!MonitorMessages::DentroDaFaixa(
            value, 0, kSaturacaoMax,
            QStringLiteral("O valor da saturação deve estar entre 0 e 63!")))
        return;
    m_source->SetProperty(VideoProperty::Saturation, int(Nearest(value)));
}

std::optional<int> TVGrabber::GetBrilho() const {
    return m_source->Property(VideoProperty::Brightness);
}

bool TVGrabber::MudarBrilho(int step) {
    const std::optional<int> atual = GetBrilho();
    if (!atual)
        return false;
    // In double: a device that reports the largest whole number must not wrap around.
    SetBrilho(double(*atual) + step);
    return true;
}

void TVGrabber::Mostrar(bool visible) {
    m_panel.SetPictureVisible(visible);
}

QSize TVGrabber::TamanhoPreview(QSize frame, QSize area, int zoom) {
    if (frame.isEmpty() || area.isEmpty())
        return {};
    const double escala = std::min({zoom / 100.0, double(area.width()) / frame.width(),
                                    double(area.height()) / frame.height()});
    return QSize(std::max(1, int(Nearest(frame.width() * escala))),
                 std::max(1, int(Nearest(frame.height() * escala))));
}

void TVGrabber::quadro(const QImage& frame) {
    if (!m_ativo || frame.isNull())
        return;
    const QSize tamanho = TamanhoPreview(frame.size(), m_panel.PictureArea(), m_zoom);
    if (tamanho.isEmpty())
        return;
    QImage preview = frame.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    QPainter painter(&preview);
    DesenharSobreposicao(painter, tamanho);
    painter.end();
    m_panel.ShowPicture(preview);
}

void TVGrabber::DesenharSobreposicao(QPainter&, QSize) {}
