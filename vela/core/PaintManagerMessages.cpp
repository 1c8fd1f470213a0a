// PaintManager: the window-message dispatcher. Every message of the host window that its
// owner passes on (MNotifyWindow's dispatcher does) arrives at OnWindowMessage, which offers
// it to the controls and then hands it to the manager's collaborator for it: WM_PAINT to the
// painting (PaintManagerPaint.cpp), the mouse and deactivation to the input
// (PaintManagerInput.cpp), keys to the focus (PaintManagerFocus.cpp), WM_TIMER to the timers
// (PaintManagerTimers.cpp), the flush of repaint requests to the update channel
// (PaintManagerUpdates.cpp). Also the size limits, the position handler and the handlers that
// only answer 1.
#include "vela/PaintManager.h"

#include "core/PaintManagerParts.h"
#include "render/FrameSurface.h"
#include "vela/MControl.h"

namespace Vela {

// --- The dispatcher ----------------------------------------------------------------------------

long PaintManager::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kFlushUpdatesMessage) {
        FlushControlUpdates();
        return 1;
    }
    {
        // A control that takes the message leaves it to default processing.
        ControlListScope lock(*m_controlLock);
        for (MControl* control : m_controls) {
            if (control != nullptr &&
                control->OnWindowMessage(message, static_cast<unsigned>(wparam),
                                         static_cast<long>(lparam)) != 0) {
                return 0;
            }
        }
    }
    // An image nobody took stays with its sender (OnDrop deletes it again).
    if (message == STM_SETIMAGE) m_unclaimedImage = lparam;
    const CPoint point(lparam);
    const UINT keys = static_cast<UINT>(wparam);
    switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SIZE:
    case WM_CHAR:
    case WM_MOUSEHOVER:
        return 1;
    case WM_PAINT:
        return OnPaint() ? 1 : 0;
    case WM_PRINTCLIENT:
        return PrintClient(reinterpret_cast<HDC>(wparam)) ? 1 : 0;
    case WM_GETMINMAXINFO:
        return OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lparam));
    case WM_NCDESTROY:
        DestroyData();
        return 1;
    case WM_WINDOWPOSCHANGED:
        // A hidden window shows nothing: its kept frame (a DIB section and its DC) and its
        // drawn background go, as a tray program's window is hidden nearly all its life; the
        // first paint after it shows again draws them whole.
        if (reinterpret_cast<const WINDOWPOS*>(lparam)->flags & SWP_HIDEWINDOW) {
            m_store = std::make_unique<PaintStore>();
        }
        return 0;
    case WM_NCACTIVATE:
        return OnNcActivate(static_cast<int>(wparam)) ? 1 : 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return OnKeyDown(keys, static_cast<UINT>(lparam)) ? 1 : 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return OnKeyUp(keys, static_cast<UINT>(lparam)) ? 1 : 0;
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // Reflected to the child window that sent it.
        if (lparam == 0) return 0;
        return static_cast<long>(
            ::SendMessageW(reinterpret_cast<HWND>(lparam), message + 0x2000, wparam, lparam));
    case WM_TIMER:
        OnTimer(wparam);
        return 0;
    case WM_MOUSEMOVE:
        return OnMouseMove(keys, point) ? 1 : 0;
    case WM_LBUTTONDOWN:
        return OnLButtonDown(keys, point) ? 1 : 0;
    case WM_LBUTTONUP:
        return OnLButtonUp(keys, point) ? 1 : 0;
    case WM_LBUTTONDBLCLK:
        return OnLButtonDblClk(keys, point) ? 1 : 0;
    case WM_RBUTTONDOWN:
        return OnRButtonDown(keys, point) ? 1 : 0;
    case WM_RBUTTONUP:
        return OnRButtonUp(keys, point) ? 1 : 0;
    case WM_RBUTTONDBLCLK:
        return OnRButtonDblClk(keys, point) ? 1 : 0;
    case WM_MOUSEWHEEL:
        // The point of a wheel message is in screen coordinates.
        return OnMouseWheel(LOWORD(wparam), static_cast<short>(HIWORD(wparam)), point) ? 1 : 0;
    case WM_MOUSELEAVE:
        return OnMouseLeave(wparam, lparam) ? 1 : 0;
    default:
        return 0;
    }
}

int PaintManager::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (info == nullptr) return 1;
    if (m_minWidth > 0) info->ptMinTrackSize.x = m_minWidth;
    if (m_minHeight > 0) info->ptMinTrackSize.y = m_minHeight;
    if (m_maxWidth > 0) info->ptMaxTrackSize.x = info->ptMaxSize.x = m_maxWidth;
    if (m_maxHeight > 0) info->ptMaxTrackSize.y = info->ptMaxSize.y = m_maxHeight;
    return 1;
}

int PaintManager::OnWindowPosChanged(WINDOWPOS* pos) {
    if (m_hwnd == nullptr || pos == nullptr) return 1;
    ::SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(m_hwnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
    ::SendMessageW(m_hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(pos->cx, pos->cy));
    return 1;
}

int PaintManager::OnCreate(WPARAM, LPARAM) { return 1; }
int PaintManager::OnSize(WPARAM, LPARAM) { return 1; }
int PaintManager::OnMouseHover(WPARAM, LPARAM) { return 1; }
int PaintManager::OnNcHitTest(WPARAM, LPARAM) { return 1; }
int PaintManager::OnNcCalcSize(WPARAM, LPARAM) { return 1; }
int PaintManager::OnWindowPosChanging(WPARAM, LPARAM) { return 1; }
int PaintManager::OnNcPaint(WPARAM, LPARAM) { return 1; }
int PaintManager::OnDestroy(WPARAM, LPARAM) { return 1; }

}  // namespace Vela
