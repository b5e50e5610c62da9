#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

// The instrument's modelled clock and its optional log of every frame in and out and every
// stimulus. Times are the instrument's own modelled working time (motor travel, stimulus,
// response window, line time), not the wall clock, so two runs with the same seed and the same
// frames write the same log whatever the speed and the host's load.
class SimLog {
public:
    SimLog();
    ~SimLog();
    // Opens the log file; raises FileError when it cannot be written.
    void open(const QString& path);
    bool isOpen() const { return m_device != nullptr; }

    qint64 clockMs() const { return m_clockMs; }
    void advance(qint64 ms) { m_clockMs += ms; }

    void line(const QString& tag, const QString& text);

private:
    std::unique_ptr<QIODevice> m_device;
    qint64 m_clockMs = 0;
};
