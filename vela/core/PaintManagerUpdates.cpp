// PaintManager: the update channel. Repaint requests of the controls become invalidated
// rectangles of the window: OnControlUpdate on the window thread, and the requests that
// other threads (multimedia ticks) recorded in their controls, announced with
// PostControlUpdates and delivered on the window thread by the flush message, which then
// runs the calls that other threads posted for controls (PostControlCall).
#include "vela/PaintManager.h"

#include "core/PaintManagerParts.h"
#include "render/Rects.h"
#include "vela/MControl.h"

namespace Vela {

// --- Requests from other threads ---------------------------------------------------------------

void PaintManager::PostControlUpdates() {
    // Any thread. One message at a time: the flag is cleared when the message is handled.
    if (m_hwnd == nullptr || m_flushPosted.exchange(true)) return;
    if (!::PostMessageW(m_hwnd, kFlushUpdatesMessage, 0, 0)) m_flushPosted = false;
}

void PaintManager::FlushControlUpdates() {
    // Repaint requests recorded by multimedia ticks, delivered here on the window thread.
    // The flag is cleared first, so a request made while flushing posts again.
    m_flushPosted = false;
    {
        ControlListScope lock(*m_areaLock);
        for (MControl* area : m_areas) area->FlushUpdateRequests();
    }
    {
        ControlListScope lock(*m_controlLock);
        for (MControl* control : m_controls) control->FlushUpdateRequests();
    }
    RunControlCalls();
}

int PaintManager::PostControlCall(MControl* control, std::function<void()> call) {
    // Any thread. The call waits in the queue; the flush message (one at a time) wakes the
    // window thread for it as for a repaint request.
    if (m_hwnd == nullptr || control == nullptr || !call) return 0;
    m_calls->Add(control, std::move(call));
    PostControlUpdates();
    return 1;
}

void PaintManager::RunControlCalls() {
    // Outside the list walks: a call may notify a parent that removes controls, this one
    // among them (ForgetControl then drops its other calls).
    std::function<void()> call;
    while (m_calls->TakeFirst(call)) {
        call();
        call = nullptr;
    }
}

// --- Invalidation ------------------------------------------------------------------------------

void PaintManager::Invalidate() {
    if (m_hwnd != nullptr) ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

void PaintManager::InvalidateRect(CRect rect, int erase) {
    if (m_hwnd == nullptr) return;
    // A layered window keeps its frame: only the rectangle is painted again and handed over.
    ::InvalidateRect(m_hwnd, &rect, m_layered ? TRUE : erase);
}

long PaintManager::OnControlUpdate(CRect rect, int mark, MControl* control) {
    if (control == nullptr) return 0;
    CRect dirty = rect;
    if (mark) control->SetUpdate(0, m_fillColor);
    if (m_initialised) {
        // Controls painted after the requesting one would be painted over by it: they are
        // marked and repainted as well. Compared with the requested rectangle, not with the
        // growing dirty one, so the dirty area grows only by direct overlaps.
        bool met = false;
        auto walk = [&](std::vector<MControl*>& list, ListLock& lock) {
            ControlListScope scope(lock);
            for (MControl* entry : list) {
                if (entry == nullptr) continue;
                if (!met) {
                    met = entry == control;
                    continue;
                }
                const CRect entryRect = entry->GetRect();
                if (entry->IsVisible() && Intersects(entryRect, rect)) {
                    entry->SetUpdate(0, m_fillColor);
                    RECT both;
                    ::UnionRect(&both, &dirty, &entryRect);
                    dirty = both;
                }
            }
        };
        walk(m_areas, *m_areaLock);
        walk(m_controls, *m_controlLock);
    }
    if (m_hwnd == nullptr) return 0;
    ::InvalidateRect(m_hwnd, &dirty, m_layered ? TRUE : FALSE);
    return 0;
}

}  // namespace Vela
