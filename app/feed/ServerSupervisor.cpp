#include "feed/ServerSupervisor.h"

#include <algorithm>
#include <utility>

#include "shell/TraceLog.h"

namespace Corvane {

ServerSupervisor::ServerSupervisor(Starter start, Clock clock)
    : m_start(std::move(start)), m_clock(std::move(clock)) {}

ServerSupervisor::~ServerSupervisor() = default;

bool ServerSupervisor::ServerRunning() const {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_running && ::WaitForSingleObject(m_process.get(), 0) != WAIT_TIMEOUT) m_running = false;
    return m_running;
}

void ServerSupervisor::Launch() {
    Base::UniqueHandle started = m_start();
    std::lock_guard<std::mutex> lock(m_lock);
    m_process = std::move(started);
    m_startedAt = m_clock();
    m_deathCounted = false;
    m_running = static_cast<bool>(m_process);
    m_startedOnce = static_cast<bool>(m_process);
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
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_running = false;
        }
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
