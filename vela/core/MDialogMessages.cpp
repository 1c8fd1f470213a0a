// MDialog: its message dispatch (the table shared with the popups, WindowDispatch.h) and the
// base behaviour of the notification handlers.
#include "vela/MDialog.h"

#include "core/WindowDispatch.h"

namespace Vela {

// Compile-time check that PostResult posts the very message the shared dispatcher routes to
// OnUserCloseWindow; otherwise result codes would never reach the modal loop.
static_assert(MDialog::kCloseRequest == WindowDispatch::kCloseRequest, "one close request");

long MDialog::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // Uses the table shared with the popups, passing both this dialog and its manager.
    return WindowDispatch::Dispatch(*this, m_manager, message, wparam, lparam);
}

int MDialog::PreTranslateMessage(MSG* msg) {
    // The manager's bool is turned into the 1 or 0 that the message loop tests.
    return m_manager.PreTranslateMessage(msg) ? 1 : 0;
}

// The result code in wparam rides on WM_CLOSE unchanged. The result is 1 whether or not a window
// exists.
long MDialog::OnUserCloseWindow(WPARAM wparam, LPARAM lparam) {
    // The modal loop takes the code from this WM_CLOSE; dispatching it destroys the window.
    if (IsSet()) PostMessageW(WM_CLOSE, wparam, lparam);
    return 1;
}

// --- Notification handlers: the base behaviour ------------------------------------------------

int MDialog::OnCreate(CREATESTRUCTW*) {
    // Fixes the skinned window's style once the window exists.
    if (IsSet()) WindowDispatch::FixSkinnedStyle(m_hWnd);
    return 1;
}

int MDialog::OnSize(UINT type, int, int) {
    // The same steps as the other OnSize: no translucency while minimized, and layout only above 1
    // x 1.
    if (type != SIZE_MINIMIZED) SetupBackTranslucent();
    GetClientRect(&m_clientRect);
    if (m_clientRect.Width() > 1 && m_clientRect.Height() > 1) UISize(m_clientRect);
    InvalidateRect(&m_clientRect, 0);
    return 0;
}

// The base handlers below do nothing; most return 0, while the window-position handlers and
// OnClose return 1.
int MDialog::OnMouseMove(UINT, CPoint) { return 0; }
int MDialog::OnMouseLeave(WPARAM, LPARAM) { return 0; }
int MDialog::OnMouseHover(WPARAM, LPARAM) { return 0; }
int MDialog::OnMouseWheel(UINT, int, CPoint) { return 0; }
int MDialog::OnLButtonDown(UINT, CPoint) { return 0; }
int MDialog::OnLButtonUp(UINT, CPoint) { return 0; }
int MDialog::OnLButtonDblClk(UINT, CPoint) { return 0; }
int MDialog::OnRButtonDown(UINT, CPoint) { return 0; }
int MDialog::OnRButtonUp(UINT, CPoint) { return 0; }
int MDialog::OnRButtonDblClk(UINT, CPoint) { return 0; }
int MDialog::OnKeyDown(UINT, UINT, UINT) { return 0; }
int MDialog::OnNcHitTest(CPoint) { return 0; }
int MDialog::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
int MDialog::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { return 0; }
int MDialog::OnNcActivate(BOOL) { return 0; }
int MDialog::OnWindowPosChanging(WINDOWPOS*) { return 1; }
int MDialog::OnWindowPosChanged(WINDOWPOS*) { return 1; }
int MDialog::OnPaint() { return 0; }
void MDialog::OnTimer(UINT_PTR) {}
int MDialog::OnNcPaint() { return 0; }
int MDialog::OnClose() { return 1; }
int MDialog::OnDestroy() { return 0; }
int MDialog::PostNcDestroy() { return 0; }

}  // namespace Vela
