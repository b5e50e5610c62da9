#include "core/TerminationSignals.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace {

// Touched on the application's thread only; the watching thread reads just the flag.
std::function<void(int)>& installed() {
    static std::function<void(int)> handler;
    return handler;
}
std::atomic<bool> g_hasHandler{false};

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// As if the signal had never been blocked, nor handled by anyone else.
[[noreturn]] void endByDefault(int sig) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    std::_Exit(128 + sig); // not reached: the default action of both signals ends the process
}

void deliver(int sig) {
    if (installed())
        installed()(sig);
    else
        endByDefault(sig);
}

} // namespace

namespace TerminationSignals {

void Block() {
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void Watch() {
    std::thread([] {
        const sigset_t set = stopSignals();
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0)
                continue;
            QCoreApplication* app = QCoreApplication::instance();
            if (!app || !g_hasHandler.load())
                endByDefault(sig);
            QMetaObject::invokeMethod(
                app, [sig] { deliver(sig); }, Qt::QueuedConnection);
        }
    }).detach();
}

void SetHandler(std::function<void(int)> handler) {
    installed() = std::move(handler);
    g_hasHandler = bool(installed());
}

void ClearHandler() {
    SetHandler({});
}

Scope::Scope(std::function<void(int)> handler) : m_previous(installed()) {
    SetHandler(std::move(handler));
}

Scope::~Scope() {
    SetHandler(std::move(m_previous));
}

} // namespace TerminationSignals
