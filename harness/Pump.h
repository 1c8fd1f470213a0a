// Running the calling thread's messages, for the programs that drive windows themselves
// (tests and benches): Pump takes what is waiting (PumpAtMost a number of messages),
// PumpFor keeps at it for a while, PumpUntil until a condition holds. Given a window, each
// message first goes through the window's PreTranslateMessage, as in a modal loop. (Waiting
// without pumping: TestSupport::WaitUntil in tests/support/Wait.h.)
#pragma once

#include <windows.h>

#include <cstddef>

namespace Harness {

// The pause between two rounds of PumpFor and PumpUntil.
constexpr DWORD kPumpPauseMs = 2;

namespace Detail {

struct NoWindow {
    int PreTranslateMessage(MSG*) { return 0; }
};

template <class Window>
void Dispatch(Window* window, size_t limit) {
    MSG msg;
    while (limit-- > 0 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (window != nullptr && window->PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace Detail

// Dispatches the messages waiting for this thread.
inline void Pump() { Detail::Dispatch<Detail::NoWindow>(nullptr, static_cast<size_t>(-1)); }

// The same through window's PreTranslateMessage.
template <class Window>
void Pump(Window* window) {
    Detail::Dispatch(window, static_cast<size_t>(-1));
}

// At most limit of the waiting messages: a timer that keeps posting would otherwise hold the
// caller for good.
inline void PumpAtMost(size_t limit) { Detail::Dispatch<Detail::NoWindow>(nullptr, limit); }

// Dispatches this thread's messages for ms milliseconds (at least one round).
template <class Window>
void PumpFor(DWORD ms, Window* window) {
    const ULONGLONG end = ::GetTickCount64() + ms;
    do {
        Detail::Dispatch(window, static_cast<size_t>(-1));
        ::Sleep(kPumpPauseMs);
    } while (::GetTickCount64() < end);
}

inline void PumpFor(DWORD ms) { PumpFor<Detail::NoWindow>(ms, nullptr); }

// Dispatches this thread's messages until done() holds or the limit passes; false then.
template <class Predicate>
bool PumpUntil(Predicate done, DWORD limitMs) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    for (;;) {
        Pump();
        if (done()) return true;
        if (::GetTickCount64() > end) return false;
        ::Sleep(kPumpPauseMs);
    }
}

// The same through window's PreTranslateMessage (Tab reaching the window's paint manager).
template <class Predicate, class Window>
bool PumpUntil(Predicate done, DWORD limitMs, Window* window) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    for (;;) {
        Pump(window);
        if (done()) return true;
        if (::GetTickCount64() > end) return false;
        ::Sleep(kPumpPauseMs);
    }
}

}  // namespace Harness
