#include "device/UpdateThread.h"

#include <process.h>

#include <utility>

#include "base/Report.h"
#include "device/CThreadBasic.h"
#include "device/WorkerCommand.h"

namespace Corvane {

UpdateThread::UpdateThread(UpdateCommands* updates)
    : m_updates(updates), m_posted(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

UpdateThread::~UpdateThread() {
    if (REPORT_IF(Running())) Stop();
}

bool UpdateThread::Running() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_thread.valid();
}

void UpdateThread::Post(uint32_t code) {
    if (m_updates == nullptr) return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_stop.Requested()) return;
    m_codes.Post(code);
    if (m_posted) ::SetEvent(m_posted.get());
    if (m_thread) return;
    const uintptr_t thread = ::_beginthreadex(nullptr, 0, &UpdateThread::ThreadProc, this, 0, nullptr);
    // Without a thread the code waits in vain; the program goes on without the update.
    if (thread != 0) m_thread.reset(reinterpret_cast<HANDLE>(thread));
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
    static_cast<UpdateThread*>(self)->Run();
    return 0;
}

void UpdateThread::Run() {
    // The stop first: HANDLE order is WaitForMultipleObjects' order of preference.
    HANDLE waits[2] = {m_stop.handle(), m_posted.get()};
    for (;;) {
        if (m_stop.Requested()) return;
        uint32_t code = 0;
        if (m_codes.TryTake(&code)) {
            RunCommand(code);
            continue;
        }
        if (waits[0] == nullptr || waits[1] == nullptr) {
            ::Sleep(50);  // no events: look again shortly
            continue;
        }
        ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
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
