#include "sim/SimPortPeer.h"

#include "engine/MemoryPort.h"
#include "sim/SimSession.h"

SimPortPeer::SimPortPeer(SimSession& session, MemoryPort& port) : m_port(port) {
    port.setWriteObserver([&session, &port](const QByteArray& chars) {
        for (const SimChunk& chunk : session.receive(chars))
            port.push(chunk.bytes);
    });
}

SimPortPeer::~SimPortPeer() {
    m_port.setWriteObserver({});
}
