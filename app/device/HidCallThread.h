// HidCallThread: a thread that makes hidapi's calls for callers who wait a limited time.
// hidapi waits for the device without a time limit, and a stalled device or HID stack can
// keep any of its calls (the enumeration, an open, a report, a close) from ever coming
// back. Each such call therefore runs as a job on a HidCallThread, one at a time, while
// its caller waits at most a limit (or until its stop). A job still out by then is left
// to the thread, which stays busy until the job comes back: later jobs are refused at
// once, so a stalled call holds this one thread and nothing else. Since a job can outlive
// its caller, it owns (or shares) everything it touches.
//
// hidapi may be ended (hid_exit) only while no job is out anywhere: HidCallsOut.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "base/UniqueHandle.h"
#include "device/StopSignal.h"

namespace Corvane {

class HidCallThread {
public:
    using Job = std::function<void()>;

    enum class Outcome {
        kDone,     // the job ran and came back within the wait
        kRefused,  // not run: an earlier job is still out, or the stop came before
        kLate,     // the limit or the stop came first: the job goes on, the thread is busy
    };

    // Starts the thread; null when it cannot be started.
    static std::unique_ptr<HidCallThread> Start();
    // Ends the thread: an idle one at once (waiting a little for its end), a busy one as
    // soon as its jobs have come back. Never waits for a job.
    ~HidCallThread();
    HidCallThread(const HidCallThread&) = delete;
    HidCallThread& operator=(const HidCallThread&) = delete;

    // Attributes
    // True from a job's start until it (and the job queued behind it) came back.
    bool Busy() const;

    // Operations
    // Runs job on the thread and waits for it at most limitMs, or until *stop. One
    // caller at a time (the HID manager's lock keeps it so).
    Outcome Run(Job job, DWORD limitMs, const StopSignal* stop);
    // While a job is out: queues job to run right after it (in place of one queued
    // before) and returns true. When idle: false, nothing queued.
    bool RunAfterCurrent(Job job);
    // Drops the job queued by RunAfterCurrent unless it has begun; true when dropped.
    bool WithdrawQueued();

    struct Shared;  // the state the thread shares (implementation)

private:
    HidCallThread(std::shared_ptr<Shared> shared, Base::UniqueHandle thread);

    std::shared_ptr<Shared> m_shared;  // owned together with the thread
    Base::UniqueHandle m_thread;             // owned
};

// The number of HidCallThreads, process-wide, that have a job out or queued.
int HidCallsOut();

}  // namespace Corvane
