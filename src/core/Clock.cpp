#include "core/Clock.h"

namespace {
const Clock* g_installed = nullptr;
}

const Clock& Clock::current() {
    static const SystemClock system;
    return g_installed ? *g_installed : system;
}

void Clock::install(const Clock* clock) {
    g_installed = clock;
}

ClockScope::ClockScope(const Clock& clock) : m_previous(g_installed) {
    Clock::install(&clock);
}

ClockScope::~ClockScope() {
    Clock::install(m_previous);
}
