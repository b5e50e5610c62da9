#pragma once

// A serial port held in memory: what the workstation writes goes to a peer (a test, an
// in-process simulator), and what the peer pushes arrives as a serial driver delivers it, by a
// notification on the event loop.

#include "engine/SerialPort.h"

#include <QObject>

class MemoryPort : public SerialPort {
public:
    MemoryPort() = default;

    void setPortName(const QString& name) override { m_name = name; }
    QString portName() const override { return m_name; }
    bool open() override;
    QString errorString() const override { return m_error; }
    bool isOpen() const override { return m_open; }
    void close() override;
    void purge() override {
        m_received.clear();
        m_unannounced.clear();
    }
    bool write(const QByteArray& chars) override;
    QByteArray read(qint64 maxChars) override;
    void takeInPending() override;

    // The peer's side.
    // Sees every write as it happens.
    void setWriteObserver(std::function<void(const QByteArray&)> observer) {
        m_observer = std::move(observer);
    }
    // Everything written since the last call.
    QByteArray takeWritten();
    // Characters for the workstation; the notification follows on the event loop, once for all
    // characters pushed before it runs.
    void push(const QByteArray& chars);
    // Characters the driver has received but not announced yet (a program held up while they
    // arrived): only takeInPending() hands them on.
    void pushUnannounced(const QByteArray& chars) { m_unannounced += chars; }
    // Makes the next open() fail with this message (an empty text lets it succeed again).
    void failOpen(const QString& message) { m_failOpen = message; }

private:
    QString m_name;
    QString m_error;
    QString m_failOpen;
    bool m_open = false;
    bool m_notifyPosted = false;
    QByteArray m_written;
    QByteArray m_received;
    QByteArray m_unannounced;
    std::function<void(const QByteArray&)> m_observer;
    QObject m_context; // owns the posted notifications
};
