#include "device/HidCallThread.h"

#include <process.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

#include "base/ThreadName.h"

namespace Corvane {

namespace {

// How long the end of an idle thread is waited for: it only has to wake up.
const DWORD kIdleEndWaitMs = 1000;

std::atomic<int> g_callsOut{0};

}  // namespace

struct HidCallThread::Shared {
    Base::UniqueHandle wake;  // owned; auto-reset: a job or the end is waiting
    Base::UniqueHandle done;  // owned; auto-reset: a Run's jobs came back
    std::mutex lock;    // guards everything below
    Job current;        // handed to the thread by Run
    Job queued;         // runs right after the current one
    bool busy = false;  // from Run until current and queued came back
    bool quit = false;
    uint64_t started = 0;   // Runs handed over so far
    uint64_t finished = 0;  // the last of them whose jobs came back
};

namespace {

unsigned __stdcall CallThreadProc(void* argument) {
    // The thread holds its own reference: a HidCallThread destroyed while a job is out
    // leaves the state alive until the job has come back.
    std::unique_ptr<std::shared_ptr<HidCallThread::Shared>> holder(
        static_cast<std::shared_ptr<HidCallThread::Shared>*>(argument));
    HidCallThread::Shared& shared = **holder;
    Base::NameThisThread(L"Corvane display calls: one display's hidapi calls, bounded");
    for (;;) {
        ::WaitForSingleObject(shared.wake.get(), INFINITE);
        HidCallThread::Job job;
        {
            std::lock_guard<std::mutex> lock(shared.lock);
            if (!shared.busy) {
                if (shared.quit) break;
                continue;
            }
            job = std::move(shared.current);
            shared.current = nullptr;
        }
        for (;;) {
            if (job) job();
            job = nullptr;  // whatever it holds goes before it counts as back
            std::lock_guard<std::mutex> lock(shared.lock);
            if (shared.queued) {
                job = std::move(shared.queued);
                shared.queued = nullptr;
                continue;
            }
            shared.busy = false;
            shared.finished = shared.started;
            --g_callsOut;
            break;
        }
        // Outside the lock, so that the caller it wakes does not wait for the lock in turn.
        // A Run that began meanwhile may see this signal: it goes by the counts, not by it.
        ::SetEvent(shared.done.get());
        std::lock_guard<std::mutex> lock(shared.lock);
        if (shared.quit) break;
    }
    return 0;
}

}  // namespace

std::unique_ptr<HidCallThread> HidCallThread::Start() {
    auto shared = std::make_shared<Shared>();
    shared->wake.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    shared->done.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!shared->wake || !shared->done) return nullptr;
    auto* holder = new std::shared_ptr<Shared>(shared);
    const uintptr_t thread = ::_beginthreadex(nullptr, 0, &CallThreadProc, holder, 0, nullptr);
    if (thread == 0) {
        delete holder;
        return nullptr;
    }
    return std::unique_ptr<HidCallThread>(
        new HidCallThread(std::move(shared), Base::UniqueHandle(reinterpret_cast<HANDLE>(thread))));
}

HidCallThread::HidCallThread(std::shared_ptr<Shared> shared, Base::UniqueHandle thread)
    : m_shared(std::move(shared)), m_thread(std::move(thread)) {}

HidCallThread::~HidCallThread() {
    bool busy = false;
    {
        std::lock_guard<std::mutex> lock(m_shared->lock);
        m_shared->quit = true;
        busy = m_shared->busy;
    }
    ::SetEvent(m_shared->wake.get());
    if (!busy) ::WaitForSingleObject(m_thread.get(), kIdleEndWaitMs);
}

bool HidCallThread::Busy() const {
    std::lock_guard<std::mutex> lock(m_shared->lock);
    return m_shared->busy;
}

HidCallThread::Outcome HidCallThread::Run(Job job, DWORD limitMs, const StopSignal* stop) {
    if (stop != nullptr && stop->Requested()) return Outcome::kRefused;  // nothing new after a stop
    Shared& shared = *m_shared;
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(shared.lock);
        if (shared.busy) return Outcome::kRefused;
        shared.busy = true;
        ++g_callsOut;
        shared.current = std::move(job);
        ticket = ++shared.started;
    }
    ::SetEvent(shared.wake.get());

    const HANDLE stopEvent = stop != nullptr ? stop->handle() : nullptr;
    const HANDLE waits[2] = {shared.done.get(), stopEvent};
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        const DWORD left = limitMs == INFINITE ? INFINITE : now < end ? static_cast<DWORD>(end - now) : 0;
        const DWORD woke = ::WaitForMultipleObjects(stopEvent != nullptr ? 2 : 1, waits, FALSE, left);
        std::lock_guard<std::mutex> lock(shared.lock);
        if (shared.finished >= ticket) return Outcome::kDone;
        // Out of time, stopped, or a failed wait. Otherwise the signal was a late one of
        // an earlier Run that had been given up: wait on for this one.
        if (woke != WAIT_OBJECT_0 || left == 0) return Outcome::kLate;
    }
}

bool HidCallThread::RunAfterCurrent(Job job) {
    std::lock_guard<std::mutex> lock(m_shared->lock);
    if (!m_shared->busy) return false;
    m_shared->queued = std::move(job);
    return true;
}

bool HidCallThread::WithdrawQueued() {
    std::lock_guard<std::mutex> lock(m_shared->lock);
    if (!m_shared->queued) return false;
    m_shared->queued = nullptr;
    return true;
}

int HidCallsOut() { return g_callsOut.load(); }

}  // namespace Corvane
