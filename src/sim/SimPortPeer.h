#pragma once

class MemoryPort;
class SimSession;

// Serves a session on the engine's in-memory port: whatever the workstation writes reaches the
// instrument at once, and the replies come back through the port's notification, without the
// pauses of instrument speed or of split frames. For exams run in-process (demo data,
// benchmarks). A reply left incomplete by a dropped character is completed by the link's own
// time-out; nothing here waits.
class SimPortPeer {
public:
    SimPortPeer(SimSession& session, MemoryPort& port);
    ~SimPortPeer();
    SimPortPeer(const SimPortPeer&) = delete;
    SimPortPeer& operator=(const SimPortPeer&) = delete;

private:
    MemoryPort& m_port;
};
