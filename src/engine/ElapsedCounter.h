#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTime>

// The exam's duration: a stopwatch that can be paused and resumed, shown as "h:mm:ss".
class ElapsedCounter {
public:
    void Reset();
    void Start();
    void Pause();
    void Resume();
    bool Running() const { return m_timer.isValid(); }

    qint64 ElapsedMs() const;
    // "0:00:00"; hours go on past 9.
    QString Text() const;
    static QString Format(qint64 ms);
    // The text read back as a time of day, as the exam row stores the duration.
    static QTime ToTime(const QString& text);

private:
    QElapsedTimer m_timer; // valid while running
    qint64 m_banked = 0;   // time counted before the last pause
};
