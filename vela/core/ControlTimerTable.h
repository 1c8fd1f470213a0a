// ControlTimerTable: the window timers that controls set on the host window. A control names
// its timer by a key of its own; the table hands out the native id of the window timer from
// 0 .. PaintManager::kControlTimerIdLimit - 1 in turn, never one of the message panel's ids
// and never one that another record holds (a killed record keeps its id for re-arming).
// Every WM_TIMER of such an id ticks the controls holding it.
#pragma once

#include <windows.h>

#include <vector>

#include "base/Lock.h"

namespace Vela {

class MControl;

class ControlTimerTable {
public:
    // 1 when the timer runs now, 0 when it already ran, the window refused it or every id is
    // taken.
    int Set(HWND window, MControl* control, UINT key, UINT elapse);
    int Kill(HWND window, MControl* control, UINT key);
    void Kill(HWND window, MControl* control);  // and drops its records
    void Clear(HWND window);
    // WM_TIMER: the controls holding the id, each with OnTimer. A control's tick may set or
    // kill timers (the lock is re-entrant).
    void Tick(HWND window, UINT_PTR id);
    // Kills and drops the timers of every control for which below(control) holds.
    template <class Below>
    void Forget(Below below);

private:
    struct Record {
        HWND window;
        UINT key;
        UINT nativeId;
        int killed;
        MControl* control;  // not owned
    };
    bool NativeIdInUse(HWND window, UINT id) const;

    Base::CriticalSection m_lock;  // guards both below
    std::vector<Record> m_records;
    unsigned m_counter = 4096;  // the native id handed out last
};

template <class Below>
void ControlTimerTable::Forget(Below below) {
    Base::LockScope lock(m_lock);
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (below(it->control)) {
            if (!it->killed && it->window != nullptr) ::KillTimer(it->window, it->nativeId);
            it = m_records.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Vela
