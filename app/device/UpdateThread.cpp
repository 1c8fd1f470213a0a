#include "device/UpdateThread.h"

#include <process.h>

#include <utility>

#include "base/Report.h"
#include "base/ThreadName.h"
#include "device/CThreadBasic.h"
#include "device/WorkerCommand.h"

namespace Corvane {

UpdateThread::UpdateThread(UpdateCommands* updates) : m_updates(updates) {}

UpdateThread::~UpdateThread() {
    // A thread that runs codes still is the owner's fault; one on its way out is not, but
    // it is waited for too, as it leaves m_lock.
    REPORT_IF(Running());
    Stop();
}

bool UpdateThread::Running() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_thread.valid() && !m_ending;
}

void UpdateThread::Post(uint32_t code) {
    if (m_updates == nullptr) return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_stop.Requested()) return;
    m_codes.Post(code);
    if (m_thread && !m_ending) return;  // the running thread takes it after its command
    // The thread before, if any, has left its loop for good: its handle just goes.
    const uintptr_t thread = ::_beginthreadex(nullptr, 0, &UpdateThread::ThreadProc, this, 0, nullptr);
    // Without a thread the code waits in vain; the program goes on without the update.
    m_thread.reset(thread != 0 ? reinterpret_cast<HANDLE>(thread) : nullptr);
    m_ending = false;
}

void UpdateThread::Stop() {
    Base::UniqueHandle thread;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop.Request();
        thread = std::move(m_thread);
    }
    if (thread) WaitForThreadEnd(thread.get(), "update thread");
}

unsigned __stdcall UpdateThread::ThreadProc(void* self) {
    Base::NameThisThread(L"Corvane updates: checks and downloads");
    static_cast<UpdateThread*>(self)->Run();
    return 0;
}

void UpdateThread::Run() {
    for (;;) {
        uint32_t code = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop.Requested() || !m_codes.TryTake(&code)) {
                // Nothing to do: the thread ends, and the next Post starts another. Past
                // this point it touches nothing of this object.
                m_ending = true;
                return;
            }
        }
        RunCommand(code);
    }
}

void UpdateThread::RunCommand(uint32_t code) {
    switch (code) {
    case kCheckSoftwareAtStart:
        m_updates->CheckSoftwareAtStart(m_stop);
        break;
    case kCheckFirmwareAtStart:
        m_updates->CheckFirmwareAtStart(m_stop);
        break;
    case kDownloadSoftwareUpdate:
        m_updates->DownloadSoftwareUpdate(m_stop);
        break;
    case kDownloadFirmwareUpdate:
        m_updates->DownloadFirmwareUpdate(m_stop);
        break;
    default:
        break;  // not an update command: dropped
    }
}

}  // namespace Corvane
