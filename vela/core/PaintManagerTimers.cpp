// PaintManager: control timers and the multimedia list. The window timers of controls (the
// ControlTimerTable) with the dispatch of WM_TIMER, and the multimedia timer whose ticks run
// the controls of the list.
#include "vela/PaintManager.h"

#include <algorithm>

#include "core/PaintManagerParts.h"
#include "vela/MControl.h"

namespace Vela {
namespace {

// Native ids of control timers are taken from 0 .. kControlTimerIdLimit - 1. The ids of the
// panel's own timers lie in that range and are never handed to a control.
constexpr unsigned kNativeIdRange = PaintManager::kControlTimerIdLimit;
static_assert(PaintManager::kMessageShowTimer < kNativeIdRange &&
                  PaintManager::kMessageFadeTimer < kNativeIdRange &&
                  PaintManager::kProgressTimer < kNativeIdRange &&
                  !PaintManager::IsProgramTimerId(PaintManager::kCaretTimer),
              "the library's own window timers lie outside the program's ids");

bool Reserved(unsigned id) {
    return id == PaintManager::kMessageShowTimer || id == PaintManager::kMessageFadeTimer ||
           id == PaintManager::kProgressTimer;
}

}  // namespace

// --- The table of control timers ---------------------------------------------------------------

bool ControlTimerTable::NativeIdInUse(HWND window, UINT id) const {
    return std::any_of(m_records.begin(), m_records.end(), [&](const Record& record) {
        return record.window == window && record.nativeId == id;
    });
}

int ControlTimerTable::Set(HWND window, MControl* control, UINT key, UINT elapse) {
    if (window == nullptr || control == nullptr) return 0;
    Base::LockScope lock(m_lock);
    for (Record& record : m_records) {
        if (record.window != window || record.control != control || record.key != key) continue;
        if (!record.killed) return 0;  // still running
        if (!::SetTimer(window, record.nativeId, elapse, nullptr)) return 0;
        record.killed = 0;
        return 1;
    }
    // The next free id after the last one handed out: not reserved, and not held by another
    // record (killed records keep theirs for re-arming).
    for (unsigned tries = 0; tries < kNativeIdRange; ++tries) {
        m_counter = (m_counter + 1) % kNativeIdRange;
        if (Reserved(m_counter) || NativeIdInUse(window, m_counter)) continue;
        if (!::SetTimer(window, m_counter, elapse, nullptr)) return 0;
        m_records.push_back(Record{window, key, m_counter, 0, control});
        return 1;
    }
    return 0;  // every id is taken
}

int ControlTimerTable::Kill(HWND window, MControl* control, UINT key) {
    Base::LockScope lock(m_lock);
    for (Record& record : m_records) {
        if (record.window == window && record.control == control && record.key == key &&
            !record.killed) {
            if (window != nullptr) ::KillTimer(window, record.nativeId);
            record.killed = 1;
            return 1;
        }
    }
    return 0;
}

void ControlTimerTable::Kill(HWND window, MControl* control) {
    Base::LockScope lock(m_lock);
    auto mine = [&](const Record& record) {
        return record.window == window && record.control == control;
    };
    for (const Record& record : m_records) {
        if (mine(record) && !record.killed && window != nullptr) {
            ::KillTimer(window, record.nativeId);
        }
    }
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(), mine), m_records.end());
}

void ControlTimerTable::Clear(HWND window) {
    Base::LockScope lock(m_lock);
    for (const Record& record : m_records) {
        if (record.window == window && !record.killed && window != nullptr) {
            ::KillTimer(window, record.nativeId);
        }
    }
    m_records.clear();
}

void ControlTimerTable::Tick(HWND window, UINT_PTR id) {
    Base::LockScope lock(m_lock);
    // By index: a control's tick may kill or set timers.
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record record = m_records[i];
        if (record.window == window && record.nativeId == id && !record.killed) {
            record.control->OnTimer();
        }
    }
}

// --- Window timers of controls -----------------------------------------------------------------

int PaintManager::SetTimer(MControl* control, UINT key, UINT elapse) {
    return m_timers->Set(m_hwnd, control, key, elapse);
}

int PaintManager::KillTimer(MControl* control, UINT key) {
    return m_timers->Kill(m_hwnd, control, key);
}

void PaintManager::KillTimer(MControl* control) { m_timers->Kill(m_hwnd, control); }

void PaintManager::ClearTimers() { m_timers->Clear(m_hwnd); }

void PaintManager::OnTimer(UINT_PTR id) {
    if (id == kCaretTimer) {
        OnCaretTimer();
        return;
    }
    if (Reserved(static_cast<unsigned>(id))) {
        OnMessageTimer(static_cast<UINT>(id));
        return;
    }
    m_timers->Tick(m_hwnd, id);
}

// --- Multimedia timer --------------------------------------------------------------------------

unsigned PaintManager::SetMTimer(UINT elapse) {
    m_mtimerId = RKTimer::SetTimer(elapse, L"", 0);
    return m_mtimerId;
}

void PaintManager::KillMTimer(unsigned id) {
    RKTimer::KillTimer(id);
    if (id == m_mtimerId) m_mtimerId = 0;
}

void PaintManager::KillMTimer() {
    RKTimer::KillTimer();
    m_mtimerId = 0;
}

int PaintManager::AddMTimer(MControl* control) {
    MTimerListScope lock(*m_mtimerLock);
    m_mtimerList.push_back(control);
    return 1;
}

int PaintManager::DeleteFSTimer(MControl* control) {
    // Waits for a running tick: after this returns, no tick reaches the control.
    MTimerListScope lock(*m_mtimerLock);
    auto found = std::find(m_mtimerList.begin(), m_mtimerList.end(), control);
    if (found == m_mtimerList.end()) return 0;
    m_mtimerList.erase(found);
    return 1;
}

void PaintManager::OnMTimer(unsigned id) {
    // The multimedia timer's thread. Only this lock is taken here; the controls' repaint
    // requests reach the window thread through PostControlUpdates.
    if (id == 0 || id != m_mtimerId) return;
    MTimerListScope lock(*m_mtimerLock);
    for (MControl* control : m_mtimerList) control->OnTimer();
}

}  // namespace Vela
