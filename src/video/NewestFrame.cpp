/*
 * Offer stores the frame under the lock and queues a delivery only if none is pending. deliver
 * takes and clears the stored frame, resets the flag and emits the frame as an image.
 */
#include "video/NewestFrame.h"

void NewestFrame::Offer(const QVideoFrame& frame) {
    if (!frame.isValid())
        return;
    {
        QMutexLocker lock(&m_lock);
        m_newest = frame;
    }
    // exchange returns the old flag, so only the first offer after a delivery queues another;
    // later offers just replace the stored frame.
    if (!m_pending.exchange(true))
        QMetaObject::invokeMethod(this, &NewestFrame::deliver, Qt::QueuedConnection);
}

void NewestFrame::Clear() {
    QMutexLocker lock(&m_lock);
    m_newest = QVideoFrame();
}

void NewestFrame::deliver() {
    QVideoFrame frame;
    {
        QMutexLocker lock(&m_lock);
        frame = m_newest;
        m_newest = QVideoFrame();
        m_pending = false;
    }
    if (frame.isValid())
        emit Arrived(frame.toImage());
}
