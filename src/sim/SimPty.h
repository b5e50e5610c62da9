#pragma once

#include "sim/SimLine.h"
#include "sim/SimOptions.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <deque>
#include <memory>

class SimSession;

// Serves a session on a pseudo-terminal whose slave side is linked where the workstation
// expects its serial port. Replies go out with the pauses the session asks for; the
// simulator ends when the workstation closes the line (unless asked to wait for the next
// one) or after the exam's end commands when asked to.
class SimPty : public QObject {
    Q_OBJECT
public:
    SimPty(SimSession& session, const SimOptions& options);
    ~SimPty() override;

    // Creates the pseudo-terminal and links it at the path, replacing a stale link. Raises
    // SimUsageError when the path is taken by anything but a link, VzError when no
    // pseudo-terminal can be had.
    void open(const QString& linkPath);
    QString slaveName() const { return m_slaveName; }

signals:
    // The simulator is done: the exit status and why, for the operator.
    void finished(int status, const QString& reason);

private:
    void pollForWorkstation();
    void readInput();
    void lineClosed();
    void schedule(const std::vector<SimChunk>& chunks);
    void writeNext();
    void onSilence();
    void finish(int status, const QString& reason);

    void violation(const QString& what);

    SimSession& m_session;
    bool m_exitAfterExam;
    bool m_reconnect;
    bool m_strict;
    int m_master = -1;
    QString m_slaveName;
    QString m_link;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_connectPoll;
    QTimer m_writeTimer;
    QTimer m_silenceTimer;
    std::deque<SimChunk> m_out;
    bool m_done = false;
};
