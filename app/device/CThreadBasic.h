// CThreadBasic: the worker thread of the main window. It repeats RunPass with a 16 ms
// pause until it is stopped. StopWorker returns only when the thread has ended, so the
// object that owns the thread can never be destroyed under a running pass. What keeps
// that wait short is the passes themselves: every wait of a pass is bounded and wakes on
// the stop, and the calls into hidapi, which may never come back, run on threads of
// their own (HidCallThread), never on the worker.
#pragma once

#include <windows.h>

#include <atomic>

#include "base/UniqueHandle.h"
#include "device/StopSignal.h"

namespace Corvane {

// A stop that takes longer than this is traced as an error.
inline constexpr DWORD kWorkerStopReportMs = 2000;

// Waits until thread has ended, however long that takes, answering the messages sent to
// the calling thread's windows meanwhile (so a thread that sends one cannot deadlock the
// wait); a wait longer than kWorkerStopReportMs is traced as an error with name.
void WaitForThreadEnd(HANDLE thread, const char* name);

class CThreadBasic {
public:
    CThreadBasic();
    // A derived class stops the worker in its own destructor: by the time this one
    // runs, its RunPass is gone. This one only guards against a forgotten stop.
    virtual ~CThreadBasic();
    CThreadBasic(const CThreadBasic&) = delete;
    CThreadBasic& operator=(const CThreadBasic&) = delete;

    // Attributes
    bool IsWorkerRunning() const;
    // Long waits inside a pass wake on it (see StopSignal).
    const StopSignal& WorkerStop() const { return m_stop; }

    // Operations (window thread)
    // Starts the thread; false when it could not be started. A start while it runs is a
    // fault of the caller: reported (REPORT_IF), and the running thread is kept.
    bool StartWorker();
    // Asks the thread to stop and waits until it has ended: a pass ends within its
    // bounded waits. A pass that ignores the stop is still waited for, however long it
    // takes (and traced when that is longer than kWorkerStopReportMs), since its object
    // must outlive it. While waiting it still answers messages sent to this thread's
    // windows, so a pass that sends a message to the window cannot deadlock the stop.
    void StopWorker();

    // Overridables
    // One pass on the worker thread: one queued command or one refresh.
    virtual void RunPass() = 0;

private:
    static unsigned __stdcall WorkerThreadProc(void* base);

    StopSignal m_stop;
    Base::UniqueHandle m_thread;           // owned; the worker, until StopWorker has seen it end
    std::atomic<LONG> m_running{0};  // 1 while the worker should go on
    DWORD m_pause = 1;               // between passes, milliseconds
    DWORD m_startTick = 0;           // when the worker started; the thread's exit code
};

}  // namespace Corvane
