#include "engine/MemoryPort.h"

bool MemoryPort::open() {
    if (!m_failOpen.isEmpty()) {
        m_error = m_failOpen;
        return false;
    }
    m_error.clear();
    m_open = true;
    return true;
}

void MemoryPort::close() {
    m_open = false;
    m_received.clear();
    m_unannounced.clear();
}

bool MemoryPort::write(const QByteArray& chars) {
    if (!m_open)
        return false;
    m_written += chars;
    if (m_observer)
        m_observer(chars);
    return true;
}

QByteArray MemoryPort::read(qint64 maxChars) {
    const QByteArray out = m_received.left(maxChars);
    m_received.remove(0, out.size());
    return out;
}

void MemoryPort::takeInPending() {
    if (m_open)
        m_received += m_unannounced;
    m_unannounced.clear();
}

QByteArray MemoryPort::takeWritten() {
    QByteArray out;
    out.swap(m_written);
    return out;
}

void MemoryPort::push(const QByteArray& chars) {
    if (!m_open)
        return;
    m_received += chars;
    if (m_notifyPosted)
        return;
    m_notifyPosted = true;
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            m_notifyPosted = false;
            if (m_open)
                notifyReceived();
        },
        Qt::QueuedConnection);
}
