#include "feed/ServerSupervisor.h"

#include <algorithm>
#include <utility>

#include "shell/TraceLog.h"

namespace Corvane {

ServerSupervisor::ServerSupervisor(Starter start, Clock clock)
    : m_start(std::move(start)), m_clock(std::move(clock)) {}

ServerSupervisor::~ServerSupervisor() { StopWatching(); }

void CALLBACK ServerSupervisor::OnProcessEnded(void* self, BOOLEAN /*timedOut*/) {
    static_cast<ServerSupervisor*>(self)->m_running.store(false);
}

void ServerSupervisor::StopWatching() {
    // Waits for a callback under way, so none runs on a process handle closed after this.
    if (m_wait != nullptr) ::UnregisterWaitEx(m_wait, INVALID_HANDLE_VALUE);
    m_wait = nullptr;
}

void ServerSupervisor::Launch() {
    StopWatching();
    m_process = m_start();
    m_startedAt = m_clock();
    m_deathCounted = false;
    m_running.store(static_cast<bool>(m_process));
    m_startedOnce = static_cast<bool>(m_process);
    if (m_process && !::RegisterWaitForSingleObject(&m_wait, m_process.get(), &OnProcessEnded, this,
                                                    INFINITE, WT_EXECUTEONLYONCE)) {
        m_wait = nullptr;  // then the watch ticks notice the end
    }
}

void ServerSupervisor::StartNow() {
    // A server that could not be started did not end: the start's own line said so.
    if (m_startedOnce) {
        TraceLog(kTraceWarn, "sensor server ended %llu ms after its start; started again",
                 static_cast<unsigned long long>(m_endedAt - m_startedAt));
    }
    Launch();
}

bool ServerSupervisor::Ended() {
    if (m_process && ::WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) return false;
    if (!m_deathCounted) {
        m_deathCounted = true;
        m_running.store(false);
        m_endedAt = m_clock();
        // A server that keeps dying soon after its start waits longer each time; one that
        // ran a while ends the series.
        const bool shortLife = m_endedAt - m_startedAt < kShortLifeMs;
        m_pauseMs = !shortLife ? 0 : m_pauseMs == 0 ? kFirstPauseMs : std::min(m_pauseMs * 2, kLongestPauseMs);
    }
    return true;
}

bool ServerSupervisor::Supervise() {
    if (!Ended()) return false;
    // The watch timer's 5 s ticks may come a little early; the slack keeps the start on
    // the tick that ends the pause instead of the one after it.
    if (m_clock() - m_endedAt + kTickSlackMs < std::max(m_pauseMs, kFirstPauseMs)) return false;
    StartNow();
    return true;
}

void ServerSupervisor::EnsureRunning() {
    if (!Ended() || m_clock() - m_startedAt + kTickSlackMs < kFirstPauseMs) return;
    StartNow();
}

}  // namespace Corvane
