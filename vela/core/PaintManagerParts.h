// What the paint manager's files share that its public header holds only by pointer: its
// list locks with the order in which a thread may take them, the drag image, and the
// collaborators with state and a lock of their own (image and font registry, control timer
// table).
//
// The lock order. A tick runs on the multimedia timer's thread while holding the multimedia
// list's lock. The window thread takes the control list locks (areas, controls) around its
// walks, and under them it may take the multimedia list's lock: a control that starts or
// stops ticking, or is removed, from a handler the dispatcher calls under the control lock.
// So the multimedia list's lock comes last: a thread that holds it takes no control list
// lock (the tick would wait for the window thread, which waits for the tick). Repaint
// requests made in a tick are recorded and delivered on the window thread for that reason.
// Each thread counts the multimedia list locks it holds; taking a control list lock while
// that count is not 0 is reported (REPORT_IF).
#pragma once

#include "base/Lock.h"
#include "base/Report.h"
#include "core/ControlCallQueue.h"
#include "core/ControlTimerTable.h"
#include "core/FontRegistry.h"
#include "core/ImageRegistry.h"
#include "render/Handles.h"
#include "vela/PaintManager.h"

namespace Vela {

class PaintManager::ListLock : public Base::CriticalSection {};

// The image a drag of the pressed control carries (GetControlDropBitmap's bitmap).
struct PaintManager::DragImage {
    GdiObject<HBITMAP> bitmap;
};

// The multimedia list locks this thread holds, of any manager.
inline int& MTimerListsHeld() {
    thread_local int held = 0;
    return held;
}

// Holds a control list lock (areas or controls) for a scope, after checking the order.
class ControlListScope {
public:
    explicit ControlListScope(Base::CriticalSection& lock) : m_scope(InOrder(lock)) {}
    ControlListScope(const ControlListScope&) = delete;
    ControlListScope& operator=(const ControlListScope&) = delete;

private:
    static Base::CriticalSection& InOrder(Base::CriticalSection& lock) {
        REPORT_IF(MTimerListsHeld() != 0);
        return lock;
    }
    Base::LockScope m_scope;
};

// Holds the multimedia list lock for a scope and counts it for this thread.
class MTimerListScope {
public:
    explicit MTimerListScope(Base::CriticalSection& lock) : m_scope(lock) { ++MTimerListsHeld(); }
    ~MTimerListScope() { --MTimerListsHeld(); }  // before m_scope lets go of the lock
    MTimerListScope(const MTimerListScope&) = delete;
    MTimerListScope& operator=(const MTimerListScope&) = delete;

private:
    Base::LockScope m_scope;
};

}  // namespace Vela
