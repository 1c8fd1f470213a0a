/*
 * Keeps the stop request as an atomic flag mirrored by a manual-reset event; without the event,
 * Wait sleeps the full time, then reads the flag.
 */
#include "device/StopSignal.h"

namespace Corvane {

StopSignal::StopSignal() : m_event(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

void StopSignal::Request() {
    m_requested.store(true);
    ::SetEvent(m_event.get());
}

void StopSignal::Clear() {
    m_requested.store(false);
    ::ResetEvent(m_event.get());
}

bool StopSignal::Wait(DWORD milliseconds) const {
    if (!m_event) {
        ::Sleep(milliseconds);
        return m_requested.load();
    }
    return ::WaitForSingleObject(m_event.get(), milliseconds) == WAIT_OBJECT_0;
}

bool PauseUnlessStopped(const StopSignal* stop, DWORD milliseconds) {
    if (stop == nullptr) {
        ::Sleep(milliseconds);
        // Without a signal nothing can cut the pause short, so it always completes.
        return true;
    }
    return !stop->Wait(milliseconds);
}

}  // namespace Corvane
