#include "engine/ElapsedCounter.h"

void ElapsedCounter::Reset() {
    m_banked = 0;
    m_timer.invalidate();
}

void ElapsedCounter::Start() {
    Reset();
    m_timer.start();
}

void ElapsedCounter::Pause() {
    if (!m_timer.isValid())
        return;
    m_banked += m_timer.elapsed();
    m_timer.invalidate();
}

void ElapsedCounter::Resume() {
    if (!m_timer.isValid())
        m_timer.start();
}

qint64 ElapsedCounter::ElapsedMs() const {
    return m_banked + (m_timer.isValid() ? m_timer.elapsed() : 0);
}

QString ElapsedCounter::Text() const {
    return Format(ElapsedMs());
}

QString ElapsedCounter::Format(qint64 ms) {
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QTime ElapsedCounter::ToTime(const QString& text) {
    const QTime t = QTime::fromString(text, QStringLiteral("h:mm:ss"));
    // A run of a day or more does not fit a time of day; the row keeps its hours modulo 24.
    if (!t.isValid()) {
        const QStringList parts = text.split(QLatin1Char(':'));
        if (parts.size() == 3)
            return QTime(parts[0].toInt() % 24, parts[1].toInt(), parts[2].toInt());
    }
    return t;
}
