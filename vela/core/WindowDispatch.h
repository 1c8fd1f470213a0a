// The one message dispatcher of the library's skinned windows (MDialog, MPopupWnd, MenuWnd),
// and the window set-up they share. Each window class has the same notification handlers
// (OnCreate, OnSize, OnMouseMove, ...), so one table, instantiated per class, serves them all.
//
// Message flow: WM_ERASEBKGND returns 1 at once (the manager paints the whole background);
// the close request returns the window's OnUserCloseWindow at once; any other message first
// reaches its notification handler (its result is not used), then the paint manager; what
// the manager leaves goes to the default procedure.
#pragma once

#include <windows.h>

#include "vela/Geometry.h"
#include "vela/PaintManager.h"

namespace Vela {
namespace WindowDispatch {

// Posted by the result operations and by a popup to end itself: wParam and lParam go on to
// the WM_CLOSE it becomes.
const UINT kCloseRequest = WM_USER + 66;  // 0x442

template <class Window>
struct Notification {
    UINT message;
    void (*notify)(Window& window, WPARAM wparam, LPARAM lparam);
};

inline CPoint PointOf(LPARAM lparam) { return CPoint(lparam); }  // sign-extended words

template <class Window>
const Notification<Window> kNotifications[] = {
    {WM_CREATE, [](Window& w, WPARAM, LPARAM l) {
         w.OnCreate(reinterpret_cast<CREATESTRUCTW*>(l)); }},
    {WM_DESTROY, [](Window& w, WPARAM, LPARAM) { w.OnDestroy(); }},
    {WM_SIZE, [](Window& w, WPARAM wp, LPARAM l) {
         const CPoint size = PointOf(l);
         w.OnSize(static_cast<UINT>(wp), size.x, size.y); }},
    {WM_PAINT, [](Window& w, WPARAM, LPARAM) { w.OnPaint(); }},
    {WM_CLOSE, [](Window& w, WPARAM, LPARAM) { w.OnClose(); }},
    {WM_WINDOWPOSCHANGING, [](Window& w, WPARAM, LPARAM l) {
         w.OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(l)); }},
    {WM_WINDOWPOSCHANGED, [](Window& w, WPARAM, LPARAM l) {
         w.OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(l)); }},
    {WM_NCACTIVATE, [](Window& w, WPARAM wp, LPARAM) {
         w.OnNcActivate(static_cast<BOOL>(wp)); }},
    {WM_TIMER, [](Window& w, WPARAM wp, LPARAM) { w.OnTimer(static_cast<UINT_PTR>(wp)); }},
    {WM_MOUSEMOVE, [](Window& w, WPARAM wp, LPARAM l) {
         w.OnMouseMove(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_LBUTTONDOWN, [](Window& w, WPARAM wp, LPARAM l) {
         w.OnLButtonDown(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_LBUTTONUP, [](Window& w, WPARAM wp, LPARAM l) {
         w.OnLButtonUp(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_LBUTTONDBLCLK, [](Window& w, WPARAM wp, LPARAM l) {
         w.OnLButtonDblClk(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_RBUTTONDOWN, [](Window& w, WPARAM wp, LPARAM l) {
         w.OnRButtonDown(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_RBUTTONUP, [](Window& w, WPARAM wp, LPARAM l) {
         w.OnRButtonUp(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_RBUTTONDBLCLK, [](Window& w, WPARAM wp, LPARAM l) {
         w.OnRButtonDblClk(static_cast<UINT>(wp), PointOf(l)); }},
    {WM_MOUSEHOVER, [](Window& w, WPARAM wp, LPARAM l) { w.OnMouseHover(wp, l); }},
    {WM_MOUSELEAVE, [](Window& w, WPARAM wp, LPARAM l) { w.OnMouseLeave(wp, l); }},
};

template <class Window>
long Dispatch(Window& window, PaintManager& manager, UINT message, WPARAM wparam,
              LPARAM lparam) {
    if (message == WM_ERASEBKGND) return 1;
    if (message == kCloseRequest) return window.OnUserCloseWindow(wparam, lparam);
    for (const Notification<Window>& entry : kNotifications<Window>) {
        if (entry.message == message) {
            entry.notify(window, wparam, lparam);
            break;
        }
    }
    if (const long handled = manager.OnWindowMessage(message, wparam, lparam)) return handled;
    return window.MWindow::OnWindowMessage(message, wparam, lparam);  // the default procedure
}

// --- Set-up shared by the skinned windows ----------------------------------------------------

// WM_CREATE: removes the caption and the sizing frame, adds clip-siblings, clip-children and
// the class style bit 3 (0x8), and measures the frame again when something was removed, so
// the client area is the whole window.
void FixSkinnedStyle(HWND hwnd);

// WS_EX_LAYERED with the constant alpha when it is not 255, else with the colour key when it
// is not 0xFFFFFF; else nothing.
void ApplyBackTranslucent(HWND hwnd, int alpha, COLORREF colorKey);

// A rounded-rectangle region of the window's size with radius x radius corner ellipses.
void ApplyRoundRegion(HWND hwnd, int radius);

}  // namespace WindowDispatch
}  // namespace Vela
