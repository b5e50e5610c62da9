#pragma once

// The serial line to the perimeter as the link sees it. The exam window owns the production
// port; tests, benchmarks and in-process runs use the in-memory one.

#include <QByteArray>
#include <QString>
#include <functional>

class SerialPort {
public:
    virtual ~SerialPort() = default;

    virtual void setPortName(const QString& name) = 0;
    virtual QString portName() const = 0;
    // False when the port cannot be opened; errorString() then says why.
    virtual bool open() = 0;
    virtual QString errorString() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Drops whatever was received and not read yet.
    virtual void purge() = 0;
    // False when the characters could not be handed to the line.
    virtual bool write(const QByteArray& chars) = 0;
    // Up to maxChars of what has been received, without waiting.
    virtual QByteArray read(qint64 maxChars) = 0;
    // Takes in, without waiting, what the line has received but not yet announced, so that a
    // following read sees it. A port that announces everything as it arrives has nothing to do.
    virtual void takeInPending() {}

    // Called on the user-interface thread whenever characters have arrived.
    void setReceivedCallback(std::function<void()> callback) { m_received = std::move(callback); }

protected:
    void notifyReceived() {
        if (m_received)
            m_received();
    }

private:
    std::function<void()> m_received;
};
