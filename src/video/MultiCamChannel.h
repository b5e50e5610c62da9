#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

// One acquisition channel of a frame-grabber board, as the board maker's channel control
// offers it: named parameters, a grey surface the picture is acquired into, and signals.
// Linux has no driver for the board this program knew; the system's channel refuses every
// parameter with the reason, and tests use a channel of their own.
class MultiCamChannel {
public:
    // A surface was filled: the display redraws.
    static constexpr int kSignalSurfaceFilled = 2;
    // The acquisition sequence ended: the channel must be activated again.
    static constexpr int kSignalEndOfAcquisition = 7;

    virtual ~MultiCamChannel() = default;

    // False when the driver refuses the parameter or its value; LastError() says why.
    virtual bool SetParam(const QString& name, const QString& value) = 0;
    virtual bool SetParam(const QString& name, int value) = 0;
    // nullopt when the parameter cannot be read.
    virtual std::optional<int> GetParamInt(const QString& name) const = 0;
    // Why the last operation failed, in the operator's language.
    virtual QString LastError() const = 0;

    // Makes a grey picture of that size the channel's destination.
    virtual bool AttachSurface(int width, int height) = 0;
    // The last filled surface (a null image before the first).
    virtual QImage Surface() const = 0;

    // The channel's signals arrive here, on the user-interface thread.
    void SetSignalHandler(std::function<void(int)> handler) { m_handler = std::move(handler); }

protected:
    void Signal(int signal) {
        if (m_handler)
            m_handler(signal);
    }

private:
    std::function<void(int)> m_handler;
};
