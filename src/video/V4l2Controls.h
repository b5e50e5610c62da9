#pragma once

#include <QString>
#include <optional>

enum class VideoProperty;

// The picture controls of a Linux video device node (brightness, contrast, saturation), set
// through the kernel's control interface beside the capture framework, which offers none.
// A path that is not a device node, or a device without the control, reads as absent.
class V4l2Controls {
public:
    explicit V4l2Controls(const QString& devicePath);
    ~V4l2Controls();
    V4l2Controls(const V4l2Controls&) = delete;
    V4l2Controls& operator=(const V4l2Controls&) = delete;

    std::optional<int> Get(VideoProperty property) const;
    // Turns the control's automatic mode off first, when the device has one.
    bool Set(VideoProperty property, int value);

private:
    int m_fd = -1;
};
