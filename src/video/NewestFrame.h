#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QVideoFrame>
#include <atomic>

// Hands a camera's frames from the capture framework's thread to the user-interface thread,
// keeping only the newest: while that thread is busy with the exam, frames are replaced, never
// queued, and each one still held is one of the device's few buffers.
class NewestFrame : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // From any thread.
    void Offer(const QVideoFrame& frame);
    // Drops a frame not yet delivered.
    void Clear();

signals:
    // On this object's thread, once for the newest of the frames offered since the last one.
    void Arrived(const QImage& image);

private:
    void deliver();

    QMutex m_lock;
    QVideoFrame m_newest;
    std::atomic<bool> m_pending{false};
};
