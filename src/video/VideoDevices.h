#pragma once

#include <memory>

class FrameSource;
class MultiCamChannel;

// Where the eye monitors get their devices: the system's cameras and board driver, or, in
// tests, synthetic ones.
class VideoDevices {
public:
    virtual ~VideoDevices() = default;
    virtual std::unique_ptr<FrameSource> NewFrameSource() = 0;
    virtual std::unique_ptr<MultiCamChannel> NewChannel() = 0;

    // The cameras of the operating system's capture framework, and a board channel that
    // reports that the board is not supported on this platform.
    static VideoDevices& System();
};
