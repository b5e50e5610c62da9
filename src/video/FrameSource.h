#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <optional>

// The picture controls a capture device may offer (the video-processing amplifier).
enum class VideoProperty { Brightness, Contrast, Saturation };

// A video capture device seen through the few operations the eye monitor asks of it. The
// production source is a camera of the operating system; tests feed synthetic frames.
class FrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the device of that index and starts delivering frames. False, with ErrorText(),
    // when there is no such device or it cannot be started.
    virtual bool Start(int deviceIndex) = 0;
    virtual void Stop() = 0;
    // The reason of the last failure, in the operator's language.
    virtual QString ErrorText() const = 0;

    // The device's current value of a control; nullopt when the device offers no such control
    // or it cannot be read.
    virtual std::optional<int> Property(VideoProperty property) const = 0;
    // False when the device offers no such control or refuses the value.
    virtual bool SetProperty(VideoProperty property, int value) = 0;

signals:
    // Every frame the device delivers, on the user-interface thread.
    void FrameArrived(const QImage& frame);
    // The device stopped delivering after a successful start (unplugged, taken by another
    // program): the picture ends, the exam goes on.
    void Failed(const QString& text);
};
