#pragma once

#include <QDate>
#include <QDateTime>

// "Today" and "now" for the whole program, so that ages and dates are testable.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    QDate today() const { return now().date(); }

    // The clock in use: the system clock unless a test installed another.
    static const Clock& current();
    static void install(const Clock* clock);
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still at a chosen moment until told otherwise.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment) : m_now(std::move(moment)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& moment) { m_now = moment; }

private:
    QDateTime m_now;
};

// Installs a clock for the lifetime of the scope.
class ClockScope {
public:
    explicit ClockScope(const Clock& clock);
    ~ClockScope();
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

private:
    const Clock* m_previous;
};
