#include "video/V4l2Controls.h"

#include "video/FrameSource.h"

#ifdef __linux__
#include <cerrno>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

quint32 controlId(VideoProperty property) {
    switch (property) {
    case VideoProperty::Brightness:
        return V4L2_CID_BRIGHTNESS;
    case VideoProperty::Contrast:
        return V4L2_CID_CONTRAST;
    case VideoProperty::Saturation:
        return V4L2_CID_SATURATION;
    }
    return V4L2_CID_BRIGHTNESS;
}

int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do
        r = ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

// Whether the device has the control and it can be used now.
bool usable(int fd, quint32 id) {
    v4l2_queryctrl query{};
    query.id = id;
    if (xioctl(fd, VIDIOC_QUERYCTRL, &query) != 0)
        return false;
    return !(query.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_INACTIVE));
}

} // namespace

V4l2Controls::V4l2Controls(const QString& devicePath) {
    if (devicePath.startsWith(QLatin1String("/dev/")))
        m_fd = ::open(devicePath.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

V4l2Controls::~V4l2Controls() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<int> V4l2Controls::Get(VideoProperty property) const {
    const quint32 id = controlId(property);
    if (m_fd < 0 || !usable(m_fd, id))
        return std::nullopt;
    v4l2_control control{};
    control.id = id;
    if (xioctl(m_fd, VIDIOC_G_CTRL, &control) != 0)
        return std::nullopt;
    return control.value;
}

bool V4l2Controls::Set(VideoProperty property, int value) {
    if (m_fd < 0)
        return false;
    if (property == VideoProperty::Brightness && usable(m_fd, V4L2_CID_AUTOBRIGHTNESS)) {
        v4l2_control manual{};
        manual.id = V4L2_CID_AUTOBRIGHTNESS;
        manual.value = 0;
        xioctl(m_fd, VIDIOC_S_CTRL, &manual);
    }
    const quint32 id = controlId(property);
    if (!usable(m_fd, id))
        return false;
    v4l2_control control{};
    control.id = id;
    control.value = value;
    return xioctl(m_fd, VIDIOC_S_CTRL, &control) == 0;
}

#else

V4l2Controls::V4l2Controls(const QString&) {}
V4l2Controls::~V4l2Controls() = default;
std::optional<int> V4l2Controls::Get(VideoProperty) const {
    return std::nullopt;
}
bool V4l2Controls::Set(VideoProperty, int) {
    return false;
}

#endif
