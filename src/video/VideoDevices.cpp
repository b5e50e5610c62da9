#include "video/VideoDevices.h"

#include "video/CameraFrameSource.h"
#include "video/MultiCamChannel.h"

namespace {

// The board's driver exists for another operating system only: every parameter is refused
// with the reason, so the board monitor gives up at once and the exam runs without a picture.
class UnsupportedChannel : public MultiCamChannel {
public:
    bool SetParam(const QString&, const QString&) override { return false; }
    bool SetParam(const QString&, int) override { return false; }
    std::optional<int> GetParamInt(const QString&) const override { return std::nullopt; }
    QString LastError() const override {
        return QStringLiteral("Placa de captura de vídeo não suportada neste sistema.");
    }
    bool AttachSurface(int, int) override { return false; }
    QImage Surface() const override { return {}; }
};

class SystemDevices : public VideoDevices {
public:
    std::unique_ptr<FrameSource> NewFrameSource() override {
        return std::make_unique<CameraFrameSource>();
    }
    std::unique_ptr<MultiCamChannel> NewChannel() override {
        return std::make_unique<UnsupportedChannel>();
    }
};

} // namespace

VideoDevices& VideoDevices::System() {
    static SystemDevices devices;
    return devices;
}
