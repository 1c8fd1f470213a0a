#include "feed/ServerSupervisor.h"

#include <algorithm>
#include <utility>

#include "shell/TraceLog.h"

namespace Corvane {

ServerSupervisor::ServerSupervisor(Starter start, Clock clock)
    : m_start(std::move(start)), m_clock(std::move(clock)) {}

void ServerSupervisor::Launch() {
    m_process = m_start();
    m_startedAt = m_clock();
    m_deathCounted = false;
    m_running.store(true);
}

void ServerSupervisor::StartNow() {
    TraceLog(kTraceWarn, "sensor server ended; started again %llu ms after its last start",
             static_cast<unsigned long long>(m_clock() - m_startedAt));
    Launch();
}

bool ServerSupervisor::Ended() {
    if (m_process && ::WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) return false;
    if (!m_deathCounted) {
        m_deathCounted = true;
        m_running.store(false);
        // A server that keeps dying soon after its start waits longer each time; one that
        // ran a while ends the series.
        const bool shortLife = m_clock() - m_startedAt < kShortLifeMs;
        m_pauseMs = !shortLife ? 0 : m_pauseMs == 0 ? kFirstPauseMs : std::min(m_pauseMs * 2, kLongestPauseMs);
    }
    return true;
}

bool ServerSupervisor::Supervise() {
    if (!Ended()) return false;
    // The pause counts from the last start: a server that ran long is started again at
    // once, one that keeps dying ever later.
    if (m_clock() - m_startedAt < std::max(m_pauseMs, kFirstPauseMs)) return false;
    StartNow();
    return true;
}

void ServerSupervisor::EnsureRunning() {
    if (!Ended() || m_clock() - m_startedAt < kFirstPauseMs) return;  // at most once per 5 s
    StartNow();
}

}  // namespace Corvane
