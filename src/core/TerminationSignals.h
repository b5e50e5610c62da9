#pragma once

// SIGTERM and SIGINT (a desktop logout, a service stop, Ctrl+C) for the programs that link the
// embedded database engine. The engine installs handlers of its own for both, which end its
// work but not the program, so a signal would be swallowed. Instead the two are blocked in every
// thread from the start of main() and taken by a thread of their own, which hands them to the
// application's thread: there the program ends as it chooses (an exam cancelled, the windows
// closed), or, when nothing is installed, as the signal's default action would end it.

#include <functional>

namespace TerminationSignals {

// Blocks SIGTERM and SIGINT in the calling thread and so in every thread started after it.
// Call it first in main(), before anything starts a thread.
void Block();

// Starts the thread that takes the signals. Needs a QCoreApplication: the handler runs on its
// thread, from its event loop.
void Watch();

// What a signal does while the handler is installed (it is given the signal's number); without
// one the program ends by the signal's default action. Call on the application's thread.
void SetHandler(std::function<void(int)> handler);
void ClearHandler();

// Installs a handler for the lifetime of the scope, and restores the previous one.
class Scope {
public:
    explicit Scope(std::function<void(int)> handler);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    std::function<void(int)> m_previous;
};

} // namespace TerminationSignals
