/*
 * Delivers a Qt Multimedia camera's frames as images. Start opens the camera by index and picks a
 * small enough format. It binds the camera to the capture session, whose sink feeds NewestFrame,
 * and opens the device's picture controls. NewestFrame passes only the latest frame to this
 * object's thread, where FrameArrived is emitted only while a camera is open. Every Start begins
 * with Stop, which releases the camera and controls and drops any undelivered frame.
 */
#include "video/CameraFrameSource.h"

#include "video/V4l2Controls.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoFrame>

namespace {
// The eye monitor's panel is small: a frame twice its size is plenty, and decoding a large one
// thirty times a second would only load the workstation during the exam.
constexpr int kLarguraSuficiente = 320;
constexpr int kAlturaSuficiente = 240;
} // namespace

CameraFrameSource::CameraFrameSource(QObject* parent) : FrameSource(parent) {
    m_session.setVideoSink(&m_sink);
    // The sink signals on the capture framework's thread.
    connect(&m_sink, &QVideoSink::videoFrameChanged, &m_newest, &NewestFrame::Offer,
            Qt::DirectConnection);
    // A frame already queued when Stop ran still arrives here; the m_camera check drops it.
    connect(&m_newest, &NewestFrame::Arrived, this, [this](const QImage& image) {
        if (m_camera)
            emit FrameArrived(image);
    });
}

CameraFrameSource::~CameraFrameSource() {
    // The sink is disconnected first so that no frame is offered while the camera is being
    // stopped.
    disconnect(&m_sink, nullptr, &m_newest, nullptr);
    Stop();
}

bool CameraFrameSource::Start(int deviceIndex) {
    Stop();
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    // For example, with two cameras, index 2 gives "Câmera 2 não encontrada (há 2 câmera(s), a
    // partir de 0)".
    if (deviceIndex < 0 || deviceIndex >= cameras.size()) {
        m_erro = cameras.isEmpty()
                     ? QStringLiteral("Nenhuma câmera encontrada neste computador.")
                     : QStringLiteral("Câmera %1 não encontrada (há %2 câmera(s), a partir de 0).")
                           .arg(deviceIndex)
                           .arg(cameras.size());
        return false;
    }
    const QCameraDevice device = cameras[deviceIndex];
    m_camera = std::make_unique<QCamera>(device);
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString&) {
        m_erro = QStringLiteral("A câmera parou de enviar imagens.");
        emit Failed(m_erro);
    });
    chooseSmallFormat();
    m_session.setCamera(m_camera.get());
    m_controls = std::make_unique<V4l2Controls>(QString::fromUtf8(device.id()));
    m_camera->start();
    // Only a failure already reported by start() returns false here; later failures arrive through
    // errorOccurred as Failed.
    if (m_camera->error() != QCamera::NoError) {
        m_erro = QStringLiteral("A câmera não pôde ser ligada.");
        return false;
    }
    return true;
}

void CameraFrameSource::chooseSmallFormat() {
    const QList<QCameraFormat> formats = m_camera->cameraDevice().videoFormats();
    const QCameraFormat* best = nullptr;
    for (const QCameraFormat& f : formats) {
        const QSize r = f.resolution();
        if (r.width() < kLarguraSuficiente || r.height() < kAlturaSuficiente)
            continue;
        // Among formats of at least 320×240, the one with the fewest pixels wins, so 640×480 beats
        // 1280×720 and 160×120 is skipped. With no match, the camera's own format stays.
        if (!best ||
            r.width() * r.height() < best->resolution().width() * best->resolution().height())
            best = &f;
    }
    if (best)
        m_camera->setCameraFormat(*best);
}

void CameraFrameSource::Stop() {
    if (!m_camera)
        return;
    m_camera->stop();
    m_session.setCamera(nullptr);
    m_camera.reset();
    m_controls.reset();
    m_newest.Clear();
}

std::optional<int> CameraFrameSource::Property(VideoProperty property) const {
    // Without an open camera there are no controls, so reads give nullopt and writes give false.
    return m_controls ? m_controls->Get(property) : std::nullopt;
}

bool CameraFrameSource::SetProperty(VideoProperty property, int value) {
    return m_controls && m_controls->Set(property, value);
}
