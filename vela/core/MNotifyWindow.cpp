// MNotifyWindow: the one dispatcher of the library's own windows and the base behaviour of
// their notification handlers.
#include "vela/MNotifyWindow.h"

#include "core/WindowStyle.h"
#include "vela/PaintManager.h"

namespace Vela {
namespace {

// A message with a notification handler, and how its parameters reach the handler.
struct Notification {
    // The message this row handles.
    UINT message;
    // Unpacks wparam and lparam into the handler's typed parameters. Any handler result is
    // dropped, so it never reaches the window procedure.
    void (*notify)(MNotifyWindow& window, WPARAM wparam, LPARAM lparam);
};

// The low word becomes x and the high word becomes y. For example, the lparam 0x012C0190 gives
// (400, 300).
CPoint PointOf(LPARAM lparam) { return CPoint(lparam); }  // sign-extended words

// Every message listed here, and only these, reaches a handler (the list at the top of
// MNotifyWindow.h says the same).
const Notification kNotifications[] = {
    {WM_CREATE, [](MNotifyWindow& w, WPARAM, LPARAM l) {
         // For WM_CREATE, lparam points at the creation parameters.
         w.OnCreate(reinterpret_cast<CREATESTRUCTW*>(l)); }},
    {WM_DESTROY, [](MNotifyWindow& w, WPARAM, LPARAM) { w.OnDestroy(); }},
    {WM_SIZE, [](MNotifyWindow& w, WPARAM wp, LPARAM l) {
         // WM_SIZE packs the width in the low word and the height in the high word, so PointOf
         // yields them as x and y.
         const CPoint size = PointOf(l);
         w.OnSize(static_cast<UINT>(wp), size.x, size.y); }},
    {WM_SETFOCUS, [](MNotifyWindow& w, WPARAM wp, LPARAM) {
         // wparam is the handle of the other window in the focus change.
         w.OnSetFocus(reinterpret_cast<HWND>(wp)); }},
    {WM_KILLFOCUS, [](MNotifyWindow& w, WPARAM wp, LPARAM) {
         w.OnKillFocus(reinterpret_cast<HWND>(wp)); }},
    {WM_PAINT, [](MNotifyWindow& w, WPARAM, LPARAM) { w.OnPaint(); }},
    {WM_CLOSE, [](MNotifyWindow& w, WPARAM, LPARAM) { w.OnClose(); }},
    {WM_WINDOWPOSCHANGING, [](MNotifyWindow& w, WPARAM, LPARAM l) {
         w.OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(l)); }},
    {WM_WINDOWPOSCHANGED, [](MNotifyWindow& w, WPARAM, LPARAM l) {
         w.OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(l)); }},
    {WM_NCACTIVATE, [](MNotifyWindow& w, WPARAM wp, LPARAM) {
         // wparam says whether the caption should be drawn as active.
         w.OnNcActivate(static_cast<BOOL>(wp)); }},
    {WM_TIMER, [](MNotifyWindow& w, WPARAM wp, LPARAM) { w.OnTimer(static_cast<UINT_PTR>(wp)); }},
    {WM_MOUSEMOVE, [](MNotifyWindow& w, WPARAM wp, LPARAM l) {
         // For the mouse rows, wparam holds the key and button flags and lparam holds the client
         // point.
         w.OnMouseMove(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_LBUTTONDOWN, [](MNotifyWindow& w, WPARAM wp, LPARAM l) {
         w.OnLButtonDown(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_LBUTTONUP, [](MNotifyWindow& w, WPARAM wp, LPARAM l) {
         w.OnLButtonUp(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_LBUTTONDBLCLK, [](MNotifyWindow& w, WPARAM wp, LPARAM l) {
         w.OnLButtonDblClk(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_RBUTTONDOWN, [](MNotifyWindow& w, WPARAM wp, LPARAM l) {
         w.OnRButtonDown(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_RBUTTONUP, [](MNotifyWindow& w, WPARAM wp, LPARAM l) {
         w.OnRButtonUp(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_RBUTTONDBLCLK, [](MNotifyWindow& w, WPARAM wp, LPARAM l) {
         w.OnRButtonDblClk(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_MOUSEHOVER, [](MNotifyWindow& w, WPARAM wp, LPARAM l) { w.OnMouseHover(wp, l); }},
    {WM_MOUSELEAVE, [](MNotifyWindow& w, WPARAM wp, LPARAM l) { w.OnMouseLeave(wp, l); }},
};

}  // namespace

// Order matters here. WM_ERASEBKGND is answered 1 before anything else, so nothing is erased.
// kCloseRequest goes only to OnUserCloseWindow and skips both the manager and the default
// procedure. Any other message runs at most one handler row, then the manager. A nonzero result
// from the manager is returned, and only 0 falls through to the default procedure.
long MNotifyWindow::Dispatch(PaintManager* manager, UINT message, WPARAM wparam,
                             LPARAM lparam) {
    if (message == WM_ERASEBKGND) return 1;
    if (message == kCloseRequest) return OnUserCloseWindow(wparam, lparam);
    // Linear search of the table; the break stops at the first row for the message.
    for (const Notification& entry : kNotifications) {
        if (entry.message == message) {
            entry.notify(*this, wparam, lparam);
            break;
        }
    }
    // A null manager is allowed: windows without one go straight to the default procedure.
    if (manager != nullptr) {
        if (const long handled = manager->OnWindowMessage(message, wparam, lparam)) return handled;
    }
    return MWindow::OnWindowMessage(message, wparam, lparam);  // the default procedure
}

long MNotifyWindow::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // Windows that own no paint manager use this entry.
    return Dispatch(nullptr, message, wparam, lparam);
}

// Posting rather than sending lets the current message finish before WM_CLOSE is handled.
long MNotifyWindow::OnUserCloseWindow(WPARAM wparam, LPARAM lparam) {
    // A modal loop takes its result from this WM_CLOSE; dispatching it destroys the window.
    if (IsSet()) PostMessageW(WM_CLOSE, wparam, lparam);
    return 1;
}

void MNotifyWindow::CloseWindow() {
    // Posts a close with code 0, unlike PostResult's codes.
    if (IsSet()) PostMessageW(WM_CLOSE, 0, 0);
}

int MNotifyWindow::OnCreate(CREATESTRUCTW*) {
    // Makes the new window borderless as soon as it exists.
    if (IsSet()) WindowStyle::MakeBorderless(m_hWnd, false);
    return 1;
}

// --- The base behaviour of the other handlers: nothing ---------------------------------------

int MNotifyWindow::OnSize(UINT, int, int) { return 0; }
// Dispatch never calls the handlers that have no row in kNotifications: OnMouseWheel, OnKeyDown,
// OnNcHitTest, OnGetMinMaxInfo, OnNcCalcSize, OnNcPaint and PostNcDestroy. Whatever any handler
// returns, Dispatch drops it.
int MNotifyWindow::OnMouseMove(UINT, CPoint) { return 0; }
int MNotifyWindow::OnMouseLeave(WPARAM, LPARAM) { return 0; }
int MNotifyWindow::OnMouseHover(WPARAM, LPARAM) { return 0; }
int MNotifyWindow::OnMouseWheel(UINT, int, CPoint) { return 0; }
int MNotifyWindow::OnLButtonDown(UINT, CPoint) { return 0; }
int MNotifyWindow::OnLButtonUp(UINT, CPoint) { return 0; }
int MNotifyWindow::OnLButtonDblClk(UINT, CPoint) { return 0; }
int MNotifyWindow::OnRButtonDown(UINT, CPoint) { return 0; }
int MNotifyWindow::OnRButtonUp(UINT, CPoint) { return 0; }
int MNotifyWindow::OnRButtonDblClk(UINT, CPoint) { return 0; }
int MNotifyWindow::OnKeyDown(UINT, UINT, UINT) { return 0; }
int MNotifyWindow::OnNcHitTest(CPoint) { return 0; }
int MNotifyWindow::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
int MNotifyWindow::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { return 0; }
int MNotifyWindow::OnNcActivate(BOOL) { return 0; }
int MNotifyWindow::OnSetFocus(HWND) { return 0; }
int MNotifyWindow::OnKillFocus(HWND) { return 0; }
// These two and OnClose return 1; the others return 0.
int MNotifyWindow::OnWindowPosChanging(WINDOWPOS*) { return 1; }
int MNotifyWindow::OnWindowPosChanged(WINDOWPOS*) { return 1; }
int MNotifyWindow::OnPaint() { return 0; }
void MNotifyWindow::OnTimer(UINT_PTR) {}
int MNotifyWindow::OnNcPaint() { return 0; }
int MNotifyWindow::OnClose() { return 1; }
int MNotifyWindow::PostNcDestroy() { return 0; }
int MNotifyWindow::OnDestroy() { return 0; }

}  // namespace Vela
