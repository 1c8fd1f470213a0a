// Waiting for a condition with a deadline. (Waiting while the thread's messages run:
// Harness::PumpUntil in harness/Pump.h.)
#pragma once

#include <windows.h>

namespace TestSupport {

// Polls predicate every 20 ms until it holds or the limit passes; true when it held.
template <typename Predicate>
bool WaitUntil(Predicate predicate, DWORD limitMs) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    for (;;) {
        if (predicate()) return true;
        if (::GetTickCount64() > end) return false;
        ::Sleep(20);
    }
}

}  // namespace TestSupport
