/*
 * Runs a derived class's RunPass over and over on one worker thread, with a pause between passes.
 * StartWorker prepares the pause, the start tick, the stop signal and the running flag before it
 * creates the thread, and the worker reads them from the object it was handed. StopWorker clears
 * the flag, requests the stop and then blocks in WaitForThreadEnd, which keeps delivering sent
 * messages until the thread has ended.
 */
#include "device/CThreadBasic.h"

#include <process.h>

#include "base/Report.h"
#include "base/ThreadName.h"
#include "shell/TraceLog.h"

namespace Corvane {

namespace {
// The pause between passes, so a worker whose passes take no time runs about 62 of them a second
// (1000 / 16).
const DWORD kPassPauseMs = 16;
}  // namespace

CThreadBasic::CThreadBasic() = default;

CThreadBasic::~CThreadBasic() {
    if (m_thread) {
        TraceLog(kTraceError, "CThreadBasic.cpp: worker still running at destruction");
        StopWorker();
    }
}

bool CThreadBasic::IsWorkerRunning() const { return m_running.load() != 0; }

bool CThreadBasic::StartWorker() {
    // One owner starts its worker once; a second start keeps the thread that runs.
    if (REPORT_IF(m_running.load() != 0)) return true;
    // These are written before _beginthreadex, so the new thread sees them when it first reads
    // them.
    m_pause = kPassPauseMs;
    m_startTick = ::GetTickCount();
    // Clears a stop left by an earlier StopWorker; otherwise the first Wait would return at once
    // and the worker would end after one pass.
    m_stop.Clear();
    // The flag is set before the thread exists because the loop tests it first. If it were set
    // later, the worker could exit before its first pass.
    m_running.store(1);
    const uintptr_t thread = ::_beginthreadex(nullptr, 0, &CThreadBasic::WorkerThreadProc,
                                              this, 0, nullptr);
    if (thread == 0) {
        // Rolling back lets a later StartWorker go ahead instead of being reported as a second
        // start.
        m_running.store(0);
        return false;
    }
    m_thread.reset(reinterpret_cast<HANDLE>(thread));
    return true;
}

void CThreadBasic::StopWorker() {
    if (!m_thread) {
        m_running.store(0);
        return;
    }
    // The flag and the event are both set, so the loop ends whether Wait returns on the stop or on
    // its timeout.
    m_running.store(0);
    m_stop.Request();
    WaitForThreadEnd(m_thread.get(), "worker");
    m_thread.reset();
}

void WaitForThreadEnd(HANDLE thread, const char* name) {
    const DWORD start = ::GetTickCount();
    bool reported = false;
    for (;;) {
        DWORD wait = INFINITE;
        if (!reported) {
            // The unsigned subtraction stays right across GetTickCount's wrap.
            const DWORD elapsed = ::GetTickCount() - start;
            if (elapsed >= kWorkerStopReportMs) {
                TraceLog(kTraceError, "CThreadBasic.cpp: %s still running %lu ms after its stop", name,
                         static_cast<unsigned long>(elapsed));
                reported = true;
            } else {
                // For example, at 500 ms elapsed the wait is 1500 ms, so the trace comes at 2000
                // ms. After the trace, the wait is INFINITE.
                wait = kWorkerStopReportMs - elapsed;
            }
        }
        // WAIT_OBJECT_0 means the thread has ended, and WAIT_OBJECT_0 + 1 means a message was sent
        // to this thread.
        const DWORD result = ::MsgWaitForMultipleObjects(1, &thread, FALSE, wait, QS_SENDMESSAGE);
        if (result == WAIT_TIMEOUT) continue;
        if (result != WAIT_OBJECT_0 + 1) return;  // ended (or the handle is unusable)
        // Delivers the messages sent to this thread; posted ones stay queued.
        MSG message;
        ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

unsigned __stdcall CThreadBasic::WorkerThreadProc(void* base) {
    CThreadBasic* self = static_cast<CThreadBasic*>(base);  // not owned
    Base::NameThisThread(L"Corvane worker: refresh passes and display commands");
    const DWORD startTick = self->m_startTick;
    while (self->m_running.load() != 0) {
        self->RunPass();
        // The pause is also where the stop is checked, so a requested stop ends the loop without
        // another RunPass.
        if (self->m_stop.Wait(self->m_pause)) break;
    }
    return startTick;
}

}  // namespace Corvane
