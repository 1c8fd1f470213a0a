// PaintManager: the mouse: hover tracking, presses, capture, the window drag, the wheel and
// deactivation. The window messages reach these from PaintManagerMessages.cpp.
#include "vela/PaintManager.h"

#include <cstdlib>

#include "core/PaintManagerParts.h"
#include "vela/MControl.h"

namespace Vela {
namespace {

bool Responds(MControl* control, UINT keys, CPoint point) {
    return control->IsVisible() && control->GetRresponse() && control->PtInRect(point) &&
           control->OnCheckMouseResponse(keys, point);
}

}  // namespace

// --- Hover tracking ----------------------------------------------------------------------------

MControl* PaintManager::GetHoverControl() { return m_hover; }

int PaintManager::OnMouseMove(UINT keys, CPoint point) {
    if (!m_tracking && m_hwnd != nullptr) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_HOVER, m_hwnd, 400};
        m_tracking = ::TrackMouseEvent(&track) ? 1 : 0;
    }
    if (m_dragPending && (keys & MK_LBUTTON)) {
        // Compared with the point of the previous move, not with the press: the drag begins
        // unless the pointer went more than 2 pixels along both axes at once.
        const int dx = point.x - m_dragPoint.x;
        const int dy = point.y - m_dragPoint.y;
        const bool begins = !(std::abs(dx) > 2 && std::abs(dy) > 2);
        m_dragPoint = point;
        if (begins) {
            StartDrag();
            return 1;
        }
    }
    if (m_hover != nullptr) {
        if (m_hover->PtInRect(point) && m_hover->OnCheckMouseResponse(keys, point) &&
            m_tracking) {
            m_hover->OnMouseMove(keys, point);
            return 1;
        }
        ClearTooltip();
        if (m_pressed) {
            // The pressed control keeps the hover and gets every move, also outside it (as a
            // control's pressed child does), so a dragged thumb follows the pointer past the
            // end of its track. Its handler may remove it: the hover is not touched after.
            m_hover->OnMouseMove(keys, point);
            return 1;
        }
    }
    if (m_pressed) return 1;  // the pressed control keeps the hover
    if (!m_tracking) {
        m_hover = nullptr;
        return 1;
    }
    MControl* hover = nullptr;
    {
        ControlListScope lock(*m_controlLock);
        for (MControl* control : m_controls) {
            if (control == nullptr) continue;
            control->OnMouseMove(keys, point);
            // The last control in list order is drawn on top: it takes the pointer.
            if (control->PtInRect(point) && control->GetRresponse()) hover = control;
        }
    }
    m_hover = hover;
    return 1;
}

int PaintManager::OnMouseLeave(WPARAM, LPARAM) {
    ClearTooltip();
    m_tracking = 0;
    if (m_pressed) return 1;
    if (m_hover != nullptr) m_hover->OnMouseMove(0, CPoint(-1, -1));
    m_hover = nullptr;
    m_pressed = 0;
    return 1;
}

// --- Buttons -----------------------------------------------------------------------------------

int PaintManager::OnLButtonDown(UINT keys, CPoint point) {
    if (m_focus != nullptr && m_focus != m_hover) {
        m_focus->SetControlFocus(0);
        m_focus = nullptr;
    }
    if (m_hover != nullptr && Responds(m_hover, keys, point)) {
        if (m_hover->IsDragDrop() && m_hover->IsEnabled()) {
            m_dragPending = 1;
            m_dragImage->bitmap.reset(m_hover->GetControlDropBitmap());
        }
        m_pressed = 1;
        m_focus = m_hover;
        const int taken = m_hover->OnLButtonDown(keys, point);
        if (!m_captured && m_hover != nullptr && m_hover->OnCheckMouseResponse(keys, point)) {
            SetCapture();
            m_captured = 1;
            return 1;
        }
        if (taken) return 1;
    }
    if (m_wndDrag && m_hwnd != nullptr) {
        // A press on the background moves the window: the system's move loop runs while
        // the button is held, as for a press on a caption.
        ::ReleaseCapture();
        ::SendMessageW(m_hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    }
    return 1;
}

int PaintManager::OnLButtonUp(UINT keys, CPoint point) {
    if (m_captured) {
        ReleaseCapture();
        m_captured = 0;
    }
    m_pressed = 0;
    if (m_hover == nullptr) return 1;
    if (m_hover->IsVisible() && m_hover->GetRresponse()) {
        MControl* hover = m_hover;
        const CRect rect = hover->GetRect();
        hover->OnLButtonUp(keys, point);
        if (!rect.PtInRect(point)) m_hover = nullptr;
    } else {
        m_hover = nullptr;
    }
    return 1;
}

int PaintManager::OnLButtonDblClk(UINT keys, CPoint point) {
    if (m_hover != nullptr && m_hover->IsVisible() && m_hover->GetRresponse()) {
        // The handler may remove the control (ForgetControl then clears the hover): what is
        // needed afterwards is taken before, and the control is not touched again.
        MControl* hover = m_hover;
        const CRect rect = hover->GetRect();
        hover->OnLButtonDblClk(keys, point);
        if (m_hover == hover && !rect.PtInRect(point)) m_hover = nullptr;
    }
    return 1;
}

int PaintManager::OnRButtonDown(UINT keys, CPoint point) {
    if (m_focus != nullptr && m_focus != m_hover) {
        m_focus->SetControlFocus(0);
        m_focus = nullptr;
    }
    if (m_hover != nullptr && Responds(m_hover, keys, point)) {
        m_focus = m_hover;
        m_hover->OnRButtonDown(keys, point);
        if (!m_captured && m_hover != nullptr && m_hover->OnCheckMouseResponse(keys, point)) {
            SetCapture();
            m_captured = 1;
        }
    }
    return 1;  // never a window drag or a drag and drop
}

int PaintManager::OnRButtonUp(UINT keys, CPoint point) {
    if (m_captured) {
        ReleaseCapture();
        m_captured = 0;
    }
    if (m_hover == nullptr) return 1;
    if (m_hover->IsVisible() && m_hover->GetRresponse()) {
        MControl* hover = m_hover;
        const CRect rect = hover->GetRect();
        hover->OnRButtonUp(keys, point);
        if (!rect.PtInRect(point)) m_hover = nullptr;
    } else {
        m_hover = nullptr;
    }
    return 1;
}

int PaintManager::OnRButtonDblClk(UINT keys, CPoint point) {
    if (m_hover != nullptr && m_hover->IsVisible() && m_hover->GetRresponse()) {
        MControl* hover = m_hover;  // as for the left button
        const CRect rect = hover->GetRect();
        hover->OnRButtonDblClk(keys, point);
        if (m_hover == hover && !rect.PtInRect(point)) m_hover = nullptr;
    }
    return 1;
}

// --- Deactivation and the wheel ----------------------------------------------------------------

int PaintManager::OnNcActivate(int active) {
    if (!active) {
        m_tracking = 0;
        m_captured = 0;
        if (m_hover != nullptr) {
            if (m_pressed) {
                m_hover->OnLButtonUp(0, CPoint(-1, -1));
            } else {
                m_hover->OnMouseMove(0, CPoint(-1, -1));
            }
        }
        m_pressed = 0;
        m_hover = nullptr;
    }
    if (m_hwnd != nullptr) ::InvalidateRect(m_hwnd, nullptr, m_layered ? TRUE : FALSE);
    return 1;
}

int PaintManager::OnMouseWheel(UINT, int delta, CPoint screenPoint) {
    CPoint point = screenPoint;
    if (m_hwnd != nullptr) ::ScreenToClient(m_hwnd, &point);
    const int steps = delta / 120;  // truncated toward zero: less than a notch is nothing
    const unsigned direction = steps <= 0 ? 1 : 0;
    int handled = 0;
    for (int step = 0; step < std::abs(steps); ++step) {
        if (m_hover != nullptr && m_hover->OnScroll(1, direction, point)) {
            handled = 1;
            continue;
        }
        ControlListScope lock(*m_controlLock);
        for (MControl* control : m_controls) {
            if (control != nullptr && control->OnScroll(1, direction, point)) {
                handled = 1;
                break;
            }
        }
    }
    return handled;
}

}  // namespace Vela
