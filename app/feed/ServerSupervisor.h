// ServerSupervisor: keeps the sensor server this program started running for the whole
// run. The first minute belongs to the watch (SensorWatch), which starts the server while
// the record shows it silent; after it, a server process that has ended is noticed on a
// watch tick and started again by the same path no sooner than 5 s after that, with a
// pause that doubles (5 s, 10 s, 20 s, up to 5 min) while it keeps dying within a minute
// of its start. A server this program did not start is left alone.
//
// Threads: everything but ServerRunning runs on the window thread, from the watch timer;
// ServerRunning, which the worker asks on every refresh pass, looks at the server's process
// itself, so an end shows on the next pass without a thread that waits for it.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>

#include "base/UniqueHandle.h"

namespace Corvane {

class ServerSupervisor {
public:
    // Starts the server, handing back its process handle (null when the start failed).
    using Starter = std::function<Base::UniqueHandle()>;
    // The clock in milliseconds; GetTickCount64 unless a test steps it.
    using Clock = std::function<ULONGLONG()>;

    static constexpr ULONGLONG kFirstPauseMs = 5000;
    static constexpr ULONGLONG kLongestPauseMs = 5 * 60 * 1000;
    static constexpr ULONGLONG kShortLifeMs = 60 * 1000;  // dying sooner makes the pause grow
    static constexpr ULONGLONG kTickSlackMs = 500;        // how early a watch tick may come

    explicit ServerSupervisor(Starter start, Clock clock = ::GetTickCount64);
    ~ServerSupervisor();
    ServerSupervisor(const ServerSupervisor&) = delete;
    ServerSupervisor& operator=(const ServerSupervisor&) = delete;

    // A start asked for by the program (its initialisation, the watch, a resume): the
    // server's handle replaces the one kept before.
    void Launch();

    // Looks at the kept server; once it has ended, starts it again when its pause since
    // the end was noticed is over. True when it started it. Called on each watch tick
    // after the first minute.
    bool Supervise();

    // A resume from sleep: starts the server at once when it has ended (but not twice
    // within 5 s).
    void EnsureRunning();

    // False from the moment the kept server ends (or its start failed) until it is
    // started again: the record then holds a last value, not a live one. Safe on any
    // thread.
    bool ServerRunning() const;


private:
    bool Ended();  // the kept server is gone (or never started); counts an end once
    void StartNow();

    Starter m_start;
    Clock m_clock;
    // Replaced on the window thread under m_lock, read there without it.
    Base::UniqueHandle m_process;    // owned; the server this program started last
    ULONGLONG m_startedAt = 0;       // when it was started
    ULONGLONG m_endedAt = 0;         // when its end was noticed
    ULONGLONG m_pauseMs = 0;         // of the current series of short lives; 0 outside one
    bool m_deathCounted = false;     // the end of m_process has been counted
    bool m_startedOnce = false;      // m_process is a server that did start
    mutable std::mutex m_lock;       // guards m_running and the replacing of m_process
    mutable bool m_running = true;
};

}  // namespace Corvane
