#pragma once

#include "video/FrameSource.h"

#include "video/NewestFrame.h"

#include <QMediaCaptureSession>
#include <QVideoSink>
#include <memory>

class QCamera;
class V4l2Controls;

// The operating system's cameras through Qt Multimedia: a camera, a capture session and a
// video sink whose frames become images; the picture controls through the device node.
class CameraFrameSource : public FrameSource {
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject* parent = nullptr);
    ~CameraFrameSource() override;

    bool Start(int deviceIndex) override;
    void Stop() override;
    QString ErrorText() const override { return m_erro; }
    std::optional<int> Property(VideoProperty property) const override;
    bool SetProperty(VideoProperty property, int value) override;

private:
    void chooseSmallFormat();

    // Outlives the sink that feeds it.
    NewestFrame m_newest;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<V4l2Controls> m_controls;
    QString m_erro;
};
